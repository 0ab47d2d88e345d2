/*
 * Turns the positions of two fingers into changes of tilt, zoom and rotation, and the first
 * samples of a stroke into a direction. The two-finger types remember the last reading, so an
 * update yields the change since the one before. The pointers they take to each other are only
 * stored and may be null.
 */
#include "ui/model/input/gestures.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"

namespace Kelvane {

namespace {

constexpr float degreesPerRadian = 57.29578f;

/// From `from` to `to`, the short way round, in -180..180.
float DeltaAngle(float from, float to) {
    // `fmod` keeps the sign and stays within one turn, so a single correction is enough: from 170
    // to -170 gives -340, then 20.
    float delta = std::fmod(to - from, 360.f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return delta;
}

}  // namespace

void InputTiltData::UpdateTilt(Vector2 first, Vector2 second, InputZoomData* zoom, InputRotateData* rotate) {
    const float value = GetTouchTilt(first, second);
    DeltaTilt = value - previousTiltValue;
    previousTiltValue = value;
    ZoomData = zoom;
    RotateData = rotate;
}

InputZoomData::InputZoomData(Vector3 first, Vector3 second) : PreviousZoomValue(GetTouchMagnitude(first, second)) {
    // The previous distance is already set, so both deltas stay 0; the call is there to fill in
    // `ZoomCentre`.
    UpdateZoom(first, second, nullptr, nullptr);
}

void InputZoomData::UpdateZoom(Vector3 first, Vector3 second, InputTiltData* tilt, InputRotateData* rotate) {
    const float magnitude = GetTouchMagnitude(first, second);
    ZoomCentre = (first + second) * 0.5f;
    DeltaZoom = magnitude - PreviousZoomValue;
    PreviousZoomValue = magnitude;
    LifespanDeltaZoom += DeltaZoom;
    TiltData = tilt;
    RotateData = rotate;
}

InputRotateData::InputRotateData(Vector2 first, Vector2 second)
    : previousRotateValue(GetTouchRotate(first, second)), previousPanRotateValue(GetTouchPanRotate(first, second)) {
    UpdateRotate(first, second, nullptr, nullptr);
}

float InputRotateData::GetTouchRotate(Vector2 first, Vector2 second) {
    const Vector2 direction = second - first;
    // Fingers on the same spot have no direction, and normalising a zero vector would give NaN.
    if (direction == Vector2(0)) return 0;
    const Vector2 unit = glm::normalize(direction);
    return std::atan2(unit.y, unit.x) * degreesPerRadian;
}

float InputRotateData::PanRotationScale() {
    // A screen 1800 pixels wide gives 10 pixels per degree.
    return App().Service<Input>().ScreenSize().x * 0.5f / 90;
}

float InputRotateData::GetTouchPanRotate(Vector2 first, Vector2 second) {
    const float scale = PanRotationScale();
    return scale > 0 ? (first.x + second.x) * 0.5f / scale : 0;
}

void InputRotateData::UpdateRotate(Vector2 first, Vector2 second, InputTiltData* tilt, InputZoomData* zoom) {
    const float rotate = GetTouchRotate(first, second);
    const float pan = GetTouchPanRotate(first, second);
    const float turned = DeltaAngle(previousRotateValue, rotate);
    const float panned = DeltaAngle(previousPanRotateValue, pan);
    previousRotateValue = rotate;
    previousPanRotateValue = pan;
    // A turn of 3 against a pan of -5 gives -5. Both readings were stored above, so the smaller
    // movement is dropped, not carried into the next update.
    DeltaRotate = std::abs(turned) > std::abs(panned) ? turned : panned;
    TiltData = tilt;
    ZoomData = zoom;
}

InputSwipeData::Direction InputSwipeData::SwipeDirection() const {
    if (definedDiration != Direction::Unknown) return definedDiration;
    if (touchPositions.size() < 2) throw OutOfRangeError("A swipe needs two positions to have a direction");
    const Vector2 direction = glm::normalize(touchPositions[1] - touchPositions[0]);
    // Rounding can push x just past 1, where `acos` gives NaN, hence the clamp. The angle has no
    // sign, so y tells up from down: a stroke of (3, 4) has x 0.6, about 53 degrees, and is `Up`.
    const float angle = std::acos(std::clamp(direction.x, -1.f, 1.f)) * degreesPerRadian;
    if (angle < 45) return Direction::Right;
    if (angle < 135) return direction.y > 0 ? Direction::Up : Direction::Down;
    return Direction::Left;
}

}  // namespace Kelvane
