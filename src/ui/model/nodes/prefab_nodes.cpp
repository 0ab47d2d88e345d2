#include "ui/model/nodes/prefab_nodes.h"

#include "ui/model/nodes/text_nodes.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNodePrefab::Describe(TypeBuilder<UiDataStorageNodePrefab>& type) {
    using Self = UiDataStorageNodePrefab;
    type.Base<UiDataStorageNode>()
        .Field("prefab", &Self::prefab)
        .Field("substitutionList", &Self::substitutionList)
        .Field("progressList", &Self::progressList)
        .Field("indexList", &Self::indexList);
}

std::string UiDataStorageNodePrefab::Format(const std::string& originalText) const {
    ILocalisationConverter* converter = LocalisationConverter();
    const std::string translated = converter ? converter->ConvertLocalisationText(originalText) : originalText;
    return ProcessSubstitutions(translated, substitutionList, formatting);
}

void UiDataStorageNodePrefab::RemapReferences(ReferenceMap& map) {
    UiDataStorageNode::RemapReferences(map);
    prefab.RemapReference(map);
    for (auto& entry : substitutionList) map.TryRemap(entry);
    for (Progress& entry : progressList) map.TryRemap(entry.data);
    for (Index& entry : indexList) map.TryRemap(entry.data);
}

void UiDataStorageNodeParticlePrefab::Describe(TypeBuilder<UiDataStorageNodeParticlePrefab>& type) {
    type.Base<UiDataStorageNodePrefab>().Field("active", &UiDataStorageNodeParticlePrefab::active, NonPublic());
}

namespace {

/// Lowers the flag after the next frame has ended, unless the node is gone by then.
Routine Lower(Ref<UiDataStorageNodeParticlePrefab> node) {
    co_await NextFrame();
    co_await EndOfFrame();
    if (UiDataStorageNodeParticlePrefab* alive = node.Get()) alive->active.Unset();
}

}  // namespace

void UiDataStorageNodeParticlePrefab::Trigger() {
    active.SetValue(true);
    lowering.Stop();
    if (UiManager* manager = Manager()) lowering = manager->StartRoutine(Lower(this));
}

void UiDataStorageNodeParticlePrefab::OnShutdown() {
    lowering.Stop();
    UiDataStorageNodePrefab::OnShutdown();
}

void RegisterPrefabNodes() {
    Register<UiDataStorageNodePrefab, UiDataStorageNodeParticlePrefab, UiPrefabInstance>();
}

}  // namespace Kelvane::Ui
