/*
 * Draws boxes, labels, buttons and toggles from plain calls, turning each into vertices, indices
 * and batches appended to a UI draw list. Begin must come first, as it sets the list, touches and
 * screen height that the controls use; End closes the pass and drops the holds of lifted fingers.
 * A control has no object of its own: those that can be pressed are known by their place in the
 * order of calls, which links a finger's press in one frame to its lift in a later one.
 */
#include "engine/canvas/immediate_gui.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/image_mesh.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/application.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace Engine {

const GuiContent GuiContent::none{};

namespace {

ImmediateGui* current = nullptr;

TextSettings SettingsFor(const GuiStyle& style, Vector2 extent) {
    TextSettings settings;
    settings.font = App().Service<FontLibrary>().DefaultFont().get();
    settings.size = style.fontSize;
    settings.anchor = style.centred ? TextAnchor::MiddleCentre : TextAnchor::UpperLeft;
    settings.horizontalWrap = HorizontalWrap::Overflow;
    settings.extent = extent;
    return settings;
}

Colour Dimmed(Colour colour, bool enabled) {
    if (!enabled) colour.a *= 0.45f;
    return colour;
}

}  // namespace

GuiSkin GuiSkin::Default() {
    // Warm cream panels, a teal button and dark slate text.
    GuiSkin skin;
    skin.box.background = Colour(0.98f, 0.95f, 0.88f, 1);
    skin.box.padding = {8, 8, 8, 8};
    skin.label.padding = {4, 4, 4, 4};
    skin.button.background = Colour(0.20f, 0.66f, 0.62f, 1);
    skin.button.pressed = Colour(0.14f, 0.50f, 0.47f, 1);
    skin.button.text = Colour(1, 1, 1, 1);
    skin.button.padding = {16, 10, 16, 10};
    skin.button.centred = true;
    skin.toggle.background = Colour(0.86f, 0.83f, 0.76f, 1);
    skin.toggle.on = Colour(0.96f, 0.62f, 0.20f, 1);
    // The wide left padding keeps the text clear of the mark, which Toggle draws within the first
    // 36 pixels: 4 in from the edge and at most 40 - 8 = 32 wide.
    skin.toggle.padding = {40, 6, 6, 6};
    return skin;
}

void ImmediateGui::Begin(UiDrawList& target, std::span<const Touch> frameTouches, float height) {
    // A list that nobody refilled since still holds what this GUI added to it last frame: take that out.
    if (&target == list && target.generation == appendedGeneration) {
        // The sizes saved by the last Begin mark where this GUI's part starts. With 400 vertices
        // before it and 80 of its own, the vertices go from 480 back to 400, so an unchanged list
        // does not grow each frame.
        target.vertices.resize(startVertices);
        target.indices.resize(startIndices);
        target.batches.resize(startBatches);
    }
    list = &target;
    startVertices = target.vertices.size();
    startIndices = target.indices.size();
    startBatches = target.batches.size();
    // Only a view is kept, so the caller's touches must stay alive until End has read them.
    touches = frameTouches;
    screenHeight = height;
    // Numbering restarts while `held` carries over, so a control must get the same number in each
    // frame of a press. Adding or dropping a pressable control ahead of it in mid-press would pass
    // the hold to another control.
    nextId = 0;
    enabled = true;
    current = this;
}

void ImmediateGui::End() {
    appendedGeneration = list->generation;
    // Fingers lifted this frame hold nothing any more.
    std::erase_if(held, [&](const auto& entry) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& touch) {
            return touch.fingerId == entry.first && touch.phase != TouchPhase::Ended &&
                   touch.phase != TouchPhase::Cancelled;
        });
    });
    // Another GUI begun inside this pass has replaced `current`, and must not be cleared here.
    if (current == this) current = nullptr;
}

ImmediateGui* ImmediateGui::Current() {
    return current;
}

Connection ImmediateGui::Install(std::function<void()> onGui) {
    // The callback keeps a bare `this`, so the GUI must stay at the same address for as long as
    // the callback can run.
    return App().During(Phase::Layout, [this, onGui = std::move(onGui)] {
        const Input& input = App().Service<Input>();
        Begin(App().Service<Renderer>().Ui(), input.Touches(), input.ScreenSize().y);
        onGui();
        End();
    });
}

void ImmediateGui::Quad(const Rect& rect, Colour colour) {
    // Clear or empty quads add no batch. Toggle relies on this when its inner mark shrinks to
    // nothing.
    if (colour.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    // Every background is the same rounded tile, sliced to the rectangle and tinted.
    static const std::shared_ptr<Sprite> tile = [] {
        auto sprite = std::make_shared<Sprite>();
        sprite->shape = Sprite::Shape::RoundedRectangle;
        sprite->shapeSize = {48, 48};
        sprite->radius = 12;
        return sprite;
    }();
    const Texture* texture = tile->GetTexture();
    const ImageSprite sliced{tile->OuterUv(), tile->InnerUv(), tile->Border(), Vector4(0), tile->Size()};
    ImageShape shape;
    shape.rect = shape.reference = Flip(rect);
    shape.colour = colour.Packed();
    // Kept between calls, so that a steady GUI draws its tiles without allocating.
    UiMesh& mesh = scratch;
    mesh.Clear();
    ImageMesh::Sliced(mesh, sliced, shape);
    // A batch covers one run of indices, so quads in a row can share it. Text in between changes
    // the texture and shading, and the next quad then opens a new batch, which keeps the order of
    // drawing.
    if (list->batches.empty() || list->batches.back().texture != texture ||
        list->batches.back().shading != UiShading::Plain || list->batches.back().clip.width != 0) {
        list->batches.push_back(
            {texture, UiShading::Plain, {}, 0, 0, 0, static_cast<std::uint32_t>(list->indices.size()), 0});
    }
    const auto base = static_cast<std::uint32_t>(list->vertices.size());
    list->vertices.insert(list->vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    // Mesh indices count from the cleared mesh's first vertex: with 100 vertices already in the
    // list, index 3 becomes 103.
    for (std::uint32_t index : mesh.indices) list->indices.push_back(base + index);
    list->batches.back().indexCount += static_cast<std::uint32_t>(mesh.indices.size());
}

void ImmediateGui::Text(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
    if (content.text.empty()) return;
    const Vector4& pad = style.padding;
    const Rect inner{rect.x + pad.x, rect.y + pad.y, rect.width - pad.x - pad.z, rect.height - pad.y - pad.w};
    GlyphAtlas& atlas = App().Service<GlyphAtlas>();
    const TextLayout layout = LayOutText(content.text, SettingsFor(style, inner.Size()), atlas);
    const Vector2 origin = Flip(inner).Min();
    const std::uint32_t packed = Dimmed(style.text, enabled).Packed();
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const Texture* page = atlas.Pages()[glyph.page].get();
        UiBatch* batch = list->batches.empty() ? nullptr : &list->batches.back();
        if (!batch || batch->texture != page || batch->shading != UiShading::DistanceField) {
            list->batches.push_back(
                {page, UiShading::DistanceField, {}, 0, 0, 0, static_cast<std::uint32_t>(list->indices.size()), 0});
            // The push may have moved the batches in memory, so the pointer is taken again.
            batch = &list->batches.back();
        }
        const auto base = static_cast<std::uint32_t>(list->vertices.size());
        const Vector2 lo = glyph.min + origin, hi = glyph.max + origin;
        list->vertices.push_back({{lo.x, lo.y}, {glyph.uvMin.x, glyph.uvMin.y}, packed});
        list->vertices.push_back({{hi.x, lo.y}, {glyph.uvMax.x, glyph.uvMin.y}, packed});
        list->vertices.push_back({{hi.x, hi.y}, {glyph.uvMax.x, glyph.uvMax.y}, packed});
        list->vertices.push_back({{lo.x, hi.y}, {glyph.uvMin.x, glyph.uvMax.y}, packed});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list->indices.push_back(base + i);
        batch->indexCount += 6;
    }
}

bool ImmediateGui::Press(const Rect& rect) {
    // Taken before the check of `enabled`, so that switching a control off does not renumber those
    // after it.
    const int id = nextId++;
    if (!enabled) return false;
    const Rect flipped = Flip(rect);
    bool pressed = false;
    for (const Touch& touch : touches) {
        const bool over = flipped.Contains(touch.position);
        auto holder = std::find_if(held.begin(), held.end(), [&](const auto& e) { return e.first == touch.fingerId; });
        // A finger belongs to the first control it lands on; where controls overlap, those called
        // later find it already held.
        if (touch.phase == TouchPhase::Began && over && holder == held.end()) held.emplace_back(touch.fingerId, id);
        // Sliding off before lifting gives no press, as the lift must be over the control that
        // holds the finger. The hold can still be found in this frame because End removes it only
        // afterwards.
        if (touch.phase == TouchPhase::Ended && over && holder != held.end() && holder->second == id) pressed = true;
    }
    return pressed;
}

void ImmediateGui::Box(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
    Quad(rect, Dimmed(style.background, enabled));
    Text(rect, content, style);
}

void ImmediateGui::Label(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
    Text(rect, content, style);
}

bool ImmediateGui::Button(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
    // Press takes this same number and moves `nextId` on, so it is read first for the lookup in
    // `held`.
    const int id = nextId;
    const bool pressed = Press(rect);
    const bool down = std::any_of(held.begin(), held.end(), [&](const auto& e) { return e.second == id; });
    Quad(rect, Dimmed(down && style.pressed.a > 0 ? style.pressed : style.background, enabled));
    Text(rect, content, style);
    return pressed;
}

bool ImmediateGui::Toggle(const Rect& rect, bool value, const GuiContent& content, const GuiStyle& style) {
    if (Press(rect)) value = !value;
    // A square box at the left, filled when on, and the text beside it.
    const float side = std::max(0.0f, std::min(rect.height, style.padding.x) - 8);
    // With height 30 and left padding 40, the side is 30 - 8 = 22, so the mark sits 4 pixels from
    // the left, top and bottom, and its filling is 14 wide.
    const Rect mark{rect.x + 4, rect.y + (rect.height - side) / 2, side, side};
    Quad(mark, Dimmed(style.background, enabled));
    if (value) Quad({mark.x + 4, mark.y + 4, mark.width - 8, mark.height - 8}, Dimmed(style.on, enabled));
    Text(rect, content, style);
    return value;
}

Vector2 ImmediateGui::Measure(const GuiContent& content, const GuiStyle& style) {
    Vector2 size{style.padding.x + style.padding.z, style.padding.y + style.padding.w};
    if (!content.text.empty()) {
        const Vector2 text = MeasureText(content.text, SettingsFor(style, {}), 0);
        // Rounded up to whole pixels: text 50.2 wide with 32 of padding takes 83.
        size.x += std::ceil(text.x);
        size.y += std::ceil(text.y);
    }
    return size;
}

}  // namespace Engine
