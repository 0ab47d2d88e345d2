#pragma once

#include <cmath>

#include "engine/canvas/text.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/widgets/populator.h"

namespace Kelvane::Ui {

/// What every text populator shows besides the text: colour, font and size times scale, each falling back to what
/// the text component was authored with. They poll, and write only what changed.
template <class TNodeText>
class UiEngineTextPopulatorCommon : public UiPopulatorOf<TNodeText> {
public:
    static void Describe(TypeBuilder<UiEngineTextPopulatorCommon>& type) {
        type.template Base<UiPopulatorOf<TNodeText>>()
            .Field("textData", &UiEngineTextPopulatorCommon::node)
            .Field("text", &UiEngineTextPopulatorCommon::text);
    }

    Ref<Text> text;

protected:
    bool Setup() override {
        Text* target = text.Get();
        TNodeText* data = this->node.Get();
        if (!target || !data) return false;
        fontScale = {*data, data->fontScale, 1};
        Initialise(*data, *target);
        colourValue = {*data, data->colour, target->GetColour()};
        fontValue = {*data, data->font, target->GetFont()};
        fontSize = {*data, data->fontSize, target->FontSize()};
        return true;
    }
    /// Builds the text's own element value.
    virtual void Initialise(TNodeText& data, Text& target) = 0;

    /// Font, colour and size: the size is truncated to whole units.
    void ShowLook(Text& target) {
        if (const auto& font = fontValue.Peek(); target.GetFont() != font) target.SetFont(font);
        if (const Colour colour = colourValue.Value(); target.GetColour() != colour) target.SetColour(colour);
        const float size = std::trunc(fontSize.Value() * fontScale.Value());
        if (target.FontSize() != size) target.SetFontSize(size);
    }
    /// Only a real change, so that a label that stays the same is not laid out again.
    static void SetText(Text& target, std::string shown) {
        if (target.GetText() != shown) target.SetText(std::move(shown));
    }

    ElementValue<ColourValue> colourValue;
    ElementValue<FontValue> fontValue;
    ElementValue<FloatValue> fontSize;
    ElementValue<FloatValue> fontScale;
};

/// A plain text node, formatted by the node unless it bypasses formatting: numbers, timers and dates give their own
/// text here.
///
///     UiRawTextPopulator: { textData: panel/price, text: . }
class UiRawTextPopulator final : public UiEngineTextPopulatorCommon<UiDataStorageNodeRawText> {
public:
    static void Describe(TypeBuilder<UiRawTextPopulator>& type) {
        type.Base<UiEngineTextPopulatorCommon<UiDataStorageNodeRawText>>();
    }

    void Refresh() override;

protected:
    void Initialise(UiDataStorageNodeRawText& data, Text& target) override {
        textValue = {data, data.text, target.GetText()};
    }

private:
    ElementValue<StringValue> textValue;
};

/// A localised text node: the node's text, or the component's authored text taken as a key, translated and then
/// formatted by the node, in upper or lower case when asked, by the rules of the device's language.
///
///     UiTextPopulator: { textData: panel/title, text: ., mode: UpperCase }
class UiTextPopulator final : public UiEngineTextPopulatorCommon<UiDataStorageNodeText> {
public:
    enum class DisplayMode { AsIs, UpperCase, LowerCase };
    BOOST_DESCRIBE_NESTED_ENUM(DisplayMode, AsIs, UpperCase, LowerCase)

    static void Describe(TypeBuilder<UiTextPopulator>& type) {
        type.Base<UiEngineTextPopulatorCommon<UiDataStorageNodeText>>().Field("mode", &UiTextPopulator::mode);
    }

    /// Throws `InvalidOperationError` for a mode it does not know.
    void Refresh() override;

    DisplayMode mode = DisplayMode::AsIs;

protected:
    void Initialise(UiDataStorageNodeText& data, Text& target) override;

private:
    ElementValue<LocalisationValue> textValue;
};

/// The text in upper or lower case by the rules of that language ("tr" dots its capital I).
std::string ToUpperCase(const std::string& text, const std::string& language);
std::string ToLowerCase(const std::string& text, const std::string& language);

void RegisterTextPopulators();

}  // namespace Kelvane::Ui
