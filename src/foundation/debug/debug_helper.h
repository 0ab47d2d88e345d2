#pragma once

#include <span>

#include "foundation/maths/angle.h"

namespace Kelvane {

/// Where diagnostic lines go: a drawing system provides it as a service. Without one, nothing is drawn.
class IDebugLines {
public:
    virtual ~IDebugLines() = default;
    /// Shown for `duration` seconds, or one frame for 0.
    virtual void DrawLine(Vector3 start, Vector3 end, Colour colour, float duration, bool depthTest) = 0;
};

/// Wireframe diagnostics in the scene: lines, fans, strips, arrows, crosshairs and wire spheres.
class DebugHelper {
public:
    /// Which of the fields a line uses; the rest take the defaults of the line facility.
    class LineAttributes {
    public:
        enum class Type : std::int32_t { Default = 0, Colour = 1, ColourDuration = 2, ColourDurationDepthTest = 3 };

        LineAttributes() = default;
        explicit LineAttributes(Colour colour) : type(Type::Colour), colour(colour) {}
        LineAttributes(Colour colour, float duration)
            : type(Type::ColourDuration), colour(colour), duration(duration) {}
        LineAttributes(Colour colour, float duration, bool depthTest)
            : type(Type::ColourDurationDepthTest), colour(colour), duration(duration), depthTest(depthTest) {}

        /// Throws `OutOfRangeError` for a type outside the four.
        void DrawLine(Vector3 start, Vector3 end) const;

        Type type = Type::Default;
        Colour colour = Colour(1, 1, 1, 1);
        float duration = 0;
        bool depthTest = true;
    };

    static const LineAttributes defaultAttributes;

    static void DrawLine(Vector3 start, Vector3 end, const LineAttributes& attributes = defaultAttributes);
    /// Lines from the first point to each later one.
    static void DrawLineFan(std::span<const Vector3> points, const LineAttributes& attributes = defaultAttributes);
    /// Lines between neighbours.
    static void DrawLineStrip(std::span<const Vector3> points, const LineAttributes& attributes = defaultAttributes);
    /// A shaft and four barbs a quarter of the length back and a tenth of it out.
    static void DrawArrow(Vector3 from, Vector3 to, const LineAttributes& attributes = defaultAttributes);
    static void DrawArrow(Vector3 from, const Normal& direction, float length = 1,
                          const LineAttributes& attributes = defaultAttributes);
    static void DrawCrosshair(Vector3 position, float size, const LineAttributes& attributes = defaultAttributes);
    /// Three circles of `segments` sides about the axes.
    static void DrawSphere(Vector3 position, float radius, int segments,
                           const LineAttributes& attributes = defaultAttributes);
};

}  // namespace Kelvane
