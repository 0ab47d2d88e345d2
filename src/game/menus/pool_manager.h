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

    /// The scene's pool manager, found in the loaded scenes when the last one found is gone; null without one.
    static PoolManager* Instance();

    /// `count` copies under `parent` for a template without a pool; one more at the front for a pool of one.
    void CreatePool(const SceneObject& prefab, int count, SceneObject* parent);
    /// `count` new copies at the front, for a template that has a pool.
    void IncreasePool(const SceneObject& prefab, int count, SceneObject* parent);
    /// The next copy, moved to the back of its pool, placed under `parent` at that world pose (degrees), shown and
    /// told `OnReUse`. A template without a pool gets one of 4 copies first.
    SceneObject& ReuseObject(const SceneObject& prefab, Vector3 position, Vector3 rotation, SceneObject* parent);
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
    /// The front copy, made again when it died with its parent.
    Pooled& Front(const SceneObject& prefab, List& list, SceneObject* parent);

    std::map<int, List> poolDictionary;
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
