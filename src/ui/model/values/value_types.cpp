#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

void RegisterValueTypes() {
    Register<UiDataStorageNodeBooleanValue, UiDataStorageNodeIntegerValue, UiDataStorageNodeFloatValue,
             UiDataStorageNodeStringValue, UiDataStorageNodeColourValue, UiDataStorageNodeRectangleValue,
             UiDataStorageNodeVector3Value, UiDataStorageNodePrefabValue>();
}

}  // namespace Kelvane::Ui
