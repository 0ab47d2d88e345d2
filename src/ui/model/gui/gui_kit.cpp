/*
 * Lays a tree of GUI elements out into rectangles and draws it in the running pass. A group hands
 * a child the area that is left, takes back its rectangle and moves the area past it, sideways or
 * down by the kind of group. The group keeps these rectangles and later draws from them, so
 * `CalculateBounds` comes before `Render`, for the same place. Whether a value changed travels
 * back up through the groups, which may call their own handlers.
 */
#include "ui/model/gui/gui_kit.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/errors.h"

namespace Kelvane::Gui {

namespace {

Rect Union(const Rect& a, const Rect& b) {
    const Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vector2 hi{std::max(a.x + a.width, b.x + b.width), std::max(a.y + a.height, b.y + b.height)};
    return Rect::FromCorners(lo, hi);
}

// Looked up on each call, so default styles follow the running pass's skin. With no pass, as when
// layout runs outside one, the engine's default skin stands in.
const Engine::GuiSkin& Skin() {
    if (Engine::ImmediateGui* gui = Engine::ImmediateGui::Current()) return gui->skin;
    static const Engine::GuiSkin skin = Engine::GuiSkin::Default();
    return skin;
}

/// Every element kind's `Create`: the new element joins the group.
template <typename Element, typename... Arguments>
std::shared_ptr<Element> AddTo(IGuiElementGroup& group, Arguments&&... arguments) {
    auto element = std::make_shared<Element>(std::forward<Arguments>(arguments)...);
    group.AddElement(element);
    return element;
}

}  // namespace

const GuiPadding GuiPadding::zero{};
const GuiPadding GuiFormat::defaultPadding{1, 0, 1, 0};

// The maximum is applied last and wins a clash: with minimum 50 and maximum 40, a width of 45
// becomes 50, then 40.
float GuiAlignment::CalculateWidth(float width) const {
    if (minSize.x > 0) width = std::max(width, minSize.x);
    if (maxSize.x > 0) width = std::min(width, maxSize.x);
    return width;
}

float GuiAlignment::CalculateHeight(float height) const {
    if (minSize.y > 0) height = std::max(height, minSize.y);
    if (maxSize.y > 0) height = std::min(height, maxSize.y);
    return height;
}

GuiFormat::GuiFormat(GuiContent content, std::optional<GuiStyle> style, float top, float left, float bottom,
                     float right, std::optional<GuiAlignment> alignment)
    : content(std::move(content)), style(std::move(style)), padding{top, left, bottom, right}, alignment(alignment) {}

GuiFormat::GuiFormat(const std::string& text, std::optional<GuiStyle> style, float top, float left, float bottom,
                     float right, std::optional<GuiAlignment> alignment)
    : GuiFormat(GuiContent{text}, std::move(style), top, left, bottom, right, alignment) {}

GuiFormat::GuiFormat(GuiStyle style) : GuiFormat(GuiContent::none, std::move(style)) {}

GuiFormat::GuiFormat(GuiContent content, std::optional<GuiStyle> style)
    : GuiFormat(std::move(content), std::move(style), defaultPadding.top, defaultPadding.left, defaultPadding.bottom,
                defaultPadding.right) {}

GuiFormat::GuiFormat(const std::string& text, std::optional<GuiStyle> style) : GuiFormat(GuiContent{text}, style) {}
GuiFormat::GuiFormat(GuiContent content) : GuiFormat(std::move(content), std::nullopt) {}
GuiFormat::GuiFormat(const std::string& text) : GuiFormat(GuiContent{text}, std::nullopt) {}
GuiFormat::GuiFormat(const char* text) : GuiFormat(GuiContent{text}, std::nullopt) {}

// The shared formats carry zero padding.
const GuiFormat& GuiFormat::Blank() {
    static const GuiFormat format(GuiContent::none, std::nullopt, 0, 0, 0, 0);
    return format;
}
// The style is taken from the default skin at the first call and kept. Because the format then has
// a style, an element using it no longer asks its `DefaultStyle` and does not follow the running
// pass's skin.
const GuiFormat& GuiFormat::Box() {
    static const GuiFormat format(GuiContent::none, Engine::GuiSkin::Default().box, 0, 0, 0, 0);
    return format;
}
const GuiFormat& GuiFormat::Button() {
    static const GuiFormat format(GuiContent::none, Engine::GuiSkin::Default().button, 0, 0, 0, 0);
    return format;
}
const GuiFormat& GuiFormat::Label() {
    static const GuiFormat format(GuiContent::none, Engine::GuiSkin::Default().label, 0, 0, 0, 0);
    return format;
}

// The right edge stays put: x 10 width 100 moved by 30 becomes x 40 width 70, still ending at 110.
// Nothing stops the width at zero.
void GuiPositioning::MoveHorizontal(float delta) {
    position.x += delta;
    position.width -= delta;
}

void GuiPositioning::MoveVertical(float delta) {
    position.y += delta;
    position.height -= delta;
}

void GuiPositioning::Move(float deltaX, float deltaY) {
    position.x += deltaX;
    position.y += deltaY;
    position.width -= deltaX;
    position.height -= deltaY;
}

void GuiPositioning::SetIndentLevel(int level) {
    if (level == internalIndentLevel) return;
    // By the change of level, so that going back to a lower level moves the area back.
    MoveHorizontal(GuiElementVerticalGroup::indentSpacing * static_cast<float>(level - internalIndentLevel));
    // Stored only now, as the move above needs the old level: from 2 to 1 it is 10 * (1 - 2) =
    // -10.
    internalIndentLevel = level;
}

void GuiPositioning::Reset() {
    position = initialPosition;
    // Set directly, since the initial rectangle holds no indent and `SetIndentLevel` would move it
    // again.
    internalIndentLevel = 0;
}

Engine::ImmediateGui& BaseGuiElement::Gui() {
    Engine::ImmediateGui* gui = Engine::ImmediateGui::Current();
    if (!gui) throw Engine::InvalidOperationError("GUI elements draw only inside a GUI pass");
    return *gui;
}

// Only reads the area; moving it on is the parent group's work. Content of 40 by 16 with the
// default padding gives 40 by 18, however little room is left.
Rect BaseGuiElement::CalculateBounds(IGuiPositioning& positioning) {
    const std::optional<GuiStyle> style = Style();
    const Vector2 size = Engine::ImmediateGui::Measure(format.content, style.value_or(GuiStyle{}));
    const Rect area = positioning.Position();
    return {area.x, area.y, size.x + format.padding.left + format.padding.right,
            size.y + format.padding.top + format.padding.bottom};
}

bool BaseGuiElement::Render(const Rect& rect) {
    Engine::ImmediateGui& gui = Gui();
    const bool was = gui.enabled;
    // The flag belongs to the whole pass, so it is put back afterwards; otherwise it would carry
    // over to controls drawn later.
    gui.enabled = enabled;
    const bool changed = RenderElement(rect);
    gui.enabled = was;
    return changed;
}

Rect BaseGuiElementGroup::CalculateBounds(IGuiPositioning& positioning) {
    const Rect outer = positioning.Position();
    const GuiPadding& pad = format.padding;
    // A cursor of its own, so that placing the children leaves the caller's area where it was.
    GuiPositioning inner(Rect{outer.x + pad.left, outer.y + pad.top, outer.width - pad.right - pad.left,
                              outer.height - pad.bottom - pad.top});
    // An empty group still takes up its padding. With padding 1 above and below, two children 18
    // high in a vertical group reach 1 + 18 + 18 = 37, and the bottom padding makes it 38.
    bounds = {outer.x, outer.y, pad.left, pad.top};
    // Same order as `elements`: `RenderElement` pairs the two by index and compares their sizes to
    // decide on a new layout.
    elementBounds.assign(elements.size(), Rect{});
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Rect r = UpdatePositioning(inner, *elements[i]);
        bounds = Union(bounds, r);
        elementBounds[i] = r;
    }
    bounds.width += pad.right;
    bounds.height += pad.bottom;
    return bounds;
}

// `rect` matters only when a new layout is needed; otherwise the group is drawn where the last
// layout put it.
bool BaseGuiElementGroup::RenderElement(const Rect& rect) {
    if (elements.empty()) return false;
    // Elements added or removed since the last layout have no rectangles yet: lay out again where it is drawn.
    if (elementBounds.size() != elements.size()) {
        GuiPositioning area(rect);
        CalculateBounds(area);
    }
    // Drawn first, so that the children lie on top. A group whose format has no style shows
    // neither box nor content.
    if (format.HasStyle()) Gui().Box(bounds, format.content, *format.style);
    bool changed = false;
    // `|=` still evaluates its right side once `changed` is true; with `||` the children after the
    // first change would not be drawn.
    for (std::size_t i = 0; i < elements.size(); ++i) changed |= elements[i]->Render(elementBounds[i]);
    if (changed && onElementsChanged) onElementsChanged();
    return changed;
}

std::shared_ptr<GuiElementLabel> GuiElementLabel::Create(IGuiElementGroup& group, GuiFormat format) {
    return AddTo<GuiElementLabel>(group, std::move(format));
}

std::optional<GuiStyle> GuiElementLabel::DefaultStyle() const {
    return Skin().label;
}

bool GuiElementLabel::RenderElement(const Rect& rect) {
    Gui().Label(rect, Label(), *Style());
    return false;
}

std::shared_ptr<GuiElementButton> GuiElementButton::Create(IGuiElementGroup& group, GuiFormat format,
                                                           std::function<void()> onPressed) {
    return AddTo<GuiElementButton>(group, std::move(format), std::move(onPressed));
}

std::optional<GuiStyle> GuiElementButton::DefaultStyle() const {
    return Skin().button;
}

bool GuiElementButton::RenderElement(const Rect& rect) {
    // `Button` comes first in the condition, so it is drawn even without a handler. The handler
    // runs at once, while the groups around are still drawing. A press is no value change, hence
    // false.
    if (Gui().Button(rect, Label(), *Style()) && onPressed) onPressed();
    return false;
}

std::shared_ptr<GuiElementToggle> GuiElementToggle::Create(IGuiElementGroup& group, GuiFormat format, bool initial,
                                                           std::function<void(bool)> onValueChanged) {
    return AddTo<GuiElementToggle>(group, std::move(format), initial, std::move(onValueChanged));
}

std::optional<GuiStyle> GuiElementToggle::DefaultStyle() const {
    return Skin().toggle;
}

bool GuiElementToggle::RenderElement(const Rect& rect) {
    // The flag returned below stays set until the owner clears it, so until then the toggle
    // reports a change on each draw, and the group holding it calls its handler each time.
    SetValue(Gui().Toggle(rect, Value(), Label(), *Style()));
    return valueHasChanged;
}

// The alignment is for horizontal groups, which widen an element without one to all the width
// left: a gap of 4 in an area of 80 would become 80.
GuiElementSpacing::GuiElementSpacing(Vector2 spacing)
    : BaseGuiElement(GuiFormat(GuiContent::none, std::nullopt, 0, 0, 0, 0, GuiAlignment::FixedSize(spacing))),
      spacing(spacing) {}

std::shared_ptr<GuiElementSpacing> GuiElementSpacing::Create(IGuiElementGroup& group, Vector2 spacing) {
    return AddTo<GuiElementSpacing>(group, spacing);
}

std::shared_ptr<GuiElementSpacing> GuiElementSpacing::Create(IGuiElementGroup& group, float horizontal,
                                                             float vertical) {
    return Create(group, Vector2{horizontal, vertical});
}

std::shared_ptr<GuiElementSpacing> GuiElementSpacing::Create(IGuiElementGroup& group, float spacing) {
    return Create(group, Vector2{spacing, spacing});
}

std::shared_ptr<GuiElementSpacing> GuiElementSpacing::CreateDefault(IGuiElementGroup& group) {
    return Create(group, defaultHorizontal, defaultVertical);
}

Rect GuiElementSpacing::CalculateBounds(IGuiPositioning& positioning) {
    const Rect area = positioning.Position();
    return {area.x, area.y, spacing.x, spacing.y};
}

std::shared_ptr<GuiElementHorizontalGroup> GuiElementHorizontalGroup::Create(IGuiElementGroup& group,
                                                                             GuiFormat format) {
    return AddTo<GuiElementHorizontalGroup>(group, std::move(format));
}

// In an area 100 wide, a child fixed at 60 leaves 40 for the next. One 40 wide without an
// alignment takes all 100, and the next starts at the right edge with 0 left. Height limits are
// not applied.
Rect GuiElementHorizontalGroup::UpdatePositioning(IGuiPositioning& positioning, IGuiElement& element) {
    const Rect b = element.CalculateBounds(positioning);
    const Rect area = positioning.Position();
    const std::optional<GuiAlignment> alignment = element.Alignment();
    const float width = alignment ? alignment->CalculateWidth(b.width) : std::max(area.width, b.width);
    const Rect r{area.x, area.y, width, b.height};
    positioning.MoveHorizontal(width);
    return r;
}

std::shared_ptr<GuiElementVerticalGroup> GuiElementVerticalGroup::Create(IGuiElementGroup& group, GuiFormat format) {
    return AddTo<GuiElementVerticalGroup>(group, std::move(format));
}

// A child gets the full width, or more if it needs it, and its alignment is not asked. In an area
// 200 high, a child 18 high leaves 182.
Rect GuiElementVerticalGroup::UpdatePositioning(IGuiPositioning& positioning, IGuiElement& element) {
    const Rect b = element.CalculateBounds(positioning);
    const Rect area = positioning.Position();
    const Rect r{area.x, area.y, std::max(area.width, b.width), b.height};
    positioning.MoveVertical(b.height);
    return r;
}

}  // namespace Kelvane::Gui
