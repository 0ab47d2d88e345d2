#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/hierarchy/kelvane_root.h"

namespace Kelvane {
class IInitialiser;
class IComponentLocator;
}  // namespace Kelvane

namespace Kelvane::Hierarchy {

/// Where the framework puts what it creates: framework-wide objects under the root "Kelvane", objects of the current
/// scene under its root "Game Objects". What is instantiated from a template has its notification components set up
/// with the caller's initialiser before anyone else sees it.
class HierarchyHelper {
public:
    static constexpr const char* sceneObjectsName = "Game Objects";

    /// The root component, made with its object "Kelvane" when there is none.
    static KelvaneRoot& GetKelvaneRoot();

    /// The first active `T` under the root, or a new child of the root named after `T` carrying a new one.
    template <class T>
    static T& GetChildOfKelvaneRoot() {
        KelvaneRoot& root = GetKelvaneRoot();
        if (T* found = root.GetComponentInChildren<T>()) return *found;
        return SceneObject::Create(NameOf(typeid(T)), &root.GetObject()).template AddComponent<T>();
    }

    static SceneObject* TryGetRootSceneObject(Scene& scene, std::string_view name);
    /// The match, or a new object of that name in the active scene.
    static SceneObject& AcquireRootSceneObject(Scene& scene, std::string_view name);
    static SceneObject& AcquireRootTransformInCurrentScene(std::string_view name);

    /// Under the active scene's "Game Objects" root.
    static SceneObject& CreateSceneObject(std::string name);
    static SceneObject& CreateSceneObject(std::string name, SceneObject& parent);
    /// At that world pose, at the top of the active scene or under the parent.
    static SceneObject& CreateSceneObject(std::string name, Vector3 position, Quaternion rotation,
                                          SceneObject* parent = nullptr);

    template <class T, class... Placement>
    static T& CreateSceneObjectWithComponent(std::string name, Placement&&... placement) {
        return CreateSceneObject(std::move(name), std::forward<Placement>(placement)...).template AddComponent<T>();
    }

    /// At the end of the frame; nothing or something destroyed already is ignored.
    static void Destroy(Object* object);

    using PostInstantiation = std::function<void(SceneObject& instance)>;

    /// Instantiates under "Game Objects", keeping the template's pose, and sets the instance up.
    static SceneObject& Instantiate(IInitialiser& initialiser, const SceneObject& original,
                                    const PostInstantiation& onPostInstantiation = nullptr);
    /// Directly under the parent, keeping the template's local pose.
    static SceneObject& Instantiate(IInitialiser& initialiser, const SceneObject& original, SceneObject& parent,
                                    const PostInstantiation& onPostInstantiation = nullptr);
    /// At a world pose, under the parent or else under "Game Objects".
    static SceneObject& Instantiate(IInitialiser& initialiser, const SceneObject& original, Vector3 position,
                                    Quaternion rotation, SceneObject* parent = nullptr,
                                    const PostInstantiation& onPostInstantiation = nullptr);
    /// Placed by the locator, as its `InstantiateChild` would place it: under "Game Objects" (at the world pose, when
    /// given), set up there once with this initialiser, then linked to the locator keeping its local pose.
    static SceneObject& Instantiate(IInitialiser& initialiser, const SceneObject& original, IComponentLocator& parent,
                                    const PostInstantiation& onPostInstantiation = nullptr);
    static SceneObject& Instantiate(IInitialiser& initialiser, const SceneObject& original, Vector3 position,
                                    Quaternion rotation, IComponentLocator& parent,
                                    const PostInstantiation& onPostInstantiation = nullptr);
    /// The same, setting up with a proxy: a component's public method "Setup" that takes (initialiser, proxy), or
    /// its plain `Setup` when it has none.
    static SceneObject& Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                    const PostInstantiation& onPostInstantiation = nullptr);
    static SceneObject& Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                    SceneObject& parent, const PostInstantiation& onPostInstantiation = nullptr);
    static SceneObject& Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                    Vector3 position, Quaternion rotation, SceneObject* parent = nullptr,
                                    const PostInstantiation& onPostInstantiation = nullptr);
    static SceneObject& Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                    IComponentLocator& parent, const PostInstantiation& onPostInstantiation = nullptr);
    static SceneObject& Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                    Vector3 position, Quaternion rotation, IComponentLocator& parent,
                                    const PostInstantiation& onPostInstantiation = nullptr);

    /// The instance's counterpart of the template's component.
    template <std::derived_from<Component> T>
    static T& Instantiate(IInitialiser& initialiser, const T& original,
                          const PostInstantiation& onPostInstantiation = nullptr) {
        SceneObject& instance = Instantiate(initialiser, original.GetObject(), onPostInstantiation);
        return *instance.GetComponent<T>();
    }

    template <std::derived_from<Component> T>
    static T& Instantiate(IInitialiser& initialiser, std::any proxy, const T& original,
                          const PostInstantiation& onPostInstantiation = nullptr) {
        SceneObject& instance = Instantiate(initialiser, std::move(proxy), original.GetObject(), onPostInstantiation);
        return *instance.GetComponent<T>();
    }

    /// The callback first, then `Setup` of every notification component below, inactive ones included.
    static void SetupBehaviours(IInitialiser& initialiser, SceneObject& instance,
                                const PostInstantiation& onPostInstantiation = nullptr);
    static void SetupBehaviours(IInitialiser& initialiser, const std::any& proxy, SceneObject& instance,
                                const PostInstantiation& onPostInstantiation = nullptr);
    /// A public method "Shutdown" that takes the proxy, or the plain `Shutdown`, of every notification component.
    static void ShutdownBehaviours(SceneObject& instance, const std::any& proxy);

private:
    static SceneObject& SceneObjectsRoot();
};

}  // namespace Kelvane::Hierarchy
