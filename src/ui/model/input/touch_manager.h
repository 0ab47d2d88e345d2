#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "framework/manager.h"
#include "framework/notifications/notification.h"
#include "ui/model/input/gestures.h"

namespace Kelvane {

/// One finger as the touch manager follows it from frame to frame.
class TouchData {
public:
    static constexpr float intentionalMovementThresholdInInches = 0.05f;

    TouchData(const Touch& touch, Vector2 offset, bool isOverUi, float dpi) { Update(touch, offset, isOverUi, dpi); }

    /// Takes this frame's state of the finger. A lift keeps the over-UI decision of the frame before.
    void Update(const Touch& touch, Vector2 offset, bool isOverUi, float dpi);

    Vector2 DeltaPositionFromTouchStart() const { return positionUnaffectedByOffset - startPosition; }
    bool IsActive() const { return Phase != TouchPhase::Ended && Phase != TouchPhase::Cancelled; }
    bool IsPersistent() const { return Phase == TouchPhase::Moved || Phase == TouchPhase::Stationary; }

    float AltitudeAngle = 0;
    float AzimuthAngle = 0;
    Vector2 DeltaPosition{};
    /// The frame's time since the touch was last read.
    float DeltaTime = 0;
    int FingerId = 0;
    int PointerId = 0;
    float MaximumPossiblePressure = 0;
    TouchPhase Phase = TouchPhase::Began;
    /// With the manager's offset.
    Vector2 Position{};
    Vector2 positionUnaffectedByOffset{};
    float Pressure = 0;
    float Radius = 0;
    float RadiusVariance = 0;
    Vector2 RawPosition{};
    int TapCount = 0;
    TouchType TypeOfTouch = TouchType::Direct;
    bool isInitialised = false;
    Vector2 startPosition{};
    bool IsOverUi = false;
    /// Over the UI when it began and on every frame since.
    bool HasAlwaysBeenOverUi = false;
    bool DidBeginOverUi = false;
    bool HasBeenIntentionallyMovedDuringLifespan = false;

private:
    bool wasOverUiLastFrame = false;
};

using TouchList = std::vector<std::shared_ptr<TouchData>>;

/// The touch manager's notices. Those with a list carry the manager's own, which it refills every frame.
struct NotificationFirstTouchBegunOverUi final : BaseNotification {
    explicit NotificationFirstTouchBegunOverUi(TouchData& touch) : NewTouchOverUi(touch) {}
    TouchData& NewTouchOverUi;
};
struct NotificationSingleTouchContinuesOverUi final : BaseNotification {
    explicit NotificationSingleTouchContinuesOverUi(TouchData& touch) : ContinuedTouch(touch) {}
    TouchData& ContinuedTouch;
};
struct NotificationTouchedLifted final : BaseNotification {
    explicit NotificationTouchedLifted(const TouchList& touches) : RemainingTouches(touches) {}
    bool NoTouchesRemain() const;
    bool WasFingerIdLifted(int fingerId) const;
    int RemainingActiveTouchesCount() const;
    const TouchList& RemainingTouches;
};
struct NotificationIsTouchingScreen final : BaseNotification {};
struct NotificationNoTouches final : BaseNotification {
    explicit NotificationNoTouches(float seconds) : InactivityTimeInSeconds(seconds) {}
    float InactivityTimeInSeconds;
};
struct NotificationAdditionalTouchBegun final : BaseNotification {
    NotificationAdditionalTouchBegun(const TouchList& touches, int active)
        : CurrentTouches(touches), ActiveTouchesCount(active) {}
    const TouchList& CurrentTouches;
    int ActiveTouchesCount;
};

struct NotificationMultiTouchContinues final : BaseNotification {
    explicit NotificationMultiTouchContinues(const TouchList& touches) : Touches(touches) {}
    const TouchList& Touches;
};

struct NotificationSingleTouchAndLift final : BaseNotification {
    NotificationSingleTouchAndLift(TouchData& touch, bool touchedObject)
        : TapTouchData(touch), TouchedObjectOrUi(touchedObject) {}
    TouchData& TapTouchData;
    bool TouchedObjectOrUi;
};
struct NotificationSingleUiTouchAndLift final : BaseNotification {
    explicit NotificationSingleUiTouchAndLift(TouchData& touch) : TapTouchData(touch) {}
    TouchData& TapTouchData;
};

class TouchableObject;

/// What a hit test found: the touchables linked to the colliders hit, with their hits, in the order found.
struct TouchedObjectsInfo {
    bool hasTouchedObject = false;
    std::vector<TouchableObject*> TouchedObjects;
    std::vector<RaycastHit> TouchedObjectsHitInfo;
};

struct NotificationSingleTouchContinues final : BaseNotification {
    NotificationSingleTouchContinues(TouchData& touch, const Kelvane::TouchedObjectsInfo& touched)
        : ContinuedTouch(touch), TouchedObjectsInfo(touched) {}
    TouchData& ContinuedTouch;
    /// The hit test of this frame's position.
    const Kelvane::TouchedObjectsInfo& TouchedObjectsInfo;
};
struct NotificationFirstTouchBegun final : BaseNotification {
    NotificationFirstTouchBegun(TouchData& touch, const Kelvane::TouchedObjectsInfo& touched)
        : NewTouch(touch), TouchedObjectsInfo(touched) {}
    TouchData& NewTouch;
    /// The hit test of the position where the touch began.
    const Kelvane::TouchedObjectsInfo& TouchedObjectsInfo;
};

/// Turns the frame's touches, at most five, into notices on the bus: touches that begin, continue and lift, over the
/// UI or the world, single taps, multi-touch, inactivity and swipes.
class TouchManager final : public Manager {
public:
    static constexpr int maxTouches = 5;
    static constexpr std::string_view LogCategory = "TouchManager";

    static void Describe(TypeBuilder<TouchManager>& type) { type.Base<Manager>(); }

    void OnInitialise() override;
    void EngineFrame() override;

    Vector2 TouchOffset() const { return touchOffset; }
    void SetTouchOffset(Vector2 value) { touchOffset = value; }
    void ResetTouchOffset() { touchOffset = {}; }
    bool IsPerformingMultiTouch() const { return persistentTouchesCount > 1; }
    const TouchList& Touches() const { return nonNullTouches; }

    Event<TouchData&> OnTouchBegin, OnTouchContinues, OnTouchEnd;

    /// The touchables of the object's tree, inactive ones included, become this manager's.
    void RegisterAsset(SceneObject& object);
    /// And are released, which destroys them.
    void DeregisterAsset(SceneObject& object);
    void RegisterScene(Scene& scene);
    void UnregisterTouchableObject(TouchableObject& touchable);
    /// One ray from the camera through the touch for each distinct mask of the touchables; tells those it hits.
    TouchedObjectsInfo CheckForTouchableObjectHit(TouchData& touch, bool forceMatchingTouchAndLift = false);
    void SetRayCamera(Camera* camera) { rayCamera = camera; }
    Camera* GetCamera() const;

private:
    bool IsUiTouched(int pointerId);
    void UpdateTouchDetection();
    void HandleSingleUiTouch(TouchData& touch);
    void HandleTouchEvent(bool (*filter)(const TouchData&), Event<TouchData&>& callbacks);
    void UpdateTiltZoomRotate();
    void UpdateLayerMasks();
    void DropGestures();

    bool initialised = false;
    bool validSingleTapAndLift = false;
    bool validSingleUiTapAndLift = false;
    bool validSingleTapObjectAndLift = false;
    std::vector<std::uint32_t> currentLayerMasks;
    Ref<Camera> rayCamera;
    float inactivityTime = 0;
    int touchesCount = 0, activeTouchesCount = 0, persistentTouchesCount = 0;
    bool touchesAdded = false, touchesRemoved = false;
    std::array<std::shared_ptr<TouchData>, maxTouches> touches;
    TouchList nonNullTouches;
    Vector2 touchOffset{};
    std::unique_ptr<InputTiltData> tiltData;
    std::unique_ptr<InputZoomData> zoomData;
    std::unique_ptr<InputRotateData> rotateData;
    InputSwipeData swipeData;
};

}  // namespace Kelvane
