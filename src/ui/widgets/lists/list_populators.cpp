/*
 * Keeps a row of scene objects in step with a list node by cloning a template, and lets cells and
 * locators work on those clones. A refresh first adds and destroys copies, then shows or hides
 * them, since new copies start out inactive and wait for the second step. The list populator tells
 * an optional order populator about each copy it makes or drops, and that one later moves the
 * copies to the places its own node gives. When a copy is registered with a cell node, the cell
 * hands the node's components on to its parts.
 */
#include "ui/widgets/lists/list_populators.h"

#include <algorithm>

namespace Kelvane::Ui {

void UiListPopulator::Describe(TypeBuilder<UiListPopulator>& type) {
    type.Base<UiLocatorContainerPopulator>()
        .Field("listData", &UiListPopulator::listData)
        .Field("element", &UiListPopulator::element)
        .Field("order", &UiListPopulator::order);
}

// Null unbinds the list. A node of another type throws before the assignment, so the earlier
// binding stays.
void UiListPopulator::Register(UiDataStorageNode* value) {
    if (!value) {
        listData = nullptr;
        return;
    }
    auto* typed = dynamic_cast<UiDataStorageNodeList*>(value);
    if (!typed) Detail::ThrowWrongPopulatorNode(*this, *value);
    listData = typed;
}

// Needs both a list and a template; the order populator is optional. The template is switched off
// so that it does not show as a row itself and its clones start inactive.
bool UiListPopulator::Setup() {
    UiPopulator* templateElement = element.Get();
    if (!listData.Get() || !templateElement) return false;
    elementMap.Clear();
    disabledElementMap.Clear();
    templateElement->GetObject().SetActive(false);
    return true;
}

// UpdateMap has to run first: it enters new copies in disabledElementMap, and UpdateDisableMap
// then switches on those that the node does not hide.
void UiListPopulator::Refresh() {
    UiDataStorageNodeList* data = listData.Get();
    if (!data) return;
    const std::vector<Ref<UiDataStorageNode>>* nodes = nullptr;
    if (data->AcquireModifiedList(nodes)) UpdateMap(*nodes);
    const OrderedSet<Ref<UiDataStorageNode>>* disabled = nullptr;
    if (data->AcquireModifiedDisableMap(disabled)) UpdateDisableMap(*disabled);
}

// Compares the nodes with the copies by starting from a removal set of the known nodes and
// striking off those still listed. With copies for A and B and the list now B, C: B is struck off,
// C gets a copy, and A is left over and destroyed. B then takes sibling index 0 and C index 1.
void UiListPopulator::UpdateMap(const std::vector<Ref<UiDataStorageNode>>& nodes) {
    UiPopulator& templateElement = *element.Get();
    OrderedSet<Ref<UiDataStorageNode>> removal;
    for (const auto& [data, populator] : elementMap) removal.Add(data);
    for (const Ref<UiDataStorageNode>& data : nodes) {
        if (removal.Remove(data) || !data) continue;
        // Inactive like the template, so that the copy's populators are registered before they first run.
        UiPopulator& copy = Instantiate(templateElement, templateElement.GetObject().Parent());
        copy.Register(data.Get());
        // Records that the copy is inactive, which is how UpdateDisableMap finds it and switches
        // it on. Without this entry a visible row would stay hidden.
        disabledElementMap.Add(data);
        elementMap.Add(data, &copy);
        if (UiListOrderPopulator* arranger = order.Get()) arranger->Add(*data, copy);
    }
    for (const Ref<UiDataStorageNode>& data : removal) {
        if (UiPopulator* gone = elementMap.Find(data)->Get()) Destroy(gone->GetObject());
        elementMap.Remove(data);
        disabledElementMap.Remove(data);
        if (UiListOrderPopulator* arranger = order.Get(); arranger && data) arranger->Remove(*data);
    }
    int index = 0;
    for (const Ref<UiDataStorageNode>& data : nodes) {
        const Ref<UiPopulator>* shown = elementMap.Find(data);
        if (shown && *shown) (*shown)->GetObject().SetSiblingIndex(index);
        // Counts entries without a copy too, so a sibling index equals the place in the node's
        // list: in A, null, C the copy of C gets 2.
        ++index;
    }
}

// Works out the difference between the copies that are inactive now and those that should be. With
// A and B inactive and the node hiding B and C, A is switched on, C is switched off, and B is not
// touched. Both groups are collected before any object changes, so no activation happens while the
// sets are being walked.
void UiListPopulator::UpdateDisableMap(const OrderedSet<Ref<UiDataStorageNode>>& disabled) {
    // A node without a copy has nothing to show or hide.
    auto copyOf = [this](const Ref<UiDataStorageNode>& data) -> SceneObject* {
        const Ref<UiPopulator>* shown = elementMap.Find(data);
        return shown && *shown ? &(*shown)->GetObject() : nullptr;
    };
    std::vector<SceneObject*> toEnable, toDisable;
    for (const Ref<UiDataStorageNode>& data : disabledElementMap) {
        if (!disabled.Contains(data)) {
            if (SceneObject* copy = copyOf(data)) toEnable.push_back(copy);
        }
    }
    // Holds just the hidden nodes that have a copy, so disabledElementMap never names a row that
    // does not exist. A node whose copy comes later is entered by UpdateMap.
    OrderedSet<Ref<UiDataStorageNode>> kept;
    for (const Ref<UiDataStorageNode>& data : disabled) {
        SceneObject* copy = copyOf(data);
        if (!copy) continue;
        kept.Add(data);
        if (!disabledElementMap.Contains(data)) toDisable.push_back(copy);
    }
    for (SceneObject* copy : toDisable) copy->SetActive(false);
    for (SceneObject* copy : toEnable) copy->SetActive(true);
    disabledElementMap = std::move(kept);
}

// Walks the map and compares addresses, so the cost grows with the number of rows.
UiPopulator* UiListPopulator::ElementOf(const UiDataStorageNode& data) const {
    for (const auto& [key, populator] : elementMap) {
        if (key.Get() == &data) return populator.Get();
    }
    return nullptr;
}

// Leaves out rows whose populator is no locator or has an empty id. The result holds raw pointers
// to the copies, so it must not be kept beyond a refresh that may destroy one.
OrderedMap<std::string, IUiLocator*> UiListPopulator::GetLocators() const {
    OrderedMap<std::string, IUiLocator*> locators;
    for (const auto& [data, populator] : elementMap) {
        auto* locator = dynamic_cast<IUiLocator*>(populator.Get());
        if (!locator) continue;
        std::string id = locator->Id();
        if (!id.empty()) locators.Set(std::move(id), locator);
    }
    return locators;
}

void UiListOrderPopulator::Describe(TypeBuilder<UiListOrderPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeListOrder>>().Field("orderData", &UiListOrderPopulator::node);
}

void UiListOrderPopulator::Add(UiDataStorageNode& data, UiPopulator& populator) {
    map.Set(&data, &populator);
}

void UiListOrderPopulator::Remove(UiDataStorageNode& data) {
    map.Remove(Ref<UiDataStorageNode>(&data));
}

// The node's change flag is taken once, so modified remembers a reorder that could not be done yet
// and is cleared after the copies have moved.
void UiListOrderPopulator::Refresh() {
    UiDataStorageNodeListOrder* data = node.Get();
    if (!data) return;
    if (data->AcquireModified()) {
        modified = true;
    } else if (!modified) {
        return;
    }
    // One slot per copy: the order is applied when each copy has its own index from 0 to size - 1.
    // With two copies at indices 0 and 2, the 2 is out of range and nothing moves. Checking
    // everything before the first move avoids a half-arranged list.
    std::vector<UiPopulator*> slots(map.size(), nullptr);
    for (const auto& [key, populator] : map) {
        const int index = key ? data->GetIndex(*key) : -1;
        // The order and the list disagree for now: try again at the next refresh.
        if (index < 0 || index >= std::ssize(slots) || slots[static_cast<std::size_t>(index)]) return;
        slots[static_cast<std::size_t>(index)] = populator.Get();
    }
    for (std::size_t index = 0; index < slots.size(); ++index) {
        if (slots[index]) slots[index]->GetObject().SetSiblingIndex(static_cast<int>(index));
    }
    modified = false;
}

void UiCellPopulator::Describe(TypeBuilder<UiCellPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeCell>>()
        .Field("cellData", &UiCellPopulator::node)
        .Field("cellElementList", &UiCellPopulator::cellElementList);
}

// Matches a part to a component through the identifier of the node the part holds now, and the
// first match wins. Parts without a node or a match keep what they have, as do all parts when the
// cell is unbound.
void UiCellPopulator::Register(UiDataStorageNode* value) {
    UiPopulatorOf::Register(value);
    const UiDataStorageNodeCell* cell = node.Get();
    if (!cell) return;
    for (const Ref<UiPopulator>& listed : cellElementList) {
        UiPopulator* part = listed.Get();
        const UiDataStorageNode* current = part ? part->Node() : nullptr;
        if (!current) continue;
        for (const Ref<UiDataStorageNode>& component : cell->components) {
            if (component && component->Identifier() == current->Identifier()) {
                part->Register(component.Get());
                break;
            }
        }
    }
}

// Compares by address, so it has to be called while the populators still exist; PrefabTrimmer does
// so before it destroys them.
void UiCellPopulator::Dereference(const std::vector<UiPopulator*>& populators) {
    std::erase_if(cellElementList, [&](const Ref<UiPopulator>& part) {
        return std::find(populators.begin(), populators.end(), part.Get()) != populators.end();
    });
}

// An empty result keeps the cell out of the list's GetLocators.
std::string UiCellPopulator::Id() const {
    const UiDataStorageNodeCell* cell = node.Get();
    return cell && cell->CustomIdentifier() ? *cell->CustomIdentifier() : std::string();
}

Vector2 UiCellPopulator::Position() const {
    return Vector2(GetObject().LocalPosition());
}

bool UiCellPopulator::Active() const {
    return Enabled() && GetObject().ActiveInHierarchy();
}

void RegisterListPopulators() {
    Register<UiLocatorContainerPopulator, UiListPopulator, UiListOrderPopulator, UiCellPopulator>();
}

}  // namespace Kelvane::Ui
