/*
 * Loads, runs and ends the nodes of one asset. Loading gives the rows their identifiers and strips
 * list entries that a filter refuses; after that the nodes are filed in nodeMap, which the other
 * methods read. Initialise and Shutdown walk a snapshot of that map, while AddNode and RemoveNode
 * change it as clones come and go. Shutdown has to come before Unload, since Unload empties the
 * map and a later Shutdown would find no nodes to stop.
 */
#include "ui/model/storage/ui_data_storage_asset.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/text.h"
#include "engine/scene/resources.h"

namespace Kelvane::Ui {

void UiDataStorageAsset::Describe(TypeBuilder<UiDataStorageAsset>& type) {
    type.Base<DataStorageAsset>()
        .Field("globalData", &UiDataStorageAsset::globalData)
        .Field("persistentData", &UiDataStorageAsset::persistentData);
}

void UiDataStorageAsset::OnAfterRestoring() {
    std::vector<std::string> refused;
    for (const auto& row : Rows()) {
        auto* node = dynamic_cast<UiDataStorageNode*>(row.get());
        if (!node) throw InvalidCastError("The row '" + row->Name() + "' is a " + row->GetType().name + ", not a node");
        // Filled in before the filters run, because the messages about refused entries show
        // identifiers.
        if (node->identifier.empty()) node->identifier = node->Name();
    }
    // The cast needs no check here, since the loop above has thrown for a row that is not a node.
    for (const auto& row : Rows()) DropRefusedEntries(static_cast<UiDataStorageNode&>(*row), refused);
    DataStorageAsset::OnAfterRestoring();
    // Reported once the nodes are filed, so that the rest of the asset works.
    if (!refused.empty()) throw InvalidCastError(Engine::Join(refused, "; "));
}

void UiDataStorageAsset::DropRefusedEntries(UiDataStorageNode& node, std::vector<std::string>& refused) {
    using NodeReferences = std::vector<Ref<UiDataStorageNode>>;
    const Instance self = Instance::Of(node);
    for (const Member& member : self.type->members) {
        const auto* filter = member.markers.Find<UiDataStorageNodeFilterAttribute>();
        if (!filter) continue;
        if (member.type != &ValueTypeOf<NodeReferences>()) {
            throw InvalidOperationError("Only a list of nodes can be filtered, not " + self.type->name + "." +
                                        member.name);
        }
        auto& entries = *static_cast<NodeReferences*>(member.Address(self));
        std::erase_if(entries, [&](const Ref<UiDataStorageNode>& entry) {
            // An empty reference is kept, so the filter judges only entries that name a node.
            if (!entry || filter->Allows(entry->GetType())) return false;
            std::vector<std::string> allowed;
            for (const TypeInfo* type : filter->TypeList()) allowed.push_back(type->name);
            refused.push_back(fmt::format("the {} of '{}' cannot hold '{}', a {}; expected one of {}", member.name,
                                          node.GetDisplayName(), entry->GetDisplayName(), entry->GetType().name,
                                          Engine::Join(allowed, ", ")));
            return true;
        });
    }
}

// Copies the owning pointers, so a node taken out of nodeMap during a walk lives until the walk
// ends.
std::vector<std::shared_ptr<UiDataStorageNode>> UiDataStorageAsset::Snapshot() const {
    std::vector<std::shared_ptr<UiDataStorageNode>> nodes;
    for (const auto& [key, list] : nodeMap) {
        // Only nodes are ever filed here.
        for (const auto& node : list) nodes.push_back(std::static_pointer_cast<UiDataStorageNode>(node));
    }
    return nodes;
}

std::vector<UiDataStorageNode*> UiDataStorageAsset::UiDataStorage() const {
    std::vector<UiDataStorageNode*> nodes;
    for (const auto& [key, list] : nodeMap) {
        for (const auto& node : list) nodes.push_back(static_cast<UiDataStorageNode*>(node.get()));
    }
    return nodes;
}

void UiDataStorageAsset::Initialise(UiManager* owner) {
    // Set before the nodes start, so that Manager() already answers inside their OnInitialise;
    // Shutdown clears it after the last node for the same reason.
    uiManager = owner;
    for (const auto& node : Snapshot()) {
        if (!node->IsDestroyed()) node->OnInitialise(nullptr);
    }
}

void UiDataStorageAsset::Shutdown() {
    for (const auto& node : Snapshot()) {
        if (!node->IsDestroyed()) node->OnShutdown();
    }
    uiManager = nullptr;
}

UiDataStorageNode& UiDataStorageAsset::AddNode(ReferenceMap& map, const TypeInfo& type, UiDataStorageNode& source,
                                               std::optional<std::string> customIdentifier) {
    const TypeInfo& own = source.GetType();
    if (!own.create) throw InvalidOperationError("The node class " + own.name + " cannot be cloned");
    auto clone = std::static_pointer_cast<UiDataStorageNode>(AssetLifecycle::Create(own));
    // References are copied as they stand, so the clone still names the template's nodes until
    // RemapReferences runs.
    CopyFields(Instance::Of(*clone), Instance::Of(source), [](Object* original) { return original; });
    clone->SetName(source.Name());
    AssetLifecycle::Enable(*clone);

    UiDataStorageNode& added = *clone;
    clone->SetAsset(this);
    // The key comes from the caller's type, which may differ from the clone's own class, so
    // RemoveNode must be given the same type.
    nodeMap.GetOrAdd(type.name).push_back(std::move(clone));
    added.customIdentifier = std::move(customIdentifier);
    // The clone is filed and has its identifier by now; a container clones the nodes it owns here,
    // before it starts itself.
    added.OnAddNode(map);
    added.OnInitialise(&source);
    return added;
}

void UiDataStorageAsset::RemoveNode(const TypeInfo& type, UiDataStorageNode& node) {
    NodeList& list = nodeMap.At(type.name);
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &node; });
    if (found == list.end()) {
        throw ArgumentError("The node '" + node.GetDisplayName() + "' is not filed under " + type.name);
    }
    // Kept alive until its shutdown is over.
    const auto removed = std::static_pointer_cast<UiDataStorageNode>(*found);
    list.erase(found);
    // An emptied list goes too, and a further RemoveNode under that name throws from At.
    if (list.empty()) nodeMap.Remove(type.name);
    removed->OnRemoveNode();
    removed->OnShutdown();
    AssetLifecycle::End(*removed);
}

void UiDataStorageAsset::Unload() {
    const auto& authored = Rows();
    for (const auto& node : Snapshot()) {
        // Tells clones from authored nodes by identity: a node that is one of the rows is
        // authored, and only the others are ended here.
        const bool isAuthored =
            std::any_of(authored.begin(), authored.end(), [&](const auto& row) { return row == node; });
        if (!isAuthored && !node->IsDestroyed()) AssetLifecycle::End(*node);
    }
    nodeMap.Clear();
    App().GetResources().Unload(*this);
}

void UiDataStorageLoader::Describe(TypeBuilder<UiDataStorageLoader>& type) {
    type.Base<EngineBehaviour>().Field("asset", &UiDataStorageLoader::asset).Primary("asset");
}

}  // namespace Kelvane::Ui
