/*
 * Owns the engine's parts and drives them through one frame at a time. `Step` alternates the
 * phases, where systems hook in, with the scheduler's passes over components. Callbacks run
 * through `Guarded`, which hands what they throw to `ReportException`, so one failure does not end
 * the frame. Pausing, quitting and failing tell the components first and then raise `Suspended`.
 * Construction and destruction follow a strict order, because components and services reach the
 * application through `App()`.
 */
#include "engine/scene/application.h"

#include <atomic>
#include <random>

#include "engine/content/content_node.h"
#include "engine/core/errors.h"
#include "engine/core/type_info.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/settings.h"

namespace Engine {

namespace {

std::string Describe(const Object* context) {
    if (!context) return {};
    if (const auto* component = dynamic_cast<const Component*>(context)) {
        return fmt::format("{} ({})", component->GetObject().Path(), NameOf(typeid(*component)));
    }
    if (const auto* object = dynamic_cast<const SceneObject*>(context)) return object->Path();
    if (const auto* asset = dynamic_cast<const DataAsset*>(context)) return asset->Name();
    return NameOf(typeid(*context));
}

std::uint64_t UnpredictableSeed() {
    // Two 32-bit draws fill the upper and lower halves of the seed.
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// `time` keeps a reference to the clock that `options` owns, so `options` must stay declared
// before it. A null clock is replaced inside `options` for the same reason.
Application::Application(Options given)
    : options(std::move(given)),
      time(*(options.clock ? options.clock : (options.clock = std::make_shared<SystemClock>()))),
      random(options.seed.value_or(UnpredictableSeed())),
      outerLogHandler(Log::Handler()) {
    // Throwing here leaves `current` with the running application, since the destructor does not
    // run for an object whose constructor threw.
    if (current) throw InvalidOperationError("Only one application can run at a time");
    // Set before the parts are built, so that `App()` already works in their constructors.
    current = this;
    scheduler = std::make_unique<Scheduler>();
    scenes = std::make_unique<Scenes>();
    resources = std::make_unique<Resources>(options.contentFolders);
    settings = std::make_unique<Settings>();
    if (const ContentNode* defaults = resources->Document("settings"); defaults && defaults->IsMap()) {
        for (const ContentNode& entry : defaults->AsMap()) {
            if (entry.IsScalar()) settings->Set(entry.key, entry.text);
        }
    }
    for (const auto& [key, value] : options.settings) settings->Set(key, value);
}

Application::~Application() {
    // Quit callbacks come first, while scenes, resources and services still exist.
    Guarded(nullptr, [&] { Quit(); });
    scenes->EndAll();
    resources->ReleaseAll();
    // The services go last made first, each while those it may use are still there.
    serviceSlots.clear();
    while (!services.empty()) services.pop_back();
    scenes.reset();
    resources.reset();
    // Outlives the scenes, since a component that ends calls into the scheduler.
    scheduler.reset();
    Log::SetHandler(outerLogHandler);
    // Cleared last, because `Guarded` and components need `App()` during the teardown.
    current = nullptr;
}

void Application::Step() {
    time.BeginFrame();
    Run(Phase::Input);
    if (!posted.empty()) {
        // The list is swapped out before it runs, so work that posts more work neither disturbs
        // this loop nor keeps it going: the new items wait for the next frame.
        std::vector<std::function<void()>> work = std::exchange(posted, {});
        for (auto& item : work) Guarded(nullptr, item);
    }
    scheduler->RunFirstFrames();
    // May run no times or several in one frame, depending on how far game time has moved.
    while (time.NextFixedStep()) {
        scheduler->RunPass(Scheduler::FixedStep);
        Run(Phase::Physics);
    }
    Run(Phase::UiEvents);
    scheduler->RunPass(Scheduler::Frame);
    scheduler->RunRoutines(false);
    Run(Phase::Navigation);
    Run(Phase::Animation);
    // Components added during the frame have their first frame before their late one.
    scheduler->RunFirstFrames();
    scheduler->RunPass(Scheduler::LateFrame);
    // Late callbacks can add components too, and these get their first frame before anything is
    // drawn.
    scheduler->RunFirstFrames();
    Run(Phase::Cameras);
    Run(Phase::Layout);
    Run(Phase::Draw);
    scheduler->RunRoutines(true);
    scenes->Collect();
    Run(Phase::Save);
    scheduler->Compact();
}

void Application::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    scenes->Search(true, [&](Component& component) {
        if (component.IsAwake()) Guarded(&component, [&] { component.OnPausing(value); });
        return false;
    });
    if (value) Suspended();
}

void Application::Quit() {
    if (quitting) return;
    // Set before the callbacks, so a component that calls `Quit` from `OnQuitting` returns at
    // once, as does the destructor's call after an earlier quit.
    quitting = true;
    scenes->Search(true, [&](Component& component) {
        if (component.IsAwake()) Guarded(&component, [&] { component.OnQuitting(); });
        return false;
    });
    Suspended();
}

void Application::Fail(std::string reason, int status) {
    if (failure) return;
    Log::Error(reason);
    // Stored before `Quit`, so the quit callbacks can already read `Failed()`. The reason is
    // logged first because it is moved from here.
    failure = Failure{std::move(reason), status};
    Quit();
}

Connection Application::During(Phase phase, std::function<void()> work) {
    return phases[static_cast<std::size_t>(phase)].Add([work = std::move(work)] { Guarded(nullptr, work); });
}

void Application::Post(std::function<void()> work) {
    posted.push_back(std::move(work));
}

// Must be called from inside a catch block: the bare `throw` raises the current exception again to
// learn its type, and with none it would terminate the program.
void Application::ReportException(const Object* context) {
    const std::string where = Describe(context);
    try {
        throw;
    } catch (const std::exception& exception) {
        // The count doubles between lines, so that an error repeated every frame does not drown the log.
        const std::int64_t count = ++exceptionCounts[where + '\n' + exception.what()];
        // Zero for powers of two alone: counts 1, 2, 4 and 8 are logged, while 3 gives 3 & 2 = 2
        // and is skipped.
        if ((count & (count - 1)) != 0) return;
        Log::Exception(exception, count == 1 ? where : fmt::format("{} (seen {} times)", where, count));
    } catch (...) {
        Log::Error(fmt::format("{}: an exception that is not an error", where));
    }
}

std::size_t Application::NextSlot() {
    // Slot numbers belong to types and last for the whole process, so a later application finds
    // the same numbers but starts with an empty table.
    static std::atomic<std::size_t> next = 0;
    return next++;
}

void Application::ThrowMissingService(const std::type_info& type) {
    throw InvalidOperationError("No " + FullNameOf(type) + " has been provided");
}

void* Application::AddService(std::size_t slot, std::shared_ptr<void> service) {
    if (!service) throw ArgumentNullError("A service cannot be null");
    if (slot >= serviceSlots.size()) serviceSlots.resize(slot + 1);
    // The slot holds a plain pointer and `services` holds the ownership. A replaced service stays
    // in that list, so references handed out earlier remain valid.
    serviceSlots[slot] = service.get();
    services.push_back(std::move(service));
    return serviceSlots[slot];
}

void Application::Run(Phase phase) {
    phases[static_cast<std::size_t>(phase)]();
}

}  // namespace Engine
