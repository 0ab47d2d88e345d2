#pragma once

#include <memory>
#include <string>

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout.h"
#include "engine/text/text_layout.h"

namespace Engine {

class Font;

/// A text drawn from distance-field glyphs, crisp at any size: wrapped, aligned and, when asked, sized to fit its
/// rectangle, in any of the styles. Without a font it uses the library's default, which falls back on other faces
/// for what it lacks. It
/// answers layout with the size its text needs. Setters ignore an equal value, so rewriting the same text every frame
/// costs nothing.
class Text : public Graphic, public ILayoutElement {
public:
    static void Describe(TypeBuilder<Text>& type);

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    const std::shared_ptr<Font>& GetFont() const { return font; }
    void SetFont(std::shared_ptr<Font> value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    /// Bold, italic, underlined, struck through, or any of them together.
    TextStyle Style() const { return style; }
    void SetStyle(TextStyle value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    HorizontalWrap GetHorizontalWrap() const { return horizontalWrap; }
    void SetHorizontalWrap(HorizontalWrap value);
    VerticalWrap GetVerticalWrap() const { return verticalWrap; }
    void SetVerticalWrap(VerticalWrap value);
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value, float minimum, float maximum);

    /// The font in use: its own or the default.
    const Font* ShownFont() const;
    /// The layout of the last mesh, in the rectangle's space from its lower-left corner.
    const TextLayout& LastLayout() const { return layout; }
    TextSettings Settings(Vector2 extent) const;

    const Texture* MainTexture() const override;
    UiShading Shading() const override { return UiShading::DistanceField; }

    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    void OnFieldsChanged() override;

protected:
    void PopulateMesh(UiMesh& mesh) override;

    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 32;
    TextStyle style = TextStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrap horizontalWrap = HorizontalWrap::Wrap;
    VerticalWrap verticalWrap = VerticalWrap::Overflow;
    bool autoSize = false;
    float minimumSize = 10, maximumSize = 64;

private:
    /// The text as last shaped, which measuring and every mesh share until the text, font or style changes.
    const ShapedText& Shaped(const TextSettings& settings) const;

    TextLayout layout;
    mutable ShapedText shaped;
    mutable std::string shapedText;
    mutable const Font* shapedFont = nullptr;
    mutable TextStyle shapedStyle = TextStyle::Normal;
    mutable bool shapedKept = false;
};

/// A text with an outline and a soft edge, which it draws through a material of its own.
class DistanceFieldText : public Text {
public:
    static void Describe(TypeBuilder<DistanceFieldText>& type);

    float OutlineWidth() const { return outlineWidth; }
    void SetOutline(float width, Colour colour);
    float Softness() const { return softness; }
    void SetSoftness(float value);

    const UiMaterial* GetMaterial() const override;
    void OnFieldsChanged() override;

private:
    float outlineWidth = 0;
    Colour outlineColour = Colour::Black();
    float softness = 0;
    mutable std::shared_ptr<UiMaterial> ownMaterial;
};

}  // namespace Engine
