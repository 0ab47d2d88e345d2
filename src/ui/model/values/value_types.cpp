/*
 * Gives localisable texts their strings and translator, and registers the value nodes. Both the
 * node and the holder make sure that a string object exists before they pass it the converter. The
 * holder has no converter until `Initialise` is called, and a text set on it later normally
 * changes just the key of the string already there.
 */
#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

std::string UiDataStorageNodeLocalisationValue::AssignedText() const {
    const LocalisationPointer text = AssignedValue();
    // A null pointer reads as an empty text.
    return text ? text->Value() : std::string();
}

void UiDataStorageNodeLocalisationValue::OnInitialise(UiDataStorageNode* source) {
    UiDataStorageNodeValue::OnInitialise(source);
    // A node without a stored string gets one here, since the next line dereferences it.
    if (!value) value = std::make_shared<LocalisationString>();
    value->Initialise(LocalisationConverter());
}

LocalisationValue::LocalisationValue() {
    constantValue = std::make_shared<LocalisationString>();
    currentValue = std::make_shared<LocalisationString>();
}

void LocalisationValue::Initialise(ILocalisationConverter* localisationConverter) {
    converter = localisationConverter;
    if (constantValue) constantValue->Initialise(converter);
    if (currentValue) currentValue->Initialise(converter);
}

void LocalisationValue::SetValue(const LocalisationString& value) {
    if (currentValue) {
        // Takes the key alone: the converter of the string passed in is ignored.
        currentValue->SetKey(value.Key());
    } else {
        currentValue = std::make_shared<LocalisationString>(converter, value.Key());
    }
    DataValue::SetValue(currentValue);
}

void RegisterValueTypes() {
    // Lists the nodes, not the holders; a new node type has to be added here.
    Register<UiDataStorageNodeBooleanValue, UiDataStorageNodeIntegerValue, UiDataStorageNodeFloatValue,
             UiDataStorageNodeStringValue, UiDataStorageNodeLocalisationValue, UiDataStorageNodeColourValue,
             UiDataStorageNodeRectangleValue, UiDataStorageNodeVector2Value, UiDataStorageNodeVector3Value,
             UiDataStorageNodeSpriteValue, UiDataStorageNodeSpriteArrayValue, UiDataStorageNodeTextureValue,
             UiDataStorageNodeMaterialValue, UiDataStorageNodeFontValue, UiDataStorageNodeTextAnchorValue,
             UiDataStorageNodeAspectModeValue, UiDataStorageNodeFontStyleValue, UiDataStorageNodePrefabValue,
             UiDataStorageNodeMeshTextFontValue, UiDataStorageNodeMeshTextFontStyleValue,
             UiDataStorageNodeCacheUrlValue>();
}

}  // namespace Kelvane::Ui
