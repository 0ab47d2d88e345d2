#pragma once

#include <memory>
#include <string>

#include "data/files/cache_manager.h"
#include "data/localisation/localisation_string.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "ui/model/values/data_value.h"
#include "ui/model/values/text_substitution.h"

namespace Kelvane::Ui {

// The shared value nodes, one per value type, and the holders that point at them.

class UiDataStorageNodeBooleanValue final : public UiDataStorageNodeValue<bool> {};
class UiDataStorageNodeIntegerValue final : public UiDataStorageNodeValue<int> {};
class UiDataStorageNodeFloatValue final : public UiDataStorageNodeValue<float> {};
class UiDataStorageNodeStringValue final : public UiDataStorageNodeValue<std::string>,
                                           public IUiDataStorageTextSubstitution {
public:
    bool SubstitutionAssigned() const override { return Assigned(); }
    std::string AssignedText() const override { return AssignedValue(); }
    const std::string& SubstitutionIdentifier() const override { return Identifier(); }
    std::string Format(const std::string& originalText) const override { return originalText; }
};
using Localisation::LocalisationString;
/// Held by pointer: a holder's string is changed in place, and compared by identity.
using LocalisationPointer = std::shared_ptr<LocalisationString>;

/// A shared localisable text, and a source for placeholders.
class UiDataStorageNodeLocalisationValue final : public UiDataStorageNodeValue<LocalisationPointer>,
                                                 public IUiDataStorageTextSubstitution {
public:
    bool SubstitutionAssigned() const override { return Assigned(); }
    /// The translation.
    std::string AssignedText() const override;
    const std::string& SubstitutionIdentifier() const override { return Identifier(); }
    std::string Format(const std::string& originalText) const override { return originalText; }
    /// Translates its stored string, not an override, through the manager.
    void OnInitialise(UiDataStorageNode* source) override;
};

class UiDataStorageNodeColourValue : public UiDataStorageNodeValue<Colour> {};
class UiDataStorageNodeRectangleValue final : public UiDataStorageNodeValue<Rect> {};
class UiDataStorageNodeVector2Value final : public UiDataStorageNodeValue<Vector2> {};
class UiDataStorageNodeVector3Value final : public UiDataStorageNodeValue<Vector3> {};
/// Open to subclasses that add a label, such as a name that menus look pictures up by.
class UiDataStorageNodeSpriteValue : public UiDataStorageNodeValue<std::shared_ptr<Sprite>> {};
class UiDataStorageNodeSpriteArrayValue final : public UiDataStorageNodeValue<std::vector<std::shared_ptr<Sprite>>> {};
class UiDataStorageNodeTextureValue final : public UiDataStorageNodeValue<std::shared_ptr<Texture>> {};
/// A canvas graphic's material: what the populators put on images and texts.
class UiDataStorageNodeMaterialValue final : public UiDataStorageNodeValue<std::shared_ptr<UiMaterial>> {};
class UiDataStorageNodeFontValue final : public UiDataStorageNodeValue<std::shared_ptr<Font>> {};
class UiDataStorageNodeTextAnchorValue final : public UiDataStorageNodeEnumerationValue<TextAnchor> {};
/// The style of the plain text renderer.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
BOOST_DESCRIBE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

class UiDataStorageNodeFontStyleValue final : public UiDataStorageNodeEnumerationValue<FontStyle> {};
/// The style flags of the mesh text renderer, which draws with the same fonts as the plain one.
enum class MeshTextFontStyle { Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8 };
BOOST_DESCRIBE_ENUM(MeshTextFontStyle, Normal, Bold, Italic, Underline, Strikethrough)

class UiDataStorageNodeMeshTextFontValue final : public UiDataStorageNodeValue<std::shared_ptr<Font>> {};
class UiDataStorageNodeMeshTextFontStyleValue final : public UiDataStorageNodeEnumerationValue<MeshTextFontStyle> {};
class UiDataStorageNodeAspectModeValue final : public UiDataStorageNodeEnumerationValue<AspectRatioFitter::Mode> {};
class UiDataStorageNodePrefabValue final : public UiDataStorageNodeValue<Ref<SceneObject>> {};
/// A file of the downloaded-file cache: `intro: !CacheUrlValue https://example.com/intro.mp4`.
class UiDataStorageNodeCacheUrlValue final : public UiDataStorageNodeValue<Cache::CacheUrl> {};

class BooleanValue final : public DataValue<bool, UiDataStorageNodeBooleanValue> {};
class IntegerValue final : public DataValue<int, UiDataStorageNodeIntegerValue> {};
class FloatValue final : public DataValue<float, UiDataStorageNodeFloatValue> {};
class ColourValue final : public DataValue<Colour, UiDataStorageNodeColourValue> {};
class ColourShaderValue final : public ShaderValue<Colour, UiDataStorageNodeColourValue> {};
class FloatShaderValue final : public ShaderValue<float, UiDataStorageNodeFloatValue> {};
class RectangleValue final : public DataValue<Rect, UiDataStorageNodeRectangleValue> {};
class Vector2Value final : public DataValue<Vector2, UiDataStorageNodeVector2Value> {};
class Vector3Value final : public DataValue<Vector3, UiDataStorageNodeVector3Value> {};
class SpriteValue final : public DataValue<std::shared_ptr<Sprite>, UiDataStorageNodeSpriteValue> {};
class SpriteArrayValue final
    : public DataValue<std::vector<std::shared_ptr<Sprite>>, UiDataStorageNodeSpriteArrayValue> {};
class TextureValue final : public DataValue<std::shared_ptr<Texture>, UiDataStorageNodeTextureValue> {};
class MaterialValue final : public DataValue<std::shared_ptr<UiMaterial>, UiDataStorageNodeMaterialValue> {};
class FontValue final : public DataValue<std::shared_ptr<Font>, UiDataStorageNodeFontValue> {};
class TextAnchorValue final : public EnumerationValue<TextAnchor, UiDataStorageNodeTextAnchorValue> {};
class FontStyleValue final : public EnumerationValue<FontStyle, UiDataStorageNodeFontStyleValue> {};
class MeshTextFontValue final : public DataValue<std::shared_ptr<Font>, UiDataStorageNodeMeshTextFontValue> {};
class MeshTextFontStyleValue final
    : public EnumerationValue<MeshTextFontStyle, UiDataStorageNodeMeshTextFontStyleValue> {};
class AspectModeValue final : public EnumerationValue<AspectRatioFitter::Mode, UiDataStorageNodeAspectModeValue> {};
class PrefabValue final : public DataValue<Ref<SceneObject>, UiDataStorageNodePrefabValue> {};
class CacheUrlValue final : public DataValue<Cache::CacheUrl, UiDataStorageNodeCacheUrlValue> {
public:
    /// A run-time value of no address, which hides the author's.
    void SetEmpty() { SetValue(Cache::CacheUrl()); }
};

/// A localisable text. Writing one takes its key into the holder's own string, which therefore never counts as a
/// change; those who show it follow `onAssigned`.
class LocalisationValue final : public DataValue<LocalisationPointer, UiDataStorageNodeLocalisationValue> {
public:
    LocalisationValue();

    ILocalisationConverter* Converter() const { return converter; }
    /// Translates through `converter` from now on; called by the owning text node as it starts.
    void Initialise(ILocalisationConverter* localisationConverter);
    void SetValue(const LocalisationString& value);

private:
    ILocalisationConverter* converter = nullptr;
};

class StringValue final : public DataValue<std::string, UiDataStorageNodeStringValue> {
public:
    void SetEmpty() { SetValue({}); }
};

/// Makes the shared value nodes known to content.
void RegisterValueTypes();

}  // namespace Kelvane::Ui
