/*
 * Drives two samples by hand, with behaviours that start their nodes on waking and shut them down
 * when destroyed. In the first, button presses arrive through connections and change the nodes
 * only: a selector's index, a list's cells, an animation and a fold. The second hands itself to
 * its text nodes as their converter, so that translating a text comes back to its own list of
 * words.
 */
#include "ui/widgets/widgets_sample.h"

#include "ui/model/nodes/text_nodes.h"

namespace Kelvane::Ui {

void WidgetsSample::Describe(TypeBuilder<WidgetsSample>& type) {
    using Self = WidgetsSample;
    type.Base<EngineBehaviour>()
        .Field("storage", &Self::storage)
        .Field("nextButton", &Self::nextButton)
        .Field("addButton", &Self::addButton)
        .Field("openButton", &Self::openButton)
        .Field("tab", &Self::tab)
        .Field("tabCount", &Self::tabCount)
        .Field("rows", &Self::rows)
        .Field("rowNames", &Self::rowNames)
        .Field("popup", &Self::popup)
        .Field("fold", &Self::fold);
}

void WidgetsSample::OnWake() {
    EngineBehaviour::OnWake();
    if (UiDataStorage* nodes = storage.Get()) nodes->Initialise(nullptr);
    if (UiDataStorageNodeButton* button = nextButton.Get())
        connections += button->pressedAction.Add([this] { NextTab(); });
    if (UiDataStorageNodeButton* button = addButton.Get())
        connections += button->pressedAction.Add([this] { AddRow(); });
    if (UiDataStorageNodeButton* button = openButton.Get())
        connections += button->pressedAction.Add([this] { TogglePopup(); });
}

void WidgetsSample::OnDestroyed() {
    // The handlers capture `this`, so their connections are dropped first, before the nodes are
    // shut down.
    connections = {};
    if (UiDataStorage* nodes = storage.Get()) nodes->Shutdown();
    EngineBehaviour::OnDestroyed();
}

void WidgetsSample::NextTab() {
    UiDataStorageNodeSelectorIndex* selector = tab.Get();
    // A count of zero would divide by zero in the remainder below.
    if (!selector || tabCount <= 0) return;
    // An index not yet assigned counts as 0, so the first press shows 1. With three tabs, 2 goes
    // on to (2 + 1) % 3 = 0.
    const int now = selector->index.Assigned() ? selector->index.Value() : 0;
    selector->index.SetValue((now + 1) % tabCount);
}

void WidgetsSample::AddRow() {
    UiDataStorageNodeList* list = rows.Get();
    UiDataStorage* nodes = storage.Get();
    auto* cell = list ? dynamic_cast<UiDataStorageNodeCell*>(list->Element()) : nullptr;
    if (!cell || !nodes || !nodes->UiAsset()) return;
    UiDataStorageAsset& asset = *nodes->UiAsset();
    // With three names, three presses add a row each, the fourth only clears, and the fifth starts
    // again from the first name.
    if (added.size() >= rowNames.size()) {
        // The list lets go of its cells before the asset removes them.
        list->RemoveAll();
        for (const Ref<UiDataStorageNode>& clone : added) {
            if (clone) asset.RemoveNode(TypeOf<UiDataStorageNodeCell>(), *clone);
        }
        added.clear();
        return;
    }
    ReferenceMap map;
    // The clone is named by its position, "0", "1" and so on. The numbers start over after a
    // clearing, which has taken the earlier clones out of the asset.
    auto& clone = asset.AddNode(map, *cell, std::to_string(added.size()));
    // The cell itself is mapped too, before the remapping, so that a reference to the template
    // inside the clone leads to the clone.
    map.AddMapping(*cell, clone);
    clone.RemapReferences(map);
    if (auto* name = clone.FirstComponent<UiDataStorageNodeRawText>()) name->text.SetValue(rowNames[added.size()]);
    list->AddNode(clone, false);
    added.emplace_back(&clone);
}

void WidgetsSample::TogglePopup() {
    using State = UiDataStorageNodeAnimate::State;
    if (UiDataStorageNodeAnimate* animate = popup.Get()) {
        const State state = animate->AnimateState();
        // A press in mid-movement turns the pop-up round: open or opening goes back, anything else
        // goes forward.
        animate->SetAnimateState(state == State::End || state == State::Forward ? State::Backward : State::Forward);
    }
    // The fold flips its own value and does not follow the pop-up's state. Unassigned counts as
    // folded, so the first press unfolds it.
    if (UiDataStorageNodeResizableLayoutElement* folding = fold.Get())
        folding->expanded.SetValue(!(folding->expanded.Assigned() && folding->expanded.Value()));
}

void WorldTextSample::Describe(TypeBuilder<WorldTextSample>& type) {
    type.Base<EngineBehaviour>()
        .Field("storage", &WorldTextSample::storage)
        .Field("texts", &WorldTextSample::texts)
        .Field("words", &WorldTextSample::words);
}

void WorldTextSample::OnWake() {
    EngineBehaviour::OnWake();
    if (UiDataStorage* nodes = storage.Get()) nodes->Initialise(nullptr);
    // After the nodes have started, which gave them no language.
    for (const Ref<UiDataStorageNodeText>& text : texts) {
        if (text) text->text.Initialise(this);
    }
}

void WorldTextSample::OnDestroyed() {
    if (UiDataStorage* nodes = storage.Get()) nodes->Shutdown();
    EngineBehaviour::OnDestroyed();
}

std::string WorldTextSample::ConvertLocalisationText(std::string_view key) {
    // The first match wins when a key is listed twice.
    for (const Word& word : words) {
        if (word.key == key) return word.text;
    }
    return std::string(key);
}

void RegisterWidgetsSample() {
    Register<WidgetsSample, WorldTextSample>();
}

}  // namespace Kelvane::Ui
