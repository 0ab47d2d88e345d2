#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/navigation/spline_path.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "game/world/world_economy.h"

namespace Game {

class Character;
class RegimentController;

/// A formation of trainees that graduates when full and marches off along a path. While full regiments ahead of it
/// still stand on the same places, it lines its trainees up as many formations' depths behind theirs.
class Regiment final : public Component {
public:
    static void Describe(TypeBuilder<Regiment>& type);
    struct CharacterSlot {
        Character* character = nullptr;
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        bool isReady = false;
        bool Ready();
    };

    void OnWake() override;
    void EngineFrame() override;
    Vector3 GetPosition(int index) const;
    void Add(Character& character);
    /// Lines the trainees up `formations` formations' depths behind their places, where the full regiments ahead,
    /// which stand on the same places, leave room; at 0 they take their places. Their destinations change only when
    /// the number does.
    void StandBehind(int formations);
    void March();
    /// Puts the regiment where its march has brought it along the path.
    void UpdateTransform();
    bool IsFull() const { return static_cast<int>(characterSlots.size()) >= rows * columns; }
    bool Marching() const { return ready; }
    const std::vector<CharacterSlot>& Slots() const { return characterSlots; }

    int rows = 3;
    int columns = 5;
    float spacing = 1.5f;
    float speed = 1;
    Ref<SplinePath> path;
    /// Gets the trigger "go" as the regiment graduates; may be absent.
    Ref<Animator> falloutAnimator;
    IWorldEconomy* economy = nullptr;
    /// Counts the graduation; may be absent.
    Ref<RegimentController> controller;

private:
    std::vector<CharacterSlot> characterSlots;
    Vector3 waitingOffset{0};
    int formationsAhead = 0;
    bool ready = false;
    float curDistance = 0;
};

}  // namespace Game
