#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

void RegisterValueTypes() {
    Register<UiDataStorageNodeBooleanValue, UiDataStorageNodeIntegerValue, UiDataStorageNodeFloatValue,
             UiDataStorageNodeStringValue, UiDataStorageNodeColourValue, UiDataStorageNodeRectangleValue,
             UiDataStorageNodeVector2Value, UiDataStorageNodeVector3Value, UiDataStorageNodeSpriteValue,
             UiDataStorageNodeSpriteArrayValue, UiDataStorageNodeTextureValue, UiDataStorageNodeMaterialValue,
             UiDataStorageNodeFontValue, UiDataStorageNodeTextAnchorValue, UiDataStorageNodeAspectModeValue,
             UiDataStorageNodeFontStyleValue, UiDataStorageNodePrefabValue>();
}

}  // namespace Kelvane::Ui
