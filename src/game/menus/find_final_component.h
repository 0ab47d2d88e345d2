#pragma once

#include <type_traits>
#include <typeinfo>

#include "engine/scene/application.h"
#include "engine/scene/scenes.h"

namespace Game {

/// The first component of the final class `T` in any scene, inactive ones included, or null: what
/// `FindComponent<T>(true)` finds, told apart by exact type rather than by a cast of every component, which over a full
/// academy's thousands of components costs several times less.
template <class T>
T* FindFinalComponent() {
    static_assert(std::is_final_v<T>, "only a final class is found by its exact type");
    T* found = nullptr;
    Engine::App().GetScenes().Search(true, [&](Engine::Component& any) {
        if (typeid(any) != typeid(T)) return false;
        found = dynamic_cast<T*>(&any);
        return true;
    });
    return found;
}

}  // namespace Game
