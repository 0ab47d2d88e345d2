#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/type_builder.h"

namespace Engine {

class Component;
class Scene;

/// What stays the same when an object gets a new parent.
enum class Keep { WorldPose, LocalPose };

/// A named node of a scene: a pose, children and components. Its scene owns it. An object template is one of these in
/// no loaded scene, and never active.
class SceneObject final : public Object {
public:
    /// A new, active object at the top of the active scene, or at the origin of `parent`.
    static SceneObject& Create(std::string name = "Game Object", SceneObject* parent = nullptr);
    /// A new root of that scene, active unless the scene is the templates'.
    static SceneObject& Create(std::string name, Scene& scene);
    static void Describe(TypeBuilder<SceneObject>& type);
    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    /// From 0 to 31.
    int Layer() const { return layer; }
    void SetLayer(int value);
    /// The names from the root down, joined by "/".
    std::string Path() const;
    Scene& GetScene() const { return *scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    SceneObject* Parent() const { return parent; }
    SceneObject& Root();
    /// The live list: copy it before a walk that adds, removes or reorders children.
    std::span<SceneObject* const> Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    SceneObject& Child(int index) const;
    /// The descendant at a path of names such as "Body/Arm", or null.
    SceneObject* Find(std::string_view path) const;
    /// Also true for the object itself.
    bool IsChildOf(const SceneObject& ancestor) const;
    /// Makes it the last child, or a root when given null.
    void SetParent(SceneObject* value, Keep keep = Keep::WorldPose);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 value) {
        localPosition = value;
        PoseChanged();
    }
    void SetLocalRotation(Quaternion value) {
        localRotation = value;
        PoseChanged();
    }
    void SetLocalScale(Vector3 value) {
        localScale = value;
        PoseChanged();
    }

    Vector3 Position() const { return parent ? Vector3(LocalToWorld()[3]) : localPosition; }
    Quaternion Rotation() const;
    /// The scale in the world, exact unless a rotated object lies under an unevenly scaled one.
    Vector3 LossyScale() const;
    void SetPosition(Vector3 value);
    void SetRotation(Quaternion value);
    void LookAt(Vector3 target, Vector3 up = Axis::up) { SetRotation(LookRotation(target - Position(), up)); }
    Vector3 Right() const { return Rotation() * Axis::right; }
    Vector3 Up() const { return Rotation() * Axis::up; }
    Vector3 Forward() const { return Rotation() * Axis::forward; }

    /// Cached until the object or an ancestor moves.
    const Matrix4& LocalToWorld() const {
        if (worldStale) UpdateWorld();
        return world;
    }
    /// Differs from any earlier answer if the world pose may have changed since.
    std::uint32_t PoseVersion() const {
        if (worldStale) UpdateWorld();
        return poseVersion;
    }
    Vector3 TransformPoint(Vector3 local) const { return Engine::TransformPoint(LocalToWorld(), local); }
    /// An axis scaled to nothing gives 0.
    Vector3 InverseTransformPoint(Vector3 point) const;

    /// On an active object the component wakes before this returns.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }
    Component& AddComponent(const TypeInfo& type);
    /// The live list, in the order added.
    std::span<Component* const> Components() const { return components; }

    /// Look-ups go by class, base class or interface, and answer null for none. Those in parents and children start
    /// with the object itself, active or not; children go depth first. Using them takes component.h.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T& GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found ? *found : AddComponent<T>();
    }

    /// Visits the components here and below until `visit` answers true, and says whether it did. Allocates nothing.
    bool SearchChildren(bool includeInactive, FunctionRef<bool(Component&)> visit) const;

private:
    friend class Scenes;
    friend class ObjectBuilder;
    friend class ObjectCopier;

    SceneObject(std::string name, Scene& scene);

    void PoseChanged() {
        if (!worldStale) InvalidateWorld();
    }
    void InvalidateWorld();
    void UpdateWorld() const;

    Component& Attach(const TypeInfo& type);
    std::vector<SceneObject*>& Siblings() const;
    void Link(SceneObject* newParent, Scene& newScene);
    /// Points the object and all below it at the scene.
    void SetScene(Scene& newScene);
    void RefreshActive();
    void PropagateActive();
    void RefreshComponents();
    void Notify(void (Component::*callback)(), bool withChildren);

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1};
    mutable bool worldStale = true;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool ending = false;
    mutable std::uint32_t poseVersion = 0;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;  ///< Owned.
    mutable Matrix4 world;

    std::vector<Component*> components;  ///< Owned.
    Scene* scene;
    std::string name;
    std::string tag;
    int layer = 0;
};

/// Copies a template or a live object with all below it. References inside the copy lead to the copy; those to other
/// objects and to data assets are shared. The copy is placed before it wakes, and keeps the original's name.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr, Keep keep = Keep::LocalPose);
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         SceneObject* parent = nullptr);
/// Copies the component's whole object and returns the copy's counterpart.
Component& InstantiateComponent(const Component& original, SceneObject* parent = nullptr);

template <std::derived_from<Component> T>
T& Instantiate(const T& original, SceneObject* parent = nullptr) {
    return static_cast<T&>(InstantiateComponent(original, parent));
}

/// Destroys an object with all below it, a component or a data asset at the end of the frame, or of the first frame
/// after `delay` seconds of game time. Harmless when it is already destroyed.
void Destroy(Object& object, float delay = 0);
void DestroyImmediate(Object& object);

}  // namespace Engine
