#pragma once

#include <cmath>
#include <type_traits>

#include "engine/canvas/text.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/widgets/base/populator.h"
#include "ui/widgets/text/scaled_layout.h"

namespace Kelvane::Ui {

/// The text renderer's style for the node's plain style, and the other way; underline and strike-through have no
/// plain name.
constexpr TextStyle ToTextStyle(FontStyle style) {
    switch (style) {
        case FontStyle::Bold: return TextStyle::Bold;
        case FontStyle::Italic: return TextStyle::Italic;
        case FontStyle::BoldAndItalic: return TextStyle::Bold | TextStyle::Italic;
        case FontStyle::Normal: break;
    }
    return TextStyle::Normal;
}
constexpr FontStyle ToFontStyle(TextStyle style) {
    const bool bold = HasStyle(style, TextStyle::Bold), italic = HasStyle(style, TextStyle::Italic);
    return bold && italic ? FontStyle::BoldAndItalic
           : bold         ? FontStyle::Bold
           : italic       ? FontStyle::Italic
                          : FontStyle::Normal;
}

/// The outlined text's style for the node's style flags: the two name the same flags.
constexpr TextStyle ToTextStyle(MeshTextFontStyle style) {
    return static_cast<TextStyle>(style) &
           (TextStyle::Bold | TextStyle::Italic | TextStyle::Underline | TextStyle::Strikethrough);
}

/// What every text populator shows besides the text: colour, font, style and size times scale, each falling back to
/// what the text component was authored with. `TText` is the plain text or the outlined distance-field text. A plain
/// text takes `font` and bold and italic from `fontStyle`, its underline and strike-through staying as authored; an
/// outlined text takes `proFont`, and every style flag from `proFontStyle`. They poll, and write only what changed.
template <class TNodeText, class TText = Text>
class UiEngineTextPopulatorCommon : public UiPopulatorOf<TNodeText> {
public:
    static constexpr bool outlined = std::is_base_of_v<DistanceFieldText, TText>;
    using FontHolder = std::conditional_t<outlined, MeshTextFontValue, FontValue>;
    using StyleHolder = std::conditional_t<outlined, MeshTextFontStyleValue, FontStyleValue>;

    static void Describe(TypeBuilder<UiEngineTextPopulatorCommon>& type) {
        type.template Base<UiPopulatorOf<TNodeText>>()
            .Field("textData", &UiEngineTextPopulatorCommon::node)
            .Field("text", &UiEngineTextPopulatorCommon::text);
    }

    Ref<TText> text;

protected:
    bool Setup() override {
        TText* target = text.Get();
        TNodeText* data = this->node.Get();
        if (!target || !data) return false;
        fontScale = {*data, data->fontScale, 1};
        Initialise(*data, *target);
        colourValue = {*data, data->colour, target->GetColour()};
        authoredStyle = target->Style();
        if constexpr (outlined) {
            fontValue = {*data, data->proFont, target->GetFont()};
            fontStyle = {*data, data->proFontStyle, static_cast<MeshTextFontStyle>(authoredStyle)};
        } else {
            fontValue = {*data, data->font, target->GetFont()};
            fontStyle = {*data, data->fontStyle, ToFontStyle(authoredStyle)};
        }
        fontSize = {*data, data->fontSize, TargetFontSize(*target)};
        return true;
    }
    /// Builds the text's own element value.
    virtual void Initialise(TNodeText& data, TText& target) = 0;

    /// Font, colour and size: the size is truncated to whole units. A scaled text takes it as its target size, which
    /// it scales itself.
    void ShowLook(TText& target) {
        if (const auto& font = fontValue.Peek(); target.GetFont() != font) target.SetFont(font);
        if constexpr (outlined) {
            target.SetStyle(ToTextStyle(fontStyle.Value()));
        } else {
            const TextStyle lines = authoredStyle & (TextStyle::Underline | TextStyle::Strikethrough);
            target.SetStyle(lines | ToTextStyle(fontStyle.Value()));
        }
        if (const Colour colour = colourValue.Value(); target.GetColour() != colour) target.SetColour(colour);
        const float size = std::trunc(fontSize.Value() * fontScale.Value());
        if (auto* scaled = dynamic_cast<ScaledText*>(&target)) {
            scaled->SetTargetFontSize(static_cast<int>(size));
        } else if (auto* scaledMesh = dynamic_cast<ScaledMeshText*>(&target)) {
            scaledMesh->SetTargetFontSize(size);
        } else if (target.FontSize() != size) {
            target.SetFontSize(size);
        }
    }
    /// The size it is authored to show: a scaled text's target, else its size.
    static float TargetFontSize(const TText& target) {
        if (const auto* scaled = dynamic_cast<const ScaledText*>(&target))
            return static_cast<float>(scaled->targetFontSize);
        if (const auto* scaledMesh = dynamic_cast<const ScaledMeshText*>(&target)) return scaledMesh->targetFontSize;
        return target.FontSize();
    }
    /// Only a real change, so that a label that stays the same is not laid out again.
    static void SetText(TText& target, std::string shown) {
        if (target.GetText() != shown) target.SetText(std::move(shown));
    }

    ElementValue<ColourValue> colourValue;
    ElementValue<FontHolder> fontValue;
    ElementValue<StyleHolder> fontStyle;
    TextStyle authoredStyle = TextStyle::Normal;
    ElementValue<FloatValue> fontSize;
    ElementValue<FloatValue> fontScale;
};

/// A plain text node, formatted by the node unless it bypasses formatting: numbers, timers and dates give their own
/// text here.
template <class TText>
class UiRawTextPopulatorOf : public UiEngineTextPopulatorCommon<UiDataStorageNodeRawText, TText> {
public:
    static void Describe(TypeBuilder<UiRawTextPopulatorOf>& type) {
        type.template Base<UiEngineTextPopulatorCommon<UiDataStorageNodeRawText, TText>>();
    }

    void Refresh() override {
        TText* target = this->text.Get();
        const UiDataStorageNodeRawText* data = this->node.Get();
        if (!target || !data) return;
        const std::string& raw = textValue.Peek();
        std::string shown = data->bypassFormatting ? raw : data->FormatText(raw);
        this->ShowLook(*target);
        this->SetText(*target, std::move(shown));
    }

protected:
    void Initialise(UiDataStorageNodeRawText& data, TText& target) override {
        textValue = {data, data.text, target.GetText()};
    }

private:
    ElementValue<StringValue> textValue;
};

///     UiRawTextPopulator: { textData: panel/price, text: . }
class UiRawTextPopulator final : public UiRawTextPopulatorOf<Text> {
public:
    static void Describe(TypeBuilder<UiRawTextPopulator>& type) { type.Base<UiRawTextPopulatorOf<Text>>(); }
};

/// The same on an outlined distance-field text.
class UiRawMeshTextPopulator final : public UiRawTextPopulatorOf<DistanceFieldText> {
public:
    static void Describe(TypeBuilder<UiRawMeshTextPopulator>& type) {
        type.Base<UiRawTextPopulatorOf<DistanceFieldText>>();
    }
};

/// How a localised text's case is shown.
enum class TextDisplayMode { AsIs, UpperCase, LowerCase };
BOOST_DESCRIBE_ENUM(TextDisplayMode, AsIs, UpperCase, LowerCase)

/// The localised text as shown: translated, formatted by the node, then in the mode's case. Throws
/// `InvalidOperationError` for a mode it does not know.
std::string ShownText(UiDataStorageNodeText& data, const ElementValue<LocalisationValue>& value, TextDisplayMode mode);

/// A localised text node: the node's text, or the component's authored text taken as a key, translated and then
/// formatted by the node, in upper or lower case when asked, by the rules of the device's language.
template <class TText>
class UiTextPopulatorOf : public UiEngineTextPopulatorCommon<UiDataStorageNodeText, TText> {
public:
    using DisplayMode = TextDisplayMode;

    static void Describe(TypeBuilder<UiTextPopulatorOf>& type) {
        type.template Base<UiEngineTextPopulatorCommon<UiDataStorageNodeText, TText>>().Field("mode",
                                                                                              &UiTextPopulatorOf::mode);
    }

    /// Throws `InvalidOperationError` for a mode it does not know.
    void Refresh() override {
        TText* target = this->text.Get();
        UiDataStorageNodeText* data = this->node.Get();
        if (!target || !data) return;
        this->ShowLook(*target);
        this->SetText(*target, ShownText(*data, textValue, mode));
    }

    DisplayMode mode = DisplayMode::AsIs;

protected:
    void Initialise(UiDataStorageNodeText& data, TText& target) override {
        textValue = {data, data.text, std::make_shared<LocalisationString>(data.text.Converter(), target.GetText())};
    }

private:
    ElementValue<LocalisationValue> textValue;
};

///     UiTextPopulator: { textData: panel/title, text: ., mode: UpperCase }
class UiTextPopulator final : public UiTextPopulatorOf<Text> {
public:
    static void Describe(TypeBuilder<UiTextPopulator>& type) { type.Base<UiTextPopulatorOf<Text>>(); }
};

/// The same on an outlined distance-field text.
class UiMeshTextPopulator final : public UiTextPopulatorOf<DistanceFieldText> {
public:
    static void Describe(TypeBuilder<UiMeshTextPopulator>& type) { type.Base<UiTextPopulatorOf<DistanceFieldText>>(); }
};

/// The text in upper or lower case by the rules of that language ("tr" dots its capital I).
std::string ToUpperCase(const std::string& text, const std::string& language);
std::string ToLowerCase(const std::string& text, const std::string& language);

void RegisterTextPopulators();

}  // namespace Kelvane::Ui
