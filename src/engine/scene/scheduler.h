#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace Engine {

namespace Detail {

/// A routine or a delayed call that a component started.
struct RunningRoutine {
    Routine routine;
    std::function<void()> action;  ///< Set for a delayed call, which has no routine.
    double due = 0;                ///< Of a delayed call, in game time.
    std::int64_t startFrame = 0;
    Component* owner = nullptr;
    bool stopped = false;
    bool running = false;
};

}  // namespace Detail

/// Calls the components' per-frame callbacks, their first frames, routines and delayed calls. Only enabled components
/// whose class overrides a callback are visited, so the rest cost nothing per frame.
class Scheduler {
public:
    enum Pass { FixedStep, Frame, LateFrame };

    /// Runs every pending first frame, lowest order first, also those that become pending meanwhile.
    void RunFirstFrames();
    void RunPass(Pass pass);
    /// Advances the routines whose wait is over, and the delayed calls that are due.
    void RunRoutines(bool atEndOfFrame);
    /// Sweeps what was removed this frame.
    void Compact();

    void QueueFirstFrame(Component& component);
    void Register(Component& component);
    void Unregister(Component& component);
    void Add(std::shared_ptr<Detail::RunningRoutine> running);
    /// Advances one routine, logging what it throws, and forgets it once it has ended.
    static void Advance(Detail::RunningRoutine& running, bool atEndOfFrame);
    static void End(Detail::RunningRoutine& running);

private:
    std::array<std::vector<Component*>, 3> passes;
    std::array<bool, 3> passDirty = {};
    std::vector<Ref<Component>> firstFrames;
    std::vector<std::shared_ptr<Detail::RunningRoutine>> routines;
    std::vector<std::shared_ptr<Detail::RunningRoutine>> walking;
};

}  // namespace Engine
