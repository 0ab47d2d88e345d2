#pragma once

#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout.h"
#include "engine/text/text_layout.h"

namespace Engine {

class RectTransform;

/// Space kept free inside a group's edges, in canvas units.
struct Padding {
    static void Describe(TypeBuilder<Padding>& type);

    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
};

/// Base of the groups that place their active children, skipping those that ignore layout. It answers its own sizes
/// from its children's, so groups nest.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup, public IRectListener {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totals[0].min; }
    float PreferredWidth() const override { return totals[0].preferred; }
    float FlexibleWidth() const override { return totals[0].flexible; }
    float MinHeight() const override { return totals[1].min; }
    float PreferredHeight() const override { return totals[1].preferred; }
    float FlexibleHeight() const override { return totals[1].flexible; }

    void SetPadding(Padding value);
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value);

    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }
    void OnFieldsChanged() override { SetDirty(); }
    void OnChildrenChanged() override { SetDirty(); }
    void OnRectChanged(bool resized) override {
        if (resized) SetDirty();
    }

protected:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };

    RectTransform& Rect() const;
    void SetDirty();
    /// Where a block that needs `space` starts along the axis, by the alignment.
    float StartOffset(int axis, float space) const;
    float AlignmentOnAxis(int axis) const;
    /// Places a child at `position` from the group's left or top edge, and sizes it unless `size` is below 0.
    static void PlaceChild(RectTransform& child, int axis, float position, float size = -1);

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children;
    Totals totals[2];
};

/// Puts its children in a row, or in a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type);

    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

protected:
    void CalculateAlongAxis(int axis, bool vertical);
    void SetChildrenAlongAxis(int axis, bool vertical);

private:
    void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                    float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& type);
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<VerticalLayoutGroup>& type);
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

/// Puts its children in cells of one size, filling rows or columns from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    BOOST_DESCRIBE_NESTED_ENUM(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    BOOST_DESCRIBE_NESTED_ENUM(Constraint, Flexible, FixedColumnCount, FixedRowCount)

    static void Describe(TypeBuilder<GridLayoutGroup>& type);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    Vector2 cellSize{100};
    Vector2 spacing{0};
    Corner startCorner = Corner::UpperLeft;
    /// Whether cells fill a row first (horizontal) or a column first.
    bool fillRowsFirst = true;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

private:
    void SetCellsAlongAxis(int axis);
};

/// Sizes its own rectangle to what its elements answer.
class ContentSizeFitter final : public Component, public ILayoutSelfController, public IRectListener {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    BOOST_DESCRIBE_NESTED_ENUM(Fit, Unconstrained, MinSize, PreferredSize)

    static void Describe(TypeBuilder<ContentSizeFitter>& type);

    void SetLayoutHorizontal() override { Handle(0); }
    void SetLayoutVertical() override { Handle(1); }

    void OnEnabled() override { SetDirty(); }
    void OnFieldsChanged() override { SetDirty(); }
    void OnRectChanged(bool resized) override {
        if (resized) SetDirty();
    }

    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

private:
    void Handle(int axis);
    void SetDirty();
};

/// Keeps its rectangle at an aspect ratio, from its own width or height or from the parent's rectangle.
class AspectRatioFitter final : public Component, public ILayoutSelfController, public IRectListener {
public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent)

    static void Describe(TypeBuilder<AspectRatioFitter>& type);

    void SetLayoutHorizontal() override { Handle(); }
    void SetLayoutVertical() override {}

    void OnEnabled() override { SetDirty(); }
    void OnFieldsChanged() override { SetDirty(); }
    void OnRectChanged(bool resized) override {
        if (resized) SetDirty();
    }

    Mode aspectMode = Mode::None;
    float aspectRatio = 1;  ///< Width over height.

private:
    void Handle();
    void SetDirty();
};

}  // namespace Engine
