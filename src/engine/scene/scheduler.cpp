/*
 * Runs component callbacks from one list per pass, with first frames as the gate: a component
 * enters the pass lists here only after its `OnFirstFrame` has run. The lists hold still while
 * they are walked, since `Unregister` only blanks a slot and `Compact` closes the gaps later. Each
 * component remembers its slots, so both must keep list and slots in step. Routines and delayed
 * calls share another list, where `End` marks an entry stopped and the end of `RunRoutines` drops
 * it.
 */
#include "engine/scene/scheduler.h"

#include <algorithm>

#include "engine/scene/application.h"

namespace Engine {

namespace {

bool Overrides(const TypeInfo& type, Scheduler::Pass pass) {
    switch (pass) {
        case Scheduler::FixedStep: return type.hasEngineFixedStep;
        case Scheduler::Frame: return type.hasEngineFrame;
        case Scheduler::LateFrame: return type.hasEngineLateFrame;
    }
    return false;
}

void Call(Component& component, Scheduler::Pass pass) {
    switch (pass) {
        case Scheduler::FixedStep: component.EngineFixedStep(); return;
        case Scheduler::Frame: component.EngineFrame(); return;
        case Scheduler::LateFrame: component.EngineLateFrame(); return;
    }
}

}  // namespace

void Scheduler::RunFirstFrames() {
    // A bound, in case first frames keep adding components whose first frames add more.
    for (int round = 0; round < 64 && !firstFrames.empty(); ++round) {
        // Taking the whole queue leaves an empty one for components queued by these callbacks;
        // they make up the next round.
        std::vector<Ref<Component>> due = std::exchange(firstFrames, {});
        // Stable, so equal orders keep the order of queueing. A component that is gone counts as 0
        // and is skipped below.
        std::stable_sort(due.begin(), due.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            const int left = a ? a->FirstFrameOrder() : 0, right = b ? b->FirstFrameOrder() : 0;
            return left < right;
        });
        for (const Ref<Component>& pending : due) {
            Component* component = pending.Get();
            // `started` makes a component queued twice run once. One that is not live loses its
            // place here and must be queued again.
            if (!component || component->started || !component->live) continue;
            component->started = true;
            Guarded(component, [&] { component->OnFirstFrame(); });
            if (component->live) Register(*component);
        }
    }
}

void Scheduler::RunPass(Pass pass) {
    std::vector<Component*>& list = passes[pass];
    // Those registered during the pass wait for the next one.
    const std::size_t count = list.size();
    // Walks by index because a callback may register components, and growing the vector would
    // invalidate iterators.
    for (std::size_t index = 0; index < count; ++index) {
        Component* component = list[index];
        if (!component) continue;
        try {
            Call(*component, pass);
        } catch (...) {
            App().ReportException(component);
        }
    }
}

void Scheduler::RunRoutines(bool atEndOfFrame) {
    // A callback may add to `routines`, so the walk uses a copy, whose shared pointers also keep
    // each entry alive until `walking` is cleared.
    walking.assign(routines.begin(), routines.end());
    const FrameTime& time = Time();
    for (const auto& running : walking) {
        if (running->stopped) continue;
        if (!running->action) {
            Advance(*running, atEndOfFrame);
            continue;
        }
        // A delayed call never runs in the frame that started it: one started in frame 10 with no
        // delay runs in frame 11 at the earliest.
        if (atEndOfFrame || time.FrameCount() <= running->startFrame || time.GameTime() < running->due) continue;
        // `End` clears both the action and the owner, so they are taken out first.
        const std::function<void()> action = std::move(running->action);
        Component* owner = running->owner;
        End(*running);
        Guarded(owner, action);
    }
    walking.clear();
    std::erase_if(routines, [](const auto& running) { return running->stopped; });
}

// Not to be called during `RunPass`, which counts on fixed positions. From [A, null, C] it makes
// [A, C] and changes C's slot from 2 to 1.
void Scheduler::Compact() {
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        if (!passDirty[pass]) continue;
        passDirty[pass] = false;
        std::erase(passes[pass], nullptr);
        for (std::size_t index = 0; index < passes[pass].size(); ++index) {
            passes[pass][index]->passSlots[pass] = static_cast<int>(index);
        }
    }
}

void Scheduler::QueueFirstFrame(Component& component) {
    firstFrames.emplace_back(&component);
}

void Scheduler::Register(Component& component) {
    for (int pass = 0; pass < 3; ++pass) {
        // A slot of -1 means not listed, so registering again adds no second entry.
        if (component.passSlots[pass] >= 0 || !Overrides(*component.ownType, static_cast<Pass>(pass))) continue;
        component.passSlots[pass] = static_cast<int>(passes[pass].size());
        passes[pass].push_back(&component);
    }
}

void Scheduler::Unregister(Component& component) {
    for (int pass = 0; pass < 3; ++pass) {
        int& slot = component.passSlots[pass];
        if (slot < 0) continue;
        // Erasing would shift the later components away from their remembered slots and upset a
        // pass under way.
        passes[pass][slot] = nullptr;
        passDirty[pass] = true;
        slot = -1;
    }
}

void Scheduler::Add(std::shared_ptr<Detail::RunningRoutine> running) {
    routines.push_back(std::move(running));
}

void Scheduler::Advance(Detail::RunningRoutine& running, bool atEndOfFrame) {
    if (running.stopped || running.running) return;
    running.running = true;
    try {
        running.routine.Advance(atEndOfFrame);
    } catch (...) {
        App().ReportException(running.owner);
    }
    running.running = false;
    // Finishes an `End` that came while the routine was running and could then only set `stopped`.
    if (running.stopped || running.routine.Done()) End(running);
}

void Scheduler::End(Detail::RunningRoutine& running) {
    running.stopped = true;
    // A routine that stops itself runs on to its next wait, and is destroyed when it gets there.
    if (running.running) return;
    if (Component* owner = running.owner) {
        running.owner = nullptr;
        std::erase_if(owner->routines, [&](const auto& item) { return item.get() == &running; });
    }
    // Frees what the routine and the action hold now, though the entry itself may stay listed
    // until the next sweep.
    running.routine = Routine();
    running.action = nullptr;
}

}  // namespace Engine
