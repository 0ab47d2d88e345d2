#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/immediate_gui.h"

/// A small retained layout layer over the engine's immediate-mode GUI: a tree of labels, buttons, toggles, spacers and
/// groups is built once, and each GUI pass lays it out into rectangles and draws it, answering whether a value changed.
/// Rectangles are screen pixels from the top left, as in `Engine::ImmediateGui`.
namespace Kelvane::Gui {

using Engine::GuiContent;
using Engine::GuiStyle;
using Engine::Rect;
using Engine::Vector2;

struct GuiPadding {
    float top = 0, left = 0, bottom = 0, right = 0;

    static const GuiPadding zero;
    Vector2 TopLeft() const { return {left, top}; }
    Vector2 BottomRight() const { return {right, bottom}; }
    Vector2 Size() const { return {left + right, top + bottom}; }
    Vector2 CalculatePaddedSize(Vector2 size) const { return size + Size(); }
};

/// Limits on an element's size; 0 leaves an axis free.
struct GuiAlignment {
    Vector2 minSize, maxSize;

    static GuiAlignment FixedWidth(float width) { return {{width, 0}, {width, 0}}; }
    static GuiAlignment FixedHeight(float height) { return {{0, height}, {0, height}}; }
    static GuiAlignment FixedSize(float side) { return {{side, side}, {side, side}}; }
    static GuiAlignment FixedSize(float horizontal, float vertical) {
        return {{horizontal, vertical}, {horizontal, vertical}};
    }
    static GuiAlignment FixedSize(Vector2 size) { return {size, size}; }

    float CalculateWidth(float width) const;
    float CalculateHeight(float height) const;
};

/// What an element shows and how: its content, style (none takes the element's own), padding and alignment.
class GuiFormat {
public:
    GuiFormat(GuiContent content, std::optional<GuiStyle> style, float top, float left, float bottom, float right,
              std::optional<GuiAlignment> alignment = {});
    GuiFormat(const std::string& text, std::optional<GuiStyle> style, float top, float left, float bottom, float right,
              std::optional<GuiAlignment> alignment = {});
    explicit GuiFormat(GuiStyle style);
    GuiFormat(GuiContent content, std::optional<GuiStyle> style);
    GuiFormat(const std::string& text, std::optional<GuiStyle> style);
    GuiFormat(GuiContent content);       // NOLINT: a content is a format with no style
    GuiFormat(const std::string& text);  // NOLINT: so is a text
    GuiFormat(const char* text);         // NOLINT

    GuiContent content;
    std::optional<GuiStyle> style;
    GuiPadding padding;
    std::optional<GuiAlignment> alignment;

    bool HasStyle() const { return style.has_value(); }
    bool HasContent() const { return !(content == GuiContent::none); }

    /// The empty content with no style, or with the skin's box, button and label styles; zero padding.
    static const GuiFormat& Blank();
    static const GuiFormat& Box();
    static const GuiFormat& Button();
    static const GuiFormat& Label();
    /// What the constructors without padding give: top 1, left 0, bottom 1, right 0.
    static const GuiPadding defaultPadding;
};

class GuiFormatLayout : public GuiFormat {
public:
    template <typename... Arguments>
    explicit GuiFormatLayout(std::vector<Engine::GuiLayoutOption> options, Arguments&&... arguments)
        : GuiFormat(std::forward<Arguments>(arguments)...), options(std::move(options)) {}
    GuiFormatLayout(const std::string& text) : GuiFormat(text) {}           // NOLINT
    GuiFormatLayout(GuiContent content) : GuiFormat(std::move(content)) {}  // NOLINT

    std::vector<Engine::GuiLayoutOption> options;
};

/// The area left to lay elements out in.
class IGuiPositioning {
public:
    virtual ~IGuiPositioning() = default;
    virtual Rect Position() const = 0;
    virtual void MoveHorizontal(float delta) = 0;
    virtual void MoveVertical(float delta) = 0;
    virtual void Move(Vector2 delta) = 0;
    virtual void Move(float deltaX, float deltaY) = 0;
};

class GuiPositioning : public IGuiPositioning {
public:
    GuiPositioning(Vector2 position, Vector2 size) : GuiPositioning(Rect{position.x, position.y, size.x, size.y}) {}
    explicit GuiPositioning(Rect rect) : initialPosition(rect), position(rect) {}
    GuiPositioning(float x, float y, float width, float height) : GuiPositioning(Rect{x, y, width, height}) {}
    explicit GuiPositioning(const IGuiPositioning& other) : GuiPositioning(other.Position()) {}

    Rect Position() const override { return position; }
    void MoveHorizontal(float delta) override;
    void MoveVertical(float delta) override;
    void Move(Vector2 delta) override { Move(delta.x, delta.y); }
    void Move(float deltaX, float deltaY) override;

    int IndentLevel() const { return internalIndentLevel; }
    /// A different level moves the area by ten per level of the change, right and narrower for a higher level, back
    /// for a lower one.
    void SetIndentLevel(int level);
    /// Back to the initial rectangle and indent 0.
    void Reset();

private:
    Rect initialPosition;
    Rect position;
    int internalIndentLevel = 0;
};

class IGuiElement {
public:
    virtual ~IGuiElement() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual Rect CalculateBounds(IGuiPositioning& positioning) = 0;
    virtual GuiPadding Padding() const = 0;
    virtual std::optional<GuiAlignment> Alignment() const = 0;
    /// Draws the element in the GUI pass that is running; true when a value changed.
    virtual bool Render(const Rect& rect) = 0;
};

class IGuiElementGroup : public virtual IGuiElement {
public:
    virtual void AddElement(std::shared_ptr<IGuiElement> element) = 0;
};

class BaseGuiElement : public virtual IGuiElement {
public:
    explicit BaseGuiElement(GuiFormat format) : format(std::move(format)) {}

    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    const GuiContent& Label() const { return format.content; }
    /// The format's style, or the element's own default.
    std::optional<GuiStyle> Style() const { return format.HasStyle() ? format.style : DefaultStyle(); }
    GuiPadding Padding() const override { return format.padding; }
    std::optional<GuiAlignment> Alignment() const override { return format.alignment; }
    const GuiFormat& Format() const { return format; }

    virtual std::optional<GuiStyle> DefaultStyle() const { return {}; }
    virtual void Dispose() {}
    Rect CalculateBounds(IGuiPositioning& positioning) override;
    bool Render(const Rect& rect) final;

protected:
    virtual bool RenderElement(const Rect& rect) = 0;
    /// The GUI of the pass that is running; drawing outside one is a fault.
    static Engine::ImmediateGui& Gui();

    GuiFormat format;
    bool enabled = true;
};

class BaseGuiElementGroup : public BaseGuiElement, public IGuiElementGroup {
public:
    explicit BaseGuiElementGroup(std::function<void()> onElementsChanged = {})
        : BaseGuiElementGroup(GuiFormat::Blank(), std::move(onElementsChanged)) {}
    BaseGuiElementGroup(GuiFormat format, std::function<void()> onElementsChanged = {})
        : BaseGuiElement(std::move(format)), onElementsChanged(std::move(onElementsChanged)) {}

    void AddElement(std::shared_ptr<IGuiElement> element) override { elements.push_back(std::move(element)); }
    int NumElements() const { return static_cast<int>(elements.size()); }
    void Reset() { elements.clear(); }
    Rect Bounds() const { return bounds; }
    const std::vector<Rect>& ElementBounds() const { return elementBounds; }

    Rect CalculateBounds(IGuiPositioning& positioning) override;

    std::function<void()> onElementsChanged;

protected:
    virtual Rect UpdatePositioning(IGuiPositioning& positioning, IGuiElement& element) = 0;
    bool RenderElement(const Rect& rect) override;

    std::vector<std::shared_ptr<IGuiElement>> elements;
    std::vector<Rect> elementBounds;
    Rect bounds;
};

template <typename T>
class BaseGuiElementValue : public BaseGuiElement {
public:
    BaseGuiElementValue(GuiFormat format, T initial, std::function<void(T)> onValueChanged)
        : BaseGuiElement(std::move(format)),
          onValueChanged(std::move(onValueChanged)),
          internalValue(std::move(initial)) {}

    const T& Value() const { return internalValue; }
    /// An equal value does nothing; another is announced (before it is stored), stored and marked as changed.
    void SetValue(T value) {
        if (value == internalValue) return;
        if (onValueChanged) onValueChanged(value);
        internalValue = std::move(value);
        valueHasChanged = true;
    }
    /// Set by every change and cleared only by the owner.
    bool ValueHasChanged() const { return valueHasChanged; }
    void SetValueHasChanged(bool value) { valueHasChanged = value; }

    std::function<void(T)> onValueChanged;

protected:
    bool valueHasChanged = false;
    T internalValue;
};

class GuiElementLabel : public BaseGuiElement {
public:
    using BaseGuiElement::BaseGuiElement;
    static std::shared_ptr<GuiElementLabel> Create(IGuiElementGroup& group, GuiFormat format);
    std::optional<GuiStyle> DefaultStyle() const override;

protected:
    bool RenderElement(const Rect& rect) override;
};

class GuiElementButton : public BaseGuiElement {
public:
    GuiElementButton(GuiFormat format, std::function<void()> onPressed)
        : BaseGuiElement(std::move(format)), onPressed(std::move(onPressed)) {}
    static std::shared_ptr<GuiElementButton> Create(IGuiElementGroup& group, GuiFormat format,
                                                    std::function<void()> onPressed);
    std::optional<GuiStyle> DefaultStyle() const override;

    std::function<void()> onPressed;

protected:
    bool RenderElement(const Rect& rect) override;
};

class GuiElementToggle : public BaseGuiElementValue<bool> {
public:
    using BaseGuiElementValue::BaseGuiElementValue;
    static std::shared_ptr<GuiElementToggle> Create(IGuiElementGroup& group, GuiFormat format, bool initial,
                                                    std::function<void(bool)> onValueChanged);
    std::optional<GuiStyle> DefaultStyle() const override;

protected:
    bool RenderElement(const Rect& rect) override;
};

class GuiElementSpacing : public BaseGuiElement {
public:
    static constexpr float defaultHorizontal = 4, defaultVertical = 4;

    explicit GuiElementSpacing(Vector2 spacing);
    static std::shared_ptr<GuiElementSpacing> Create(IGuiElementGroup& group, Vector2 spacing);
    static std::shared_ptr<GuiElementSpacing> Create(IGuiElementGroup& group, float horizontal, float vertical);
    static std::shared_ptr<GuiElementSpacing> Create(IGuiElementGroup& group, float spacing);
    static std::shared_ptr<GuiElementSpacing> CreateDefault(IGuiElementGroup& group);

    Rect CalculateBounds(IGuiPositioning& positioning) override;

    Vector2 spacing;

protected:
    bool RenderElement(const Rect&) override { return false; }
};

class GuiElementHorizontalGroup : public BaseGuiElementGroup {
public:
    using BaseGuiElementGroup::BaseGuiElementGroup;
    static std::shared_ptr<GuiElementHorizontalGroup> Create(IGuiElementGroup& group,
                                                             GuiFormat format = GuiFormat::Blank());

protected:
    Rect UpdatePositioning(IGuiPositioning& positioning, IGuiElement& element) override;
};

class GuiElementVerticalGroup : public BaseGuiElementGroup {
public:
    static constexpr float indentSpacing = 10;

    using BaseGuiElementGroup::BaseGuiElementGroup;
    static std::shared_ptr<GuiElementVerticalGroup> Create(IGuiElementGroup& group,
                                                           GuiFormat format = GuiFormat::Blank());

protected:
    Rect UpdatePositioning(IGuiPositioning& positioning, IGuiElement& element) override;
};

}  // namespace Kelvane::Gui
