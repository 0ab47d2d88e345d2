/*
 * Works out and applies the sizes of nested rectangles in a scene tree. A change marks a root, the
 * topmost rectangle reached by climbing through parent groups, and the roots wait in one list held
 * by the application's LayoutRebuilder service. RebuildDirty takes that list, orders it by depth
 * and runs four walks over each root: calculate widths, set widths, calculate heights, set
 * heights. Controllers read sizes through LayoutUtility, which settles on one answer among the
 * components of an object. While `rebuilding` is set, new marks are ignored.
 */
#include "engine/canvas/layout.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"

namespace Engine {

namespace {

// Inactive or disabled components are passed over, so switching a component off withdraws both its
// answers and its control.
template <class Interface, class Visit>
void ForEach(const SceneObject& object, Visit visit) {
    for (Component* component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* typed = dynamic_cast<Interface*>(component)) visit(*typed);
    }
}

// Negative answers drop out before their priority counts. With 50 at priority 0 and 30 at priority
// 1 the result is 30; if the second answers -1 it is 50. `fallback` stands when nobody has an
// opinion.
float Answer(const RectTransform& rect, float (ILayoutElement::*question)() const, float fallback) {
    float best = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    ForEach<ILayoutElement>(rect.GetObject(), [&](ILayoutElement& element) {
        const float value = (element.*question)();
        if (value < 0) return;
        const int priority = element.LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    });
    return best;
}

bool HasGroup(const SceneObject& object) {
    bool found = false;
    ForEach<ILayoutGroup>(object, [&](ILayoutGroup&) { found = true; });
    return found;
}

bool HasController(const SceneObject& object) {
    bool found = false;
    ForEach<ILayoutController>(object, [&](ILayoutController&) { found = true; });
    return found;
}

/// Children first, and only below groups: what no group places needs no sums.
void Calculate(RectTransform& rect, void (ILayoutElement::*step)()) {
    const SceneObject& object = rect.GetObject();
    if (!object.ActiveInHierarchy()) return;
    if (HasGroup(object)) {
        for (SceneObject* child : object.Children()) {
            if (auto* childRect = child->GetComponent<RectTransform>()) Calculate(*childRect, step);
        }
    }
    ForEach<ILayoutElement>(object, [&](ILayoutElement& element) { (element.*step)(); });
}

/// From the root down: a rectangle's own size first, then what its groups do to the children.
void Control(RectTransform& rect, void (ILayoutController::*step)()) {
    const SceneObject& object = rect.GetObject();
    // An object without a controller ends the walk, so a layout further down needs a root of its
    // own.
    if (!object.ActiveInHierarchy() || !HasController(object)) return;
    ForEach<ILayoutSelfController>(object, [&](ILayoutSelfController& controller) { (controller.*step)(); });
    // A self controller is an ILayoutController too, so it is filtered out here; otherwise it
    // would run twice.
    ForEach<ILayoutController>(object, [&](ILayoutController& controller) {
        if (!dynamic_cast<ILayoutSelfController*>(&controller)) (controller.*step)();
    });
    // Loops over a copy, so that a controller which adds or removes children can't invalidate the
    // iterators.
    const std::vector<SceneObject*> children(object.Children().begin(), object.Children().end());
    for (SceneObject* child : children) {
        if (auto* childRect = child->GetComponent<RectTransform>()) Control(*childRect, step);
    }
}

}  // namespace

float LayoutUtility::MinSize(const RectTransform& rect, int axis) {
    return std::max(0.f, Answer(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0));
}

float LayoutUtility::PreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        Answer(rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
    // A minimum of 80 with a preferred answer of 50 gives 80.
    return std::max(MinSize(rect, axis), preferred);
}

float LayoutUtility::FlexibleSize(const RectTransform& rect, int axis) {
    return std::max(0.f, Answer(rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0));
}

// One component that says yes is enough; priority plays no part.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    bool ignored = false;
    ForEach<ILayoutIgnorer>(rect.GetObject(),
                            [&](ILayoutIgnorer& ignorer) { ignored = ignored || ignorer.IgnoreLayout(); });
    return ignored;
}

void LayoutRebuilder::MarkForRebuild(RectTransform& rect) {
    auto* application = Application::Current();
    if (!application) return;
    LayoutRebuilder& self = application->Service<LayoutRebuilder>();
    // Layout itself resizes rectangles, and groups answer a resize by marking themselves. Without
    // this return a pass could mark its own work again and leave the list dirty.
    if (self.rebuilding) return;
    // Climb while the parent is a group, since a change in size here can change the parent's sums.
    RectTransform* root = &rect;
    // A rectangle with neither a controller of its own nor a group as its parent affects no
    // layout, and is dropped at `!any`.
    bool any = HasController(rect.GetObject());
    for (RectTransform* parent = rect.ParentRect(); parent && HasGroup(parent->GetObject());
         parent = parent->ParentRect()) {
        root = parent;
        any = true;
    }
    if (!any) return;
    if (std::find(self.dirty.begin(), self.dirty.end(), root) != self.dirty.end()) return;
    self.dirty.emplace_back(root);
    CanvasSystem::NotifyChanged();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    LayoutRebuilder& self = App().Service<LayoutRebuilder>();
    // The old flag is put back rather than cleared, so a call from inside a running rebuild
    // doesn't let marks through for the rest of it.
    const bool was = self.rebuilding;
    self.rebuilding = true;
    Rebuild(rect);
    self.rebuilding = was;
}

bool LayoutRebuilder::AnyDirty() {
    auto* application = Application::Current();
    auto* self = application ? application->FindService<LayoutRebuilder>() : nullptr;
    return self && !self->dirty.empty();
}

void LayoutRebuilder::RebuildDirty() {
    auto* self = App().FindService<LayoutRebuilder>();
    if (!self || self->dirty.empty()) return;
    auto roots = std::move(self->dirty);
    // A moved-from vector is valid but not promised to be empty, hence the explicit clear.
    self->dirty.clear();
    self->rebuilding = true;
    // Parents before children, so that a nested root sees its final size.
    std::vector<RectTransform*> live;
    for (const auto& root : roots) {
        // Roots that are gone or inactive lose their mark here; groups and layout elements mark
        // again when enabled.
        if (root && root->GetObject().ActiveInHierarchy()) live.push_back(root.Get());
    }
    // Depth is the number of ancestors, so a root with 1 comes before a root with 4. Roots of
    // equal depth come in no promised order.
    std::sort(live.begin(), live.end(), [](RectTransform* a, RectTransform* b) {
        int depthA = 0, depthB = 0;
        for (SceneObject* step = a->GetObject().Parent(); step; step = step->Parent()) ++depthA;
        for (SceneObject* step = b->GetObject().Parent(); step; step = step->Parent()) ++depthB;
        return depthA < depthB;
    });
    for (RectTransform* root : live) {
        Guarded(root, [&] { Rebuild(*root); });
    }
    self->rebuilding = false;
}

// The order matters because heights can depend on final widths: a flexible grid derives its
// columns from the width it was given, and its rows from those. Each Calculate also prepares what
// the Control after it reads.
void LayoutRebuilder::Rebuild(RectTransform& root) {
    if (auto* system = App().FindService<CanvasSystem>()) system->CountLayoutRebuild();
    Calculate(root, &ILayoutElement::CalculateLayoutInputHorizontal);
    Control(root, &ILayoutController::SetLayoutHorizontal);
    Calculate(root, &ILayoutElement::CalculateLayoutInputVertical);
    Control(root, &ILayoutController::SetLayoutVertical);
}

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Base<Component>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (value == ignoreLayout) return;
    ignoreLayout = value;
    SetDirty();
}

// A negative part withdraws the opinion on that axis, since Answer skips values below 0. Setting
// equal values returns early and costs no rebuild.
void LayoutElement::SetMinSize(Vector2 value) {
    if (value == Vector2(minWidth, minHeight)) return;
    minWidth = value.x;
    minHeight = value.y;
    SetDirty();
}

void LayoutElement::SetPreferredSize(Vector2 value) {
    if (value == Vector2(preferredWidth, preferredHeight)) return;
    preferredWidth = value.x;
    preferredHeight = value.y;
    SetDirty();
}

void LayoutElement::SetFlexibleSize(Vector2 value) {
    if (value == Vector2(flexibleWidth, flexibleHeight)) return;
    flexibleWidth = value.x;
    flexibleHeight = value.y;
    SetDirty();
}

void LayoutElement::SetDirty() {
    // Without a RectTransform nothing is marked, and none is added.
    if (auto* rect = GetComponent<RectTransform>()) LayoutRebuilder::MarkForRebuild(*rect);
}

}  // namespace Engine
