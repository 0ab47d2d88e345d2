#pragma once

#include "foundation/maths/angle.h"
#include "framework/hierarchy/hierarchy_helper.h"

namespace Kelvane {

/// Something with a pose in the world.
class ILocator {
public:
    virtual ~ILocator() = default;
    virtual Vector3 Position() const = 0;
    virtual Quaternion Rotation() const = 0;
    virtual Vector3 Scale() const = 0;
    virtual Normal Forward() const = 0;
};

class IMutableLocator : public ILocator {
public:
    virtual void SetPosition(Vector3 value) = 0;
    virtual void SetRotation(Quaternion value) = 0;
    virtual void SetScale(Vector3 value) = 0;
};

/// A locator that can place instances of templates as its children.
class IComponentLocator : public IMutableLocator {
public:
    virtual SceneObject& InstantiateChild(const SceneObject& original) = 0;
    virtual SceneObject& InstantiateChild(const SceneObject& original, Vector3 position, Quaternion rotation) = 0;
    /// The object's `T`, added when it has none.
    template <std::derived_from<Component> T>
    T& AcquireComponent() {
        return SceneObjectOf().GetOrAddComponent<T>();
    }
    /// Makes the child a child of this one, keeping its local pose.
    virtual void LinkChild(SceneObject& child) = 0;

protected:
    virtual SceneObject& SceneObjectOf() = 0;
};

/// The locator of a scene object: world position and rotation, local scale. Instances are set up with its initialiser.
class TransformLocator final : public IComponentLocator {
public:
    TransformLocator(IInitialiser& initialiser, SceneObject& transform)
        : initialiser(&initialiser), transform(transform) {}

    SceneObject& GetSceneObject() const { return *transform; }

    Vector3 Position() const override { return transform->Position(); }
    Quaternion Rotation() const override { return transform->Rotation(); }
    Vector3 Scale() const override { return transform->LocalScale(); }
    Normal Forward() const override { return Normal::FromNormalisedVector(transform->Forward()); }
    void SetPosition(Vector3 value) override { transform->SetPosition(value); }
    void SetRotation(Quaternion value) override { transform->SetRotation(value); }
    void SetScale(Vector3 value) override { transform->SetLocalScale(value); }

    SceneObject& InstantiateChild(const SceneObject& original) override;
    /// The pose ends up relative to the locator.
    SceneObject& InstantiateChild(const SceneObject& original, Vector3 position, Quaternion rotation) override;
    void LinkChild(SceneObject& child) override { child.SetParent(&*transform, Keep::LocalPose); }

protected:
    SceneObject& SceneObjectOf() override { return *transform; }

private:
    IInitialiser* initialiser;
    Ref<SceneObject> transform;
};

/// A pose held in memory, with nothing in the scene.
class DummyLocator final : public IMutableLocator {
public:
    explicit DummyLocator(Vector3 position, Quaternion rotation = Quaternion(), Vector3 scale = Vector3(1))
        : position(position), rotation(rotation), scale(scale) {}

    Vector3 Position() const override { return position; }
    Quaternion Rotation() const override { return rotation; }
    Vector3 Scale() const override { return scale; }
    Normal Forward() const override { return rotation * Normal::forward; }
    void SetPosition(Vector3 value) override { position = value; }
    void SetRotation(Quaternion value) override { rotation = value; }
    void SetScale(Vector3 value) override { scale = value; }

private:
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

/// Instantiates a template as its object's one child when it wakes, and renames its object after it.
class VirtualPrefabChild final : public EngineBehaviour {
public:
    static constexpr const char* virtualPrefix = "Virtual_";
    static void Describe(TypeBuilder<VirtualPrefabChild>& type) {
        type.Base<EngineBehaviour>().Field("childPrefab", &VirtualPrefabChild::childPrefab);
    }

    void OnWake() override;

    /// Replaces the children by an instance of the template.
    void InstantiateVirtualChild();
    /// Makes the object the child, at the local origin, with the scale it would have at the top.
    void SetObjectAsChild(SceneObject& child);
    void DestroyInstantiatedObject();

    SceneObject* ChildPrefab() const { return childPrefab.Get(); }
    void SetChildPrefab(SceneObject* value) { childPrefab = value; }
    bool HasReferenceToInstantiate() const { return static_cast<bool>(childPrefab); }
    bool HasInstantiatedObject() const { return static_cast<bool>(instantiatedObject); }
    SceneObject* InstantiatedObject() const { return instantiatedObject.Get(); }
    void SetInstantiatedObject(SceneObject* value) { instantiatedObject = value; }

private:
    Ref<SceneObject> childPrefab;
    Ref<SceneObject> instantiatedObject;
};

}  // namespace Kelvane
