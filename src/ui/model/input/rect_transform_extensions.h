#pragma once

#include <array>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/enumeration.h"
#include "foundation/engine_names.h"

namespace Kelvane::Ui {

/// Between an element's rectangle and screen pixels. Only a world-space canvas is seen through a camera; on the others
/// a world position is a screen position.
struct RectTransformExtensions {
    enum class Alignment { BottomLeft, TopLeft, TopRight, BottomRight, Centre };
    BOOST_DESCRIBE_NESTED_ENUM(Alignment, BottomLeft, TopLeft, TopRight, BottomRight, Centre)

    static Camera* GetWorldCamera(const Canvas* canvas);
    /// Bottom-left, top-left, top-right, bottom-right.
    static std::array<Vector2, 4> GetScreenCorners(const RectTransform& transform, const Canvas* canvas);
    static Rect GetScreenRectangle(const RectTransform& transform, const Canvas* canvas);
    /// The point at that pivot of the screen rectangle, each part clamped to 0..1.
    static Vector2 GetScreenPosition(const RectTransform& transform, const Canvas* canvas, Vector2 pivot);
    static Vector2 GetScreenPosition(const RectTransform& transform, const Canvas* canvas) {
        return GetScreenPosition(transform, canvas, transform.Pivot());
    }
    static void SetScreenRectangle(RectTransform& transform, const Canvas* canvas, const Rect& rectangle);
    static void SetScreenPosition(RectTransform& transform, const Canvas* canvas, Vector2 position, Vector2 pivot);
    static void SetScreenPosition(RectTransform& transform, const Canvas* canvas, Vector2 position) {
        SetScreenPosition(transform, canvas, position, transform.Pivot());
    }
    /// Throws `NotImplementedError` for a value outside the five, leaving the element as it was.
    static void SetScreenPosition(RectTransform& transform, const Canvas* canvas, Vector2 position,
                                  Alignment alignment);

private:
    static Vector2 ToLocal(const RectTransform& transform, const Canvas* canvas, Vector2 screen);
};

}  // namespace Kelvane::Ui
