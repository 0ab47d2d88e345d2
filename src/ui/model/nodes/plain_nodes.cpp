/*
 * Holds the lookups of the plain nodes that need more than a field: shader colours by id, and a
 * colour that depends on the language. The localised colour indexes its entries after restoring,
 * then looks up the language anew on every read, so a language change needs no rebuild.
 */
#include "ui/model/nodes/plain_nodes.h"

#include "data/localisation/locale.h"
#include "engine/core/text.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

// Built on the first call and then reused. The map points at the colours inside shaderColourList,
// so changed colours show through it, but entries added later are missing, and moving the list's
// elements leaves its pointers dangling.
const OrderedMap<std::string, ColourValue*>& UiDataStorageNodeMesh::ShaderColourMap() {
    if (cachedShaderColourMap) return *cachedShaderColourMap;
    cachedShaderColourMap = std::make_unique<OrderedMap<std::string, ColourValue*>>();
    for (ShaderColour& entry : shaderColourList) cachedShaderColourMap->Add(entry.id, &entry.colour);
    return *cachedShaderColourMap;
}

void UiDataStorageNodeLocalisedColourValue::OnAfterRestoring() {
    UiDataStorageNodeColourValue::OnAfterRestoring();
    // Emptied first, so restoring again leaves no entries of languages that have gone from the
    // list.
    map.Clear();
    for (const Entry& entry : entryList) map.Set(ToLowerAscii(entry.language), entry);
}

std::string UiDataStorageNodeLocalisedColourValue::Language() const {
    // The player's chosen language once the asset has a manager to translate for it; the device's before.
    const UiManager* manager = Manager();
    if (manager && manager->localisationConverter) return manager->localisationConverter->Language();
    return Locale::Language();
}

// Null when the language has no entry. The result points into the map, so it must not be kept
// across a restore.
const UiDataStorageNodeLocalisedColourValue::Entry* UiDataStorageNodeLocalisedColourValue::Find() const {
    return map.Find(Language());
}

// The first source that exists gives the answer: an entry for the language, even one without a
// colour, then the reference, then the inherited state.
bool UiDataStorageNodeLocalisedColourValue::Assigned() const {
    if (const Entry* entry = Find()) return entry->Assigned();
    if (reference) return reference->Assigned();
    return UiDataStorageNodeColourValue::Assigned();
}

// Here an entry or reference with nothing assigned is passed over for the next source.
Colour UiDataStorageNodeLocalisedColourValue::Value() const {
    if (const Entry* entry = Find(); entry && entry->Assigned()) return entry->AssignedColour();
    if (reference && reference->Assigned()) return reference->AssignedValue();
    // Its own stored value: the inherited `AssignedValue` would come back here.
    return Overridden() ? OverrideValue() : value;
}

void RegisterPlainNodes() {
    Register<UiDataStorageNodeAudioClip, UiDataStorageNodeCanvas, UiDataStorageNodeEnable, UiDataStorageNodeImage,
             UiDataStorageNodeImageSequence, UiDataStorageNodeRawImage, UiDataStorageNodeLayoutGroup,
             UiDataStorageNodeSortingGroup, UiDataStorageNodeOutline, UiDataStorageNodeParticles,
             UiDataStorageNodeOnboarding, UiDataStorageNodeScreenPosition, UiDataStorageNodeScreenRectangle,
             UiDataStorageNodeScreenPositionAndRotation, UiDataStorageNodeAspectRatioFitter,
             UiDataStorageNodeToggleGroup, UiDataStorageNodeMaterial, UiDataStorageNodeMesh,
             UiDataStorageNodeLocalisedColourValue>();
}

}  // namespace Kelvane::Ui
