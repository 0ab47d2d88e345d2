#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "idle/idle_identifiers.h"

namespace Game {
class IdleGameManager;
}

namespace Playtest {

class Driver;

/// One thing on sale: a level of an upgrade for an item (empty for a world-wide one), or an area to unlock.
struct Purchase {
    enum class Kind { Upgrade, Unlock };
    Kind kind = Kind::Upgrade;
    Template::IdleUpgrade upgrade = Template::IdleUpgrade::InputRate;
    std::string item;
    double cost = 0;
};

/// What the game's menus offer now, as their rows do: each building's upgrades for its area, the next gate and each
/// open gate's speed, the unlocked soldier classes' upgrades, and every locked area. What is maxed out is left out;
/// what is too dear is not.
std::vector<Purchase> Catalogue(const Game::IdleGameManager& manager);

/// Buys through the economy's own operations; false, changing nothing, when it cannot be bought now.
bool Buy(Game::IdleGameManager& manager, const Purchase& purchase);

/// Unlocks every area and buys every gate and upgrade. The price of each is added to the balance just before it is
/// paid, so the balance ends where it was.
void BuyEverything(Game::IdleGameManager& manager);

/// Plays as an eager, sensible player would for that many seconds of frames: collects what a dialogue offers, levels
/// up, unlocks the next area as soon as it can, and meanwhile buys the cheapest upgrades that cost only a small share
/// of that area. No gifts, no adverts.
void Autoplay(Driver& driver, Game::IdleGameManager& manager, double seconds);

/// Random taps, holds, drags, pinches, back keys and short absences for that many seconds, from the seed.
void Monkey(Driver& driver, double seconds, std::uint64_t seed);

}  // namespace Playtest
