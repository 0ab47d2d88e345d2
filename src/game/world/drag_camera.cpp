/*
 * Pans the camera's follow target by touch and sets the width of the view by pinching. Each frame,
 * EngineFrame copies the touches into a table indexed by finger id, then drags the target or lets
 * it glide on, holds it inside the limit box, and finally applies the pinch and eases the lens.
 * All of this runs only while this virtual camera is the active one. Panning also needs the camera
 * to follow its original target, so FollowTransform to another object suspends it and
 * StopFollowing brings it back.
 */
#include "game/world/drag_camera.h"

#include <algorithm>

#include "engine/canvas/event_system.h"
#include "engine/scene/application.h"

namespace Game {

namespace {

// Clamped, so a step larger than the whole way lands on `to` and doesn't overshoot.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

bool Down(const Touch& touch) {
    return touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved ||
           touch.phase == TouchPhase::Stationary;
}

}  // namespace

void DragCameraController::Describe(TypeBuilder<DragCameraController>& type) {
    type.Base<Component>()
        .Field("useRaycasting", &DragCameraController::useRaycasting)
        .Field("touchLayer", &DragCameraController::touchLayer)
        .Field("minZoomtouchScale", &DragCameraController::minZoomtouchScale)
        .Field("maxZoomtouchScale", &DragCameraController::maxZoomtouchScale)
        .Field("pinchSensitivity", &DragCameraController::pinchSensitivity)
        .Field("maxDistance", &DragCameraController::maxDistance)
        .Field("inertia", &DragCameraController::inertia)
        .Field("referenceAspect", &DragCameraController::referenceAspect)
        .Field("widestScale", &DragCameraController::widestScale)
        .Field("limitCollider", &DragCameraController::limitCollider);
}

void DragCameraController::OnFirstFrame() {
    mainCam = Camera::Main();
    brain = mainCam ? mainCam->GetComponent<CameraBrain>() : nullptr;
    vCam = GetComponent<VirtualCamera>();
    zoom = GetComponent<FollowZoom>();
    if (zoom && vCam) {
        // The lens size set in the scene is taken as the width first, because the correction for
        // the screen's shape then overwrites it.
        zoom->SetWidth(vCam->Lens().orthographicSize);
        // The first view is framed at once, not zoomed into.
        if (vCam->Lens().orthographic) vCam->Lens().orthographicSize = OrthographicSize();
    }
    mainFollow = vCam ? vCam->Follow() : nullptr;
    for (int index = 0; index < maxTouches; ++index) {
        // Cancelled marks a slot as empty, so unused slots are never taken for fingers.
        touches[static_cast<std::size_t>(index)] = Touch{index, {}, {}, TouchPhase::Cancelled, 0};
    }
}

// Widens the view on screens narrower than the reference and narrows it on wider ones, down to
// `widestScale`. With width 10, reference 1.5 and `widestScale` 0.8, a square screen gives 15; a
// 2:1 screen would give 7.5 but is held at 8.
float DragCameraController::OrthographicSize() const {
    const float width = zoom ? zoom->Width() : vCam ? vCam->Lens().orthographicSize : 0;
    const Vector2 screen = ScreenSize();
    if (!(screen.x > 0 && screen.y > 0 && referenceAspect > 0)) return width;
    return width * std::max(referenceAspect / (screen.x / screen.y), widestScale);
}

Vector2 DragCameraController::ScreenSize() const {
    return App().Service<Input>().ScreenSize();
}

void DragCameraController::UpdateTouches() {
    const auto current = App().Service<Input>().Touches();
    if (current.empty()) {
        // A lost end must not replay the last drag: nothing is down, so nothing is counted or kept.
        active = false;
        activeTouches = 0;
        for (Touch& touch : touches) touch.phase = TouchPhase::Cancelled;
        return;
    }
    activeTouches = 0;
    bool pinchStarted = false;
    EventSystem* events = EventSystem::Current();
    for (const Touch& touch : current) {
        // The finger id is the index into the table, so ids outside it are dropped.
        if (touch.fingerId < 0 || touch.fingerId >= maxTouches) continue;
        switch (touch.phase) {
            case TouchPhase::Began:
                // A touch that begins on the UI doesn't start a drag, but once a drag is on,
                // further fingers count wherever they land.
                if (active || !events || !events->IsPointerOverUi(touch.fingerId)) {
                    active = true;
                    if (++activeTouches == 2) pinchStarted = true;
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (active) ++activeTouches;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: break;
        }
        touches[static_cast<std::size_t>(touch.fingerId)] = touch;
    }
    // Measured after the loop, when both fingers' positions are in the table. Taking the distance
    // now makes the first pinch step start from zero instead of from an older gesture.
    if (pinchStarted) {
        if (auto pair = GetPinchIndices()) {
            lastPinch = glm::distance(touches[static_cast<std::size_t>(pair->first)].position,
                                      touches[static_cast<std::size_t>(pair->second)].position);
        }
    }
    if (activeTouches == 0) active = false;
}

Vector2 DragCameraController::GetAverageTouchPosition() const {
    if (activeTouches == 0) return Vector2(0);
    Vector2 sum(0);
    for (const Touch& touch : touches) {
        if (Down(touch)) sum += touch.position;
    }
    return sum / static_cast<float>(activeTouches);
}

// Only moving fingers add to the sum, but it is divided by all counted ones: one finger moving 10
// pixels beside a resting one gives 5.
Vector2 DragCameraController::GetAverageTouchDelta() const {
    if (activeTouches == 0) return Vector2(0);
    Vector2 sum(0);
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Moved) sum += touch.deltaPosition;
    }
    return sum / static_cast<float>(activeTouches);
}

std::optional<Vector3> DragCameraController::GetRaycastPosition(Vector2 screen) const {
    if (!mainCam) return std::nullopt;
    auto hit = App().Service<Physics>().Raycast(mainCam->ScreenPointToRay(screen),
                                                std::numeric_limits<float>::infinity(), touchLayer);
    if (!hit) return std::nullopt;
    return hit->point;
}

// Picks the two lowest finger ids still down, so the same pair is measured for as long as both
// stay.
std::optional<std::pair<int, int>> DragCameraController::GetPinchIndices() const {
    if (activeTouches < 2) return std::nullopt;
    int first = -1;
    for (int index = 0; index < maxTouches; ++index) {
        const TouchPhase phase = touches[static_cast<std::size_t>(index)].phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) continue;
        if (first < 0) {
            first = index;
        } else {
            return std::pair{first, index};
        }
    }
    return std::nullopt;
}

// Spreading the fingers gives a negative result, a narrower view: from 200 to 300 pixels on a
// screen 1000 wide, at sensitivity 10, it is -1. Each call moves `lastPinch` on, so call it once
// per frame; a second call would return 0.
float DragCameraController::GetPinch() {
    const auto pair = GetPinchIndices();
    const float width = ScreenSize().x;
    if (!pair || width <= 0) return 0;
    const float distance = glm::distance(touches[static_cast<std::size_t>(pair->first)].position,
                                         touches[static_cast<std::size_t>(pair->second)].position);
    const float result = (lastPinch - distance) * pinchSensitivity / width;
    lastPinch = distance;
    return result;
}

void DragCameraController::EngineFrame() {
    if (!vCam || (brain && brain->ActiveCamera() != vCam)) return;
    UpdateTouches();
    const float deltaTime = Time().DeltaTime();
    if (mainFollow && vCam->Follow() == mainFollow) {
        if (activeTouches == 0) {
            mainFollow->SetPosition(mainFollow->Position() + releaseVelocity * deltaTime);
            if (useRaycasting) {
                releaseVelocity *= inertia;
            } else {
                // The depth axis slows at least as fast as the other, whatever the window's shape.
                const float aspect = mainCam ? mainCam->Aspect() : 1;
                // With inertia 0.9, an aspect of 0.5 leaves 0.45 of the depth speed and 0.9 of the
                // sideways speed; an aspect of 2 leaves 0.9 of both. Height is dropped.
                releaseVelocity *= Vector3(inertia, 0, std::min(inertia * aspect, inertia));
            }
        } else if (const Vector2 delta = GetAverageTouchDelta(); delta != Vector2(0)) {
            if (useRaycasting) {
                const Vector2 at = GetAverageTouchPosition();
                // Casts through the fingers' present and previous places and moves the target by
                // the difference, so the ground stays under the fingers. If either ray misses, the
                // target stays put.
                const auto now = GetRaycastPosition(at);
                const auto before = GetRaycastPosition(at - delta);
                if (now && before) {
                    const Vector3 move = *before - *now;
                    // A jump of `maxDistance` or more is ignored, and the glide keeps its earlier
                    // speed.
                    if (glm::length(move) < maxDistance) {
                        mainFollow->SetPosition(mainFollow->Position() + move);
                        if (deltaTime > 0) releaseVelocity = move / deltaTime;
                    }
                }
            } else {
                const float width = ScreenSize().x;
                const float aspect = mainCam ? mainCam->Aspect() : 1;
                const float range = zoom ? zoom->MaximumWidth() - zoom->MinimumWidth() : 0;
                // At the minimum width the scale is `maxZoomtouchScale`, at the maximum
                // `minZoomtouchScale`. With widths from 5 to 15, a width of 10 lies halfway
                // between them.
                const float scale = Lerp(maxZoomtouchScale, minZoomtouchScale,
                                         zoom && range > 0 ? (zoom->Width() - zoom->MinimumWidth()) / range : 0);
                const float dx = width > 0 ? scale * delta.x / width : 0;
                const float dy = width > 0 ? scale * (delta.y / width) / aspect : 0;
                if (glm::length(Vector2(dx, dy)) < maxDistance) {
                    // Negated because the target moves against the finger, which makes the scene
                    // seem to move with it.
                    const Vector3 local(-dx, 0, -dy);
                    mainFollow->SetPosition(mainFollow->Position() + mainFollow->Rotation() * local);
                    if (deltaTime > 0) releaseVelocity = local / deltaTime;
                }
            }
        }
        if (limitCollider) {
            // Along the box's own axes: a turned box's enclosing world box would let the target out at its corners.
            const Vector3 centre = limitCollider->WorldCentre();
            const auto [right, up, forward] = limitCollider->WorldAxes();
            const Vector3 half = glm::abs(limitCollider->Size() * limitCollider->GetObject().LossyScale()) * 0.5f;
            const Vector3 offset = mainFollow->Position() - centre;
            // With a half width of 10, an offset of 13 along the box's right axis becomes 10. The
            // up axis is left out of the sum, so the target also ends up level with the box's
            // centre.
            const float r = std::clamp(glm::dot(offset, right), -half.x, half.x);
            const float f = std::clamp(glm::dot(offset, forward), -half.z, half.z);
            mainFollow->SetPosition(centre + right * r + forward * f);
        }
    }
    if (zoom) {
        if (const float pinch = GetPinch(); pinch != 0) {
            zoom->SetWidth(std::clamp(zoom->Width() + pinch, zoom->MinimumWidth(), zoom->MaximumWidth()));
        }
        // Eases towards the wanted size by a share of the gap: 0.02 seconds at a damping of 0.2
        // closes a tenth. Unscaled time keeps the zoom going while game time is slowed or paused,
        // and the floor of 0.001 prevents a division by zero.
        if (mainCam && vCam->Lens().orthographic) {
            vCam->Lens().orthographicSize = Lerp(vCam->Lens().orthographicSize, OrthographicSize(),
                                                 Time().UnscaledDeltaTime() / std::max(zoom->Damping(), 0.001f));
        }
    }
}

// Without `overwrite`, an object already being followed keeps the camera.
void DragCameraController::FollowTransform(SceneObject& target, bool overwrite) {
    if (!vCam) return;
    if (vCam->Follow() == mainFollow || overwrite) vCam->SetFollow(&target);
}

void DragCameraController::StopFollowing() {
    if (!vCam || !mainFollow) return;
    if (SceneObject* followed = vCam->Follow()) {
        // The drag target takes over the followed object's place on the ground, so the view goes
        // on from there and not from where the last drag ended.
        const Vector3 at = followed->Position();
        mainFollow->SetPosition({at.x, 0, at.z});
    }
    vCam->SetFollow(mainFollow);
}

}  // namespace Game
