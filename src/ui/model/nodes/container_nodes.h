#pragma once

#include <functional>
#include <vector>

#include "ui/model/storage/ui_data_storage_asset.h"

namespace Kelvane::Ui {

/// The display order of a list's clones.
class UiDataStorageNodeListOrder final : public UiDataStorageNode {
public:
    /// Negative when the left node goes first.
    using CompareFunction = std::function<int(UiDataStorageNode& left, UiDataStorageNode& right)>;

    void AddNode(UiDataStorageNode& node);
    /// Also marks the order modified when the node was absent.
    void RemoveNode(UiDataStorageNode& node);
    /// Nodes that compare equal keep their order.
    void Sort(const CompareFunction& compare);
    /// -1 when absent.
    int GetIndex(const UiDataStorageNode& node) const;
    bool AcquireModified() { return std::exchange(modified, false); }
    const std::vector<Ref<UiDataStorageNode>>& NodeList() const { return nodeList; }

private:
    std::vector<Ref<UiDataStorageNode>> nodeList;
    bool modified = false;
};

/// The clones of one element, made and removed through the UI manager, with flags that tell the populator what
/// changed since it last looked. A clone's `Ref` stays distinct from every other, even once the clone is gone.
class UiDataStorageNodeList final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeList>& type);

    /// The template element.
    UiDataStorageNode* Element() const { return element.Get(); }
    UiDataStorageNodeListOrder* Order() const { return order.Get(); }

    void AddNode(UiDataStorageNode& node, bool disabled);
    void RemoveNode(UiDataStorageNode& node);
    /// True when the node was disabled, or enabled, and is no longer.
    bool EnableNode(UiDataStorageNode& node);
    bool DisableNode(UiDataStorageNode& node);
    /// Forgets every clone, which stays alive in the asset.
    void RemoveAll();

    /// The live clones, and whether they changed since the last call.
    bool AcquireModifiedList(const std::vector<Ref<UiDataStorageNode>>*& list);
    bool AcquireModifiedDisableMap(const OrderedSet<Ref<UiDataStorageNode>>*& set);
    const std::vector<Ref<UiDataStorageNode>>& NodeList() const { return nodeList; }
    const OrderedSet<Ref<UiDataStorageNode>>& DisabledNodes() const { return disabledNodeMap; }

private:
    Ref<UiDataStorageNode> element;
    Ref<UiDataStorageNodeListOrder> order;

    std::vector<Ref<UiDataStorageNode>> nodeList;
    OrderedSet<Ref<UiDataStorageNode>> disabledNodeMap;
    bool dirty = false;
    bool disabledDirty = false;
};

/// The nodes of one list element, cloned with it under the clone's custom identifier and removed with it.
class UiDataStorageNodeCell final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeCell>& type);

    void OnAddNode(ReferenceMap& map) override;
    void OnRemoveNode() override;

    /// The component that stands where `matching` stands in the template: a `T` with the same identifier, or null.
    /// Throws `ArgumentError` for a null `matching`.
    template <class T>
    T* FindNode(const UiDataStorageNode* matching) const {
        if (!matching) {
            throw ArgumentError(
                "matching must not be null - use FindNodes<> to return a list of all nodes of a given type");
        }
        for (const auto& component : components) {
            T* typed = dynamic_cast<T*>(component.Get());
            if (typed && typed->Matches(*matching)) return typed;
        }
        return nullptr;
    }
    /// Every `T`, or every one that matches when `matching` is given.
    template <class T>
    std::vector<T*> FindNodes(const UiDataStorageNode* matching = nullptr) const {
        std::vector<T*> found;
        for (const auto& component : components) {
            T* typed = dynamic_cast<T*>(component.Get());
            if (typed && (!matching || typed->Matches(*matching))) found.push_back(typed);
        }
        return found;
    }
    template <class T>
    T* FirstComponent() const {
        for (const auto& component : components) {
            if (T* typed = dynamic_cast<T*>(component.Get())) return typed;
        }
        return nullptr;
    }

    std::vector<Ref<UiDataStorageNode>> components;
};

void RegisterContainerNodes();

}  // namespace Kelvane::Ui
