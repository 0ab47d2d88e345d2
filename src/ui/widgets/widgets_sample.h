#pragma once

#include <string>
#include <vector>

#include "data/localisation/localisation_helper.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/storage/ui_data_storage_asset.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// The game code of the widgets sample, which has no UI manager of its own: it starts the sample's nodes and answers
/// its buttons. One steps the tab through `tabCount` states, one adds a row to the list until `rowNames` run out and
/// then clears it, one plays the pop-up forward and back and folds the promotion with it.
class WidgetsSample final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<WidgetsSample>& type);

    void OnWake() override;
    void OnDestroyed() override;

    Ref<UiDataStorage> storage;
    Ref<UiDataStorageNodeButton> nextButton, addButton, openButton;
    Ref<UiDataStorageNodeSelectorIndex> tab;
    int tabCount = 3;
    Ref<UiDataStorageNodeList> rows;
    std::vector<std::string> rowNames;
    Ref<UiDataStorageNodeAnimate> popup;
    Ref<UiDataStorageNodeResizableLayoutElement> fold;

private:
    void NextTab();
    void AddRow();
    void TogglePopup();

    std::vector<Ref<UiDataStorageNode>> added;
    Connections connections;
};

/// The language of the world-text sample, which has no UI manager either: it starts the sample's nodes and
/// translates their texts by its own list of words. A key it lacks comes back as it stands.
///
///     WorldTextSample: { storage: ., texts: [widgets/world_nodes#dojo], words: [{ key: dojo, text: Dojo }] }
class WorldTextSample final : public EngineBehaviour, public Localisation::ILocalisationConverter {
public:
    struct Word {
        static void Describe(TypeBuilder<Word>& type) { type.Field("key", &Word::key).Field("text", &Word::text); }
        std::string key, text;
    };

    static void Describe(TypeBuilder<WorldTextSample>& type);

    void OnWake() override;
    void OnDestroyed() override;

    std::string Language() const override { return "English"; }
    std::string LanguageCode() const override { return "en"; }
    std::string ConvertLocalisationText(std::string_view key) override;

    Ref<UiDataStorage> storage;
    std::vector<Ref<UiDataStorageNodeText>> texts;
    std::vector<Word> words;
};

void RegisterWidgetsSample();

}  // namespace Kelvane::Ui
