/*
 * Connects scroll views and paged views to their data nodes. Setup binds the node's values and
 * subscribes to events, Refresh pushes the switches to the widget and reports back to the node,
 * and Shutdown drops the subscriptions. Events from the widget are not passed on when they occur:
 * they leave a mark that the next Refresh takes and clears. Writes to a node's position or page go
 * the other way at once, through callbacks.
 */
#include "ui/widgets/scroll/scroll_view_populators.h"

#include <cmath>

namespace Kelvane::Ui {

void UiScrollViewPopulator::Describe(TypeBuilder<UiScrollViewPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeScrollView>>()
        .Field("scrollViewData", &UiScrollViewPopulator::node)
        .Field("scrollRect", &UiScrollViewPopulator::scrollRect);
}

bool UiScrollViewPopulator::Setup() {
    UiDataStorageNodeScrollView* data = node.Get();
    ScrollRect* scroll = scrollRect.Get();
    if (!data || !scroll) return false;
    startedScrolling = scroll->startedScrolling.Add([this] { hasStartedScrolling = true; });
    interactable = {*data, data->interactable, scroll->Interactable()};
    horizontal = {*data, data->horizontal, scroll->horizontal};
    vertical = {*data, data->vertical, scroll->vertical};
    normalizedVerticalPosition = {*data, data->normalizedVerticalPosition, scroll->NormalisedPosition(1)};
    positionChanged = normalizedVerticalPosition.Observe([this] {
        // The scroll rect is looked up again when the value changes, as it may have gone since
        // Setup.
        if (ScrollRect* target = scrollRect.Get()) target->SetNormalisedPosition(1, normalizedVerticalPosition.Value());
    });
    return true;
}

// Both callbacks capture this, so the connections are let go here. The mark for a started drag is
// left as it is.
void UiScrollViewPopulator::Shutdown() {
    startedScrolling = {};
    positionChanged = {};
}

void UiScrollViewPopulator::Refresh() {
    ScrollRect* scroll = scrollRect.Get();
    UiDataStorageNodeScrollView* data = node.Get();
    if (!scroll || !data) return;
    // Passing false also ends a drag in progress, because ScrollRect::SetInteractable does so.
    scroll->SetInteractable(interactable.Value());
    scroll->horizontal = horizontal.Value();
    scroll->vertical = vertical.Value();
    // Reads and clears the mark in one step, so several drag starts between two refreshes reach
    // the node as one.
    if (std::exchange(hasStartedScrolling, false)) data->OnStartedScrolling();
    // For as long as the node's flag is set, each refresh puts both axes back to 0; the flag is
    // not cleared here.
    if (data->resetNormalizedPosition) scroll->SetNormalisedPosition(Vector2(0));
}

void UiScrollViewPageSnapPopulator::Describe(TypeBuilder<UiScrollViewPageSnapPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeScrollViewPageSnap>>()
        .Field("scrollViewPageSnapData", &UiScrollViewPageSnapPopulator::node)
        .Field("scrollViewPageSnap", &UiScrollViewPageSnapPopulator::scrollViewPageSnap)
        .Field("id", &UiScrollViewPageSnapPopulator::id)
        .Field("scrollLimitVelocity", &UiScrollViewPageSnapPopulator::scrollLimitVelocity);
}

bool UiScrollViewPageSnapPopulator::Setup() {
    UiDataStorageNodeScrollViewPageSnap* data = node.Get();
    ScrollViewPageSnap* snap = scrollViewPageSnap.Get();
    if (!data || !snap) return false;
    interactable = {*data, data->interactable, snap->Interactable()};
    targetPage = {*data, data->targetPage, snap->ActivePage()};
    // The second argument is the value just written. SetActivePage clamps it to the existing pages
    // and ignores it during a drag.
    pageAssigned = data->targetPage.onAssigned.Add([this](int, int assigned) {
        if (ScrollViewPageSnap* target = scrollViewPageSnap.Get()) target->SetActivePage(assigned);
    });
    // The event starts in the ScrollRect and is raised again by the page snap, which is why the
    // snap is the one subscribed to here.
    overLimit = snap->draggingOverLimit.Add(
        [this](Vector2 limit, Vector2 velocity, bool held) { OnDraggingOverLimit(limit, velocity, held); });
    return true;
}

void UiScrollViewPageSnapPopulator::Shutdown() {
    pageAssigned = {};
    overLimit = {};
}

void UiScrollViewPageSnapPopulator::OnDraggingOverLimit(Vector2 limit, Vector2 velocity, bool held) {
    // Sign of 0 counts as +1: a pull past the limit reports when the speed runs against it.
    const auto sign = [](float value) { return value >= 0 ? 1 : -1; };
    const auto reports = [&](int axis) {
        // Both conditions must hold on the same axis. With a limit of -0.1, a speed of 1.5 and a
        // threshold of 1, the speed is high enough and the signs differ, so it reports. The speed
        // is the scroll rect's plain Velocity(), not viewports a second.
        return std::abs(velocity[axis]) > scrollLimitVelocity[axis] && sign(velocity[axis]) != sign(limit[axis]);
    };
    if (reports(0) || reports(1)) {
        draggedOverLimit = DragLimit{limit, Vector3(velocity, 0), held};
    } else {
        // The latest event decides: a step that does not qualify also discards one still waiting
        // for Refresh.
        draggedOverLimit.reset();
    }
}

void UiScrollViewPageSnapPopulator::Refresh() {
    ScrollViewPageSnap* snap = scrollViewPageSnap.Get();
    UiDataStorageNodeScrollViewPageSnap* data = node.Get();
    if (!snap || !data) return;
    snap->SetInteractable(interactable.Value());
    if (snap->PageCount() > 0) {
        // Held back until pages exist, since SetActivePage clamps to 0 on an empty list: a node
        // asking for page 2 too early would end up on page 0.
        if (!activePageSet) {
            snap->SetActivePage(targetPage.Value());
            activePageSet = true;
        }
        // Reported after the first page has been set, so the node does not first hear of the
        // snap's starting page when it asked for another.
        data->RegisterInstance(id, snap->ActivePage());
    }
    // Taken and cleared together, so one pull is passed on once. The node receives the amount and
    // the held flag, but not the velocity.
    if (const std::optional<DragLimit> pending = std::exchange(draggedOverLimit, std::nullopt)) {
        data->DraggedOverLimit(id, pending->limit, pending->held);
    }
}

void RegisterScrollViewPopulators() {
    Register<UiScrollViewPopulator, UiScrollViewPageSnapPopulator>();
}

}  // namespace Kelvane::Ui
