/*
 * Turns a text into triangles in world space, which the renderer is given while the component is
 * enabled. Setters and field changes raise a dirty flag, and the late frame step calls Glyphs,
 * which rebuilds in two stages. A dirty text is laid out again in pixels; after that, or when just
 * the object's pose has changed, the layout's corners are transformed into vertices. When neither
 * has changed, the earlier result is returned as it stands.
 */
#include "engine/text/text_mesh.h"

#include "engine/render/renderer.h"
#include "engine/text/font.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

namespace Engine {

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    type.Base<Component>()
        .Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("style", &TextMesh::style)
        .Field("colour", &TextMesh::colour)
        .Primary("text")
        .Shorthand("text");
}

namespace {

// Raises the flag on a real change and leaves it alone otherwise, so an equal value never clears a
// change that still waits for Glyphs.
template <class T>
void Assign(T& field, T value, bool& dirty) {
    if (field == value) return;
    field = std::move(value);
    dirty = true;
}

}  // namespace

void TextMesh::SetText(std::string value) {
    Assign(text, std::move(value), dirty);
}
void TextMesh::SetFont(std::shared_ptr<Font> value) {
    Assign(font, std::move(value), dirty);
}
void TextMesh::SetFontSize(float value) {
    Assign(fontSize, value, dirty);
}
void TextMesh::SetCharacterSize(float value) {
    Assign(characterSize, value, dirty);
}
void TextMesh::SetAnchor(TextAnchor value) {
    Assign(anchor, value, dirty);
}
void TextMesh::SetStyle(TextStyle value) {
    Assign(style, value, dirty);
}
void TextMesh::SetColour(Colour value) {
    Assign(colour, value, dirty);
}

// Runs Glyphs first because the layout is refreshed there; the returned reference shows later
// rebuilds too.
const TextLayout& TextMesh::Layout() {
    Glyphs();
    return layout;
}

const WorldGlyphs& TextMesh::Glyphs() {
    GlyphAtlas& atlas = App().Service<GlyphAtlas>();
    const std::uint32_t pose = GetObject().PoseVersion();
    // Copied ahead of the early return, so a new layer arrives even when nothing is rebuilt.
    glyphs.layer = GetObject().Layer();
    if (!dirty && pose == placedPose) return glyphs;
    if (dirty) {
        TextSettings settings;
        settings.font = font ? font.get() : App().Service<FontLibrary>().DefaultFont().get();
        settings.size = fontSize;
        settings.style = style;
        settings.lineSpacing = lineSpacing;
        settings.anchor = anchor;
        settings.horizontalWrap = HorizontalWrap::Overflow;
        layout = LayOutText(text, settings, atlas);
    }
    dirty = false;
    placedPose = pose;
    glyphs.triangles.clear();
    glyphs.runs.clear();
    const Matrix4& world = GetObject().LocalToWorld();
    // With no extent the block hangs from the origin by its anchor; a pixel is a tenth of a metre at size 1.
    const float metres = characterSize / 10;
    const std::uint32_t packed = colour.Packed();
    Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto* placed : {&layout.glyphs, &layout.rules}) {
        for (const PlacedGlyph& glyph : *placed) {
            const Texture* page = atlas.Pages()[glyph.page].get();
            // Neighbouring glyphs on one atlas page share a run, and a change of page opens
            // another: pages 0, 0, 1, 0 give three runs of 12, 6 and 6 vertices.
            if (glyphs.runs.empty() || glyphs.runs.back().page != page) glyphs.runs.push_back({page, 0});
            Vector2 corners[4];
            glyph.Corners(corners);
            const Vector2 uvs[4] = {
                glyph.uvMin, {glyph.uvMin.x, glyph.uvMax.y}, glyph.uvMax, {glyph.uvMax.x, glyph.uvMin.y}};
            SpriteVertex vertices[4];
            for (int i = 0; i < 4; ++i) {
                const Vector3 at = TransformPoint(world, Vector3(corners[i] * metres, 0));
                vertices[i] = {at, packed, uvs[i]};
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
            // The corners go round from the bottom-left, so these indices make two triangles
            // sharing the diagonal from 0 to 2.
            for (int i : {0, 1, 2, 2, 3, 0}) glyphs.triangles.push_back(vertices[i]);
            glyphs.runs.back().vertexCount += 6;
        }
    }
    // Without glyphs, low and high still hold their starting extremes, so a box of no size at the
    // object's position is used instead.
    glyphs.bounds =
        glyphs.triangles.empty() ? Bounds{GetObject().Position(), Vector3(0)} : Bounds{(low + high) / 2.f, high - low};
    return glyphs;
}

void TextMesh::EngineLateFrame() {
    Glyphs();
}

void TextMesh::OnEnabled() {
    App().Service<Renderer>().Add(glyphs);
}

void TextMesh::OnDisabled() {
    if (Renderer* renderer = App().FindService<Renderer>()) renderer->Remove(glyphs);
}

}  // namespace Engine
