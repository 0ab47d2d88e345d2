/*
 * Builds wireframe shapes out of single lines and sends them to whichever line service the
 * application offers. The fan, strip, arrow, crosshair and sphere methods compute end points, and
 * their lines all end in the attributes' own `DrawLine`, which settles colour, duration and depth
 * test and looks the service up anew for each line. With no application or service the shapes are
 * still computed but nothing is drawn.
 */
#include "foundation/debug/debug_helper.h"

#include <vector>

namespace Kelvane {

const DebugHelper::LineAttributes DebugHelper::defaultAttributes;

void DebugHelper::LineAttributes::DrawLine(Vector3 start, Vector3 end) const {
    // A fresh object supplies the values for fields the type does not cover: with type `Colour`, a
    // `duration` of 5 is ignored and 0 is passed on.
    const LineAttributes defaults;
    // Checked ahead of the service lookup, so a bad type throws even where nothing would be drawn.
    switch (type) {
        case Type::Default:
        case Type::Colour:
        case Type::ColourDuration:
        case Type::ColourDurationDepthTest: break;
        default: throw OutOfRangeError("Unexpected type " + std::to_string(static_cast<int>(type)));
    }
    IDebugLines* lines = Application::Current() ? App().FindService<IDebugLines>() : nullptr;
    if (!lines) return;
    const bool hasColour = type != Type::Default;
    const bool hasDuration = type == Type::ColourDuration || type == Type::ColourDurationDepthTest;
    lines->DrawLine(start, end, hasColour ? colour : defaults.colour, hasDuration ? duration : defaults.duration,
                    type == Type::ColourDurationDepthTest ? depthTest : defaults.depthTest);
}

void DebugHelper::DrawLine(Vector3 start, Vector3 end, const LineAttributes& attributes) {
    attributes.DrawLine(start, end);
}

void DebugHelper::DrawLineFan(std::span<const Vector3> points, const LineAttributes& attributes) {
    if (points.size() < 2) return;
    for (std::size_t index = 1; index < points.size(); ++index) attributes.DrawLine(points[0], points[index]);
}

void DebugHelper::DrawLineStrip(std::span<const Vector3> points, const LineAttributes& attributes) {
    if (points.size() < 2) return;
    for (std::size_t index = 1; index < points.size(); ++index) attributes.DrawLine(points[index - 1], points[index]);
}

void DebugHelper::DrawArrow(Vector3 from, Vector3 to, const LineAttributes& attributes) {
    const float length = glm::length(to - from);
    const Normal direction = Normal::FromNonNormalisedVector(to - from);
    // Pointing backwards is as parallel to forward as pointing along it: either way forward would lose the barbs.
    const Normal reference = std::abs(Normal::Dot(direction, Normal::forward)) > 0.707f ? Normal::up : Normal::forward;
    // `a` is perpendicular to the shaft, `b` to both, and `c` falls back on the line of `a`; `b`
    // and `c` thus span the plane across the shaft, in which the barbs spread.
    const Normal a = Normal::Cross(direction, reference);
    const Normal b = Normal::Cross(direction, a);
    const Normal c = Normal::Cross(direction, b);
    // From (0, 0, 0) to (0, 0, 4) the length is 4, so the base sits at z = 3 and the barbs end 0.4
    // away from the shaft.
    const Vector3 base = to - direction * (0.25f * length);
    // The tip must come first, since the fan starts each line there: the second point gives the
    // shaft and the other four the barbs.
    const std::vector<Vector3> fan = {to,
                                      from,
                                      base + c * (0.1f * length),
                                      base - c * (0.1f * length),
                                      base + b * (0.1f * length),
                                      base - b * (0.1f * length)};
    DrawLineFan(fan, attributes);
}

void DebugHelper::DrawArrow(Vector3 from, const Normal& direction, float length, const LineAttributes& attributes) {
    DrawArrow(from, from + direction * length, attributes);
}

// `size` is the reach from the centre to each end, so each line is twice that long.
void DebugHelper::DrawCrosshair(Vector3 position, float size, const LineAttributes& attributes) {
    attributes.DrawLine(position + Normal::left * size, position + Normal::right * size);
    attributes.DrawLine(position + Normal::up * size, position + Normal::down * size);
    attributes.DrawLine(position + Normal::forward * size, position + Normal::back * size);
}

void DebugHelper::DrawSphere(Vector3 position, float radius, int segments, const LineAttributes& attributes) {
    // Also keeps the division by `segments` below from dividing by zero.
    if (segments <= 0) return;
    for (int circle = 0; circle < 3; ++circle) {
        std::vector<Vector3> strip;
        // The last index repeats the starting angle to close the circle: 4 segments give points at
        // 0, 90, 180, 270 and 360 degrees, joined by four lines.
        for (int index = 0; index <= segments; ++index) {
            const Angle theta = Angle::FromDegrees(360.f * static_cast<float>(index) / static_cast<float>(segments));
            const float s = theta.Sin(), c = theta.Cos();
            const Vector3 point = circle == 0 ? Vector3(0, s, c) : circle == 1 ? Vector3(s, 0, c) : Vector3(s, c, 0);
            strip.push_back(position + point * radius);
        }
        DrawLineStrip(strip, attributes);
    }
}

}  // namespace Kelvane
