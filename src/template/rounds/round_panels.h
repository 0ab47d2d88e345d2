#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "template/rounds/template_game_manager.h"
#include "template/ui/bounce.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/media_nodes.h"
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

/// Which variant of the main menu or the continue offer shows.
class UiDataStorageNodeSelectorMenu final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<TemplateGameManager::MenuState> {};

class UiDataStorageNodeSelectorBannerSetting final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<RuntimeConfiguration::BannerSetting> {};
class UiDataStorageNodeSelectorSettingsAvailability final
    : public Kelvane::Ui::UiDataStorageNodeSelectorBitmaskEnumeration<TemplateGameManager::SettingsAvailability> {};
/// Which layout the continue offer takes.
class UiDataStorageNodeSelectorContinueLayout final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<ContinueLayout> {};
/// The continue offer's buttons, as flags: "Skip|Share" shows those two.
class UiDataStorageNodeSelectorContinueState final
    : public Kelvane::Ui::UiDataStorageNodeSelectorBitmaskEnumeration<TemplateGameManager::ContinueButton> {};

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

/// The continue offer "uiscene_continue", also the blocker before an interstitial. Its state selector holds the
/// buttons on offer as `ContinueButton` flags.
class UiDataPanelContinue final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelContinue>& type);

    Ref<UiDataStorageNodeSelectorContinueState> continueState;
    Ref<UiDataStorageNodeButton> skipButton, continueButton, shareButton;
    Ref<UiDataStorageNodeText> noThanksText;
    Ref<UiDataStorageNodeButton> noThanksButton;
    Ref<UiDataStorageNodeSelectorMenu> menuSelector;
    Ref<UiDataStorageNodeNumberText> score, highScore;
    Ref<UiDataStorageNodeSelectorToggle> scoreSelector;
    Ref<UiDataStorageNodeSelectorContinueLayout> layoutSelector;
    Ref<UiDataStorageNodeSelectorToggle> noThanksSelector;
    Ref<UiDataStorageNodeNumberText> countdownText;
    Ref<Kelvane::Ui::UiDataStorageNodeProgress> countdownProgress;
};

/// The bonus offer "uiscene_bonus".
class UiDataPanelBonus final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelBonus>& type);

    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Ref<Kelvane::Ui::UiDataStorageNodeAnimate> bonusAnimate;
    Ref<UiDataStorageNodeButton> closeButton, proceedButton;
};

/// The tips "uiscene_tips": one tip at a time, a tap anywhere for the next.
class UiDataPanelTips final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelTips>& type);

    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Ref<Kelvane::Ui::UiDataStorageNodeCanvasGroup> rootCanvasGroup;
    Ref<UiDataStorageNodeButton> tapButton;
    Ref<UiDataStorageNodeText> titleText, bodyText;
    Ref<UiDataStorageNodeSelectorToggle> titleSelector, pageSelector;
    Ref<UiDataStorageNodeNumberText> pageNumber, pageCount;
};

/// The in-game panel "uiscene_ingame_menu", which keeps room for a banner.
class UiDataPanelInGame final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelInGame>& type);

    Ref<UiDataStorageNodeSelectorToggle> bannerSelector;
};

/// The cross-promotion panel "uiscene_crosspromotion": its alpha shows it, its screen position places it, its video
/// player plays the promoted video, and its button is the player's tap.
class UiDataPanelCrossPromotion final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelCrossPromotion>& type);

    Ref<Kelvane::Ui::UiDataStorageNodeCanvasGroup> canvasGroup;
    Ref<Kelvane::Ui::UiDataStorageNodeScreenPosition> transform;
    Ref<Kelvane::Ui::UiDataStorageNodeVideoPlayer> videoPlayer;
    Ref<UiDataStorageNodeButton> button;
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

/// What the continue offer shows and does: its variant, its buttons (`ContinueButton` flags) and their actions, and
/// the decline button's text, empty for the panel's own.
struct ContinuePanelData final : TemplateUiManager::IPanelData {
    ContinuePanelData(TemplateGameManager::MenuState state, int buttonsState, std::function<void()> onContinue,
                      std::function<void(TemplateGameManager::SkipType)> onSkip, std::function<void()> onBypass,
                      std::string bypassText)
        : State(state),
          ButtonsState(buttonsState),
          Continue(std::move(onContinue)),
          Skip(std::move(onSkip)),
          Bypass(std::move(onBypass)),
          BypassText(std::move(bypassText)) {}

    TemplateGameManager::MenuState State;
    int ButtonsState;
    std::function<void()> Continue;
    std::function<void(TemplateGameManager::SkipType)> Skip;
    std::function<void()> Bypass;
    std::string BypassText;
};

/// The continue offer, with its optional countdown that declines by itself and its delay before the decline shows.
class ContinuePanel final : public TemplateUiManager::PanelOf<ContinuePanelData> {
public:
    using PanelOf::PanelOf;
    using Data = ContinuePanelData;

    static constexpr std::string_view SceneName = "uiscene_continue";

    void Setup(bool recycled, TemplateGameManager* owner, Data data) override;
    void OnClose(bool recycle) override;
    void Continue();
    void Skip();
    void Bypass();
    void Share();

private:
    UiDataPanelContinue& Nodes() const;
    Routine Countdown(float duration);
    Routine EnableReject(float delay);

    std::optional<Data> ContinueData;
    Ref<TemplateGameManager> gameManager;
    Connections buttons;
    RoutineHandle countdown, reject;
};

class BonusPanel final : public TemplateUiManager::Panel {
public:
    using Panel::Panel;

    static constexpr std::string_view SceneName = "uiscene_bonus";

    void Setup(bool recycled, TemplateGameManager* owner) override;
    void OnClose(bool /*recycle*/) override {}
    void Show(std::function<void()> success, std::function<void()> failure, std::string placement);
    bool Visible() const;

private:
    UiDataPanelBonus& Nodes() const;
    void Close(bool proceed);

    Ref<TemplateGameManager> owner;
    std::function<void()> successAction, failureAction;
    std::string placement;
    Connections wiring;
};

class TipsPanel final : public TemplateUiManager::Panel {
public:
    using Panel::Panel;

    static constexpr std::string_view SceneName = "uiscene_tips";

    /// Both are localisation keys.
    struct Tip {
        Tip(std::string title, std::string body) : Title(std::move(title)), Body(std::move(body)) {}
        std::string Title, Body;
    };

    void Setup(bool recycled, TemplateGameManager* owner) override;
    void OnClose(bool /*recycle*/) override {}
    /// Throws `ArgumentError` for an empty list.
    void SetTipList(std::vector<Tip> tips);
    void ClearTipList();
    int Count() const { return list ? static_cast<int>(list->size()) : 0; }
    int Index() const { return tipIndex; }
    /// Throws `OutOfRangeError` outside the list.
    void SetIndex(int value);
    void SetEnabled(bool value);
    bool Enabled() const { return enabled; }

private:
    UiDataPanelTips& Nodes() const;

    std::optional<std::vector<Tip>> list;
    int tipIndex = 0;
    bool enabled = false;
    Connections wiring;
};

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

/// Plays a promoted application at a place of the screen and opens its store page when tapped.
class CrossPromotionPanel final : public TemplateUiManager::Panel {
public:
    using Panel::Panel;

    static constexpr std::string_view SceneName = "uiscene_crosspromotion";

    void Setup(bool recycled, TemplateGameManager* owner) override;
    void OnClose(bool recycle) override;
    void Show(Vector2 position);
    /// Throws `ArgumentError` for an empty cache entry.
    void Show(const Kelvane::Cache::CacheUrl& video, std::string link, std::function<void()> impression,
              std::function<void()> clicked);
    /// The video is ready to play: the panel shows and the impression counts.
    void VideoReady();
    void Hide();
    bool Showing() const { return showing; }
    bool Visible() const { return visible; }

private:
    UiDataPanelCrossPromotion& Nodes() const;
    void SetVisible(bool value);
    void Pressed();

    Ref<TemplateGameManager> gameManager;
    bool showing = false, visible = false;
    std::string linkUrl;
    std::function<void()> impressionAction, clickedAction;
    Connection pressed, ready;
};

}  // namespace Rounds
}  // namespace Template
