#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "framework/manager.h"
#include "framework/notifications/notification_behaviour.h"
#include "media/render/mesh_projector.h"

namespace Kelvane::Rendering {

/// Films an object template with its own orthographic camera into a texture: on waking it places an instance of the
/// template in front of the camera, turned to face it, and fits the camera to the template's renderers.
class RenderToTextureCreator final : public BaseNotificationBehaviour {
public:
    static void Describe(TypeBuilder<RenderToTextureCreator>& type);

    Ref<Camera> orthographicCamera;
    Ref<SceneObject> prefab;
    std::shared_ptr<Texture> targetTexture;

    /// `InvalidOperationError` for a template without a renderer.
    void OnWake() override;
};

/// One user's key to a rig. Each key is its own: users never share one, even when they name the same creator and id.
struct RenderToTextureUniqueId {
    RenderToTextureUniqueId(RenderToTextureCreator& setRenderToTexture, std::string setId)
        : renderToTexture(&setRenderToTexture), id(std::move(setId)) {}

    Ref<RenderToTextureCreator> renderToTexture;
    std::string id;
};

/// Counts the users of render-to-texture rigs, making a rig for its first user and destroying it after its last, and
/// of mesh projectors, asking for the main camera's depth while any is registered. No start-up of the game acquires
/// it.
class RenderManager final : public Manager {
public:
    static void Describe(TypeBuilder<RenderManager>& type) { type.Base<Manager>(); }

    void SetMainCamera(Camera* camera) { mainCamera = camera; }
    /// Whether the main camera is asked for a depth texture, which the projectors read.
    bool DepthTextureRequested() const { return depthTextureRequested; }

    void AcquireRenderToTexture(const std::shared_ptr<RenderToTextureUniqueId>& key);
    /// `InvalidOperationError` for a key that holds nothing.
    void ReleaseRenderToTexture(const std::shared_ptr<RenderToTextureUniqueId>& key);
    /// The rig made for the key, or null.
    SceneObject* RigOf(const std::shared_ptr<RenderToTextureUniqueId>& key) const;

    void RegisterMeshProjector(const MeshProjector* projector);
    /// `InvalidOperationError` for a projector that is not registered.
    void UnregisterMeshProjector(const MeshProjector* projector);

private:
    struct Count {
        Ref<SceneObject> instance;
        int count = 0;
    };

    Ref<Camera> mainCamera;
    std::unordered_map<std::shared_ptr<RenderToTextureUniqueId>, Count> instanceReferenceCountsByRenderToTexture;
    std::unordered_map<MeshProjectorUniqueId, int> instanceReferenceCountsByMeshProjector;
    bool depthTextureRequested = false;
};

/// Holds a rig while it is enabled, from its first frame on.
class RenderToTextureUsage final : public BaseNotificationBehaviour {
public:
    static void Describe(TypeBuilder<RenderToTextureUsage>& type);

    Ref<RenderToTextureCreator> renderToTexture;
    std::string renderToTextureId;

    void OnWake() override;
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    Ref<RenderManager> renderManager;
    std::shared_ptr<RenderToTextureUniqueId> renderToTextureUniqueId;
};

/// Keeps a camera's horizontal angle at `fieldOfView` degrees whatever the screen's shape.
class HorizontalFov final : public Component {
public:
    static void Describe(TypeBuilder<HorizontalFov>& type);

    float fieldOfView = 45;  ///< 1 to 179.
    Ref<Camera> targetCamera;

    void OnWake() override;
    void OnEnabled() override { Refresh(); }
    void EngineFrame() override { Refresh(); }
    void Refresh();
};

/// Keeps an orthographic camera's half width at `size` whatever the screen's shape.
class HorizontalSize final : public Component {
public:
    static void Describe(TypeBuilder<HorizontalSize>& type);

    float size = 5;
    Ref<Camera> targetCamera;

    void OnWake() override;
    void OnEnabled() override { Refresh(); }
    void EngineFrame() override { Refresh(); }
    void Refresh();
};

}  // namespace Kelvane::Rendering
