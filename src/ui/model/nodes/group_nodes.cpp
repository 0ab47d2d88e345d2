/*
 * Passes taps and scroll events between the input module, the populators and game code. Both
 * canvas group nodes connect to the manager's valid-tap event in OnInitialise and disconnect in
 * OnShutdown. They differ in how the answer returns: the plain group hands the populator a
 * callback, while the combined group forwards the tap and is told the result through OnValidUiTap.
 * The page snap node keeps one page per named instance and raises events as instances appear or
 * change page.
 */
#include "ui/model/nodes/group_nodes.h"

#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

namespace {

/// The valid taps of the node's manager, or none without one.
Connection ListenForTaps(const UiDataStorageNode& node, std::function<void(const TouchedObjectInfo&)> listener) {
    UiManager* manager = node.Manager();
    UiInputModuleExtended* module = manager ? manager->InputModule() : nullptr;
    // An empty Connection stands for no manager or no input module; the node then simply hears no
    // taps.
    return module ? module->validTapOnUiObjectEvent.Add(std::move(listener)) : Connection();
}

}  // namespace

void UiDataStorageNodeCanvasGroup::Describe(TypeBuilder<UiDataStorageNodeCanvasGroup>& type) {
    using Self = UiDataStorageNodeCanvasGroup;
    type.Base<UiDataStorageNode>()
        .Field("alpha", &Self::alpha)
        .Field("interactable", &Self::interactable)
        .Field("blocksRaycasts", &Self::blocksRaycasts)
        .Field("ignoreParentGroups", &Self::ignoreParentGroups);
}

void UiDataStorageNodeCanvasGroup::OnInitialise(UiDataStorageNode* source) {
    UiDataStorageNode::OnInitialise(source);
    listening = ListenForTaps(*this, [this](const TouchedObjectInfo& touch) { ValidTapOnUiObjectListener(touch); });
}

void UiDataStorageNodeCanvasGroup::OnShutdown() {
    // The listener holds a bare pointer to this node, so it must be disconnected before the node
    // goes away.
    listening.Disconnect();
    UiDataStorageNode::OnShutdown();
}

void UiDataStorageNodeCanvasGroup::ValidTapOnUiObjectListener(const TouchedObjectInfo& touch) {
    // The populator is asked only when someone also listens for the answer, which saves the check
    // otherwise.
    if (processValidUiTapAction.Empty() || validUiTapAction.Empty()) return;
    // The answer may arrive after this node is gone, so the callback tests a Ref instead of using
    // this. The touch is copied for the same reason, as the caller's reference may have ended by
    // then.
    const Ref<UiDataStorageNodeCanvasGroup> self = this;
    processValidUiTapAction(touch, [self, touch](bool tappedChild) {
        if (self) self->validUiTapAction(tappedChild, touch);
    });
}

bool UiDataStorageNodeCanvasGroup::CheckValidUiTapOnChild(const TouchedObjectInfo& touch) {
    if (processValidUiTapAction.Empty()) return false;
    // The result is shared with the callback, so an answer given after this method returns still
    // writes to live memory. It no longer affects the returned value.
    auto tapped = std::make_shared<bool>(false);
    // One positive answer is enough: false, true, false gives true.
    processValidUiTapAction(touch, [tapped](bool tappedChild) { *tapped = *tapped || tappedChild; });
    return *tapped;
}

void UiDataStorageNodeCombinedCanvasGroup::OnInitialise(UiDataStorageNode* source) {
    UiDataStorageNode::OnInitialise(source);
    // The tap goes on unjudged; whether it hit a group is known once the populator calls
    // OnValidUiTap.
    listening =
        ListenForTaps(*this, [this](const TouchedObjectInfo& touch) { validTapOnUiObjectEventForPopulator(touch); });
}

void UiDataStorageNodeCombinedCanvasGroup::OnShutdown() {
    listening.Disconnect();
    UiDataStorageNode::OnShutdown();
}

void UiDataStorageNodeCombinedCanvasGroup::OnValidUiTap(bool hasTouchedCurrentGroup) {
    // Each answer raises one of the two events, never both.
    if (hasTouchedCurrentGroup) return onCanvasGroupCombinedClicked();
    onOutsideCanvasGroupClicked();
}

void UiDataStorageNodeScrollView::Describe(TypeBuilder<UiDataStorageNodeScrollView>& type) {
    using Self = UiDataStorageNodeScrollView;
    type.Base<UiDataStorageNode>()
        .Field("resetNormalizedPosition", &Self::resetNormalizedPosition)
        .Field("normalizedVerticalPosition", &Self::normalizedVerticalPosition)
        .Field("interactable", &Self::interactable)
        .Field("horizontal", &Self::horizontal)
        .Field("vertical", &Self::vertical);
}

void UiDataStorageNodeScrollViewPageSnap::Describe(TypeBuilder<UiDataStorageNodeScrollViewPageSnap>& type) {
    type.Base<UiDataStorageNode>()
        .Field("interactable", &UiDataStorageNodeScrollViewPageSnap::interactable)
        .Field("targetPage", &UiDataStorageNodeScrollViewPageSnap::targetPage);
}

void UiDataStorageNodeScrollViewPageSnap::RegisterInstance(const std::string& identifier, int page) {
    if (identifier.empty()) return;
    Instance* instance = instanceMap.Find(identifier);
    if (!instance) {
        // A new instance starts at page 0. Registering it with page 0 raises only
        // instanceRegistered, while page 3 raises instancePageChanged as well.
        instance = &instanceMap.Add(identifier, {});
        instanceRegistered(identifier);
        // A handler may have changed the map.
        instance = instanceMap.Find(identifier);
        if (!instance) return;
    }
    if (instance->page == page) return;
    // The page is stored before the event, so handlers that look it up read the new one.
    instance->page = page;
    instancePageChanged(identifier);
}

void UiDataStorageNodeScrollViewPageSnap::UnregisterInstance(const std::string& identifier) {
    // Removal raises no event, and an unknown identifier has no entry to remove.
    if (!identifier.empty()) instanceMap.Remove(identifier);
}

const UiDataStorageNodeScrollViewPageSnap::Instance& UiDataStorageNodeScrollViewPageSnap::FirstInstance() const {
    if (instanceMap.empty()) throw InvalidOperationError("Sequence contains no elements");
    // The reference leads into the map, so read it before instances are registered or removed.
    return instanceMap.begin()->second;
}

void RegisterGroupNodes() {
    Register<UiDataStorageNodeCanvasGroup, UiDataStorageNodeCombinedCanvasGroup, UiDataStorageNodeScrollView,
             UiDataStorageNodeScrollViewPageSnap, UiDataStorageNodeResizableLayoutElement>();
}

}  // namespace Kelvane::Ui
