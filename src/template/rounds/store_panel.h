#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "template/rounds/template_game_manager.h"
#include "template/store/store_panel.h"
#include "template/ui/template_ui_manager.h"

namespace Template::Rounds {

/// Which class the store opens on, and what it sells.
struct StorePanelData final : TemplateUiManager::IPanelData {
    StorePanelData(TemplateStoreManager::ProductClass initialProductClass, StoreScreen::ProductMap productMap)
        : InitialProductClass(initialProductClass), ProductMap(std::move(productMap)) {}
    TemplateStoreManager::ProductClass InitialProductClass;
    StoreScreen::ProductMap ProductMap;
};

/// The round flow's store, opened in place of the main menu. An individually priced class is bought by picking a
/// product first.
class StorePanel final : public TemplateUiManager::PanelOf<StorePanelData> {
public:
    using PanelOf::PanelOf;

    static constexpr std::string_view SceneName = "uiscene_store";

    void Setup(bool recycled, TemplateGameManager* owner, StorePanelData data) override;
    void OnClose(bool recycle) override;
    void Close(std::function<void()> completion);
    bool Changed() const { return screen && screen->Changed(); }
    StoreScreen& Screen() const { return Require(screen.get()); }

    /// The main menu's state to return to once the store closes; none when no menu was open.
    std::optional<TemplateGameManager::MenuState> menuState;
    Event<> closedEvent;

private:
    std::shared_ptr<StoreScreen> screen;
};

}  // namespace Template::Rounds
