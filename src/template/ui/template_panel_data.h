#pragma once

#include <string>

#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/text_nodes.h"

namespace Template {

/// The root node of the busy overlay "uiscene_busy": the canvas whose disabled value hides it, and its message.
///     !UiDataPanelBusy { rootCanvas: canvas, messageText: message }
class UiDataPanelBusy final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelBusy>& type) {
        type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
            .Field("rootCanvas", &UiDataPanelBusy::rootCanvas)
            .Field("messageText", &UiDataPanelBusy::messageText);
    }
    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Ref<Kelvane::Ui::UiDataStorageNodeText> messageText;
};

}  // namespace Template
