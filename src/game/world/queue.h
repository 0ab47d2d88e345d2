#pragma once

#include <functional>
#include <vector>

#include "engine/navigation/spline_path.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "game/world/building.h"

namespace Game {

class Activity;
class Character;

/// A line of people in front of a building or a gate. The head waits `waitTime`, then asks its owner to let it go.
class Queue final : public Component {
public:
    static void Describe(TypeBuilder<Queue>& type);
    using WaitDone = std::function<bool(Queue&, Character*&)>;

    void OnWake() override;
    void EngineFrame() override;

    void Enqueue(Character& character);
    void EnqueueInternal(Character& character);
    Character& Peek() const;
    void Dequeue();
    /// Removes someone who is gone, from the line or from those on their way.
    void Forget(Character& character);
    Vector3 GetPosition(int index) const;
    Quaternion GetRotation(int index) const;
    Vector3 GetEntryPosition() const { return GetPosition(numSpaces); }
    Quaternion GetEntryRotation() const { return GetRotation(numSpaces); }
    void UpdatePositions();
    /// Sends the one at that place of the line, or that one, to its place.
    void BringCharacterThere(int index);
    void BringCharacterThere(Character& character);
    /// Whether the one at that place of the line, or that one, stands at its place; false for one not in the line.
    bool GetIsInPosition(int index) const;
    bool GetIsInPosition(const Character& character) const;
    static bool GetIsInPosition(Vector3 position1, Vector3 position2);
    bool NobodyInRange() const;
    void OverrideTargetActivity(Activity& activity);
    /// Whether it is in the line or on its way to it.
    bool Holds(const Character& character) const;

    int Size() const { return numSpaces; }
    void SetSize(int value) { numSpaces = value; }
    float WaitTime() const { return waitTime; }
    void SetWaitTime(float value) { waitTime = value; }
    int Spaces() const;
    bool HasSpace() const { return Spaces() > 0; }
    bool IsEmpty() const { return characters.empty() && tmpCharacters.empty(); }
    const std::vector<Character*>& Line() const { return characters; }
    Building* GetBuilding() const { return GetComponentInParent<Building>(true); }

    float waitTime = 0;
    int numSpaces = 5;
    float spacing = 1.5f;
    Ref<SplinePath> path;
    WaitDone onWaitDone;

private:
    Quaternion BackwardRotation() const;
    /// Sends a character to a place, round to the back of the line first when it comes from behind and beside it,
    /// so that it walks neither through the line nor across the lines beside it.
    void SendTo(Character& character, Vector3 place, Quaternion rotation) const;
    /// The character's place in the line; -1 when it is not in it.
    int IndexOf(const Character& character) const;

    std::vector<Character*> characters;
    std::vector<Character*> tmpCharacters;
    float time = 0;
};

}  // namespace Game
