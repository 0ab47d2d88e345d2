/*
 * Implements nodes that supply object templates to populators: one formats label texts, one loads
 * its template by name, one raises a flag for a short time. A load runs from `SetReference` to one
 * of the `On...` callbacks, each of which drops the handle and so ends `Loading()`. Shutdown stops
 * pending work before the base shuts down.
 */
#include "ui/model/nodes/prefab_nodes.h"

#include "data/assets/asset_manager.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNodePrefab::Describe(TypeBuilder<UiDataStorageNodePrefab>& type) {
    using Self = UiDataStorageNodePrefab;
    type.Base<UiDataStorageNode>()
        .Field("prefab", &Self::prefab)
        .Field("substitutionList", &Self::substitutionList, SubstitutionFilter())
        .Field("progressList", &Self::progressList)
        .Field("indexList", &Self::indexList);
}

std::string UiDataStorageNodePrefab::Format(const std::string& originalText) const {
    ILocalisationConverter* converter = LocalisationConverter();
    // Without a converter the original text is used, and its placeholders are still filled.
    const std::string translated = converter ? converter->ConvertLocalisationText(originalText) : originalText;
    return ProcessSubstitutions(translated, substitutionList, formatting);
}

void UiDataStorageNodePrefab::RemapReferences(ReferenceMap& map) {
    UiDataStorageNode::RemapReferences(map);
    prefab.RemapReference(map);
    // The loops take references so that the stored entries themselves are remapped, not copies.
    for (auto& entry : substitutionList) map.TryRemap(entry);
    for (Progress& entry : progressList) map.TryRemap(entry.data);
    for (Index& entry : indexList) map.TryRemap(entry.data);
}

void UiDataStorageNodePrefabReference::Describe(TypeBuilder<UiDataStorageNodePrefabReference>& type) {
    type.Base<UiDataStorageNodePrefab>().Field("prefabReference", &UiDataStorageNodePrefabReference::prefabReference);
}

void UiDataStorageNodePrefabReference::SetReference(const std::string& name) {
    // A repeated name returns here even after its load failed, since failure leaves
    // `prefabReference` set.
    if (prefabReference.Assigned() && prefabReference.Value() == name) return;
    prefabReference.SetValue(name);
    // `handle` is emptied before `Cancel` runs, so a callback made from inside it already finds no
    // load.
    if (handle) std::exchange(handle, nullptr)->Cancel();
    AssetManagement::AssetManager& assets = Require(Require(Manager()).GetAssetManager());
    auto self = std::dynamic_pointer_cast<UiDataStorageNodePrefabReference>(shared_from_this());
    handle = assets.LoadAsset<SceneObject>(name, self);
}

void UiDataStorageNodePrefabReference::OnComplete(Ref<SceneObject> loadedPrefab) {
    handle = nullptr;
    if (!loadedPrefab) return prefab.Unset();
    prefab.SetValue(loadedPrefab);
    // Raised last, so listeners find the template set and `Loading()` false.
    onLoaded(*loadedPrefab);
}

void UiDataStorageNodePrefabReference::OnFailed(std::shared_ptr<IError> error) {
    if (error) error->Log();
    prefab.Unset();
    handle = nullptr;
}

void UiDataStorageNodePrefabReference::OnException(std::exception_ptr) {
    prefab.Unset();
    handle = nullptr;
}

void UiDataStorageNodePrefabReference::OnCancel() {
    // The template set earlier stays, unlike after a failure.
    handle = nullptr;
}

void UiDataStorageNodePrefabReference::OnShutdown() {
    // Cleared first, so no listener hears of a load during shutdown.
    onLoaded.Clear();
    if (handle) std::exchange(handle, nullptr)->Cancel();
    UiDataStorageNodePrefab::OnShutdown();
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
    // Triggers in frames 10 and 11 must keep the flag up until the end of frame 12; the first
    // routine would lower it at the end of 11.
    lowering.Stop();
    if (UiManager* manager = Manager()) lowering = manager->StartRoutine(Lower(this));
}

void UiDataStorageNodeParticlePrefab::OnShutdown() {
    lowering.Stop();
    UiDataStorageNodePrefab::OnShutdown();
}

void RegisterPrefabNodes() {
    Register<UiDataStorageNodePrefab, UiDataStorageNodePrefabReference, UiDataStorageNodeParticlePrefab,
             UiPrefabInstance>();
}

}  // namespace Kelvane::Ui
