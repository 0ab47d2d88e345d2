#pragma once

#include <optional>
#include <string>

#include "ui/model/nodes/group_nodes.h"
#include "ui/widgets/base/populator.h"
#include "ui/widgets/scroll/page_snap.h"
#include "ui/widgets/scroll/scroll_rect.h"

namespace Kelvane::Ui {

/// A scroll rect's switches from its node, every frame; its vertical position whenever the node's changes; and the
/// node's `startedScrolling` once for each frame in which a drag began.
///
///     UiScrollViewPopulator: { scrollViewData: panel/list, scrollRect: . }
class UiScrollViewPopulator final : public UiPopulatorOf<UiDataStorageNodeScrollView> {
public:
    static void Describe(TypeBuilder<UiScrollViewPopulator>& type);

    void Refresh() override;

    Ref<ScrollRect> scrollRect;

protected:
    bool Setup() override;
    void Shutdown() override;

private:
    ElementValue<BooleanValue> interactable, horizontal, vertical;
    ElementValue<FloatValue> normalizedVerticalPosition;
    bool hasStartedScrolling = false;
    Connection startedScrolling, positionChanged;
};

/// A paged view shows its node's page once it has pages, then reports its own page back to the node under `id`;
/// later writes of the node's page move it. A drag past the limits against the direction of its speed (faster than
/// `scrollLimitVelocity`) reaches the node at most once a frame.
///
///     UiScrollViewPageSnapPopulator: { scrollViewPageSnapData: panel/pages, scrollViewPageSnap: ., id: shop }
class UiScrollViewPageSnapPopulator final : public UiPopulatorOf<UiDataStorageNodeScrollViewPageSnap> {
public:
    struct DragLimit {
        Vector2 limit;
        Vector3 velocity;
        bool held = false;
    };

    static void Describe(TypeBuilder<UiScrollViewPageSnapPopulator>& type);

    void Refresh() override;
    void OnDraggingOverLimit(Vector2 limit, Vector2 velocity, bool held);
    const std::optional<DragLimit>& PendingDragLimit() const { return draggedOverLimit; }

    Ref<ScrollViewPageSnap> scrollViewPageSnap;
    std::string id;
    Vector2 scrollLimitVelocity{1, 1};

protected:
    bool Setup() override;
    void Shutdown() override;

private:
    ElementValue<BooleanValue> interactable;
    ElementValue<IntegerValue> targetPage;
    bool activePageSet = false;
    std::optional<DragLimit> draggedOverLimit;
    Connection pageAssigned, overLimit;
};

void RegisterScrollViewPopulators();

}  // namespace Kelvane::Ui
