#pragma once

#include "framework/engine_behaviour.h"

namespace Kelvane {

/// Listens for failures that nothing caught. It does nothing with them.
class UnhandledExceptionHandler final : public IDisposable {
public:
    static constexpr const char* logCategory = "Unhandled Exception Handler";
    void Dispose() override {}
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
