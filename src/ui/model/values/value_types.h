#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "ui/model/values/data_value.h"

namespace Kelvane::Ui {

// The shared value nodes, one per value type, and the holders that point at them.

class UiDataStorageNodeBooleanValue final : public UiDataStorageNodeValue<bool> {};
class UiDataStorageNodeIntegerValue final : public UiDataStorageNodeValue<int> {};
class UiDataStorageNodeFloatValue final : public UiDataStorageNodeValue<float> {};
class UiDataStorageNodeStringValue final : public UiDataStorageNodeValue<std::string> {};
class UiDataStorageNodeColourValue : public UiDataStorageNodeValue<Colour> {};
class UiDataStorageNodeRectangleValue final : public UiDataStorageNodeValue<Rect> {};
class UiDataStorageNodeVector3Value final : public UiDataStorageNodeValue<Vector3> {};
class UiDataStorageNodePrefabValue final : public UiDataStorageNodeValue<Ref<SceneObject>> {};

class BooleanValue final : public DataValue<bool, UiDataStorageNodeBooleanValue> {};
class IntegerValue final : public DataValue<int, UiDataStorageNodeIntegerValue> {};
class FloatValue final : public DataValue<float, UiDataStorageNodeFloatValue> {};
class ColourValue final : public DataValue<Colour, UiDataStorageNodeColourValue> {};
class ColourShaderValue final : public ShaderValue<Colour, UiDataStorageNodeColourValue> {};
class FloatShaderValue final : public ShaderValue<float, UiDataStorageNodeFloatValue> {};
class RectangleValue final : public DataValue<Rect, UiDataStorageNodeRectangleValue> {};
class Vector3Value final : public DataValue<Vector3, UiDataStorageNodeVector3Value> {};
class PrefabValue final : public DataValue<Ref<SceneObject>, UiDataStorageNodePrefabValue> {};

class StringValue final : public DataValue<std::string, UiDataStorageNodeStringValue> {
public:
    void SetEmpty() { SetValue({}); }
};

/// Makes the shared value nodes known to content.
void RegisterValueTypes();

}  // namespace Kelvane::Ui
