#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

class Building;
class Character;

/// One station of a training area: trainees engage, the run lasts what the economy says, each is paid, then it rests.
class Activity : public Component {
public:
    static void Describe(TypeBuilder<Activity>& type);

    void OnWake() override;
    void EngineFrame() override;
    void CharacterEngaged(Character& character);
    virtual void StartActivity();
    virtual void UpdateActivity();
    virtual void EndActivity();
    virtual void BecameAvailable() {}
    void BecomeAvailable();
    /// The object's name up to its first blank, then up to its first "_": "Bench_02 (1)" gives "Bench".
    virtual std::string GetIconName() const;
    /// Drops a trainee that is gone, so that the station does not wait for it for ever.
    void Forget(Character& character);

    int NumberOfCharactersRequired() const { return numberOfCharactersRequired; }
    void SetNumberOfCharactersRequired(int value) { numberOfCharactersRequired = value; }
    bool IsSolo() const { return solo; }
    bool Busy() const { return busy; }
    bool Started() const { return started; }
    float CurrentDuration() const { return currentDuration; }
    float SpeedMultiplier() const { return activityDuration / currentDuration; }
    Building* GetBuilding() const { return building; }
    Character* FirstCharacter() const { return currentCharacters.empty() ? nullptr : currentCharacters.front(); }
    const std::vector<Character*>& CurrentCharacters() const { return currentCharacters; }

    float activityDuration = 30;
    int numberOfCharactersRequired = 1;
    float progressMeterExtraOffset = 0;
    /// Seconds a station rests after a run.
    static constexpr float restSeconds = 3;

protected:
    Building* building = nullptr;
    std::vector<Character*> currentCharacters;
    float currentDuration = 30;
    float currentTime = 0;
    bool solo = true;
    bool busy = false;
    bool started = false;
};

}  // namespace Game
