#pragma once

#include <cstdint>
#include <string_view>

#include "template/rounds/menu_selector.h"
#include "template/rounds/template_game_manager.h"
#include "template/ui/bounce.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/nodes/transform_nodes.h"

namespace Kelvane::Ui {

/// The buttons of the round flow's main menu that its navigation bar shows, one bit each.
enum class NavigationBarButtonId : std::int32_t {
    None = 0,
    Leaderboards = 4,
    Like = 8,
    Upload = 16,
    Rate = 32,
    StoreBasic = 64,
    StorePremium = 128,
    StoreEnvironment = 256,
    Reward = 512,
    Settings = 1024,
    StoreCombined = 2048,
    StoreSpecial = 4096,
    All = 8191
};
BOOST_DESCRIBE_ENUM(NavigationBarButtonId, None, Leaderboards, Like, Upload, Rate, StoreBasic, StorePremium,
                    StoreEnvironment, Reward, Settings, StoreCombined, StoreSpecial, All)

/// The main menu's navigation bar: which of its buttons show.
class UiDataStorageNodeSelectorNavigationBarBitmask final
    : public UiDataStorageNodeSelectorBitmaskEnumeration<NavigationBarButtonId> {
public:
    using ButtonId = NavigationBarButtonId;
};

}  // namespace Kelvane::Ui

namespace Template {

using Kelvane::Ui::UiDataStorageNodeButton;
using Kelvane::Ui::UiDataStorageNodeNumberText;
using Kelvane::Ui::UiDataStorageNodeSelectorToggle;
using Kelvane::Ui::UiDataStorageNodeText;

class UiDataStorageNodeSelectorBannerSetting final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<RuntimeConfiguration::BannerSetting> {};
class UiDataStorageNodeSelectorSettingsAvailability final
    : public Kelvane::Ui::UiDataStorageNodeSelectorBitmaskEnumeration<TemplateGameManager::SettingsAvailability> {};

/// The main menu "uiscene_main_menu": the start button, the record state with the scores, the settings drawer, the
/// extra life, the store buttons with the balance and the advert that pays into it, and the navigation bar that shows
/// which of them are offered. The share, upload, leaderboard, rate, streak and consent entries are bound for a game
/// that has those services; the template sets no navigation bit for any but the leaderboard, so they stay hidden.
/// Every node but the start button may be left out.
class UiDataPanelMainMenu final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelMainMenu>& type);

    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Ref<UiDataStorageNodeButton> startButton;
    Ref<Kelvane::Ui::UiDataStorageNodeImage> logo;
    Ref<UiDataStorageNodeNumberText> highScore, previousScore, currency;
    Ref<Kelvane::Ui::UiDataStorageNodeSelectorNavigationBarBitmask> navigationButtonMask;
    Ref<UiDataStorageNodeButton> shareButton, uploadButton, leaderboardButton, rateButton, streakButton;
    Ref<UiDataStorageNodeSelectorToggle> streakSelector, streakNotificationSelector;
    Ref<UiDataStorageNodeNumberText> streakNoticationCount;
    Ref<UiDataStorageNodeSelectorMenu> stateSelector;
    Ref<UiDataStorageNodeSelectorBannerSetting> bannerSelector;
    Ref<UiDataStorageNodeSelectorToggle> extraLifeSelector;
    Ref<UiDataStorageNodeButton> extraLifeButton;
    Ref<UiDataStorageNodeSelectorToggle> startButtonSelector, scoreSelector, currencySelector;
    // The store buttons, one for each class and one for the combined classes; each may be left out.
    Ref<UiDataStorageNodeButton> storeBasicButton, storePremiumButton, storeSpecialButton, storeEnvironmentButton,
        storeCombinedButton;
    Ref<UiDataStorageNodeSelectorToggle> storeBasicButtonBadgeSelector, storePremiumButtonBadgeSelector,
        storeSpecialButtonBadgeSelector, storeEnvironmentButtonBadgeSelector, storeCombinedButtonBadgeSelector;
    Ref<UiDataStorageNodeNumberText> storeBasicBadgeText, storePremiumBadgeText, storeSpecialBadgeText,
        storeEnvironmentBadgeText, storeCombinedBadgeText;
    Ref<UiDataStorageNodeButton> rewardButton;
    Ref<UiDataStorageNodeNumberText> rewardAmountText;
    Ref<UiDataStorageNodeText> likeText, uploadText, leaderboardText, rateText, storeBasicText, storePremiumText,
        storeSpecialText, storeEnvironmentText, storeCombinedText;
    Ref<Kelvane::Ui::UiDataStorageNodeImage> likeTextBackingImage, uploadTextBackingImage, leaderboardTextBackingImage,
        rateTextBackingImage, storeBasicTextBackingImage, storePremiumTextBackingImage, storeSpecialTextBackingImage,
        storeEnvironmentTextBackingImage, storeCombinedTextBackingImage;
    Ref<UiDataStorageNodeBounce> likeBounce, uploadBounce, leaderboardBounce, rateBounce, storeBasicBounce,
        storePremiumBounce, storeSpecialBounce, storeEnvironmentBounce, storeCombinedBounce, rewardBounce;
    Ref<UiDataStorageNodeButton> settingsButton;
    /// Fires when a press is released anywhere outside the settings drawer.
    Ref<Kelvane::Ui::UiDataStorageNodeAntiButton> settingsCloseButton;
    Ref<UiDataStorageNodeSelectorToggle> settingsMenuSelector;
    Ref<UiDataStorageNodeButton> soundButton;
    Ref<UiDataStorageNodeSelectorToggle> soundEnabledSelector;
    Ref<UiDataStorageNodeButton> musicButton;
    Ref<UiDataStorageNodeSelectorToggle> musicEnabledSelector;
    Ref<UiDataStorageNodeButton> hapticButton;
    Ref<UiDataStorageNodeSelectorToggle> hapticEnabledSelector;
    Ref<UiDataStorageNodeButton> nameButton;
    Ref<Kelvane::Ui::UiDataStorageNodeRawText> nameText;
    Ref<UiDataStorageNodeButton> gdprButton;
    Ref<Kelvane::Ui::UiDataStorageNodeAnimate> settingsMenuAnimate;
    Ref<UiDataStorageNodeSelectorSettingsAvailability> settingsAvailability;
    Ref<Kelvane::Ui::UiDataStorageNodeTransform> crossPromotionMarker;
};

namespace Rounds {

/// What the main menu shows first.
struct MainMenuPanelData final : TemplateUiManager::IPanelData {
    explicit MainMenuPanelData(TemplateGameManager::MenuState state) : State(state) {}
    TemplateGameManager::MenuState State;
};

class MainMenuPanel final : public TemplateUiManager::PanelOf<MainMenuPanelData> {
public:
    using PanelOf::PanelOf;

    static constexpr std::string_view SceneName = "uiscene_main_menu", MainMenuPanelKey = "MainMenuPanel",
                                      GameCountKey = "GameCount", PromotionCountKey = "PromoCount",
                                      MainMenuPanelGameCountKey = "GameManager_MainMenuPanel_GameCount",
                                      MainMenuPanelPromotionCountKey = "GameManager_MainMenuPanel_PromoCount";

    void Setup(bool recycled, TemplateGameManager* owner, MainMenuPanelData data) override;
    void OnClose(bool recycle) override;
    TemplateGameManager::MenuState MenuState() const { return menuState; }
    /// Stored counts for a game to keep; written without a save, and never by the template.
    int GameCount() const;
    void SetGameCount(int value);
    int PromotionCount() const;
    void SetPromotionCount(int value);
    /// The root canvas's disabled value; false without a root canvas.
    bool Disabled() const;
    void SetDisabled(bool value);
    void EnableMusicButton(bool enable);
    void EnableLogo(bool enable);
    void ShowSettings(bool show);
    bool SettingsOpen() const { return settingsPaused; }
    /// The extra-life offer follows whether an extra life can be had now.
    void RefreshExtraLife();
    /// Wires each store button whose class is shown to open the store there; true when any is shown.
    bool SetStoreAvailability(TemplateGameManager& gameManager);
    /// Badges every shown button with what the balance buys in its classes, and bounces the first of them (in the
    /// order environment, special, premium, basic, combined) that has any; true when one has.
    bool BounceAndBadge(TemplateStoreManager& store);
    void StopBounce();
    bool StoreAvailable() const { return storeAvailable; }
    /// Offers the advert that pays the store's reward, when one can be shown.
    void EnableRewardButton(bool recycled);
    /// The store's balance, in the currency number.
    void ShowCurrency();
    void ShowPlayerName();

    Event<> PanelHasClosed, PanelHasRecycled;

private:
    UiDataPanelMainMenu& Nodes() const;
    void ShowCrossPromotion(bool show);
    void SetupSettings();
    void FinishClosingSettings();
    void ShowNavigationButton(Kelvane::Ui::NavigationBarButtonId button, bool shown);

    Ref<TemplateGameManager> owner;
    TemplateGameManager::MenuState menuState = TemplateGameManager::MenuState::Launch;
    bool settingsPaused = false, storeAvailable = false;
    Connections wiring;
    Connection markerRegistered, hideOnClose, hideOnRecycle;
};

}  // namespace Rounds
}  // namespace Template
