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

namespace Detail {

template <class T>
struct RememberedComponent {
    Engine::Ref<T> last;
};

}  // namespace Detail

/// `FindFinalComponent<T>()`, remembered by the application while the one found lives, for the scene-wide parts that
/// every menu or effect asks for: a search over the whole academy costs up to a couple of milliseconds in a busy
/// frame. While none is known each call searches again.
template <class T>
T* RememberedFinalComponent() {
    Engine::Ref<T>& last = Engine::App().Service<Detail::RememberedComponent<T>>().last;
    if (!last) last = FindFinalComponent<T>();
    return last.Get();
}

/// Makes `part` the answer of `RememberedFinalComponent<T>()` while it lives, unless one is known already. A
/// scene-wide part calls it as it wakes, so that the first to ask need not search.
template <class T>
void RememberFinalComponent(T& part) {
    Engine::Ref<T>& last = Engine::App().Service<Detail::RememberedComponent<T>>().last;
    if (!last) last = &part;
}

}  // namespace Game
