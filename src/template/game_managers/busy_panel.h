#pragma once

#include <string>

#include "template/game_managers/basic_template_game_manager.h"
#include "template/ui/template_panel_data.h"
#include "ui/model/ui_manager.h"

namespace Template {

/// The busy overlay as loaded from "uiscene_busy": visibility is its root canvas's disabled value, and hiding clears
/// the message. A panel whose root node lacks the canvas or the message keeps only its own flag for the missing one.
class BusyPanel final : public Kelvane::Ui::UiManager::Panel, public IBusyPanel {
public:
    using Panel::Panel;

    static constexpr const char* SceneName = "uiscene_busy";

    bool Visible() const override { return !disabled; }
    void SetVisible(bool visible) override;
    /// Shows the panel with the message as a localisation key.
    void Show(const std::string& message) override;
    void Setup() { SetVisible(false); }

private:
    UiDataPanelBusy* PanelData() const { return GetPanelData<UiDataPanelBusy>(); }

    bool disabled = false;
};

}  // namespace Template
