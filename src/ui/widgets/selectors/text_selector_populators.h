#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/canvas/text.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/widgets/selectors/selector_populators.h"

namespace Kelvane::Ui {

/// Shows on one text the text and colour of the text node that the selector's current state names, formatted by that
/// node as a text populator would; the outlined texts also take its font. Without an entry for the state the text's
/// own authored text (unformatted), colour and font come back. An entry without a text node shows those too.
///
/// When a list clones the selector, `Register` pairs each state with the clone of its text node, found among the new
/// selector's references by identifier.
template <class TNodeText, class TText>
class UiSelectorPopulatorTextCommon : public UiSelectorPopulator {
public:
    using TextHolder = decltype(TNodeText::text);
    static constexpr bool localised = std::is_same_v<TNodeText, UiDataStorageNodeText>;
    static constexpr bool showsFont = std::is_same_v<TText, DistanceFieldText>;

    struct State {
        static void Describe(TypeBuilder<State>& type) {
            type.Field("state", &State::state).Field("textData", &State::textData);
        }
        std::string state;
        Ref<TNodeText> textData;
        ElementValue<ColourValue> colourValue;
        ElementValue<TextHolder> text;
        /// The outlined text's font; the plain texts show no font of the entry's.
        ElementValue<MeshTextFontValue> fontValue;
    };

    static void Describe(TypeBuilder<UiSelectorPopulatorTextCommon>& type) {
        type.template Base<UiSelectorPopulator>()
            .Field("text", &UiSelectorPopulatorTextCommon::text)
            .Field("stateList", &UiSelectorPopulatorTextCommon::stateList);
    }

    void Register(UiDataStorageNode* value) override {
        UiSelectorPopulator::Register(value);
        const UiDataStorageNodeSelector* data = node.Get();
        if (!data) return;
        for (State& entry : stateList) {
            const TNodeText* current = entry.textData.Get();
            if (!current) continue;
            TNodeText* found = nullptr;
            for (const Ref<UiDataStorageNode>& reference : data->referenceList) {
                auto* typed = dynamic_cast<TNodeText*>(reference.Get());
                if (typed && typed->Identifier() == current->Identifier()) found = typed;
            }
            if (found) entry.textData = found;
        }
    }

    void Refresh() override {
        TText* target = text.Get();
        const UiDataStorageNodeSelector* data = node.Get();
        if (!target || !data) return;
        const State* entry = FindEntry(stateList, data->CurrentStateString());
        const TNodeText* textNode = entry ? entry->textData.Get() : nullptr;
        if (!textNode) {
            target->SetColour(defaultColour);
            target->SetText(defaultText);
            if constexpr (showsFont) target->SetFont(defaultFont);
            return;
        }
        target->SetColour(entry->colourValue.Value());
        target->SetText(textNode->Format(TextValue(*entry)));
        if constexpr (showsFont) target->SetFont(entry->fontValue.Peek());
    }

    /// The text's own text and font, captured at set-up.
    const std::string& DefaultText() const { return defaultText; }
    const std::shared_ptr<Font>& DefaultFont() const { return defaultFont; }

    std::vector<std::string> StateNameList() const {
        std::vector<std::string> names;
        for (const State& entry : stateList) names.push_back(entry.state);
        return names;
    }

    Ref<TText> text;
    std::vector<State> stateList;

protected:
    bool Setup() override {
        TText* target = text.Get();
        if (!UiSelectorPopulator::Setup() || !target || stateList.empty()) return false;
        defaultText = target->GetText();
        defaultColour = target->GetColour();
        defaultFont = target->GetFont();
        for (State& entry : stateList) {
            TNodeText* textNode = entry.textData.Get();
            if (!textNode) continue;
            entry.colourValue = {*textNode, textNode->colour, defaultColour};
            if constexpr (localised) {
                entry.text = {*textNode, textNode->text,
                              std::make_shared<LocalisationString>(textNode->text.Converter(), defaultText)};
            } else {
                entry.text = {*textNode, textNode->text, defaultText};
            }
            if constexpr (showsFont) entry.fontValue = {*textNode, textNode->proFont, defaultFont};
        }
        return true;
    }

private:
    /// The entry's text before its node formats it.
    static std::string TextValue(const State& entry) {
        if constexpr (localised) {
            const LocalisationPointer& value = entry.text.Peek();
            if (value && value == entry.text.Default() && entry.textData->text.Converter()) {
                // The node may have started after set-up: the authored key translates as its own text would.
                value->Initialise(entry.textData->text.Converter());
            }
            return value ? value->Value() : std::string();
        } else {
            return entry.text.Peek();
        }
    }

    std::string defaultText;
    Colour defaultColour;
    std::shared_ptr<Font> defaultFont;
};

/// Those on the engine's text, which never change its font, and those on the distance-field text, which take the
/// font of their state's node.
template <class TNodeText>
using UiEngineSelectorPopulatorTextCommon = UiSelectorPopulatorTextCommon<TNodeText, Text>;
template <class TNodeText>
using UiSelectorPopulatorMeshTextCommon = UiSelectorPopulatorTextCommon<TNodeText, DistanceFieldText>;

///     UiSelectorPopulatorText: { selectorData: panel/state, text: ., stateList: [{ state: Locked, textData: locked }]
///     }
class UiSelectorPopulatorText final : public UiEngineSelectorPopulatorTextCommon<UiDataStorageNodeText> {
public:
    static void Describe(TypeBuilder<UiSelectorPopulatorText>& type) {
        type.Base<UiEngineSelectorPopulatorTextCommon<UiDataStorageNodeText>>();
    }
};

class UiSelectorPopulatorRawText final : public UiEngineSelectorPopulatorTextCommon<UiDataStorageNodeRawText> {
public:
    static void Describe(TypeBuilder<UiSelectorPopulatorRawText>& type) {
        type.Base<UiEngineSelectorPopulatorTextCommon<UiDataStorageNodeRawText>>();
    }
};

class UiSelectorPopulatorMeshText final : public UiSelectorPopulatorMeshTextCommon<UiDataStorageNodeText> {
public:
    static void Describe(TypeBuilder<UiSelectorPopulatorMeshText>& type) {
        type.Base<UiSelectorPopulatorMeshTextCommon<UiDataStorageNodeText>>();
    }
};

class UiSelectorPopulatorRawMeshText final : public UiSelectorPopulatorMeshTextCommon<UiDataStorageNodeRawText> {
public:
    static void Describe(TypeBuilder<UiSelectorPopulatorRawMeshText>& type) {
        type.Base<UiSelectorPopulatorMeshTextCommon<UiDataStorageNodeRawText>>();
    }
};

void RegisterTextSelectorPopulators();

}  // namespace Kelvane::Ui
