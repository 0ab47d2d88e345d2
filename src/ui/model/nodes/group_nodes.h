#pragma once

#include <functional>

#include "ui/model/input/ui_input.h"
#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

using TouchedObjectInfo = UiInputModuleExtended::TouchedObjectInfo;

/// A canvas group's alpha and input flags. It passes every valid tap to its populator, which answers whether the tap
/// landed in its group, and raises that answer for game code.
class UiDataStorageNodeCanvasGroup final : public UiDataStorageNode {
public:
    using Answer = std::function<void(bool tappedChild)>;

    static void Describe(TypeBuilder<UiDataStorageNodeCanvasGroup>& type);

    /// Whether the populator answers at once that the tap is in its group.
    bool CheckValidUiTapOnChild(const TouchedObjectInfo& touch);

    void OnInitialise(UiDataStorageNode* source) override;
    void OnShutdown() override;

    Event<bool, const TouchedObjectInfo&> validUiTapAction;
    /// Set by the populator, which may answer later.
    Event<const TouchedObjectInfo&, const Answer&> processValidUiTapAction;
    FloatValue alpha;
    BooleanValue interactable, blocksRaycasts, ignoreParentGroups;

private:
    void ValidTapOnUiObjectListener(const TouchedObjectInfo& touch);

    Connection listening;
};

/// Tells game code whether a tap landed inside any of a set of groups, or outside them all.
class UiDataStorageNodeCombinedCanvasGroup final : public UiDataStorageNode {
public:
    /// Called by the populator once it has checked a tap against its groups.
    void OnValidUiTap(bool hasTouchedCurrentGroup);

    void OnInitialise(UiDataStorageNode* source) override;
    void OnShutdown() override;

    Event<> onCanvasGroupCombinedClicked;
    Event<> onOutsideCanvasGroupClicked;
    Event<const TouchedObjectInfo&> validTapOnUiObjectEventForPopulator;

private:
    Connection listening;
};

class UiDataStorageNodeScrollView final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeScrollView>& type);

    void OnStartedScrolling() { startedScrolling(); }

    Event<> startedScrolling;
    /// While set, the populator puts the view back at its origin at every refresh.
    bool resetNormalizedPosition = false;
    FloatValue normalizedVerticalPosition;
    BooleanValue interactable, horizontal, vertical;
};

/// A paged scroll view: the page each of its populator's instances shows.
class UiDataStorageNodeScrollViewPageSnap final : public UiDataStorageNode {
public:
    struct Instance {
        int page = 0;
    };

    static void Describe(TypeBuilder<UiDataStorageNodeScrollViewPageSnap>& type);

    /// An empty identifier is ignored.
    void RegisterInstance(const std::string& identifier, int page);
    void UnregisterInstance(const std::string& identifier);
    void DraggedOverLimit(const std::string& identifier, Vector2 draggedOverLimit, bool held) {
        instanceDraggedOverLimit(identifier, draggedOverLimit, held);
    }
    /// Both throw `InvalidOperationError` when no instance is registered.
    const Instance& FirstInstance() const;
    int FirstInstancePage() const { return FirstInstance().page; }
    int InstanceCount() const { return static_cast<int>(instanceMap.size()); }

    BooleanValue interactable;
    IntegerValue targetPage;
    Event<const std::string&> instanceRegistered;
    Event<const std::string&> instancePageChanged;
    Event<const std::string&, Vector2, bool> instanceDraggedOverLimit;

private:
    OrderedMap<std::string, Instance> instanceMap;
};

class UiDataStorageNodeResizableLayoutElement final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeResizableLayoutElement>& type) {
        type.Base<UiDataStorageNode>().Field("expanded", &UiDataStorageNodeResizableLayoutElement::expanded);
    }

    void OnResized(bool isExpanded) { ElementHasResized(isExpanded); }

    Event<bool> ElementHasResized;
    BooleanValue expanded;
};

void RegisterGroupNodes();

}  // namespace Kelvane::Ui
