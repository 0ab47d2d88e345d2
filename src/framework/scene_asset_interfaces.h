#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "foundation/async/async_operation.h"

namespace Kelvane {

/// A node of the asset manager's tree of loads: the asset manager's `IHandle`.
class IAssetHandle : public IHandle {
public:
    /// Its own work and that of every handle attached to it have finished.
    virtual bool Finalised() const = 0;
};

/// A scene loaded additively by the scene manager, or a scene initialiser's own scene: the scene manager's `IScene`.
class IScene {
public:
    virtual ~IScene() = default;

    virtual std::string Name() const = 0;
    /// A copy, which stays good while roots come and go.
    virtual std::vector<SceneObject*> RootSceneObjectList() const = 0;
    /// Moves each root object into this scene.
    virtual void TransferRootSceneObjects(std::span<SceneObject* const> roots) = 0;
    /// A new root object in this scene.
    virtual SceneObject& CreateSceneObject(std::string name) = 0;
    SceneObject& CreateSceneObject() { return CreateSceneObject("Game Object"); }
    virtual void Unload(bool destroySceneObjects) = 0;
    /// Keeps it across the scene manager's deactivation.
    virtual void Persist() = 0;
    /// Deactivates the root objects that are active, or activates again those it deactivated.
    virtual void SetActive(bool active) = 0;
};

/// The scene manager as the manager root sees it: which engine scene loads were made through it.
class IManagedSceneLoads {
public:
    virtual ~IManagedSceneLoads() = default;
    virtual bool IsManagedSceneLoad(std::string_view sceneName) const = 0;
};

}  // namespace Kelvane
