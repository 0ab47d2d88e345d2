/*
 * Connects the mini-game's manager to a `StoreScreen`, which does the store's work. `Setup` builds
 * the screen on first use and opens it with hooks that lead back to the manager; `Close` passes
 * the caller's completion to the screen.
 */
#include "template/incremental/store_panel.h"

#include "template/incremental/meta_game_manager.h"

namespace Template::Incremental {

void StorePanel::Setup(bool recycled, MetaGameManager& gameManager, const StorePanelData& data) {
    // Built once and kept: a later `Setup` on the same panel skips the node lookup and only opens
    // the screen again with new data and hooks.
    if (!screen) {
        auto* nodes = GetPanelData<UiDataPanelStore>();
        if (!nodes) throw NullReferenceError("The panel " + std::string(SceneName) + " has no data node");
        screen = std::make_shared<StoreScreen>(BoundManager(), *this, *nodes, false);
    }
    // The hooks can run long after this call, so they hold a `Ref` and test it before each use of
    // the manager.
    Ref<MetaGameManager> manager(&gameManager);
    StoreScreen::Hooks hooks{.backOut =
                                 [manager] {
                                     if (manager) manager->CloseStore();
                                 },
                             .showRewardedAdvert =
                                 [manager](std::function<void()> watched, std::function<void()> failed) {
                                     if (manager) manager->ShowRewardedAdvert(watched, failed, "Store");
                                 },
                             .rewardAvailable = [] { return false; }};
    screen->Open(recycled, gameManager.StoreManager(), data.ProductMap, data.InitialProductClass, std::move(hooks));
}

void StorePanel::Close(std::function<void()> completion) {
    if (screen) {
        screen->Close(std::move(completion));
    } else if (completion) {
        // With no screen to close, the completion runs at once, so a caller waiting on it still
        // continues.
        completion();
    }
}

}  // namespace Template::Incremental
