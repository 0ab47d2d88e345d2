#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/tables/data_storage_node.h"
#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "foundation/engine_names.h"
#include "framework/engine_behaviour.h"

namespace Kelvane::Localisation {
class ILocalisationConverter;
}

namespace Kelvane::Ui {

using Localisation::ILocalisationConverter;

class ReferenceMap;
class UiDataStorageAsset;
class UiDataStorageNodeAnimate;
class UiManager;

/// Marks a node field whose references a clone re-points at the clones made with it. Unmarked references keep naming
/// the template's nodes.
struct Remapped : Marker {};

/// Marks a list of node references whose entries may only be nodes of the listed classes, or of classes derived from
/// them. A node asset that lists another there is reported as it loads, and loads without that entry.
struct UiDataStorageNodeFilterAttribute : Marker {
    template <class... T>
    static UiDataStorageNodeFilterAttribute Of() {
        return UiDataStorageNodeFilterAttribute({&TypeOf<T>...});
    }

    /// Looked up when asked, so that a class may list itself.
    std::vector<const TypeInfo*> TypeList() const;
    bool Allows(const TypeInfo& type) const;

private:
    using TypeSource = const TypeInfo& (*)();
    explicit UiDataStorageNodeFilterAttribute(std::vector<TypeSource> typeSources) : sources(std::move(typeSources)) {}

    std::vector<TypeSource> sources;
};

/// The base of every UI node: a small data object that describes one element of a panel, or a value that panels share.
/// It is a row of the data layer, filed in a node asset, which owns it; `DataStorageAsset` names that asset. Game code
/// writes a node's values and subscribes to its events; the populators read it.
///
/// A subclass lists its stored fields in its `Describe`, which serves content, cloning (`UiDataStorageAsset::AddNode`)
/// and, through `Remapped`, reference fix-up; everything else starts fresh in a clone.
class UiDataStorageNode : public DataManagement::DataStorageNode {
public:
    enum class ActionState { Continue, Stop };
    BOOST_DESCRIBE_NESTED_ENUM(ActionState, Continue, Stop)

    static void Describe(TypeBuilder<UiDataStorageNode>& type);

    UiDataStorageNode() = default;

    /// The author's key inside its asset; several nodes may share one. Content gives the row's key when none is
    /// written.
    const std::string& Identifier() const { return identifier; }
    void SetIdentifier(std::string value) { identifier = std::move(value); }
    std::string StorageIdentifier() const override { return identifier; }
    /// The run-time identifier of a clone; none on authored nodes.
    const std::optional<std::string>& CustomIdentifier() const { return customIdentifier; }
    /// "title", or "title[7]" for its clone made as "7".
    std::string GetDisplayName() const;
    /// The same, whatever its place among other rows.
    std::string GetDisplayName(int /*index*/,
                               const std::vector<std::shared_ptr<DataStorageNode>>& /*nodeList*/) const override {
        return GetDisplayName();
    }
    bool Matches(const UiDataStorageNode& other) const { return identifier == other.identifier; }

    /// Null when the node is not in an asset.
    UiDataStorageAsset* DataStorageAsset() const;
    bool AllowPrefabReferences() const;
    /// The manager of its asset, between the asset's `Initialise` and `Shutdown`; null otherwise.
    UiManager* Manager() const;
    /// The manager's, which localisable values translate through; null without one.
    ILocalisationConverter* LocalisationConverter() const;

    /// How many animation nodes are playing on this node.
    int AnimatorReferenceCount() const { return animatorReferenceCount; }
    void StartAnimator() { ++animatorReferenceCount; }
    void StopAnimator() { --animatorReferenceCount; }
    const std::vector<Ref<UiDataStorageNodeAnimate>>& AnimatorList() const { return animatorList; }

    /// Raised once, when the node shuts down.
    Event<> shutdownEvent;

    /// The node starts living: `source` is null for an authored node and the template for a clone.
    virtual void OnInitialise(UiDataStorageNode* source);
    virtual void OnShutdown();
    /// Just made as a clone; a container clones the nodes it owns here.
    virtual void OnAddNode(ReferenceMap&) {}
    /// About to be removed; a container removes the nodes it owns here.
    virtual void OnRemoveNode() {}
    /// Re-points the fields marked `Remapped` at the clones the map holds. An animation node that is replaced also
    /// takes over this node's registration.
    virtual void RemapReferences(ReferenceMap& map);

    bool IsLive() const { return live; }

private:
    friend class UiDataStorageAsset;

    std::string identifier;
    std::vector<Ref<UiDataStorageNodeAnimate>> animatorList;

    std::optional<std::string> customIdentifier;
    int animatorReferenceCount = 0;
    bool live = false;
};

/// The clones made in one cloning, by the node they were made from. Keys are compared by identity, and the nodes must
/// outlive the map.
class ReferenceMap {
public:
    /// Throws `DuplicateKeyError` when the source is already mapped.
    void AddMapping(const UiDataStorageNode& source, UiDataStorageNode& clone);

    /// The clone of `source` when one is recorded, else `source` itself. Throws `InvalidCastError` when the clone is
    /// not a `T`.
    template <class T>
    T* Remap(T* source) const {
        UiDataStorageNode* clone = Find(source);
        if (!clone) return source;
        T* typed = dynamic_cast<T*>(clone);
        if (!typed) ThrowWrongClone(*clone);
        return typed;
    }

    /// Replaces the reference by its clone, if it has one.
    template <class T>
    bool TryRemap(Ref<T>& reference) const {
        T* source = reference.Get();
        if (!source || !Find(source)) return false;
        reference = Remap(source);
        return true;
    }

    /// What `CopyFields` and `RemapValue` take.
    Object* RemapObject(Object* source) const;
    UiDataStorageNode* Find(const Object* source) const;

    /// The clones, in the order they were recorded.
    std::vector<UiDataStorageNode*> RemappedNodes() const;

private:
    [[noreturn]] static void ThrowWrongClone(const UiDataStorageNode& clone);

    OrderedMap<const Object*, UiDataStorageNode*> map;
};

/// The empty base of a panel's root node, whose fields name the panel's other nodes. A panel has one.
class UiDataStorageNodePanel : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodePanel>& type) {
        type.Base<UiDataStorageNode>().Marked(SingleElementAttribute());
    }
};

}  // namespace Kelvane::Ui
