#include "ui/widgets/text_populators.h"

namespace Kelvane::Ui {

void UiRawTextPopulator::Refresh() {
    Text* target = text.Get();
    const UiDataStorageNodeRawText* data = node.Get();
    if (!target || !data) return;
    const std::string& raw = textValue.Peek();
    std::string shown = data->bypassFormatting ? raw : data->FormatText(raw);
    ShowLook(*target);
    SetText(*target, std::move(shown));
}

void RegisterTextPopulators() {
    Register<UiRawTextPopulator>();
}

}  // namespace Kelvane::Ui
