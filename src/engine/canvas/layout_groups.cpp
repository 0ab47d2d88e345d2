/*
 * Places child rectangles in rows, columns and grids, and sizes single rectangles to their content
 * or to an aspect ratio. A group collects its children in the horizontal calculation and turns
 * their sizes into `totals` for each axis; the set steps then position the same list, with rows
 * and columns reading the totals again. The calls therefore need the order of a rebuild: calculate
 * widths, set widths, then the same for heights. A parent group reads the totals as this group's
 * own sizes, which makes nesting work. The fitters keep no list or totals and change only their
 * own rectangle.
 */
#include "engine/canvas/layout_groups.h"

#include "engine/canvas/rect_transform.h"

namespace Engine {

void Padding::Describe(TypeBuilder<Padding>& type) {
    type.Field("left", &Padding::left)
        .Field("right", &Padding::right)
        .Field("top", &Padding::top)
        .Field("bottom", &Padding::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Base<Component>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

// Adds a RectTransform when the object has none, so even this const method can change the object.
RectTransform& LayoutGroup::Rect() const {
    return GetObject().GetOrAddComponent<RectTransform>();
}

void LayoutGroup::SetDirty() {
    // Before the component is awake nothing is marked, and Rect() isn't called, so it can't add a
    // component.
    if (IsAwake()) LayoutRebuilder::MarkForRebuild(Rect());
}

void LayoutGroup::SetPadding(Padding value) {
    if (value == padding) return;
    padding = value;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    if (value == childAlignment) return;
    childAlignment = value;
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The later steps of a rebuild reuse this list, so this step must run first. The raw pointers
    // are meant for the rebuild at hand; the next one collects them afresh.
    children.clear();
    for (SceneObject* child : GetObject().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (rect && !LayoutUtility::IgnoresLayout(*rect)) children.push_back(rect);
    }
}

// Reads the enumerator as a cell in a table of three columns, row by row: value 5 gives (5 % 3) *
// 0.5 = 1 across and (5 / 3) * 0.5 = 0.5 down. Reordering TextAnchor would break this.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int index = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

// In a group 200 wide with padding 10 left and 20 right, a block of 100 leaves a surplus of 70;
// centred, it starts at 10 + 35 = 45. A block too large makes the surplus negative, so when
// centred it spills evenly past both sides of the padded area.
float LayoutGroup::StartOffset(int axis, float space) const {
    const float needed = space + (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    const float surplus = Rect().Size()[axis] - needed;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                        size >= 0 ? size : child.Size()[axis]);
}

// These fields are public, and assigning one in code doesn't call SetDirty; the change then shows
// at the next rebuild that something else marks.
void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min,
                                                 float& preferred, float& flexible) const {
    if (control) {
        min = LayoutUtility::MinSize(child, axis);
        preferred = LayoutUtility::PreferredSize(child, axis);
        flexible = LayoutUtility::FlexibleSize(child, axis);
    } else {
        // The group may not resize this child, so its minimum and preferred sizes are the same and
        // it asks for no spare room.
        min = preferred = child.SizeDelta()[axis];
        flexible = 0;
    }
    // Gives a share of the spare room even to children that ask for none; a child that asks for 3
    // keeps 3.
    if (expand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(int axis, bool vertical) {
    const float combinedPadding = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when `axis` runs across the line of children: the height of a row, or the width of a
    // column. There the largest child decides, while along the line the sizes add up.
    const bool across = vertical != (axis == 1);
    Totals total{combinedPadding, combinedPadding, 0};
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (across) {
            total.min = std::max(min + combinedPadding, total.min);
            total.preferred = std::max(preferred + combinedPadding, total.preferred);
            total.flexible = std::max(flexible, total.flexible);
        } else {
            total.min += min + spacing;
            total.preferred += preferred + spacing;
            total.flexible += flexible;
        }
    }
    // Each child added a spacing, which is one too many. With padding 10 in all, spacing 5 and
    // minimums 30 and 50, the sum is 10 + 35 + 55 = 100, and 95 after this. An empty group keeps
    // just its padding.
    if (!across && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    totals[axis] = total;
}

// Needs the child list and `totals[axis]` from the calculation on the same axis, made earlier in
// the same rebuild.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
    const float size = Rect().Size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical != (axis == 1);
    const float inner = size - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    const int count = static_cast<int>(children.size());

    if (across) {
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // With group size 200 and inner room 180, a child with minimum 50 and preferred 100
            // gets 100, or 180 if it is flexible. A minimum of 190 beats the inner room and
            // reaches into the padding.
            const float required = Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                PlaceChild(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside its slot: a slot of 180, a child
                // of 100 and alignment 0.5 shift it by 40.
                PlaceChild(*child, axis, start + (required - child->Size()[axis]) * alignment);
            }
        }
        return;
    }

    float position = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    const float surplus = size - totals[axis].preferred;
    if (surplus > 0) {
        if (totals[axis].flexible == 0) {
            // No child takes the surplus, so the line is aligned as one block. The padding comes
            // off first because StartOffset adds it again.
            position = StartOffset(axis, totals[axis].preferred -
                                             (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom));
        } else {
            // A surplus of 100 shared by flexible sizes 1 and 3 is 25 per unit, so the children
            // grow by 25 and 75.
            perFlexible = surplus / totals[axis].flexible;
        }
    }
    float towardsPreferred = 0;
    // Short of the preferred total, the children shrink together: minimum 100, preferred 200 and
    // size 150 put each halfway between its own two sizes. Equal totals would divide by zero; the
    // factor then stays 0, which yields the minimum.
    if (totals[axis].min != totals[axis].preferred) {
        towardsPreferred = Clamp01((size - totals[axis].min) / (totals[axis].preferred - totals[axis].min));
    }
    for (int i = 0; i < count; ++i) {
        // Reversing changes only which child is read, so the last child takes the first place and
        // the alignment stays as it is.
        RectTransform& child = *children[reverseArrangement ? count - 1 - i : i];
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        const float childSize = std::lerp(min, preferred, towardsPreferred) + flexible * perFlexible;
        if (control) {
            PlaceChild(child, axis, position, childSize);
        } else {
            PlaceChild(child, axis, position + (childSize - child.Size()[axis]) * alignment);
        }
        position += childSize + spacing;
    }
}

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first, since CalculateAlongAxis sums the list collected here.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalculateAlongAxis(1, false);
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Width is the across axis of a column, so the widest child sets it.
    CalculateAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalculateAlongAxis(1, true);
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("fillRowsFirst", &GridLayoutGroup::fillRowsFirst)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {

// Rounds up: 7 children in rows of 3 need (7 + 3 - 1) / 3 = 3 rows. A divisor of 0 or less gives 0
// instead of a division by zero.
int CeilDivide(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(children.size());
    // A constraint count of 0 or less is treated as 1.
    const int fixed = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDivide(count, fixed);
    } else {
        // Prefers a nearly square grid: 7 children give ceil(2.65) = 3 columns, while the minimum
        // stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float horizontal = padding.left + padding.right;
    const auto width = [&](int columns) {
        // The last column has no gap after it: 3 columns of 100 with spacing 10 take 330 - 10 =
        // 320, plus padding.
        return horizontal + (cellSize.x + spacing.x) * static_cast<float>(columns) - (columns > 0 ? spacing.x : 0);
    };
    totals[0] = {width(minColumns), std::max(width(minColumns), width(preferredColumns)), 0};
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(children.size());
    const int fixed = std::max(1, constraintCount);
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDivide(count, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
    } else {
        // Reads the width that the horizontal set step has applied. One spacing is added because n
        // columns have n - 1 gaps: 320 without padding, cells of 100 and spacing 10 give 330.001 /
        // 110, so 3. The 0.001 keeps a small rounding error from losing the last column.
        const float width = Rect().Size().x;
        const int columns = std::max(
            1, FloorToInt((width - padding.left - padding.right + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
        rows = CeilDivide(count, columns);
    }
    const float height =
        padding.top + padding.bottom + (cellSize.y + spacing.y) * static_cast<float>(rows) - (rows > 0 ? spacing.y : 0);
    totals[1] = {height, height, 0};
}

// Works out both directions of the grid on each call, but applies only the position and size along
// `axis`.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(children.size());
    // This also keeps the upper bounds of the std::clamp calls below at 1 or more; a lower bound
    // above the upper one is undefined behaviour.
    if (count == 0) return;
    const Vector2 size = Rect().Size();
    const int fixed = std::max(1, constraintCount);
    int columns, rows;
    const auto fitting = [&](int a) {
        return std::max(1,
                        FloorToInt((size[a] - (a == 0 ? padding.left + padding.right : padding.top + padding.bottom) +
                                    spacing[a] + 0.001f) /
                                   (cellSize[a] + spacing[a])));
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDivide(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = CeilDivide(count, rows);
    } else if (fillRowsFirst) {
        columns = fitting(0);
        rows = CeilDivide(count, columns);
    } else {
        rows = fitting(1);
        columns = CeilDivide(count, rows);
    }
    // Right-hand corners have odd numbers and lower corners are 2 and 3, so the order of the
    // Corner enumerators must stay as it is.
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int cellsX, cellsY;
    // Counts the cells in use, not those that would fit: 3 children with room for 5 columns make a
    // block 3 wide, and the alignment moves that block.
    if (fillRowsFirst) {
        cellsX = std::clamp(columns, 1, count);
        cellsY = std::clamp(rows, 1, CeilDivide(count, cellsX));
    } else {
        cellsY = std::clamp(rows, 1, count);
        cellsX = std::clamp(columns, 1, CeilDivide(count, cellsY));
    }
    const Vector2 required((cellSize.x + spacing.x) * static_cast<float>(cellsX) - spacing.x,
                           (cellSize.y + spacing.y) * static_cast<float>(cellsY) - spacing.y);
    const Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        // Filling rows of 3 puts child 4 at x = 1, y = 1; filling columns of 2 puts child 3 at x =
        // 1, y = 1.
        int x = fillRowsFirst ? i % cellsX : i / cellsY;
        int y = fillRowsFirst ? i / cellsX : i % cellsY;
        // Mirrors the index to start from the far side: with 3 columns, x = 0 becomes 2.
        if (cornerX == 1) x = cellsX - 1 - x;
        if (cornerY == 1) y = cellsY - 1 - y;
        const float position = axis == 0 ? start.x + (cellSize.x + spacing.x) * static_cast<float>(x)
                                         : start.y + (cellSize.y + spacing.y) * static_cast<float>(y);
        PlaceChild(*children[i], axis, position, cellSize[axis]);
    }
}

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
    type.Base<Component>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::SetDirty() {
    if (IsAwake()) LayoutRebuilder::MarkForRebuild(GetObject().GetOrAddComponent<RectTransform>());
}

// As a self controller this runs before the groups on the same object, so they place their
// children in the fitted size. If no element answers, the fitted size is 0.
void ContentSizeFitter::Handle(int axis) {
    const Fit fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == Fit::Unconstrained) return;
    auto& rect = GetObject().GetOrAddComponent<RectTransform>();
    const float size =
        fit == Fit::MinSize ? LayoutUtility::MinSize(rect, axis) : LayoutUtility::PreferredSize(rect, axis);
    // The cast relies on RectTransform::Axis numbering the horizontal axis 0 and the vertical 1.
    rect.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void AspectRatioFitter::Describe(TypeBuilder<AspectRatioFitter>& type) {
    type.Base<Component>()
        .Field("aspectMode", &AspectRatioFitter::aspectMode)
        .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

void AspectRatioFitter::SetDirty() {
    if (IsAwake()) LayoutRebuilder::MarkForRebuild(GetObject().GetOrAddComponent<RectTransform>());
}

void AspectRatioFitter::Handle() {
    // The negated comparison also turns away NaN, along with zero and negative ratios.
    if (aspectMode == Mode::None || !(aspectRatio > 0)) return;
    auto& rect = GetObject().GetOrAddComponent<RectTransform>();
    const Vector2 size = rect.Size();
    // Runs in the horizontal step alone and settles both dimensions there. At ratio 2, a width of
    // 200 gives a height of 100, and a height of 100 gives a width of 200.
    switch (aspectMode) {
        case Mode::WidthControlsHeight:
            rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.x / aspectRatio);
            return;
        case Mode::HeightControlsWidth:
            rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.y * aspectRatio);
            return;
        default: break;
    }
    const RectTransform* parent = rect.ParentRect();
    if (!parent) return;
    const Vector2 room = parent->Size();
    Vector2 wanted(room.y * aspectRatio, room.y);
    const bool widthLimits = room.y * aspectRatio > room.x;
    // In a parent of 400 by 200 with ratio 1, the start is 200 by 200 and the width doesn't limit.
    // FitInParent keeps that size, while EnvelopeParent switches to 400 by 400 and covers the
    // parent.
    if (aspectMode == Mode::FitInParent ? widthLimits : !widthLimits) wanted = Vector2(room.x, room.x / aspectRatio);
    rect.SetAnchors(Vector2(0), Vector2(1));
    rect.SetAnchoredPosition(Vector2(0));
    // With the anchors at the parent's corners, the delta is the difference from the parent's
    // size: 200 by 200 in 400 by 200 gives (-200, 0).
    rect.SetSizeDelta(wanted - room);
}

}  // namespace Engine
