#pragma once

#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// Where a row of a list is, for the views that scroll to it: its id, its place in its parent's space, and whether
/// it shows.
class IUiLocator {
public:
    virtual ~IUiLocator() = default;
    virtual std::string Id() const = 0;
    virtual Vector2 Position() const = 0;
    virtual bool Active() const = 0;
};

/// A populator whose rows can be found by id. Later rows win a shared id.
class UiLocatorContainerPopulator : public UiPopulator {
public:
    static void Describe(TypeBuilder<UiLocatorContainerPopulator>& type) { type.Base<UiPopulator>(); }
    virtual OrderedMap<std::string, IUiLocator*> GetLocators() const = 0;
};

class UiListOrderPopulator;

/// One copy of the template element per node of its list, in list order, the ones the node hides hidden. A copy is
/// made the refresh after its node is appended and destroyed the refresh after it is removed; the copy's populator is
/// registered with the node before it first runs.
///
///     UiListPopulator: { listData: panel/rows, element: Row:UiCellPopulator, order: . }
class UiListPopulator final : public UiLocatorContainerPopulator {
public:
    static void Describe(TypeBuilder<UiListPopulator>& type);

    UiDataStorageNode* Node() const override { return listData.Get(); }
    void Register(UiDataStorageNode* value) override;
    void Refresh() override;
    OrderedMap<std::string, IUiLocator*> GetLocators() const override;

    /// The copy that shows a node, or null.
    UiPopulator* ElementOf(const UiDataStorageNode& data) const;
    std::size_t ElementCount() const { return elementMap.size(); }

    Ref<UiDataStorageNodeList> listData;
    Ref<UiPopulator> element;
    Ref<UiListOrderPopulator> order;

protected:
    bool Setup() override;

private:
    void UpdateMap(const std::vector<Ref<UiDataStorageNode>>& nodes);
    void UpdateDisableMap(const OrderedSet<Ref<UiDataStorageNode>>& disabled);

    OrderedMap<Ref<UiDataStorageNode>, Ref<UiPopulator>> elementMap;
    OrderedSet<Ref<UiDataStorageNode>> disabledElementMap;
};

/// Arranges a list's copies in its order node's order. While the order and the list disagree on which nodes there are
/// (for a frame, as the list catches up), the reorder waits.
class UiListOrderPopulator final : public UiPopulatorOf<UiDataStorageNodeListOrder> {
public:
    static void Describe(TypeBuilder<UiListOrderPopulator>& type);

    void Refresh() override;
    /// Called by the list populator only.
    void Add(UiDataStorageNode& data, UiPopulator& populator);
    void Remove(UiDataStorageNode& data);

protected:
    bool Setup() override { return node.Get() != nullptr; }

private:
    OrderedMap<Ref<UiDataStorageNode>, Ref<UiPopulator>> map;
    bool modified = false;
};

/// Placed on a list's template element: registering a cell node re-points each part's populator to the cell's node
/// of the same identifier, so that every copy shows its own row.
class UiCellPopulator final : public UiPopulatorOf<UiDataStorageNodeCell>, public IUiLocator {
public:
    static void Describe(TypeBuilder<UiCellPopulator>& type);

    void Register(UiDataStorageNode* value) override;
    void Refresh() override {}
    /// Forgets parts that are about to be destroyed.
    void Dereference(const std::vector<UiPopulator*>& populators);

    /// The clone's run-time identifier; empty for the template.
    std::string Id() const override;
    Vector2 Position() const override;
    bool Active() const override;

    std::vector<Ref<UiPopulator>> cellElementList;

protected:
    bool Setup() override { return node.Get() && !cellElementList.empty(); }
};

void RegisterListPopulators();

}  // namespace Kelvane::Ui
