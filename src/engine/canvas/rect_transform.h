#pragma once

#include <array>
#include <optional>

#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/scene/component.h"

namespace Engine {

class Canvas;

/// The rectangle of a UI element, placed in its parent's rectangle by anchors. The anchors are fractions of the
/// parent's rectangle; `sizeDelta` is what the element adds to the distance between them, and `anchoredPosition` moves
/// its pivot from the point the anchors give it. Under another rectangle it writes the object's local x and y itself;
/// z and the rotation and scale stay the object's. Units are the canvas's: screen pixels divided by its scale factor.
class RectTransform final : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };
    BOOST_DESCRIBE_NESTED_ENUM(Edge, Left, Right, Top, Bottom)
    enum class Axis { Horizontal, Vertical };
    BOOST_DESCRIBE_NESTED_ENUM(Axis, Horizontal, Vertical)

    static void Describe(TypeBuilder<RectTransform>& type);

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);

    /// The lower-left and upper-right corners relative to the anchors.
    Vector2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    /// In the object's own space: the pivot is at the origin.
    const Rect& LocalRect() const { return rect; }
    Vector2 Size() const { return rect.Size(); }
    /// Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    std::array<Vector3, 4> LocalCorners() const;

    /// Places the element at `inset` from a parent's edge, `size` wide along that axis, anchoring it to that edge.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Changes `sizeDelta` so that the rectangle is `size` along the axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// A point of the screen in the local space of this rectangle, through the canvas's camera; none if the camera's
    /// ray misses the element's plane.
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint) const;
    /// Whether a screen point lies inside the rectangle.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// The smallest screen rectangle holding the four corners.
    Rect ScreenRect() const;

    /// The canvas it is drawn on: the nearest above it or on it, or null.
    Canvas* GetCanvas() const;
    RectTransform* ParentRect() const;

    /// Puts the object where the anchors say, and tells the children when the size changed.
    void Apply();

    /// Raised when the rectangle's size changed, after the children were placed again.
    Event<> SizeChanged;
    /// Raised when the object moved to another parent; `CanvasChanged` too when that changed its canvas.
    Event<> ParentChanged;
    Event<> CanvasChanged;

    void OnWake() override;
    void OnParentChanged() override;
    void OnFieldsChanged() override { Apply(); }
    void OnDestroyed() override;

private:
    friend class Canvas;
    /// For a root canvas: its rectangle is the screen's, in canvas units.
    void SetRootSize(Vector2 size);

    Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vector2 anchoredPosition{0};
    Vector2 sizeDelta{100};
    Rect rect{-50, -50, 100, 100};
    Canvas* canvasSeen = nullptr;
    bool isRoot = false;
};

}  // namespace Engine
