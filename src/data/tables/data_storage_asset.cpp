/*
 * Turns a table's rows into groups by class when it is restored, and the groups into stored
 * entries before it is stored. Restoring also points each row at its table and records the rows
 * that `Unload` will destroy, so it has to run before either is relied on. Lookups read the groups
 * directly.
 */
#include "data/tables/data_storage_asset.h"

#include "engine/scene/resources.h"

namespace Kelvane::DataManagement {

void DataStorageNode::OnEditorChange() {
    if (DataStorageAsset* owner = Asset()) owner->OnEditorNodeChanged(*this);
}

DataStorageAsset* DataStorageNode::Asset() const {
    return asset.Get();
}

void DataStorageNode::SetAsset(DataStorageAsset* owner) {
    asset = owner;
}

void DataStorageAsset::OnBeforeStoring() {
    // Rebuilt from the groups, so changes made to them since restoring are stored.
    mapEntryList.clear();
    for (const auto& [key, rows] : nodeMap) {
        if (!rows.empty()) mapEntryList.emplace_back(key, rows);
    }
}

void DataStorageAsset::OnAfterRestoring() {
    // Read from content, the table has its rows but no stored groups yet.
    if (mapEntryList.empty()) {
        OrderedMap<std::string, NodeList> groups;
        for (const std::shared_ptr<DataAsset>& row : Rows()) {
            if (auto node = std::dynamic_pointer_cast<DataStorageNode>(row)) {
                // Rows of classes A, B, A become A with the first and third and B with the second,
                // so `DataStorage` returns first, third, second.
                groups.GetOrAdd(node->GetType().name).push_back(std::move(node));
            }
        }
        for (auto& [key, rows] : groups) mapEntryList.emplace_back(key, std::move(rows));
    }
    nodeMap.Clear();
    originalNodeAssetList.emplace();
    for (const Entry& entry : mapEntryList) {
        if (entry.value.empty()) continue;
        nodeMap.Add(entry.key, entry.value);
        for (const std::shared_ptr<DataStorageNode>& row : entry.value) {
            if (row) row->SetAsset(this);
            originalNodeAssetList->push_back(row);
        }
    }
}

DataStorageAsset::NodeList DataStorageAsset::DataStorage() const {
    NodeList rows;
    for (const auto& [key, group] : nodeMap) rows.insert(rows.end(), group.begin(), group.end());
    return rows;
}

const DataStorageAsset::NodeList& DataStorageAsset::GetSpecificDataStorage(std::string_view shortClassName) const {
    static const NodeList none;
    const NodeList* found = nodeMap.Find(shortClassName);
    return found ? *found : none;
}

void DataStorageAsset::Unload() {
    if (!originalNodeAssetList) throw InvalidOperationError("The data storage asset has already been unloaded");
    // This is the list taken at restoring, not the current groups: a row added to a group later is
    // not destroyed here, and one taken out still is.
    for (const std::shared_ptr<DataStorageNode>& row : *originalNodeAssetList) {
        if (row) Destroy(*row);
    }
    originalNodeAssetList.reset();
    App().GetResources().Unload(*this);
    Destroy(*this);
}

}  // namespace Kelvane::DataManagement
