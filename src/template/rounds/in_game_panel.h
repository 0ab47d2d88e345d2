#pragma once

#include <string_view>

#include "template/rounds/template_game_manager.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/selector_nodes.h"

namespace Template {

using Kelvane::Ui::UiDataStorageNodeSelectorToggle;

/// The in-game panel "uiscene_ingame_menu", which keeps room for a banner.
class UiDataPanelInGame final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelInGame>& type);

    Ref<UiDataStorageNodeSelectorToggle> bannerSelector;
};

namespace Rounds {

/// The state of the menu the in-game panel was loaded in, which it does not read.
struct InGamePanelData final : TemplateUiManager::IPanelData {
    explicit InGamePanelData(TemplateGameManager::MenuState state) : State(state) {}
    TemplateGameManager::MenuState State;
};

class InGamePanel final : public TemplateUiManager::PanelOf<InGamePanelData> {
public:
    using PanelOf::PanelOf;

    static constexpr std::string_view SceneName = "uiscene_ingame_menu";

    void Setup(bool recycled, TemplateGameManager* owner, InGamePanelData data) override;
    void OnClose(bool /*recycle*/) override {}

private:
    Connection toggled, available;
};

}  // namespace Rounds
}  // namespace Template
