#pragma once

#include <string>
#include <vector>

#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/storage/ui_data_storage_asset.h"
#include "ui/widgets/populator.h"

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

void RegisterWidgetsSample();

}  // namespace Kelvane::Ui
