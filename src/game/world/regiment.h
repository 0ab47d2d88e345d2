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

/// A formation of trainees that graduates when full and marches off along a path. A closed formation lines its
/// trainees up a formation's depth behind their places until `Open` sends them there: the controller keeps the next
/// one closed while the one before it still stands on the same places.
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
    /// Sends every trainee taken so far to its place; later ones go straight to theirs.
    void Open();
    bool IsOpen() const { return open; }
    /// Lines the trainees up `behind` formations back until the regiment ahead, which stands on the same places, has
    /// graduated.
    void WaitFor(Regiment& ahead, int behind);
    /// Opens once the regiment ahead has graduated or gone.
    void OpenWhenClear();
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
    Ref<Regiment> ahead;
    Vector3 waitingOffset{0};
    bool open = true;
    bool ready = false;
    float curDistance = 0;
};

}  // namespace Game
