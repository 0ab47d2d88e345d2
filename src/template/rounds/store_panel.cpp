/*
 * Puts a StoreScreen into a panel of the round flow. Setup builds the screen on its first call and
 * opens it on each call with new hooks, through which the screen reaches the game manager to leave
 * or to show a rewarded advert.
 */
#include "template/rounds/store_panel.h"

namespace Template::Rounds {

void StorePanel::Setup(bool recycled, TemplateGameManager* owner, StorePanelData data) {
    if (!owner) throw ArgumentError("The store needs its game manager");
    if (!screen) {
        auto* nodes = GetPanelData<UiDataPanelStore>();
        if (!nodes) throw NullReferenceError("The panel " + std::string(SceneName) + " has no data node");
        screen = std::make_shared<StoreScreen>(BoundManager(), *this, *nodes, true);
    }
    // The hooks test this Ref on each call and do nothing without a manager.
    Ref<TemplateGameManager> manager(owner);
    StoreScreen::Hooks hooks{
        .backOut =
            [manager] {
                if (!manager) return;
                // LoadStore hid the banner; it stays hidden unless the menu shows one.
                manager->HideBannerAdvert(!manager->MenuBannerVisible());
                manager->CloseStore();
            },
        .showRewardedAdvert =
            [manager](std::function<void()> watched, std::function<void()> failed) {
                if (manager) manager->ShowRewardedAdvert(AdvertServedReason::Store, watched, failed, false);
            },
        .rewardAvailable = [manager] { return manager && manager->CanShowAdvert(AdType::VideoReward); }};
    screen->Open(recycled, owner->StoreManager(), data.ProductMap, data.InitialProductClass, std::move(hooks));
}

void StorePanel::OnClose(bool /*recycle*/) {
    closedEvent();
}

void StorePanel::Close(std::function<void()> completion) {
    if (screen) {
        screen->Close(std::move(completion));
    } else if (completion) {
        // With no screen to wait for, the completion runs at once.
        completion();
    }
}

}  // namespace Template::Rounds
