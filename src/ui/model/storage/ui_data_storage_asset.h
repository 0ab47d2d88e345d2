#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/tables/data_storage.h"
#include "ui/model/storage/ui_data_storage_node.h"

namespace Kelvane::Ui {

/// The nodes of one panel, or of a set that panels share, written as the rows of one asset file:
///
///     !UiDataStorageAsset
///     rows:
///       root: !MainMenuPanel { play: play }
///       play: !Button { identifier: play }
///
/// Rows name node classes without the "UiDataStorageNode" or "UiData" in front, and a node without an identifier takes
/// its row's key. The asset is a data table of nodes: it files them under the short name of their class, in the order
/// the names first appear, and unlike other tables it gains and loses clones at run time.
class UiDataStorageAsset : public DataManagement::DataStorageAsset {
public:
    static void Describe(TypeBuilder<UiDataStorageAsset>& type);

    const TypeInfo& BaseNodeType() const override { return TypeOf<UiDataStorageNode>(); }
    std::vector<std::string> NamePrefixList() const override { return {"DataStorage", "UiDataStorageNode", "UiData"}; }
    void OnAfterRestoring() override;

    bool GlobalData() const { return globalData; }
    /// A shared set that the manager keeps alive while it is deactivated.
    bool Persistent() const { return persistentData; }
    UiManager* Manager() const { return uiManager; }

    /// Every node, in map order.
    std::vector<UiDataStorageNode*> UiDataStorage() const;
    /// The nodes that are `T` or derive from it, in map order.
    template <class T>
    std::vector<T*> GetDataStorage() const {
        std::vector<T*> found;
        for (UiDataStorageNode* node : UiDataStorage()) {
            if (T* typed = dynamic_cast<T*>(node)) found.push_back(typed);
        }
        return found;
    }

    /// Starts every node's life, over a snapshot of the nodes, so that a node may add or remove others meanwhile.
    virtual void Initialise(UiManager* owner);
    virtual void Shutdown();

    /// Makes a live clone of `source`, filed under `type`'s short name, and starts its life with `source` as its
    /// template. The caller records the mapping and remaps the clone's references afterwards.
    UiDataStorageNode& AddNode(ReferenceMap& map, const TypeInfo& type, UiDataStorageNode& source,
                               std::optional<std::string> customIdentifier);
    template <std::derived_from<UiDataStorageNode> T>
    T& AddNode(ReferenceMap& map, T& source, std::optional<std::string> customIdentifier) {
        return static_cast<T&>(AddNode(map, TypeOf<T>(), source, std::move(customIdentifier)));
    }
    /// Ends a clone filed under `type`'s short name. Throws `KeyNotFoundError` when nothing is filed under that name
    /// and `ArgumentError` when the node is not among them; the node is then left alive.
    void RemoveNode(const TypeInfo& type, UiDataStorageNode& node);

    /// Ends the clones that are still alive and forgets the asset, so that its next load reads the file again.
    void Unload() override;

private:
    std::vector<std::shared_ptr<UiDataStorageNode>> Snapshot() const;
    /// Takes out of the node's filtered lists what their filters refuse, and says what it took.
    static void DropRefusedEntries(UiDataStorageNode& node, std::vector<std::string>& refused);

    bool globalData = false;
    bool persistentData = false;

    UiManager* uiManager = nullptr;
};

/// The component of a panel scene that carries the panel's nodes: `UiDataStorage: ui/main_menu`.
class UiDataStorage : public DataManagement::DataStorage {
public:
    static void Describe(TypeBuilder<UiDataStorage>& type) { type.Base<DataManagement::DataStorage>(); }

    const TypeInfo& AssetType() const override { return TypeOf<UiDataStorageAsset>(); }
    /// Null when it carries a table of another kind, or none.
    UiDataStorageAsset* UiAsset() const { return dynamic_cast<UiDataStorageAsset*>(Asset().get()); }
    void Initialise(UiManager* manager) { Require(UiAsset()).Initialise(manager); }
    void Shutdown() { Require(UiAsset()).Shutdown(); }
};

/// A component that only names a node asset, so that code can reach the asset through a loaded template.
class UiDataStorageLoader : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<UiDataStorageLoader>& type);

    UiDataStorageAsset* UiAsset() const { return asset.get(); }

    std::shared_ptr<UiDataStorageAsset> asset;
};

}  // namespace Kelvane::Ui
