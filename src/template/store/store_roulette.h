#pragma once

#include <functional>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/routine.h"
#include "template/store/template_store_manager.h"

namespace Template {

/// The random pick of a store page whose class has one price: a highlight that hops among the candidates, slowing
/// down, for `SpinSeconds` of real time, then rests `RestSeconds` on the product that is bought.
struct StoreRoulette {
    using Product = TemplateStoreManager::Product;

    static constexpr float FirstCycle = 0.075f, CycleSlowdown = 0.075f, SpinSeconds = 4, RestSeconds = 1;

    /// The products of `page` that the balance can buy now, in page order: the only ones the spin may land on, so
    /// that the purchase it ends with cannot be refused.
    static std::vector<Product*> Candidates(const std::vector<Product*>& page);

    /// What the spin does to the screen and where it ends. `highlight` is called with a product and whether it is
    /// now highlighted; `hop` after each move; `chosen` once, with the product bought.
    struct Callbacks {
        std::function<void(Product&, bool)> highlight;
        std::function<void()> hop;
        std::function<void(Product&)> chosen;
        /// The frame's real time, in seconds.
        std::function<float()> deltaTime;
    };

    /// Spins over its own copy of `candidates`, so that a page refresh during the spin changes nothing. Never lands
    /// on the same product twice in a row; with one candidate it does not spin. Throws `ArgumentError` when empty.
    static Routine Spin(std::vector<Product*> candidates, Engine::Random* random, Callbacks callbacks);
};

}  // namespace Template
