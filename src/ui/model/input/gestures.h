#pragma once

#include <vector>

#include "engine/core/enumeration.h"
#include "engine/core/maths.h"
#include "framework/notifications/notification.h"

namespace Kelvane {

class InputZoomData;
class InputRotateData;

/// The common vertical movement of two fingers, in pixels, positive upwards.
class InputTiltData {
public:
    InputTiltData(Vector2 first, Vector2 second) : previousTiltValue(GetTouchTilt(first, second)) {}
    void UpdateTilt(Vector2 first, Vector2 second, InputZoomData* zoom, InputRotateData* rotate);
    static float GetTouchTilt(Vector2 first, Vector2 second) { return (first.y + second.y) * 0.5f; }

    float DeltaTilt = 0;
    InputZoomData* ZoomData = nullptr;
    InputRotateData* RotateData = nullptr;

private:
    float previousTiltValue;
};

/// The change of two fingers' distance, in pixels, positive apart.
class InputZoomData {
public:
    InputZoomData(Vector3 first, Vector3 second);
    void UpdateZoom(Vector3 first, Vector3 second, InputTiltData* tilt, InputRotateData* rotate);
    static float GetTouchMagnitude(Vector3 first, Vector3 second) { return glm::distance(first, second); }

    float PreviousZoomValue = 0;
    float DeltaZoom = 0;
    float LifespanDeltaZoom = 0;
    Vector3 ZoomCentre{};
    InputTiltData* TiltData = nullptr;
    InputRotateData* RotateData = nullptr;
};

/// The turn of two fingers in degrees: of the pair's own angle, or of their common sideways movement read as an angle,
/// whichever is larger; half the screen's width is 90 degrees.
class InputRotateData {
public:
    InputRotateData(Vector2 first, Vector2 second);
    void UpdateRotate(Vector2 first, Vector2 second, InputTiltData* tilt, InputZoomData* zoom);
    static float GetTouchRotate(Vector2 first, Vector2 second);
    static float GetTouchPanRotate(Vector2 first, Vector2 second);
    /// Pixels per degree of sideways movement.
    static float PanRotationScale();

    float DeltaRotate = 0;
    InputTiltData* TiltData = nullptr;
    InputZoomData* ZoomData = nullptr;

private:
    float previousRotateValue;
    float previousPanRotateValue;
};

/// A quick single-finger stroke: its positions over its first 0.3 seconds.
class InputSwipeData {
public:
    enum class Direction { Left, Right, Up, Down, Unknown };
    BOOST_DESCRIBE_NESTED_ENUM(Direction, Left, Right, Up, Down, Unknown)

    static constexpr float SwipeDuration = 0.3f;
    static constexpr float SwipeDistance = 15;

    InputSwipeData() = default;
    explicit InputSwipeData(Direction direction) : definedDiration(direction) {}

    /// From the first two samples, unless a direction was given. Throws `OutOfRangeError` with fewer.
    Direction SwipeDirection() const;

    std::vector<Vector2> touchPositions;
    float swipeTimer = 0;

private:
    Direction definedDiration = Direction::Unknown;
};

struct NotificationInputTilt final : BaseNotification {
    explicit NotificationInputTilt(InputTiltData& data) : TiltData(data) {}
    InputTiltData& TiltData;
};
struct NotificationInputZoom final : BaseNotification {
    explicit NotificationInputZoom(InputZoomData& data) : ZoomData(data) {}
    InputZoomData& ZoomData;
};
struct NotificationInputRotate final : BaseNotification {
    explicit NotificationInputRotate(InputRotateData& data) : RotateData(data) {}
    InputRotateData& RotateData;
};
struct NotificationInputSwipe final : BaseNotification {
    explicit NotificationInputSwipe(InputSwipeData& data) : swipeData(data) {}
    InputSwipeData& SwipeData() const { return swipeData; }

private:
    InputSwipeData& swipeData;
};

}  // namespace Kelvane
