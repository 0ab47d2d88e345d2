/*
 * Reads the platform's touches once a frame, matches them by finger to the records of the frame
 * before, and turns them into notices, events and calls on touchable objects. EngineFrame drives
 * it: UpdateTouchDetection refills the records and counters first, and the later steps rely on
 * them. The first touch decides whether the frame belongs to the UI or the world. Three flags
 * carry a possible tap from the frame a touch begins to the frame it lifts, and a second finger
 * withdraws them. The registered touchables supply the layer masks for the hit tests, so the masks
 * are rebuilt whenever touchables are registered or released here.
 */
#include "ui/model/input/touch_manager.h"

#include <algorithm>

#include "data/scenes/scene_notifications.h"
#include "engine/canvas/event_system.h"
#include "engine/scene/scenes.h"
#include "framework/hierarchy/initialiser.h"
#include "framework/logging/status_logging.h"
#include "ui/model/input/touchable_object.h"

namespace Kelvane {

namespace {

/// A phone's density when the screen does not say.
constexpr float fallbackDpi = 160;

bool IsBegan(const TouchData& touch) {
    return touch.Phase == TouchPhase::Began;
}
bool IsLifted(const TouchData& touch) {
    return !touch.IsActive();
}
bool IsPersistent(const TouchData& touch) {
    return touch.IsPersistent();
}

}  // namespace

// Also runs from the constructor, so a new record and a known one take the same path. The offset
// is added to Position alone; movement is measured without it, so changing the offset during a
// touch does not count as moving the finger.
void TouchData::Update(const Touch& touch, Vector2 offset, bool isOverUi, float dpi) {
    AltitudeAngle = touch.altitudeAngle;
    AzimuthAngle = touch.azimuthAngle;
    DeltaPosition = touch.deltaPosition;
    DeltaTime = App().Time().UnscaledDeltaTime();
    FingerId = PointerId = touch.fingerId;
    MaximumPossiblePressure = touch.maximumPossiblePressure;
    Phase = touch.phase;
    Position = positionUnaffectedByOffset = RawPosition = touch.position;
    Pressure = touch.pressure;
    Radius = touch.radius;
    RadiusVariance = touch.radiusVariance;
    TapCount = touch.tapCount;
    TypeOfTouch = touch.type;
    isInitialised = true;
    if (Phase == TouchPhase::Began) {
        HasAlwaysBeenOverUi = DidBeginOverUi = isOverUi;
        startPosition = positionUnaffectedByOffset;
        HasBeenIntentionallyMovedDuringLifespan = false;
    } else if (!IsActive()) {
        isOverUi = wasOverUiLastFrame;
    }
    Position += offset;
    // One frame off the UI clears this for the rest of the touch; only a new begin can set it
    // again.
    if (!isOverUi) HasAlwaysBeenOverUi = false;
    IsOverUi = isOverUi;
    if (!HasBeenIntentionallyMovedDuringLifespan) {
        // Dividing by the density makes the threshold a physical distance: 0.05 inches is 8 pixels
        // at 160 dpi and 16 at 320. Once set, the flag stays, so a finger that returns to its
        // start is still no tap.
        const float inches = glm::length(DeltaPositionFromTouchStart()) / (dpi > 0 ? dpi : fallbackDpi);
        HasBeenIntentionallyMovedDuringLifespan = inches > intentionalMovementThresholdInInches;
    }
    wasOverUiLastFrame = isOverUi;
}

// The list still holds the touches lifted this frame, so their phases are checked rather than its
// length. An empty list gives true.
bool NotificationTouchedLifted::NoTouchesRemain() const {
    return std::none_of(RemainingTouches.begin(), RemainingTouches.end(),
                        [](const auto& touch) { return touch->IsActive(); });
}

// False for a finger that is not in the list as well as for one still down.
bool NotificationTouchedLifted::WasFingerIdLifted(int fingerId) const {
    return std::any_of(RemainingTouches.begin(), RemainingTouches.end(),
                       [&](const auto& touch) { return touch->FingerId == fingerId && !touch->IsActive(); });
}

int NotificationTouchedLifted::RemainingActiveTouchesCount() const {
    return static_cast<int>(std::count_if(RemainingTouches.begin(), RemainingTouches.end(),
                                          [](const auto& touch) { return touch->IsActive(); }));
}

void TouchManager::OnInitialise() {
    Manager::OnInitialise();
    // The touchables of each asset scene join as it lands; an unloaded one takes its own with it.
    Listen<NotificationAssetSceneLoaded>(this, std::function([this](NotificationAssetSceneLoaded& notification) {
                                             for (SceneObject* root : notification.loadedScene.RootSceneObjectList())
                                                 RegisterAsset(*root);
                                         }));
    Listen<NotificationAssetSceneUnloaded>(this, std::function([](NotificationAssetSceneUnloaded&) {}));
    touches = {};
    ResetTouchOffset();
    initialised = true;
}

// An input handler that claims the pointer counts as UI, even where the event system finds nothing
// under it.
bool TouchManager::IsUiTouched(int pointerId) {
    if (Hierarchy::Initialiser* initialiser = GetInitialiser()) {
        for (IInputHandlerManager* handler : initialiser->GetManagerImplementerList<IInputHandlerManager>()) {
            if (handler->IsHandlingInput(pointerId)) return true;
        }
    }
    EventSystem* system = EventSystem::Current();
    return system && system->IsPointerOverUi(pointerId);
}

void TouchManager::UpdateTouchDetection() {
    const Input& input = App().Service<Input>();
    const std::span<const Touch> platform = input.Touches();
    // Touches past the fifth in the platform's list are ignored. Slots from touchesCount up are
    // not cleared, so later loops stop at touchesCount and not at the array's end.
    touchesCount = std::min(static_cast<int>(platform.size()), maxTouches);
    // Matched against last frame's records, so that touches listed in another order keep their own.
    const std::array<std::shared_ptr<TouchData>, maxTouches> previous = touches;
    for (int index = touchesCount - 1; index >= 0; --index) {
        const Touch& touch = platform[static_cast<std::size_t>(index)];
        const bool overUi = IsUiTouched(touch.fingerId);
        // Any finger over the UI withdraws the object tap, not just the first one.
        if (overUi) validSingleTapObjectAndLift = false;
        const auto found = std::find_if(previous.begin(), previous.end(), [&](const auto& record) {
            return record && record->FingerId == touch.fingerId;
        });
        // Reusing the record is what keeps the start position and the flags of the touch from
        // frame to frame.
        if (found != previous.end()) {
            (*found)->Update(touch, touchOffset, overUi, input.Dpi());
            touches[static_cast<std::size_t>(index)] = *found;
        } else {
            touches[static_cast<std::size_t>(index)] =
                std::make_shared<TouchData>(touch, touchOffset, overUi, input.Dpi());
        }
    }
    // Counted afresh each frame. A touch that has just begun is active but not yet persistent: one
    // begun, one moved and one ended touch give 2 active and 1 persistent.
    activeTouchesCount = persistentTouchesCount = 0;
    touchesAdded = touchesRemoved = false;
    nonNullTouches.clear();
    for (int index = 0; index < touchesCount; ++index) {
        const auto& touch = touches[static_cast<std::size_t>(index)];
        nonNullTouches.push_back(touch);
        touchesAdded = touchesAdded || IsBegan(*touch);
        touchesRemoved = touchesRemoved || IsLifted(*touch);
        activeTouchesCount += touch->IsActive();
        persistentTouchesCount += touch->IsPersistent();
    }
}

void TouchManager::HandleTouchEvent(bool (*filter)(const TouchData&), Event<TouchData&>& callbacks) {
    if (callbacks.Empty()) return;
    // Walks a copy, so a callback that causes the list to change cannot upset the loop.
    for (const auto& touch : TouchList(nonNullTouches)) {
        if (filter(*touch)) callbacks(*touch);
    }
}

// A tap on the UI needs a finger that is alone when it begins and when it lifts, that ends rather
// than being cancelled, and that has not moved. Clearing the flag afterwards keeps the tap from
// being told twice.
void TouchManager::HandleSingleUiTouch(TouchData& touch) {
    if (touchesCount != 1) return;
    if (IsBegan(touch)) validSingleUiTapAndLift = true;
    if (touch.Phase != TouchPhase::Ended || !validSingleUiTapAndLift || touch.HasBeenIntentionallyMovedDuringLifespan)
        return;
    Trigger(NotificationSingleUiTouchAndLift(touch));
    validSingleUiTapAndLift = false;
}

void TouchManager::EngineFrame() {
    if (!initialised || !TryReachableBus()) return;
    UpdateTouchDetection();
    // Holding its own pointer keeps the record alive through all the notices below, which carry
    // references to it.
    const std::shared_ptr<TouchData> first = nonNullTouches.empty() ? nullptr : nonNullTouches.front();
    const bool uiFrame = first && first->HasAlwaysBeenOverUi;

    if (uiFrame && nonNullTouches.size() == 1) {
        if (IsBegan(*first)) {
            Trigger(NotificationFirstTouchBegunOverUi(*first));
        } else if (first->Phase != TouchPhase::Ended) {
            Trigger(NotificationSingleTouchContinuesOverUi(*first));
        }
    }
    if (touchesRemoved) {
        // Lifts are told before continuing and new touches, and the list sent still includes the
        // lifted ones.
        Trigger(NotificationTouchedLifted(nonNullTouches));
        HandleTouchEvent(&IsLifted, OnTouchEnd);
    }
    if (activeTouchesCount > 0) {
        Trigger(NotificationIsTouchingScreen());
        HandleTouchEvent(&IsPersistent, OnTouchContinues);
        inactivityTime = 0;
    } else {
        // Sent before the frame's time is added, so the first idle frame reports 0; with frames of
        // 0.02 seconds the next ones report 0.02 and 0.04.
        Trigger(NotificationNoTouches(inactivityTime));
        inactivityTime += Time().UnscaledDeltaTime();
    }
    // A lone touch on the UI does not reach OnTouchBegin. With a second active finger all touches
    // beginning this frame do, those over the UI included.
    if (touchesAdded && (!uiFrame || activeTouchesCount > 1)) {
        HandleTouchEvent(&IsBegan, OnTouchBegin);
        if (activeTouchesCount > 1) {
            validSingleTapAndLift = validSingleUiTapAndLift = validSingleTapObjectAndLift = false;
            Trigger(NotificationAdditionalTouchBegun(nonNullTouches, activeTouchesCount));
        }
    }
    if (!uiFrame) {
        if (activeTouchesCount == 1 && first) {
            // A touch that moved is no tap, neither of the world nor of the touchable it began on.
            if (first->HasBeenIntentionallyMovedDuringLifespan)
                validSingleTapAndLift = validSingleTapObjectAndLift = false;
            // A lone touch that begins or ends gets its hit test further down; testing it here too
            // would tell the touchables twice.
            if (!IsBegan(*first) && first->Phase != TouchPhase::Ended) {
                const TouchedObjectsInfo touched = CheckForTouchableObjectHit(*first);
                Trigger(NotificationSingleTouchContinues(*first, touched));
            }
        }
        if (persistentTouchesCount > 0) Trigger(NotificationMultiTouchContinues(nonNullTouches));
        UpdateTiltZoomRotate();
    }
    // Stands outside the world branch so that gestures also end when the fingers lift during a UI
    // frame.
    if (persistentTouchesCount <= 1) DropGestures();

    if (uiFrame) {
        HandleSingleUiTouch(*first);
        validSingleTapObjectAndLift = false;
        // What follows, the swipe timer included, is for touches of the world only.
        return;
    }
    // With exactly one touch, first cannot be null below.
    if (touchesCount != 1) return;
    if (IsBegan(*first)) {
        swipeData = InputSwipeData();
        swipeData.touchPositions = {first->Position};
        const TouchedObjectsInfo touched = CheckForTouchableObjectHit(*first);
        // Raised after the hit test, so that test still saw the flag's earlier value.
        if (touched.hasTouchedObject) validSingleTapObjectAndLift = true;
        Trigger(NotificationFirstTouchBegun(*first, touched));
        // Goes out for the lone first touch as well, with a count of 1.
        Trigger(NotificationAdditionalTouchBegun(nonNullTouches, activeTouchesCount));
        validSingleTapAndLift = true;
    } else if (first->Phase == TouchPhase::Moved && swipeData.swipeTimer < InputSwipeData::SwipeDuration) {
        swipeData.touchPositions.push_back(first->Position);
    } else if (first->Phase == TouchPhase::Ended) {
        // Run even when no tap follows, because the test itself tells the touchables that wait for
        // the lift.
        const bool touchedObject = CheckForTouchableObjectHit(*first).hasTouchedObject;
        if (validSingleTapAndLift && !first->HasBeenIntentionallyMovedDuringLifespan) {
            Trigger(NotificationSingleTouchAndLift(*first, touchedObject));
        }
        // Only the first two samples decide: where the touch began and the first move recorded
        // after it. Later ones are kept in swipeData but not measured.
        const auto& samples = swipeData.touchPositions;
        if (swipeData.swipeTimer < InputSwipeData::SwipeDuration && samples.size() >= 2 &&
            glm::distance(samples[0], samples[1]) > InputSwipeData::SwipeDistance) {
            Trigger(NotificationInputSwipe(swipeData));
        }
    }
    // Advanced after the checks, so a frame is judged by the time gathered before it.
    swipeData.swipeTimer += Time().DeltaTime();
}

Camera* TouchManager::GetCamera() const {
    if (Camera* own = rayCamera.Get()) return own;
    return Camera::Main();
}

void TouchManager::RegisterAsset(SceneObject& object) {
    for (TouchableObject* touchable : object.GetComponentsInChildren<TouchableObject>(true)) {
        RegisterManagedBehaviour<TouchManager>(touchable);
    }
    // Once after the loop is enough, as the masks are rebuilt from all managed touchables.
    UpdateLayerMasks();
}

void TouchManager::DeregisterAsset(SceneObject& object) {
    for (TouchableObject* touchable : object.GetComponentsInChildren<TouchableObject>(true)) {
        ReleaseManagedObject(*touchable);
    }
    UpdateLayerMasks();
}

void TouchManager::RegisterScene(Scene& scene) {
    // The roots are copied first, so the loop holds even if registering changes the scene's list.
    for (SceneObject* root : std::vector(scene.Roots().begin(), scene.Roots().end())) RegisterAsset(*root);
}

void TouchManager::UnregisterTouchableObject(TouchableObject& touchable) {
    ReleaseManagedObject(touchable);
    UpdateLayerMasks();
}

// Keeps one entry per distinct mask, since each entry costs a ray in every hit test: touchables
// with masks 1, 4 and 1 leave 1 and 4.
void TouchManager::UpdateLayerMasks() {
    currentLayerMasks.clear();
    for (TouchableObject* touchable : GetManagedObjects<TouchableObject>()) {
        if (std::find(currentLayerMasks.begin(), currentLayerMasks.end(), touchable->touchLayerMask) ==
            currentLayerMasks.end()) {
            currentLayerMasks.push_back(touchable->touchLayerMask);
        }
    }
}

TouchedObjectsInfo TouchManager::CheckForTouchableObjectHit(TouchData& touch, bool forceMatchingTouchAndLift) {
    TouchedObjectsInfo info;
    // Copied because PostTouchDown and Tell may register or release touchables, which rebuilds the
    // list during the loop.
    for (const std::uint32_t mask : std::vector(currentLayerMasks)) {
        const Camera* camera = GetCamera();
        if (!camera) break;
        const std::optional<RaycastHit> hit = App().Service<Physics>().Raycast(
            camera->ScreenPointToRay(touch.Position), std::numeric_limits<float>::infinity(), mask);
        if (!hit) continue;
        for (TouchableObject* touchable : GetManagedObjects<TouchableObject>()) {
            // The mask is compared as well as the collider, so a touchable answers only to the ray
            // cast for its own mask and is not told again by another.
            if (touchable->touchLayerMask != mask || !touchable->IsLinkedToCollider(hit->collider)) continue;
            // Closed only for a touchable that waits for the lift and requires a single tap, while
            // no object tap is pending and the caller does not force it. AcceptsTouch weighs it
            // with the touch itself.
            const bool gateOpen = touchable->validTouchPhase != TouchPhase::Ended ||
                                  touchable->doesNotRequireSingleTapAndLift || validSingleTapObjectAndLift ||
                                  forceMatchingTouchAndLift;
            if (IsBegan(touch)) touchable->PostTouchDown(*this);
            if (touchable->AcceptsTouch(touch, gateOpen)) touchable->Tell(touch, *hit, *this);
            // Counts as touched even if AcceptsTouch refused. The two lists grow together, so
            // equal indices belong to the same hit.
            info.hasTouchedObject = true;
            info.TouchedObjects.push_back(touchable);
            info.TouchedObjectsHitInfo.push_back(*hit);
        }
    }
    return info;
}

void TouchManager::DropGestures() {
    tiltData.reset();
    zoomData.reset();
    rotateData.reset();
}

void TouchManager::UpdateTiltZoomRotate() {
    // Two active fingers are not enough: one that has only just begun is not persistent, so
    // gestures start a frame later at the earliest.
    if (persistentTouchesCount < 2) return DropGestures();
    // The first two active slots, or slots 0 and 1.
    int firstSlot = -1, secondSlot = -1;
    for (int slot = 0; slot < touchesCount; ++slot) {
        if (!touches[static_cast<std::size_t>(slot)]->IsActive()) continue;
        if (firstSlot < 0) {
            firstSlot = slot;
        } else if (secondSlot < 0) {
            secondSlot = slot;
        }
    }
    const Vector2 first = touches[static_cast<std::size_t>(firstSlot < 0 ? 0 : firstSlot)]->Position;
    const Vector2 second = touches[static_cast<std::size_t>(secondSlot < 0 ? 1 : secondSlot)]->Position;
    // The three gestures are created and dropped together, so each update can be handed the other
    // two. The order matters: tilt sees the others as the last frame left them, zoom sees the new
    // tilt, and rotate sees both already updated.
    if (tiltData) {
        tiltData->UpdateTilt(first, second, zoomData.get(), rotateData.get());
    } else {
        tiltData = std::make_unique<InputTiltData>(first, second);
    }
    if (zoomData) {
        zoomData->UpdateZoom(Vector3(first, 0), Vector3(second, 0), tiltData.get(), rotateData.get());
    } else {
        zoomData = std::make_unique<InputZoomData>(Vector3(first, 0), Vector3(second, 0));
    }
    if (rotateData) {
        rotateData->UpdateRotate(first, second, tiltData.get(), zoomData.get());
    } else {
        rotateData = std::make_unique<InputRotateData>(first, second);
    }
    Trigger(NotificationInputTilt(*tiltData));
    Trigger(NotificationInputZoom(*zoomData));
    Trigger(NotificationInputRotate(*rotateData));
}

}  // namespace Kelvane
