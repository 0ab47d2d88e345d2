/*
 * Gives a UI node its live state, its animator registrations and its way to the manager, and
 * re-points a clone's references. A node reaches the manager only through its asset, so those
 * lookups give null outside one. ReferenceMap records pairs of template and clone during a
 * cloning; RemapReferences then reads it to move references, and for a live node also the animator
 * registrations, from templates to clones. The mappings a node needs must therefore be recorded
 * before its remap runs.
 */
#include "ui/model/storage/ui_data_storage_node.h"

#include <fmt/format.h>

#include <algorithm>

#include "ui/model/nodes/animate_node.h"
#include "ui/model/storage/ui_data_storage_asset.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNode::Describe(TypeBuilder<UiDataStorageNode>& type) {
    type.Base<DataManagement::DataStorageNode>()
        .Field("identifier", &UiDataStorageNode::identifier, DataManagement::DataStorageNodeIdentifierAttribute())
        .Field("animatorList", &UiDataStorageNode::animatorList);
}

std::vector<const TypeInfo*> UiDataStorageNodeFilterAttribute::TypeList() const {
    std::vector<const TypeInfo*> types;
    for (const TypeSource source : sources) types.push_back(&source());
    return types;
}

// Derived classes pass as well, and a filter made without classes allows nothing.
bool UiDataStorageNodeFilterAttribute::Allows(const TypeInfo& type) const {
    return std::any_of(sources.begin(), sources.end(), [&](TypeSource source) { return type.IsA(source()); });
}

std::string UiDataStorageNode::GetDisplayName() const {
    // An empty custom identifier shows like none, so no "title[]" appears.
    if (!customIdentifier || customIdentifier->empty()) return identifier;
    return fmt::format("{}[{}]", identifier, *customIdentifier);
}

UiDataStorageAsset* UiDataStorageNode::DataStorageAsset() const {
    return dynamic_cast<UiDataStorageAsset*>(Asset());
}

bool UiDataStorageNode::AllowPrefabReferences() const {
    const UiDataStorageAsset* asset = DataStorageAsset();
    return asset && asset->GlobalData();
}

UiManager* UiDataStorageNode::Manager() const {
    const UiDataStorageAsset* asset = DataStorageAsset();
    return asset ? asset->Manager() : nullptr;
}

ILocalisationConverter* UiDataStorageNode::LocalisationConverter() const {
    const UiManager* manager = Manager();
    return manager ? manager->localisationConverter : nullptr;
}

void UiDataStorageNode::OnInitialise(UiDataStorageNode*) {
    live = true;
    // Walks a copy, so the loop holds even if the list changes while an animator registers.
    for (const auto& animator : std::vector(animatorList)) {
        if (animator) animator->RegisterAffectedNode(*this);
    }
}

void UiDataStorageNode::OnShutdown() {
    live = false;
    for (const auto& animator : std::vector(animatorList)) {
        if (animator) animator->UnregisterAffectedNode(*this);
    }
    if (shutdownEvent.Empty()) return;
    // Emptied before it is raised, so that a handler that shuts the node down again raises nothing.
    const Event<> raised = std::move(shutdownEvent);
    // A moved-from event is not sure to be empty, so a new one is assigned.
    shutdownEvent = Event<>();
    raised();
}

void UiDataStorageNode::RemapReferences(ReferenceMap& map) {
    const Instance self = Instance::Of(*this);
    const auto remap = [&](Object* source) { return map.RemapObject(source); };
    for (const Member& member : self.type->members) {
        if (!member.markers.Find<Remapped>()) continue;
        RemapValue(*member.type, member.Address(self), remap);
    }
    // A live clone registered with its template's animation nodes; the clones of those take the registration over.
    for (auto& animator : animatorList) {
        UiDataStorageNodeAnimate* source = animator.Get();
        UiDataStorageNodeAnimate* clone = map.Remap(source);
        // Also covers null and unmapped animators, for which Remap returns its argument; past this
        // line the clone is not null.
        if (clone == source) continue;
        // A node that is not live holds no registration to move, so only the reference changes and
        // OnInitialise registers it later.
        if (live && source) source->UnregisterAffectedNode(*this);
        animator = clone;
        if (live) clone->RegisterAffectedNode(*this);
    }
}

void ReferenceMap::AddMapping(const UiDataStorageNode& source, UiDataStorageNode& clone) {
    // A source has one clone per map, so cloning the same template twice takes two maps.
    if (map.Contains(&source)) throw DuplicateKeyError("The node '" + source.GetDisplayName() + "' is already mapped");
    map.Add(&source, &clone);
}

Object* ReferenceMap::RemapObject(Object* source) const {
    UiDataStorageNode* clone = Find(source);
    return clone ? clone : source;
}

UiDataStorageNode* ReferenceMap::Find(const Object* source) const {
    // A null source counts as unmapped, which lets callers pass empty references straight through.
    if (!source) return nullptr;
    UiDataStorageNode* const* found = map.Find(source);
    return found ? *found : nullptr;
}

std::vector<UiDataStorageNode*> ReferenceMap::RemappedNodes() const {
    std::vector<UiDataStorageNode*> clones;
    clones.reserve(map.size());
    for (const auto& [source, clone] : map) clones.push_back(clone);
    return clones;
}

void ReferenceMap::ThrowWrongClone(const UiDataStorageNode& clone) {
    throw InvalidCastError("The clone '" + clone.GetDisplayName() + "' is a " + clone.GetType().name +
                           ", not the class asked for");
}

}  // namespace Kelvane::Ui
