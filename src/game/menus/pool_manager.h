#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Engine {
class Camera;
class RectTransform;
class Text;
}  // namespace Engine

namespace Game {

class IdleGameManager;

/// An object that a pool hears about: once when it is made, and each time it is taken again.
class PooledObject : public Component {
public:
    static void Describe(TypeBuilder<PooledObject>& type) { type.Base<Component>(); }
    virtual void OnCreate() {}
    /// Switches its object off and on again, which restarts its animations and effects.
    virtual void OnReUse();

protected:
    void Restart();
};

/// The scene's reusable effects and pop-ups: each template's copies are made once and taken round-robin, the front
/// of a pool's list next. Pools only grow. A copy destroyed with its parent is replaced when its turn comes.
class PoolManager final : public Component {
public:
    static void Describe(TypeBuilder<PoolManager>& type) { type.Base<Component>(); }

    void OnWake() override;

    /// The scene's pool manager, found in the loaded scenes when the last one found is gone; null without one.
    static PoolManager* Instance();

    /// `count` copies under `parent` for a template without a pool; one more at the front for a pool of one.
    void CreatePool(const SceneObject& prefab, int count, SceneObject* parent);
    /// `count` new copies at the front, for a template that has a pool.
    void IncreasePool(const SceneObject& prefab, int count, SceneObject* parent);
    /// The next copy, moved to the back of its pool, placed under `parent` at that world pose (degrees), shown and
    /// told `OnReUse`. A template without a pool gets one of 4 copies first.
    SceneObject& ReuseObject(const SceneObject& prefab, Vector3 position, Vector3 rotation, SceneObject* parent);
    /// The next copy of a template that has a pool, left where it hangs; an element is placed at that position of its
    /// canvas's world, which is the screen's pixels from the bottom left. Turned to that world rotation (degrees),
    /// shown and told `OnReUse`; null without a pool.
    SceneObject* ReuseObject(const SceneObject& prefab, Vector2 position, Vector3 rotation);
    /// The same, with every image of the copy and its children in that colour, and the copy switched off and on
    /// again before it is told, which restarts its effects.
    SceneObject* ReuseObject(const SceneObject& prefab, Vector2 position, Vector3 rotation, Colour colour);
    /// The next copy's object without taking it; null without a pool.
    SceneObject* FindObject(const SceneObject& prefab);
    /// Hides every copy of the template.
    void DisableObjects(const SceneObject& prefab);
    /// Copies of the template alive now.
    int Count(const SceneObject& prefab) const;

private:
    struct Pooled {
        Ref<SceneObject> object;
        Ref<PooledObject> pooledObjectScript;
    };
    using List = std::vector<Pooled>;

    Pooled Make(const SceneObject& prefab, SceneObject* parent) const;
    /// At that world position; an element through its anchored position, which its layout keeps.
    static void Place(SceneObject& object, Vector3 position);
    /// The front copy, moved to the back; null without a pool.
    Pooled* Take(const SceneObject& prefab, SceneObject* parent);
    /// The front copy, made again when it died with its parent.
    Pooled& Front(const SceneObject& prefab, List& list, SceneObject* parent);

    std::map<int, List> poolDictionary;
};

/// What the application-wide pool hands out and takes back.
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    /// Told when it is given back, before it goes under the pool's root.
    virtual void Recycle() = 0;
    virtual SceneObject& GetTransform() = 0;
};

/// A pool that outlives scene loads, for components that are also `IPooledObject`: copies wait under
/// the root object "ObjectPool", which it makes when first used. A template's list is taken from the front and given
/// back at the end. Reach it as `App().Service<Pool>()`. Asking for a component the template lacks throws.
class Pool {
public:
    void Initialise();
    bool Initialised() const { return initialised; }
    SceneObject* PoolRoot() const { return poolRoot.Get(); }
    /// `count` more copies waiting for the template.
    template <class T>
    void Precache(const SceneObject& prefab, int count) {
        for (int i = 0; i < count; ++i) List(prefab).push_back(Wanted<T>(Make(prefab)));
    }
    /// A waiting copy, else a new one, under `parent` and shown.
    template <class T>
    T& GetObject(const SceneObject& prefab, SceneObject* parent) {
        Component* waiting = TakeWaiting(prefab);
        T& instance = waiting ? Wanted<T>(waiting->GetObject()) : Wanted<T>(Make(prefab));
        Show(instance.GetObject(), parent);
        return instance;
    }
    /// Tells the copy, then keeps it under the root for the template; the copy switches itself off if it should.
    void Recycle(const SceneObject& prefab, IPooledObject& instance);
    /// Copies waiting for the template.
    int Waiting(const SceneObject& prefab) const;

private:
    template <class T>
    static T& Wanted(SceneObject& object) {
        T* found = object.GetComponent<T>();
        if (!found) ThrowMissing(object);
        return *found;
    }
    [[noreturn]] static void ThrowMissing(const SceneObject& object);
    static void Show(SceneObject& object, SceneObject* parent);
    /// A copy under the root, switched off.
    SceneObject& Make(const SceneObject& prefab);
    /// The first waiting copy that still exists, taken off the list.
    Component* TakeWaiting(const SceneObject& prefab);
    std::vector<Ref<Component>>& List(const SceneObject& prefab);

    std::map<int, std::vector<Ref<Component>>> pool;
    Ref<SceneObject> poolRoot;
    bool initialised = false;
};

/// A pooled pop-up that shows an amount; its animation grows the text from nothing.
class CoinsPopUp final : public PooledObject {
public:
    static void Describe(TypeBuilder<CoinsPopUp>& type);
    void OnReUse() override;
    /// Shows the amount turned to that world rotation, from the start of its animation.
    void ShowMoneyEarned(const std::string& amount, Quaternion rotation);

    Ref<Text> text;
};

/// Pops the amount up above every trainee who is paid, turned to face the camera.
class CashUIFeedback final : public Component {
public:
    static void Describe(TypeBuilder<CashUIFeedback>& type);
    void OnFirstFrame() override;
    void OnProcessProduct(int count, double value, Object* subject);

    Ref<CoinsPopUp> coins;
    Ref<Camera> cam;

private:
    IdleGameManager* idleGameManager = nullptr;
    Connection processed;
};

}  // namespace Game
