/*
 * Turns a string and its type settings into glyph quads for the canvas, and tells layout the size
 * the string wants. Setters store a field and mark the graphic dirty; PopulateMesh later gathers
 * the fields into a TextSettings, shapes the string, lays it out against the glyph atlas and adds
 * a quad for each placed glyph. Measuring goes through the same settings and the same kept
 * shaping, so with a loaded font a measure followed by a mesh shapes once. DistanceFieldText adds
 * an outline and softness, held in a material that is dropped on a change and built again when
 * next asked for.
 */
#include "engine/canvas/text.h"

#include "engine/canvas/rect_transform.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

namespace Engine {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("style", &Text::style)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalWrap", &Text::horizontalWrap)
        .Field("verticalWrap", &Text::verticalWrap)
        .Field("autoSize", &Text::autoSize)
        .Field("minimumSize", &Text::minimumSize)
        .Field("maximumSize", &Text::maximumSize)
        .Primary("text")
        .Shorthand("text");
}

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    SetAllDirty();
}

void Text::SetFont(std::shared_ptr<Font> value) {
    if (value == font) return;
    font = std::move(value);
    SetAllDirty();
}

void Text::SetFontSize(float value) {
    if (value == fontSize) return;
    fontSize = value;
    SetAllDirty();
}

void Text::SetStyle(TextStyle value) {
    if (value == style) return;
    style = value;
    SetAllDirty();
}

void Text::SetAlignment(TextAnchor value) {
    if (value == alignment) return;
    alignment = value;
    // Alignment moves lines within the rectangle, so just the vertices are marked, unlike the
    // setters whose value can change the preferred size.
    SetVerticesDirty();
}

void Text::SetLineSpacing(float value) {
    if (value == lineSpacing) return;
    lineSpacing = value;
    SetAllDirty();
}

void Text::SetHorizontalWrap(HorizontalWrap value) {
    if (value == horizontalWrap) return;
    horizontalWrap = value;
    SetAllDirty();
}

void Text::SetVerticalWrap(VerticalWrap value) {
    if (value == verticalWrap) return;
    verticalWrap = value;
    SetAllDirty();
}

void Text::SetAutoSize(bool value, float minimum, float maximum) {
    // The bounds count even while auto size is off, so changing one alone still marks everything
    // dirty.
    if (value == autoSize && minimum == minimumSize && maximum == maximumSize) return;
    autoSize = value;
    minimumSize = minimum;
    maximumSize = maximum;
    SetAllDirty();
}

const Font* Text::ShownFont() const {
    // The pointer is borrowed from the shared font or the library; the caller does not own it.
    return font ? font.get() : App().Service<FontLibrary>().DefaultFont().get();
}

TextSettings Text::Settings(Vector2 extent) const {
    TextSettings settings;
    settings.font = ShownFont();
    settings.size = fontSize;
    settings.style = style;
    settings.lineSpacing = lineSpacing;
    settings.anchor = alignment;
    settings.horizontalWrap = horizontalWrap;
    settings.verticalWrap = verticalWrap;
    settings.autoSize = autoSize;
    settings.minimumSize = minimumSize;
    settings.maximumSize = maximumSize;
    settings.extent = extent;
    return settings;
}

const Texture* Text::MainTexture() const {
    const auto& pages = App().Service<GlyphAtlas>().Pages();
    // Null while the atlas has no page yet.
    return pages.empty() ? nullptr : pages.front().get();
}

// The reference is to the single kept result, which a later call with another text, font or weight
// overwrites.
const ShapedText& Text::Shaped(const TextSettings& settings) const {
    // Compared rather than marked stale: derived texts write these fields directly.
    const TextStyle bold = style & TextStyle::Bold;
    // Just the bold bit is compared, so italic or underline reuse the shaping; size, wrapping and
    // extent are left out because ShapeText is not given them.
    if (shapedKept && shapedFont == settings.font && shapedStyle == bold && shapedText == text) return shaped;
    shaped = ShapeText(text, settings.font, bold);
    shapedText = text;
    shapedFont = settings.font;
    shapedStyle = bold;
    // Shaping done before the font has loaded is not kept, so later calls shape again until one
    // finds it loaded.
    shapedKept = settings.font && settings.font->IsLoaded();
    return shaped;
}

float Text::PreferredWidth() const {
    if (text.empty()) return 0;
    const TextSettings settings = Settings({});
    // A width of 0 measures without wrapping, as PreferredHeight also does for text that does not
    // wrap. Rounding up turns 100.2 into 101, so the text is not given less room than it measured.
    return std::ceil(MeasureText(Shaped(settings), settings, 0).x);
}

float Text::PreferredHeight() const {
    if (text.empty()) return 0;
    // Wrapped height depends on the present width, so the width must be settled before this is
    // asked.
    const float width = horizontalWrap == HorizontalWrap::Wrap ? GetRectTransform().Size().x : 0;
    const TextSettings settings = Settings({});
    return std::ceil(MeasureText(Shaped(settings), settings, width).y);
}

void Text::OnFieldsChanged() {
    // A font's fallbacks may have changed with it.
    shapedKept = false;
    Graphic::OnFieldsChanged();
}

void Text::PopulateMesh(UiMesh& mesh) {
    const Rect& rect = GetRectTransform().LocalRect();
    GlyphAtlas& atlas = App().Service<GlyphAtlas>();
    const TextSettings settings = Settings(rect.Size());
    layout = LayOutText(Shaped(settings), settings, atlas);
    const std::uint32_t packed = DrawnColour().Packed();
    // No page is -1, so the first glyph opens a section.
    int page = -1;
    // Rules come after the glyphs and so lie later in the mesh. The page carries over between the
    // lists, so a rule on the last glyph's page joins its section.
    for (const auto* placed : {&layout.glyphs, &layout.rules}) {
        for (const PlacedGlyph& glyph : *placed) {
            if (glyph.page != page) {
                page = glyph.page;
                // A section begins at the index count before its quad is added: after ten quads,
                // at 60. Pages 0, 0, 1, 0 give three sections.
                mesh.sections.push_back({static_cast<std::uint32_t>(mesh.indices.size()), atlas.Pages()[page].get()});
            }
            Vector2 corners[4];
            glyph.Corners(corners);
            // The layout counts from the rectangle's lower-left corner; this shifts it into local
            // space.
            for (Vector2& corner : corners) corner += rect.Min();
            mesh.AddQuad(corners,
                         {glyph.uvMin, Vector2(glyph.uvMin.x, glyph.uvMax.y), glyph.uvMax,
                          Vector2(glyph.uvMax.x, glyph.uvMin.y)},
                         packed);
        }
    }
    // One page needs no sections: the main texture is the first page.
    if (mesh.sections.size() == 1 && mesh.sections.front().texture == MainTexture()) mesh.sections.clear();
}

void DistanceFieldText::Describe(TypeBuilder<DistanceFieldText>& type) {
    type.Base<Text>()
        .Field("outlineWidth", &DistanceFieldText::outlineWidth)
        .Field("outlineColour", &DistanceFieldText::outlineColour)
        .Field("softness", &DistanceFieldText::softness);
}

void DistanceFieldText::SetOutline(float width, Colour colour) {
    if (width == outlineWidth && colour == outlineColour) return;
    outlineWidth = width;
    outlineColour = colour;
    // GetMaterial builds a new one from the current fields, so a pointer it gave earlier should
    // not be held across this.
    ownMaterial.reset();
    SetMaterialDirty();
}

void DistanceFieldText::SetSoftness(float value) {
    if (value == softness) return;
    softness = value;
    ownMaterial.reset();
    SetMaterialDirty();
}

const UiMaterial* DistanceFieldText::GetMaterial() const {
    // A material set on the graphic wins, and the outline and softness fields then do not reach
    // it.
    if (material) return material.get();
    if (!ownMaterial) {
        ownMaterial = MakeAsset<UiMaterial>();
        ownMaterial->outlineWidth = outlineWidth;
        ownMaterial->outlineColour = outlineColour;
        ownMaterial->softness = softness;
    }
    return ownMaterial.get();
}

void DistanceFieldText::OnFieldsChanged() {
    // The fields may have changed without the setters, which would leave the built material with
    // old values.
    ownMaterial.reset();
    Text::OnFieldsChanged();
}

}  // namespace Engine
