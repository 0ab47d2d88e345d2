#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/core/random.h"
#include "engine/scene/clock.h"

namespace Engine {

class Resources;
class Scenes;
class Scheduler;
class Settings;

/// The places in a frame where the engine's systems work, in order. Components' own callbacks fall between them.
enum class Phase {
    Input,     ///< Then: finished loads, first frames, and the fixed steps.
    Physics,   ///< After `EngineFixedStep`, in each fixed step.
    UiEvents,  ///< Then: `EngineFrame`, routines and delayed calls.
    Navigation,
    Animation,  ///< Then: `EngineLateFrame`, and first frames again.
    Cameras,
    Layout,
    Draw,  ///< Then: end-of-frame routines, and destruction.
    Save,
};

/// The running program: its clocks, random numbers, scenes, resources and services. There is one at a time, reached
/// through `App()`. It needs no window; whoever owns it calls `Step` once per frame.
class Application {
public:
    struct Options {
        /// Searched in order for resources and scenes.
        std::vector<std::filesystem::path> contentFolders;
        /// Where the player's files live.
        std::filesystem::path dataFolder;
        /// Over the defaults of the resource "settings".
        std::vector<std::pair<std::string, std::string>> settings;
        std::shared_ptr<IClock> clock;      ///< The system's when null.
        std::optional<std::uint64_t> seed;  ///< Unpredictable when absent.
    };

    explicit Application(Options options);
    /// Quits if that has not happened, destroys every scene and then the services, last made first.
    ~Application();

    static Application* Current() { return current; }

    void Step();
    /// Tells every component of a change, then raises `Suspended` if it was a pause.
    void SetPaused(bool value);
    /// Tells every component, once, then raises `Suspended`.
    void Quit();
    bool IsPaused() const { return paused; }
    bool IsQuitting() const { return quitting; }

    /// Why a run ended early, and the exit status its program answers with.
    struct Failure {
        std::string reason;
        int status = 1;
    };
    /// Ends a run that cannot go on, such as a start-up that failed: logs the reason as an error and quits. Whoever
    /// drives the application stops at the end of the frame, says why and exits with `status`. Only the first
    /// failure counts.
    void Fail(std::string reason, int status = 1);
    /// Set once the run has failed.
    const std::optional<Failure>& Failed() const { return failure; }

    const IClock& Clock() const { return *options.clock; }
    FrameTime& Time() { return time; }
    Random& GetRandom() { return random; }
    Scenes& GetScenes() { return *scenes; }
    Resources& GetResources() { return *resources; }
    Settings& GetSettings() { return *settings; }
    Scheduler& GetScheduler() { return *scheduler; }
    const std::filesystem::path& DataFolder() const { return options.dataFolder; }

    /// Runs `work` in that phase of every frame. What it throws is logged.
    Connection During(Phase phase, std::function<void()> work);
    /// Runs `work` near the start of the next frame. Main thread only.
    void Post(std::function<void()> work);

    /// The application's one `T`: a system, a platform service, or state that would otherwise be a static. Made on
    /// first use if it can be; an interface must have been provided. Main thread only.
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        if constexpr (std::is_default_constructible_v<T>) return Provide<T>(std::make_shared<T>());
        ThrowMissingService(typeid(T));
    }

    template <class T>
    T* FindService() const {
        const std::size_t slot = SlotOf<T>();
        return slot < serviceSlots.size() ? static_cast<T*>(serviceSlots[slot]) : nullptr;
    }

    /// Makes `service` the answer for `T` from now on. One that it replaces lives until the application ends.
    template <class T>
    T& Provide(std::type_identity_t<std::shared_ptr<T>> service) {
        return *static_cast<T*>(AddService(SlotOf<T>(), std::move(service)));
    }

    /// Logs the exception being handled, with the object's path. One that keeps recurring is logged ever more rarely.
    void ReportException(const Object* context);

    /// After the pause or quit callbacks have run: the last chance to save.
    Event<> Suspended;

private:
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }
    static std::size_t NextSlot();
    [[noreturn]] static void ThrowMissingService(const std::type_info& type);
    void* AddService(std::size_t slot, std::shared_ptr<void> service);
    void Run(Phase phase);

    static inline Application* current = nullptr;

    Options options;
    FrameTime time;
    Random random;
    std::shared_ptr<ILogHandler> outerLogHandler;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<Scenes> scenes;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<Settings> settings;
    std::vector<void*> serviceSlots;
    std::vector<std::shared_ptr<void>> services;
    std::array<Event<>, static_cast<std::size_t>(Phase::Save) + 1> phases;
    std::vector<std::function<void()>> posted;
    HashMap<std::string, std::int64_t> exceptionCounts;
    std::optional<Failure> failure;
    bool paused = false, quitting = false;
};

/// The current application; throws `NullReferenceError` when there is none.
inline Application& App() {
    return Require(Application::Current());
}

inline FrameTime& Time() {
    return App().Time();
}

/// Runs one callback the way the frame loop does: what it throws is logged and goes no further.
template <class Callback>
void Guarded(const Object* context, Callback&& callback) {
    try {
        callback();
    } catch (...) {
        App().ReportException(context);
    }
}

}  // namespace Engine
