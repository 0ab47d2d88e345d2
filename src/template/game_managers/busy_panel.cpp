/*
 * Writes the busy overlay's state and message into its panel data, where showing a message first
 * makes the panel visible.
 */
#include "template/game_managers/busy_panel.h"

namespace Template {

void BusyPanel::SetVisible(bool visible) {
    // Set before the null check, so `Visible` answers correctly even without panel data.
    disabled = !visible;
    UiDataPanelBusy* data = PanelData();
    if (!data) return;
    if (data->rootCanvas) data->rootCanvas->disabled.SetValue(disabled);
    if (!visible && data->messageText) data->messageText->text.Unset();
}

void BusyPanel::Show(const std::string& message) {
    SetVisible(true);
    UiDataPanelBusy* data = PanelData();
    if (data && data->messageText) data->messageText->text.SetValue(Kelvane::Localisation::LocalisationString(message));
}

}  // namespace Template
