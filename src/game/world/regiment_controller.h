#pragma once

#include <string>
#include <vector>

#include "game/world/regiment.h"
#include "game/world/world_exit_controller.h"

namespace Game {

class Character;

/// Gathers trainees into regiments at its position and sends each full one on its way.
class RegimentController final : public WorldExitController {
public:
    static void Describe(TypeBuilder<RegimentController>& type);
    void EngineFrame() override;
    void OnUpgradeLevelChanged(IdleUpgrade, int) override {}
    void OnAreaUpgradeLevelChanged(IdleUpgrade, const std::string&, int) override {}
    void Add(Character& character) override;
    void CreateRegiment();
    void AddToRegiment(Character& character);
    /// Puts each regiment that waits for the full ones ahead as many formations behind its places as stand ahead.
    void LineUp();
    Regiment* CurrentRegiment() const { return currentRegiment.Get(); }
    /// The regiments that have graduated and marched off.
    int Graduated() const { return graduated; }
    /// The trainees who graduated without having been paid for a run.
    int Unpaid() const { return unpaid; }
    void CountGraduation(int unpaidTrainees) {
        ++graduated;
        unpaid += unpaidTrainees;
    }

    int rows = 3;
    int columns = 5;
    float spacing = 1.5f;
    float speed = 1;
    Ref<SplinePath> path;
    Ref<Animator> falloutAnimator;

private:
    Ref<Regiment> currentRegiment;
    /// Full regiments still forming up, oldest first; each new regiment waits for the last of them.
    std::vector<Ref<Regiment>> formingUp;
    std::vector<Character*> tempCharacters;
    int graduated = 0;
    int unpaid = 0;
};

}  // namespace Game
