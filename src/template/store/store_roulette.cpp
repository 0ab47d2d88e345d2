/*
 * Filters a store page down to the products that can be bought now and picks one of them at random
 * behind a hopping highlight. The spin runs as a coroutine spread over frames, touches the screen
 * only through its callbacks, and ends by passing the last highlighted product to `chosen`.
 */
#include "template/store/store_roulette.h"

#include <algorithm>

namespace Template {

std::vector<StoreRoulette::Product*> StoreRoulette::Candidates(const std::vector<Product*>& page) {
    std::vector<Product*> candidates;
    std::ranges::copy_if(page, std::back_inserter(candidates),
                         [](Product* product) { return product && !product->Purchased() && product->Affordable(); });
    return candidates;
}

Routine StoreRoulette::Spin(std::vector<Product*> candidates, Engine::Random* random, Callbacks callbacks) {
    if (candidates.empty()) throw ArgumentError("The roulette needs a product to choose");
    const int count = static_cast<int>(candidates.size());
    int index = random->Range(0, count);
    callbacks.highlight(*candidates[index], true);
    if (count >= 2) {
        float cycle = FirstCycle, elapsed = 0, cycleTimer = 0;
        while (elapsed < SpinSeconds) {
            const float delta = callbacks.deltaTime();
            cycleTimer += delta;
            if (cycleTimer > cycle) {
                callbacks.highlight(*candidates[index], false);
                // A step of 1 to count - 1 cannot lead back to the same product: with three
                // candidates and index 2, it gives 0 or 1.
                index = (index + random->Range(1, count)) % count;
                callbacks.highlight(*candidates[index], true);
                if (callbacks.hop) callbacks.hop();
                // Subtracting the cycle instead of zeroing the timer carries the overshoot into
                // the next hop.
                cycleTimer -= cycle;
            }
            cycle += delta * CycleSlowdown;
            elapsed += delta;
            co_await NextFrame();
        }
    }
    co_await RealSeconds(RestSeconds);
    callbacks.chosen(*candidates[index]);
}

}  // namespace Template
