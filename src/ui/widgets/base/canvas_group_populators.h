#pragma once

#include "engine/canvas/canvas_group.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// A canvas group's alpha and input flags, and the answer to its node whether a valid tap landed in the group. It
/// keeps answering while disabled.
class UiCanvasGroupPopulator final : public UiPopulatorOf<UiDataStorageNodeCanvasGroup> {
public:
    static void Describe(TypeBuilder<UiCanvasGroupPopulator>& type);

    void Refresh() override;
    /// Calls `answer` once: whether the tapped object is this group's object or below it, with no group in between
    /// that forbids traversing (this one included).
    void ValidTapOnElementListener(const TouchedObjectInfo& touch, const UiDataStorageNodeCanvasGroup::Answer& answer);

    Ref<CanvasGroup> canvasGroup;
    bool allowTouchTraverse = true;

protected:
    bool Setup() override;
    void Shutdown() override { listening = {}; }

private:
    ElementValue<FloatValue> alphaValue;
    ElementValue<BooleanValue> interactableValue, blocksRaycastsValue, ignoreParentGroupsValue;
    Connection listening;
};

/// Tells its node whether each valid tap landed in any of several groups.
class UiCanvasGroupCombinedPopulator final : public UiPopulatorOf<UiDataStorageNodeCombinedCanvasGroup> {
public:
    static void Describe(TypeBuilder<UiCanvasGroupCombinedPopulator>& type);

    void Refresh() override {}
    void ValidTapOnElementListener(const TouchedObjectInfo& touch);

    std::vector<Ref<CanvasGroup>> combinedCanvasGroup;

protected:
    bool Setup() override;
    void Shutdown() override { listening = {}; }

private:
    Connection listening;
};

void RegisterCanvasGroupPopulators();

}  // namespace Kelvane::Ui
