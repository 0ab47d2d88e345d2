#pragma once

#include <functional>
#include <memory>

#include "template/store/store_panel.h"
#include "ui/model/ui_manager.h"

namespace Template::Incremental {

class MetaGameManager;

/// Which class the mini-game's store opens on, and what it sells.
struct StorePanelData {
    TemplateStoreManager::ProductClass InitialProductClass;
    StoreScreen::ProductMap ProductMap;
};

/// The mini-game's store. Every class buys at random among what the balance covers.
class StorePanel final : public Kelvane::Ui::UiManager::Panel {
public:
    using Panel::Panel;

    static constexpr std::string_view SceneName = "uiscene_store";

    void Setup(bool recycled, MetaGameManager& gameManager, const StorePanelData& data);
    void Close(std::function<void()> completion);
    bool Changed() const { return screen && screen->Changed(); }
    StoreScreen& Screen() const { return Require(screen.get()); }

private:
    std::shared_ptr<StoreScreen> screen;
};

}  // namespace Template::Incremental
