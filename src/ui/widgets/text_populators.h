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

void RegisterTextPopulators();

}  // namespace Kelvane::Ui
