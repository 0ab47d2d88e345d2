/*
 * Moves the virtual cameras after what they follow, picks one as live and copies its place and
 * lens to the brains, once in each `Phase::Cameras`. Virtual cameras and brains enter the rig's
 * lists when enabled and leave them when disabled, so `CameraRig::Step` meets only enabled ones.
 * Within a step the order counts: tracking first, then the zoom, which measures the distance from
 * the new position, then the choice and the copying.
 */
#include "engine/animation/camera_rig.h"

#include "engine/render/camera.h"

namespace Engine {

void CameraLens::Describe(TypeBuilder<CameraLens>& type) {
    type.Field("orthographic", &CameraLens::orthographic)
        .Field("orthographicSize", &CameraLens::orthographicSize)
        .Field("fieldOfView", &CameraLens::fieldOfView)
        .Field("nearClip", &CameraLens::nearClip)
        .Field("farClip", &CameraLens::farClip);
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& type) {
    type.Base<Component>()
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("offset", &VirtualCamera::offset)
        .Field("damping", &VirtualCamera::damping)
        .Field("lens", &VirtualCamera::lens);
}

void VirtualCamera::OnEnabled() {
    CameraRig& rig = App().Service<CameraRig>();
    // Grows with each enabling, so switching a camera off and on again makes it the newest and
    // lets it win a tie in `Live`.
    enabledOrder = ++rig.enabledCount;
    rig.cameras.push_back(this);
}

void VirtualCamera::OnDisabled() {
    if (CameraRig* rig = App().FindService<CameraRig>()) std::erase(rig->cameras, this);
}

void VirtualCamera::Track(float deltaTime) {
    if (!follow) return;
    const Vector3 wanted = follow->Position() + offset;
    // With a damping of 0.5, a frame of 0.1 seconds covers a fifth of the remaining way. The clamp
    // keeps a long frame from overshooting, and a damping of 0 goes there at once.
    const float share = damping > 0 ? Clamp01(deltaTime / damping) : 1;
    GetObject().SetPosition(Lerp(GetObject().Position(), wanted, share));
}

void FollowZoom::Describe(TypeBuilder<FollowZoom>& type) {
    type.Base<Component>()
        .Field("width", &FollowZoom::width)
        .Field("minimumWidth", &FollowZoom::minimumWidth)
        .Field("maximumWidth", &FollowZoom::maximumWidth)
        .Field("damping", &FollowZoom::damping);
}

void FollowZoom::Apply(VirtualCamera& camera, float deltaTime) const {
    CameraLens& lens = camera.Lens();
    if (lens.orthographic || !camera.Follow()) return;
    const float distance = glm::distance(camera.GetObject().Position(), camera.Follow()->Position());
    // The angle below divides by the distance, and at no distance no angle frames the width.
    if (distance <= 0) return;
    const float framed = Clamp(width, minimumWidth, maximumWidth);
    // Half the width over the distance is the tangent of half the angle: a width of 2 at a
    // distance of 1 gives 45 degrees, doubled to 90.
    const float wanted = 2 * std::atan(framed / 2 / distance) * radiansToDegrees;
    // Written back into the virtual camera's own lens, so the next frame eases on from here.
    lens.fieldOfView = Lerp(lens.fieldOfView, wanted, damping > 0 ? Clamp01(deltaTime / damping) : 1);
}

void CameraBrain::Describe(TypeBuilder<CameraBrain>& type) {
    type.Base<Component>();
}

void CameraBrain::OnEnabled() {
    App().Service<CameraRig>().brains.push_back(this);
}

void CameraBrain::OnDisabled() {
    if (CameraRig* rig = App().FindService<CameraRig>()) std::erase(rig->brains, this);
}

CameraRig::CameraRig() {
    stepping = App().During(Phase::Cameras, [this] { Step(); });
}

// The highest priority wins, and among equals the one enabled last. Null when no camera is
// enabled.
VirtualCamera* CameraRig::Live() const {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : cameras) {
        if (!live || camera->priority > live->priority ||
            (camera->priority == live->priority && camera->enabledOrder > live->enabledOrder)) {
            live = camera;
        }
    }
    return live;
}

void CameraRig::Step() {
    const float deltaTime = App().Time().DeltaTime();
    // Walks a copy made of references, so that a camera enabled, disabled or destroyed during the
    // walk cannot upset the loop over `cameras`.
    tracked.assign(cameras.begin(), cameras.end());
    for (const Ref<VirtualCamera>& camera : tracked) {
        if (!camera) continue;
        Guarded(camera.Get(), [&] {
            camera->Track(deltaTime);
            if (const FollowZoom* zoom = camera->GetComponent<FollowZoom>(); zoom && zoom->Enabled()) {
                // The zoom eases in unscaled time, unlike the tracking above, so it keeps its pace
                // when the game's time is slowed.
                zoom->Apply(*camera, App().Time().UnscaledDeltaTime());
            }
        });
    }
    tracked.clear();
    // Chosen only after the walk, from the list as it stands then.
    VirtualCamera* live = Live();
    for (CameraBrain* brain : brains) {
        brain->active = live;
        // Without a live camera the brain keeps its last place and lens; only `active` turns null.
        if (!live) continue;
        brain->lens = live->Lens();
        brain->GetObject().SetPosition(live->GetObject().Position());
        brain->GetObject().SetRotation(live->GetObject().Rotation());
        // A brain without a `Camera` beside it still takes the place and the lens.
        if (Camera* camera = brain->GetComponent<Camera>()) {
            const CameraLens& lens = brain->lens;
            camera->projection = lens.orthographic ? Camera::Projection::Orthographic : Camera::Projection::Perspective;
            camera->orthographicSize = lens.orthographicSize;
            camera->fieldOfView = lens.fieldOfView;
            camera->nearPlane = lens.nearClip;
            camera->farPlane = lens.farClip;
        }
    }
}

}  // namespace Engine
