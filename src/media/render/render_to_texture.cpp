/*
 * Films templates into textures, counts who uses the filming rigs and the mesh projectors, and
 * fits cameras to a horizontal extent. A usage makes its key when it wakes, finds the
 * RenderManager in its first frame and takes its first hold there; after that, enabling acquires
 * and disabling releases. The manager creates a rig on a key's first acquire and destroys it on
 * the last release, so the calls must stay paired. The two horizontal components work alone,
 * recomputing their camera's vertical setting every frame.
 */
#include "media/render/render_to_texture.h"

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework/hierarchy/initialiser.h"

namespace Kelvane::Rendering {

using Hierarchy::HierarchyHelper;

void RenderToTextureCreator::Describe(TypeBuilder<RenderToTextureCreator>& type) {
    type.Base<BaseNotificationBehaviour>()
        .Field("orthographicCamera", &RenderToTextureCreator::orthographicCamera)
        .Field("prefab", &RenderToTextureCreator::prefab)
        .Field("targetTexture", &RenderToTextureCreator::targetTexture);
}

void RenderToTextureCreator::OnWake() {
    // Left empty until the first renderer supplies a box. Starting from a default box would pull
    // that box's own position into the result.
    std::optional<Bounds> bounds;
    if (prefab) {
        for (MeshRenderer* renderer : prefab->GetComponentsInChildren<MeshRenderer>(true)) {
            if (bounds) {
                bounds->Encapsulate(renderer->WorldBounds());
            } else {
                bounds = renderer->WorldBounds();
            }
        }
    }
    BaseNotificationBehaviour::OnWake();
    // A missing prefab also ends here, since its bounds stay empty; past this line the prefab can
    // be dereferenced.
    if (!bounds) throw InvalidOperationError("RenderToTexture behaviour must have a prefab with at least 1 renderer.");
    Camera& camera = Require(orthographicCamera.Get());
    // While it wakes it has no initialiser yet; an instance made then is set up with the one that instantiates it.
    SceneObject& instance = GetInitialiser()
                                ? HierarchyHelper::Instantiate(*GetInitialiser(), *prefab, camera.GetObject())
                                : Instantiate(*prefab, &camera.GetObject());
    const Vector3 size = bounds->size;
    // Puts the instance's origin midway between the clip planes set below. A depth of 3 gives z =
    // 1.6, with the near plane at 0.1 and the far plane at 3.1.
    instance.SetLocalPosition(Vector3(0, 0, (size.z + 0.2f) / 2));
    instance.SetLocalRotation(Quaternion(glm::radians(Vector3(90, 0, 0))));
    camera.projection = Camera::Projection::Orthographic;
    // Orthographic size runs from the centre to the edge, so the larger extent is halved: 4 by 2
    // gives 2.
    camera.orthographicSize = std::max(size.x, size.y) / 2;
    camera.nearPlane = 0.1f;
    camera.farPlane = size.z + 0.1f;
    camera.targetTexture = targetTexture;
}

// The map hashes and compares the shared pointer, not the creator and id inside it. Acquiring
// twice with the same pointer raises one count to 2; an equal key in another allocation gets a rig
// of its own.
void RenderManager::AcquireRenderToTexture(const std::shared_ptr<RenderToTextureUniqueId>& key) {
    auto found = instanceReferenceCountsByRenderToTexture.find(key);
    if (found == instanceReferenceCountsByRenderToTexture.end()) {
        // The creator's whole hierarchy is instantiated from its root, not just the creator's
        // object.
        SceneObject& root = Require(key->renderToTexture.Get()).GetObject().Root();
        SceneObject& instance = HierarchyHelper::Instantiate(Require(GetInitialiser()), root);
        // Entered only once the instance exists, so a failed instantiation leaves no entry behind.
        // The count starts at 0 because the shared increment below adds the first user.
        found = instanceReferenceCountsByRenderToTexture.emplace(key, Count{instance, 0}).first;
    }
    ++found->second.count;
}

void RenderManager::ReleaseRenderToTexture(const std::shared_ptr<RenderToTextureUniqueId>& key) {
    const auto found = instanceReferenceCountsByRenderToTexture.find(key);
    if (found == instanceReferenceCountsByRenderToTexture.end()) {
        const RenderToTextureCreator* creator = key ? key->renderToTexture.Get() : nullptr;
        throw InvalidOperationError(
            fmt::format("We have not acquired the specified RenderToTexture to be able to release it "
                        "(renderToTexture={}, id='{}').",
                        creator ? creator->GetObject().Name() : "null", key ? key->id : ""));
    }
    // With two holds, the first release leaves 1 and returns; the second reaches 0 and goes on to
    // destroy the rig.
    if (--found->second.count > 0) return;
    // Must come before the erase, which discards the entry holding the instance.
    HierarchyHelper::Destroy(found->second.instance.Get());
    instanceReferenceCountsByRenderToTexture.erase(found);
}

SceneObject* RenderManager::RigOf(const std::shared_ptr<RenderToTextureUniqueId>& key) const {
    const auto found = instanceReferenceCountsByRenderToTexture.find(key);
    return found == instanceReferenceCountsByRenderToTexture.end() ? nullptr : found->second.instance.Get();
}

void RenderManager::RegisterMeshProjector(const MeshProjector* projector) {
    if (!projector) return;
    // Tested before the insertion below, so the flag is raised by the first projector only. A new
    // entry starts at 0 and is then incremented; registering one projector twice counts 2 and
    // needs two unregistrations.
    if (instanceReferenceCountsByMeshProjector.empty()) depthTextureRequested = true;
    ++instanceReferenceCountsByMeshProjector[MeshProjectorUniqueId(*projector)];
}

void RenderManager::UnregisterMeshProjector(const MeshProjector* projector) {
    if (!projector) return;
    // Compared by instance id, so an id made afresh here finds the entry made at registration.
    const MeshProjectorUniqueId id(*projector);
    const auto found = instanceReferenceCountsByMeshProjector.find(id);
    if (found == instanceReferenceCountsByMeshProjector.end()) {
        throw InvalidOperationError(fmt::format(
            "We have not acquired the specified MeshProjector to be able to release it (meshProjector={}, id='{}').",
            projector->GetObject().Name(), id.Id()));
    }
    if (--found->second == 0) instanceReferenceCountsByMeshProjector.erase(found);
    if (instanceReferenceCountsByMeshProjector.empty()) depthTextureRequested = false;
}

void RenderToTextureUsage::Describe(TypeBuilder<RenderToTextureUsage>& type) {
    type.Base<BaseNotificationBehaviour>()
        .Field("renderToTexture", &RenderToTextureUsage::renderToTexture)
        .Field("renderToTextureId", &RenderToTextureUsage::renderToTextureId);
}

// Without a creator no key is made, and the later callbacks then acquire and release nothing.
void RenderToTextureUsage::OnWake() {
    BaseNotificationBehaviour::OnWake();
    if (renderToTexture) {
        renderToTextureUniqueId = std::make_shared<RenderToTextureUniqueId>(*renderToTexture, renderToTextureId);
    }
}

// An enable that comes before this finds no manager and does nothing, so the first hold is taken
// here. Without an initialiser the manager stays null and no rig is ever held.
void RenderToTextureUsage::OnFirstFrame() {
    BaseNotificationBehaviour::OnFirstFrame();
    if (!GetInitialiser()) return;
    renderManager = &GetInitialiser()->GetManager<RenderManager>();
    if (renderToTextureUniqueId) renderManager->AcquireRenderToTexture(renderToTextureUniqueId);
}

void RenderToTextureUsage::OnEnabled() {
    BaseNotificationBehaviour::OnEnabled();
    if (renderManager && renderToTextureUniqueId) renderManager->AcquireRenderToTexture(renderToTextureUniqueId);
}

void RenderToTextureUsage::OnDisabled() {
    if (renderManager && renderToTextureUniqueId) renderManager->ReleaseRenderToTexture(renderToTextureUniqueId);
    BaseNotificationBehaviour::OnDisabled();
}

// Gives back no hold itself: OnDisabled does that, and it needs both of these references still
// set.
void RenderToTextureUsage::OnDestroyed() {
    BaseNotificationBehaviour::OnDestroyed();
    renderManager = nullptr;
    renderToTextureUniqueId = nullptr;
}

void HorizontalFov::Describe(TypeBuilder<HorizontalFov>& type) {
    type.Base<Component>()
        .Field("fieldOfView", &HorizontalFov::fieldOfView)
        .Field("targetCamera", &HorizontalFov::targetCamera);
}

// Replaces whatever the field held with the camera on this object, and switches the component off
// when there is none.
void HorizontalFov::OnWake() {
    targetCamera = GetComponent<Camera>();
    if (!targetCamera) SetEnabled(false);
}

void HorizontalFov::Refresh() {
    Camera* camera = targetCamera.Get();
    if (!camera) return;
    const Rect pixels = camera->PixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // The clamp keeps the tangent above zero and finite, which the division below relies on.
    const float half = glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) / 2;
    // The camera stores its vertical angle, so the horizontal one is converted through the
    // distance to the image plane. At 90 degrees on 1600 by 800 pixels, the half angle's tangent
    // is 1, the vertical one is 0.5, and the result is about 53.1 degrees.
    camera->fieldOfView = glm::degrees(2 * std::atan(pixels.height / (pixels.width / std::tan(half))));
}

void HorizontalSize::Describe(TypeBuilder<HorizontalSize>& type) {
    type.Base<Component>().Field("size", &HorizontalSize::size).Field("targetCamera", &HorizontalSize::targetCamera);
}

void HorizontalSize::OnWake() {
    targetCamera = GetComponent<Camera>();
    if (!targetCamera) SetEnabled(false);
}

void HorizontalSize::Refresh() {
    Camera* camera = targetCamera.Get();
    if (!camera) return;
    const Rect pixels = camera->PixelRect();
    // Orthographic size is half the height: a half width of 5 on 1600 by 800 pixels gives 2.5.
    // With no width the last value stays.
    if (pixels.width > 0) camera->orthographicSize = size * pixels.height / pixels.width;
}

}  // namespace Kelvane::Rendering
