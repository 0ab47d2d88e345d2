#pragma once

#include <memory>
#include <string>

#include "engine/core/colour.h"
#include "engine/render/world_glyphs.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"

namespace Engine {

class Font;

/// A text standing in the world: a name board, a sign, a label over a stand. It lies in its object's x-y plane,
/// read from the side its forward axis points away from, placed by `anchor` around the object's origin, and is
/// drawn by the renderer among the world, behind what stands in front of it. Its size is `fontSize` pixels, each
/// `characterSize` tenths of a metre. Without a font it uses the library's default. Setters ignore an equal value.
///
///     components: { TextMesh: { text: Dojo, fontSize: 10, anchor: MiddleCentre, colour: "#23304F" } }
class TextMesh final : public Component {
public:
    static void Describe(TypeBuilder<TextMesh>& type);

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    const std::shared_ptr<Font>& GetFont() const { return font; }
    void SetFont(std::shared_ptr<Font> value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    float CharacterSize() const { return characterSize; }
    void SetCharacterSize(float value);
    TextAnchor Anchor() const { return anchor; }
    void SetAnchor(TextAnchor value);
    TextStyle Style() const { return style; }
    void SetStyle(TextStyle value);
    Colour GetColour() const { return colour; }
    void SetColour(Colour value);

    /// The glyphs as the renderer draws them, brought up to date with the text and the object's pose.
    const WorldGlyphs& Glyphs();
    /// The laid-out text in the object's plane, in pixels.
    const TextLayout& Layout();

    void EngineLateFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFieldsChanged() override { dirty = true; }

private:
    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 10;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextStyle style = TextStyle::Normal;
    Colour colour = Colour::White();

    TextLayout layout;
    WorldGlyphs glyphs;
    bool dirty = true;
    std::uint32_t placedPose = 0;
};

}  // namespace Engine
