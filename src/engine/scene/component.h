#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace Engine {

/// Behaviour or data attached to a scene object, which owns it. Made by `SceneObject::AddComponent`, by content or by
/// `Instantiate`; a constructor only sets defaults, since the object and the authored fields come afterwards.
///
/// The `On...` and `Engine...` callbacks are the engine's to call. Inside any of them a component may disable itself
/// and deactivate, reparent, create or destroy objects. What one throws is logged and the frame goes on.
class Component : public Object {
public:
    static void Describe(TypeBuilder<Component>& type);

    SceneObject& GetObject() const { return *object; }
    /// The object's name.
    const std::string& Name() const { return object->Name(); }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// True from just before `OnEnabled` until just before `OnDisabled`.
    bool IsActiveAndEnabled() const { return live; }
    bool IsAwake() const { return awake; }

    /// The same as on the object.
    template <class T>
    T* GetComponent() const {
        return object->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return object->GetComponentInParent<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return object->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return object->GetComponentsInChildren<T>(includeInactive);
    }

    /// Runs the routine at once up to its first wait. It ends when the object is deactivated or the component is
    /// destroyed, not when the component is disabled. On an inactive object it logs an error and does not start.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    /// Calls `action` after that much game time, even if disabled or inactive by then, unless destroyed.
    RoutineHandle CallAfter(float seconds, std::function<void()> action);
    void CancelDelayedCalls();

    /// Once, when the object is first active, whether or not the component is enabled.
    virtual void OnWake() {}
    virtual void OnEnabled() {}
    /// Once, before the first frame in which it is enabled.
    virtual void OnFirstFrame() {}
    /// Pending first frames run from the lowest order up.
    virtual int FirstFrameOrder() const { return 0; }
    virtual void EngineFixedStep() {}
    virtual void EngineFrame() {}
    virtual void EngineLateFrame() {}
    virtual void OnDisabled() {}
    /// Only if it woke. The object and its other components can still be read.
    virtual void OnDestroyed() {}
    /// These two reach every component that is awake, enabled or not.
    virtual void OnPausing(bool /*paused*/) {}
    virtual void OnQuitting() {}

    /// The object or one of its ancestors got a new parent. Reaches components that are awake.
    virtual void OnParentChanged() {}
    /// A child was added, removed or moved among its siblings. Reaches components that are awake.
    virtual void OnChildrenChanged() {}
    /// Something wrote fields through the table while it was awake: a clip, say.
    virtual void OnFieldsChanged() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scenes;
    friend class Scheduler;
    friend class ObjectCopier;

    /// Delivers whichever of wake, enabled and disabled is due.
    void Refresh();
    void End();

    SceneObject* object = nullptr;
    const TypeInfo* ownType = nullptr;
    std::vector<std::shared_ptr<Detail::RunningRoutine>> routines;
    std::array<int, 3> passSlots = {-1, -1, -1};
    bool enabled = true;
    bool awake = false;
    bool live = false;
    bool started = false;
    bool ending = false;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (Component* component : components) {
        if (auto* found = dynamic_cast<T*>(component)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (Component* component : components) {
        if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* step = this; step; step = step->parent) {
        if (step != this && !includeInactive && !step->activeInHierarchy) continue;
        if (T* found = step->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    SearchChildren(includeInactive, [&](Component& component) { return (found = dynamic_cast<T*>(&component)); });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    SearchChildren(includeInactive, [&](Component& component) {
        if (auto* typed = dynamic_cast<T*>(&component)) found.push_back(typed);
        return false;
    });
    return found;
}

}  // namespace Engine
