#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace Engine {

class RectTransform;

/// What an element answers the layout that places it. A size below 0 means "no opinion"; where several components of
/// one object answer, the highest priority wins, and the largest among equals.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called children first, horizontally before any vertical question, so that a group can sum its children.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

/// Sets rectangles: first every width, from the root down, then every height.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its children's rectangles.
class ILayoutGroup : public ILayoutController {};
/// A controller of its own rectangle, which runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};
/// An element that a group leaves where it is.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

/// Answers for a rectangle from the elements on its object.
namespace LayoutUtility {
/// Axis 0 is the width, 1 the height. The preferred size is never below the minimum; flexible is 0 without opinion.
float MinSize(const RectTransform& rect, int axis);
float PreferredSize(const RectTransform& rect, int axis);
float FlexibleSize(const RectTransform& rect, int axis);
bool IgnoresLayout(const RectTransform& rect);
}  // namespace LayoutUtility

/// Keeps the layouts that need doing, and does them in `Phase::Layout` before drawing. Marking an element finds the
/// highest group above it that its size can change; a layout is done once however often it was marked.
class LayoutRebuilder {
public:
    static void MarkForRebuild(RectTransform& rect);
    /// Does the layout of `rect` and below now, whether or not it was marked.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    /// Does every marked layout; free when none is.
    static void RebuildDirty();
    static bool AnyDirty();

private:
    static void Rebuild(RectTransform& root);

    std::vector<Ref<RectTransform>> dirty;
    bool rebuilding = false;
};

/// Gives an element sizes of its own, above those its other components answer.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    bool IgnoreLayout() const override { return ignoreLayout; }
    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }

    void SetIgnoreLayout(bool value);
    void SetMinSize(Vector2 value);
    void SetPreferredSize(Vector2 value);
    void SetFlexibleSize(Vector2 value);

    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }
    void OnFieldsChanged() override { SetDirty(); }

protected:
    void SetDirty();

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;
};

}  // namespace Engine
