/*
 * Runs a component's life from waking to destruction, along with its routines and delayed calls.
 * Changes of state set a flag and call `Refresh`, which compares what should be with what has been
 * delivered and calls what is missing. Routines and delayed calls share one list, told apart by
 * whether `action` is set, and the scheduler holds them as well.
 */
#include "engine/scene/component.h"

#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/scheduler.h"

namespace Engine {

void Component::Describe(TypeBuilder<Component>& type) {
    type.Base<Object>().Property("enabled", &Component::Enabled, &Component::SetEnabled);
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    Refresh();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object->ActiveInHierarchy() || ending) {
        Log::Error(fmt::format("Routine couldn't be started because the game object '{}' is inactive", Name()));
        return {};
    }
    auto running = std::make_shared<Detail::RunningRoutine>();
    running->routine = std::move(routine);
    running->owner = this;
    // Listed before it first advances, so code inside the routine can already stop it through
    // `StopAllRoutines`.
    routines.push_back(running);
    App().GetScheduler().Add(running);
    Scheduler::Advance(*running, false);
    return RoutineHandle(running);
}

void Component::StopAllRoutines() {
    // Loops over a copy, so the list itself may change as routines end.
    for (const auto& running : std::vector(routines)) {
        if (!running->action) Scheduler::End(*running);
    }
}

RoutineHandle Component::CallAfter(float seconds, std::function<void()> action) {
    if (!action) throw ArgumentNullError("A delayed call needs an action");
    auto running = std::make_shared<Detail::RunningRoutine>();
    running->action = std::move(action);
    // Due in game time, so a time scale of 0 holds the call back.
    running->due = Time().GameTime() + seconds;
    running->startFrame = Time().FrameCount();
    running->owner = this;
    routines.push_back(running);
    App().GetScheduler().Add(running);
    return RoutineHandle(running);
}

void Component::CancelDelayedCalls() {
    for (const auto& running : std::vector(routines)) {
        if (running->action) Scheduler::End(*running);
    }
}

// The limit of eight steps ends the loop when callbacks keep switching the component on and off.
void Component::Refresh() {
    // Each callback may change what is due, so the state is read again after every one.
    for (int step = 0; step < 8; ++step) {
        const bool active = object->ActiveInHierarchy() && !ending;
        if (active && !awake) {
            // Flags change before their callbacks, so a nested `Refresh` does not deliver the same
            // one twice.
            awake = true;
            Guarded(this, [&] { OnWake(); });
            continue;
        }
        const bool shouldLive = active && enabled && awake;
        if (shouldLive && !live) {
            live = true;
            Guarded(this, [&] { OnEnabled(); });
            // `OnEnabled` may have disabled the component again, in which case it must not be
            // registered.
            if (!live) continue;
            if (started) {
                App().GetScheduler().Register(*this);
            } else {
                App().GetScheduler().QueueFirstFrame(*this);
            }
            continue;
        }
        if (!shouldLive && live) {
            live = false;
            App().GetScheduler().Unregister(*this);
            Guarded(this, [&] { OnDisabled(); });
            continue;
        }
        return;
    }
}

void Component::End() {
    if (ending && !awake && !live) return;
    // Makes `Refresh` treat the component as inactive, so `OnDisabled` comes before `OnDestroyed`
    // and it cannot wake again.
    ending = true;
    Refresh();
    StopAllRoutines();
    CancelDelayedCalls();
    if (awake) {
        awake = false;
        Guarded(this, [&] { OnDestroyed(); });
    }
}

}  // namespace Engine
