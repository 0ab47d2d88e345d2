#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/canvas/ui_mesh.h"
#include "engine/core/colour.h"
#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/platform/input.h"
#include "engine/render/draw_list.h"

namespace Engine {

/// What a control shows: a text, or nothing (`GuiContent::none`).
struct GuiContent {
    std::string text;
    static const GuiContent none;
    bool operator==(const GuiContent&) const = default;
};

/// How a control looks. Sizes are pixels; `padding` is left, top, right, bottom around the text.
struct GuiStyle {
    float fontSize = 24;
    Colour text{0.16f, 0.18f, 0.24f, 1};
    Colour background{0, 0, 0, 0};  ///< Nothing drawn when clear.
    Colour pressed{0, 0, 0, 0};     ///< The background while a finger holds the control.
    Colour on{0, 0, 0, 0};          ///< A toggle's mark when it is on.
    Vector4 padding{0, 0, 0, 0};
    bool centred = false;  ///< The text in the middle, or at the upper left inside the padding.
};

/// The styles the controls take when none is given.
struct GuiSkin {
    GuiStyle box, button, label, toggle;
    static GuiSkin Default();
};

/// A hint for automatic layout, kept with a control's format.
struct GuiLayoutOption {
    enum class Kind { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight, ExpandWidth, ExpandHeight };
    Kind kind = Kind::Width;
    float value = 0;
    static GuiLayoutOption Width(float w) { return {Kind::Width, w}; }
    static GuiLayoutOption Height(float h) { return {Kind::Height, h}; }
    static GuiLayoutOption MinWidth(float w) { return {Kind::MinWidth, w}; }
    static GuiLayoutOption MaxWidth(float w) { return {Kind::MaxWidth, w}; }
    static GuiLayoutOption MinHeight(float h) { return {Kind::MinHeight, h}; }
    static GuiLayoutOption MaxHeight(float h) { return {Kind::MaxHeight, h}; }
    static GuiLayoutOption ExpandWidth(bool expand) { return {Kind::ExpandWidth, expand ? 1.0f : 0.0f}; }
    static GuiLayoutOption ExpandHeight(bool expand) { return {Kind::ExpandHeight, expand ? 1.0f : 0.0f}; }
};

/// Controls drawn by code each frame, straight into the UI draw list, over the canvases. Rectangles are screen
/// pixels from the top left, as code that stacks controls downwards expects. Reach the running one as
/// `ImmediateGui::Current()` inside a pass.
class ImmediateGui {
public:
    /// Starts a frame: drawing goes into `list` (after what the canvases put there; what this GUI drew last frame is
    /// taken out first), presses come from `touches`, and `screenHeight` turns rectangles the other way up.
    void Begin(UiDrawList& list, std::span<const Touch> touches, float screenHeight);
    void End();

    void Box(const Rect& rect, const GuiContent& content, const GuiStyle& style);
    void Label(const Rect& rect, const GuiContent& content, const GuiStyle& style);
    /// True in the frame a finger that went down on the button is lifted over it.
    bool Button(const Rect& rect, const GuiContent& content, const GuiStyle& style);
    /// The new state: flipped in the frame the toggle is pressed.
    bool Toggle(const Rect& rect, bool value, const GuiContent& content, const GuiStyle& style);

    /// The size a content takes with a style, padding included.
    static Vector2 Measure(const GuiContent& content, const GuiStyle& style);

    /// Controls drawn while this is false draw dimmed and cannot be pressed.
    bool enabled = true;
    GuiSkin skin = GuiSkin::Default();

    /// Runs `onGui` in every frame's layout phase, with this GUI begun over the renderer's UI list and the input.
    Connection Install(std::function<void()> onGui);
    /// The GUI whose pass is running, or null.
    static ImmediateGui* Current();

private:
    bool Press(const Rect& rect);
    void Quad(const Rect& rect, Colour colour);
    void Text(const Rect& rect, const GuiContent& content, const GuiStyle& style);
    Rect Flip(const Rect& rect) const { return {rect.x, screenHeight - rect.y - rect.height, rect.width, rect.height}; }

    UiDrawList* list = nullptr;
    std::span<const Touch> touches;
    float screenHeight = 0;
    int nextId = 0;
    /// The control each finger went down on, by finger id.
    std::vector<std::pair<int, int>> held;
    /// The list's sizes before and after this GUI's part of it last frame.
    std::size_t startVertices = 0, startIndices = 0, startBatches = 0;
    std::uint64_t appendedGeneration = ~std::uint64_t(0);
    UiMesh scratch;
};

}  // namespace Engine
