/*
 * Animates the share of its authored size that a layout element asks for, and drives that from a
 * node's expanded flag. Expand and Contract only set a target and start the motion; EngineFrame
 * then moves the expansion, marks the layout for rebuild and, on arrival, raises an event that the
 * populator passes on to the node. The populator hooks its event handler and its clock into the
 * element at set-up and must take both out at shutdown, since both capture it.
 */
#include "ui/widgets/placement/resizable_layout_element.h"

#include <cmath>
#include <limits>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

namespace {

/// The smallest positive float: how close counts as there.
constexpr float epsilon = std::numeric_limits<float>::denorm_min();

}  // namespace

void ResizableLayoutElement::Describe(TypeBuilder<ResizableLayoutElement>& type) {
    using Self = ResizableLayoutElement;
    type.Base<Component>()
        .Field("ignoreLayout", &Self::ignoreLayout)
        .Field("minWidth", &Self::minWidth)
        .Field("minHeight", &Self::minHeight)
        .Field("preferredWidth", &Self::preferredWidth)
        .Field("preferredHeight", &Self::preferredHeight)
        .Field("flexibleWidth", &Self::flexibleWidth)
        .Field("flexibleHeight", &Self::flexibleHeight)
        .Field("layoutPriority", &Self::layoutPriority)
        .Field("disableWhenContacted", &Self::disableWhenContacted)
        .Field("moveSpeed", &Self::moveSpeed);
    LayoutScale::DescribeFields(type);
}

void ResizableLayoutElement::SetPreferredSize(Vector2 value) {
    preferredWidth = value.x;
    preferredHeight = value.y;
    SetDirty();
}

void ResizableLayoutElement::SetMinSize(Vector2 value) {
    minWidth = value.x;
    minHeight = value.y;
    SetDirty();
}

void ResizableLayoutElement::SetFlexibleSize(Vector2 value) {
    flexibleWidth = value.x;
    flexibleHeight = value.y;
    SetDirty();
}

void ResizableLayoutElement::Expand() {
    SetDisabled(false);
    targetExpansion = 1;
    // An element already fully open gets no motion and no event. Otherwise the expansion restarts
    // at 0, so a second call during an unfold would begin it again; the populator's Refresh avoids
    // that by comparing Expanded first.
    if (std::abs(expansion - 1) > epsilon) {
        expansion = 0;
        active = true;
    }
}

void ResizableLayoutElement::Contract() {
    targetExpansion = 0;
    if (std::abs(expansion) > epsilon) active = true;
}

void ResizableLayoutElement::SetDisabled(bool disabled) {
    for (SceneObject* child : GetObject().Children()) child->SetActive(!disabled);
}

void ResizableLayoutElement::SetDeltaTimeFunction(std::function<float()> function) {
    deltaTimeFunction = std::move(function);
}

void ResizableLayoutElement::EngineFrame() {
    if (!active) return;
    // With moveSpeed 3 and frames of 0.1 s the step is 0.3, so an unfold goes 0, 0.3, 0.6, 0.9, 1.
    // The min and max below stop it exactly on the target, which the tiny epsilon relies on.
    const float step = moveSpeed * (deltaTimeFunction ? deltaTimeFunction() : Time().DeltaTime());
    expansion = expansion < targetExpansion ? std::min(expansion + step, targetExpansion)
                                            : std::max(expansion - step, targetExpansion);
    if (std::abs(expansion - targetExpansion) <= epsilon) {
        // Cleared before the event is raised, so that a handler may call Expand or Contract and
        // have its new motion kept.
        active = false;
        SetDisabled(disableWhenContacted && targetExpansion == 0);
        ElementHasResized(targetExpansion);
    }
    SetDirty();
}

void ResizableLayoutElement::SetDirty() {
    if (auto* rect = GetComponent<RectTransform>()) LayoutRebuilder::MarkForRebuild(*rect);
}

void UiResizableLayoutElementPopulator::Describe(TypeBuilder<UiResizableLayoutElementPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeResizableLayoutElement>>()
        .Field("layoutElementData", &UiResizableLayoutElementPopulator::node)
        .Field("layoutElement", &UiResizableLayoutElementPopulator::layoutElement);
}

bool UiResizableLayoutElementPopulator::Setup() {
    UiDataStorageNodeResizableLayoutElement* data = node.Get();
    ResizableLayoutElement* element = layoutElement.Get();
    if (!data || !element) return false;
    expanded = {*data, data->expanded, element->Expanded()};
    resized = element->ElementHasResized.Add([this](float reached) {
        if (UiDataStorageNodeResizableLayoutElement* owner = node.Get()) owner->OnResized(reached > epsilon);
    });
    element->SetDeltaTimeFunction([this] { return UiDeltaTime(node.Get()); });
    // A fresh element has expansion 1 but target 0. A node value of false therefore folds it from
    // full size, while true finds it open already and starts no motion.
    Apply();
    return true;
}

void UiResizableLayoutElementPopulator::Apply() {
    // Dereferenced without a test: both callers have found the element first.
    ResizableLayoutElement& element = *layoutElement.Get();
    if (expanded.Value()) {
        element.Expand();
    } else {
        element.Contract();
    }
}

void UiResizableLayoutElementPopulator::Refresh() {
    if (ResizableLayoutElement* element = layoutElement.Get(); element && expanded.Value() != element->Expanded())
        Apply();
}

void UiResizableLayoutElementPopulator::Shutdown() {
    resized = {};
    if (ResizableLayoutElement* element = layoutElement.Get()) element->SetDeltaTimeFunction(nullptr);
}

void RegisterResizableLayoutElement() {
    Register<ResizableLayoutElement, UiResizableLayoutElementPopulator>();
}

}  // namespace Kelvane::Ui
