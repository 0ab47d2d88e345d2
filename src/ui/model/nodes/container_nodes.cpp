/*
 * Holds the clones of a list element, their display order and the disabled ones among them, and
 * clones or removes the nodes of a cell. The list passes additions and removals on to its order
 * node, if it has one. Changes set flags that the Acquire calls return and reset, so each flag
 * serves a single reader: a second one would miss the change.
 */
#include "ui/model/nodes/container_nodes.h"

#include <algorithm>

namespace Kelvane::Ui {

void UiDataStorageNodeListOrder::AddNode(UiDataStorageNode& node) {
    nodeList.emplace_back(&node);
    modified = true;
}

void UiDataStorageNodeListOrder::RemoveNode(UiDataStorageNode& node) {
    const auto found = std::find(nodeList.begin(), nodeList.end(), &node);
    if (found != nodeList.end()) nodeList.erase(found);
    modified = true;
}

void UiDataStorageNodeListOrder::Sort(const CompareFunction& compare) {
    // The comparison must be consistent, never negative for a pair both ways round, because
    // std::stable_sort requires a strict weak ordering.
    std::stable_sort(nodeList.begin(), nodeList.end(),
                     [&](const auto& left, const auto& right) { return compare(Require(left), Require(right)) < 0; });
    modified = true;
}

int UiDataStorageNodeListOrder::GetIndex(const UiDataStorageNode& node) const {
    const auto found = std::find(nodeList.begin(), nodeList.end(), &node);
    return found == nodeList.end() ? -1 : static_cast<int>(found - nodeList.begin());
}

void UiDataStorageNodeList::Describe(TypeBuilder<UiDataStorageNodeList>& type) {
    type.Base<UiDataStorageNode>()
        .Field("element", &UiDataStorageNodeList::element)
        .Field("order", &UiDataStorageNodeList::order);
}

void UiDataStorageNodeList::AddNode(UiDataStorageNode& node, bool disabled) {
    nodeList.emplace_back(&node);
    // Both flags are set even for an enabled clone, so the reader also looks at the disabled set
    // when a clone arrives.
    dirty = disabledDirty = true;
    if (disabled) DisableNode(node);
    if (order) order->AddNode(node);
}

void UiDataStorageNodeList::RemoveNode(UiDataStorageNode& node) {
    if (order) order->RemoveNode(node);
    // This drops the node from the disabled set, and flags that set only if the node was in it.
    EnableNode(node);
    const auto found = std::find(nodeList.begin(), nodeList.end(), &node);
    if (found != nodeList.end()) nodeList.erase(found);
    dirty = true;
}

bool UiDataStorageNodeList::EnableNode(UiDataStorageNode& node) {
    if (!disabledNodeMap.Remove(Ref<UiDataStorageNode>(&node))) return false;
    disabledDirty = true;
    return true;
}

bool UiDataStorageNodeList::DisableNode(UiDataStorageNode& node) {
    if (!disabledNodeMap.Add(&node)) return false;
    disabledDirty = true;
    return true;
}

void UiDataStorageNodeList::RemoveAll() {
    if (order) {
        // Nodes are taken out one by one rather than by clearing the order, so entries that did
        // not come from this list stay in it.
        for (const auto& node : std::vector(nodeList)) {
            if (node) order->RemoveNode(*node);
        }
    }
    nodeList.clear();
    dirty = true;
    disabledNodeMap.Clear();
    disabledDirty = true;
}

bool UiDataStorageNodeList::AcquireModifiedList(const std::vector<Ref<UiDataStorageNode>>*& list) {
    // The pointer is set even when the result is false. It leads to the live member, not a
    // snapshot, so later changes show through it.
    list = &nodeList;
    return std::exchange(dirty, false);
}

bool UiDataStorageNodeList::AcquireModifiedDisableMap(const OrderedSet<Ref<UiDataStorageNode>>*& set) {
    set = &disabledNodeMap;
    return std::exchange(disabledDirty, false);
}

void UiDataStorageNodeCell::Describe(TypeBuilder<UiDataStorageNodeCell>& type) {
    type.Base<UiDataStorageNode>().Field("components", &UiDataStorageNodeCell::components);
}

void UiDataStorageNodeCell::OnAddNode(ReferenceMap& map) {
    UiDataStorageAsset& asset = Require(DataStorageAsset());
    // On entry the components still point at the template's nodes. Each entry is replaced by its
    // clone, and the pair is recorded for the remapping below.
    for (auto& component : components) {
        UiDataStorageNode& original = Require(component);
        UiDataStorageNode& clone = asset.AddNode(map, original.GetType(), original, CustomIdentifier());
        map.AddMapping(original, clone);
        component = &clone;
    }
    // Remapping waits until every component is cloned. If the first component refers to the
    // second, the second has no mapping yet while the first is being cloned.
    for (UiDataStorageNode* node : map.RemappedNodes()) node->RemapReferences(map);
}

void UiDataStorageNodeCell::OnRemoveNode() {
    UiDataStorageAsset& asset = Require(DataStorageAsset());
    // The loop runs over a copy, so a removal that changes components cannot invalidate the
    // iteration.
    for (const auto& component : std::vector(components)) {
        if (component) asset.RemoveNode(component->GetType(), *component);
    }
}

void RegisterContainerNodes() {
    Register<UiDataStorageNodeListOrder, UiDataStorageNodeList, UiDataStorageNodeCell>();
}

}  // namespace Kelvane::Ui
