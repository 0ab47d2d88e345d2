#pragma once

#include <exception>

#include "framework/engine_behaviour.h"

namespace Kelvane {

/// Listens for failures that nothing caught, which end the process: it installs itself as the terminate handler, hands
/// on to the one it found, and puts that one back when disposed. It does nothing with them itself.
class UnhandledExceptionHandler final : public IDisposable {
public:
    static constexpr const char* logCategory = "Unhandled Exception Handler";

    UnhandledExceptionHandler();
    UnhandledExceptionHandler(const UnhandledExceptionHandler&) = delete;
    UnhandledExceptionHandler& operator=(const UnhandledExceptionHandler&) = delete;

    /// Harmless the second time. A handler installed after this one stays in place.
    void Dispose() override;

private:
    static void OnUnhandledException();
    [[noreturn]] static void OnTerminate();

    std::terminate_handler previous = nullptr;
    bool subscribed = false;
};

}  // namespace Kelvane

namespace Kelvane::Hierarchy {

/// The component on the object "Kelvane", which survives scene loads and holds everything framework-wide. There is
/// one per application; a second one throws when it wakes.
class KelvaneRoot final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<KelvaneRoot>& type) { type.Base<EngineBehaviour>(); }

    /// The live root, or null.
    static KelvaneRoot* Instance();

    void OnWake() override;
    void OnDestroyed() override;

private:
    std::unique_ptr<UnhandledExceptionHandler> exceptionHandler;
};

}  // namespace Kelvane::Hierarchy
