/*
 * Mirrors a canvas group's settings from its node and tells nodes whether a tap landed inside
 * their groups. Both populators subscribe to their node in `Setup` and drop the connection in
 * `Shutdown`. On a tap they climb from the tapped object through its parents, looking for a
 * group's object. The single populator obeys `allowTouchTraverse` on the way and replies through
 * the callback; the combined one ignores that flag and reports to its node.
 */
#include "ui/widgets/base/canvas_group_populators.h"

#include <algorithm>

namespace Kelvane::Ui {

namespace {

/// The pressable control that the touch began on, else the object touched.
SceneObject* TappedObject(const TouchedObjectInfo& touch) {
    // A pressable that is unset or gone yields null and falls through to the touched object, which
    // may be null as well, so callers must cope with null.
    if (SceneObject* pressable = touch.relatedPressableObject.Get()) return pressable;
    return touch.touchedObject.Get();
}

}  // namespace

void UiCanvasGroupPopulator::Describe(TypeBuilder<UiCanvasGroupPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeCanvasGroup>>()
        .Field("canvasGroupData", &UiCanvasGroupPopulator::node)
        .Field("canvasGroup", &UiCanvasGroupPopulator::canvasGroup)
        .Field("allowTouchTraverse", &UiCanvasGroupPopulator::allowTouchTraverse);
}

bool UiCanvasGroupPopulator::Setup() {
    UiDataStorageNodeCanvasGroup* data = node.Get();
    CanvasGroup* group = canvasGroup.Get();
    if (!data || !group) return false;
    // The group's present settings become the defaults, shown while the node gives no value. They
    // are read before the first `Refresh` writes to the group.
    alphaValue = {*data, data->alpha, group->Alpha()};
    interactableValue = {*data, data->interactable, group->Interactable()};
    blocksRaycastsValue = {*data, data->blocksRaycasts, group->BlocksRaycasts()};
    ignoreParentGroupsValue = {*data, data->ignoreParentGroups, group->IgnoreParentGroups()};
    // The callback holds `this`, so the connection must not outlive the populator; `Shutdown`
    // drops it.
    listening = data->processValidUiTapAction.Add(
        [this](const TouchedObjectInfo& touch, const UiDataStorageNodeCanvasGroup::Answer& answer) {
            ValidTapOnElementListener(touch, answer);
        });
    return true;
}

void UiCanvasGroupPopulator::Refresh() {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // Each setter is called only for a value that differs from the group's own.
    if (const float alpha = alphaValue.Value(); !SameValue(group->Alpha(), alpha)) group->SetAlpha(alpha);
    if (const bool value = interactableValue.Value(); group->Interactable() != value) group->SetInteractable(value);
    if (const bool value = blocksRaycastsValue.Value(); group->BlocksRaycasts() != value) {
        group->SetBlocksRaycasts(value);
    }
    if (const bool value = ignoreParentGroupsValue.Value(); group->IgnoreParentGroups() != value) {
        group->SetIgnoreParentGroups(value);
    }
}

void UiCanvasGroupPopulator::ValidTapOnElementListener(const TouchedObjectInfo& touch,
                                                       const UiDataStorageNodeCanvasGroup::Answer& answer) {
    const SceneObject* own = &GetObject();
    const SceneObject* tapped = TappedObject(touch);
    // A tap on the group's own object counts even when `allowTouchTraverse` is false, because the
    // flag is first checked in the loop, which starts at the parent.
    if (tapped == own) return answer(true);
    for (const SceneObject* step = tapped ? tapped->Parent() : nullptr; step; step = step->Parent()) {
        // A group that forbids traversing stops the walk, even when it is this one.
        if (const auto* populator = step->GetComponent<UiCanvasGroupPopulator>();
            populator && !populator->allowTouchTraverse) {
            return answer(false);
        }
        if (step == own) return answer(true);
    }
    // Reached when the walk passes the root without meeting this group, or when nothing was
    // tapped. With the returns above, it keeps the answer to exactly one per tap.
    answer(false);
}

void UiCanvasGroupCombinedPopulator::Describe(TypeBuilder<UiCanvasGroupCombinedPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeCombinedCanvasGroup>>()
        .Field("canvasGroupCombinedData", &UiCanvasGroupCombinedPopulator::node)
        .Field("combinedCanvasGroup", &UiCanvasGroupCombinedPopulator::combinedCanvasGroup);
}

bool UiCanvasGroupCombinedPopulator::Setup() {
    UiDataStorageNodeCombinedCanvasGroup* data = node.Get();
    // `all_of` is true for an empty list, hence the separate check for emptiness below.
    const bool complete = std::all_of(combinedCanvasGroup.begin(), combinedCanvasGroup.end(),
                                      [](const Ref<CanvasGroup>& group) { return group.Get() != nullptr; });
    if (!data || combinedCanvasGroup.empty() || !complete) return false;
    listening = data->validTapOnUiObjectEventForPopulator.Add(
        [this](const TouchedObjectInfo& touch) { ValidTapOnElementListener(touch); });
    return true;
}

void UiCanvasGroupCombinedPopulator::ValidTapOnElementListener(const TouchedObjectInfo& touch) {
    UiDataStorageNodeCombinedCanvasGroup* data = node.Get();
    if (!data) return;
    const SceneObject* tapped = TappedObject(touch);
    bool inside = false;
    for (const Ref<CanvasGroup>& group : combinedCanvasGroup) {
        const CanvasGroup* present = group.Get();
        // A group destroyed since `Setup` is skipped; the others still count.
        if (!present) continue;
        // Starts at the tapped object itself, so a tap right on a group's object is inside. Once
        // `inside` is true, this loop does not run for the remaining groups.
        for (const SceneObject* step = tapped; step && !inside; step = step->Parent()) {
            inside = step == &present->GetObject();
        }
    }
    // Misses are reported too: one call per tap, whatever the number of groups.
    data->OnValidUiTap(inside);
}

void RegisterCanvasGroupPopulators() {
    Register<UiCanvasGroupPopulator, UiCanvasGroupCombinedPopulator>();
}

}  // namespace Kelvane::Ui
