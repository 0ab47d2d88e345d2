#pragma once

#include <vector>

#include "game/world/building.h"

namespace Game {

/// A place out of view where a civilian goes when its gate was full.
class WalkAwayPoint final : public Component {
public:
    static void Describe(TypeBuilder<WalkAwayPoint>& type);
};

/// The gates: a queue per gate, a booth animator per queue, and the points where turned-away civilians go.
class Entrance final : public Building {
public:
    static void Describe(TypeBuilder<Entrance>& type);

    void OnFirstFrame() override;
    void Setup(BuildingsController& controller) override;
    void RefreshMetadata() override;
    bool OnQueueDone(Queue& queue, Character*& character);
    /// A random walk-away point; the entrance's own object without one.
    SceneObject& GetWalkAwayPoint() const;

private:
    std::vector<Animator*> booths;
    std::vector<WalkAwayPoint*> walkAwayPoints;
};

}  // namespace Game
