/*
 * Fills and runs the template's panels: main menu, continue offer, bonus offer, tips, in-game
 * banner room and cross-promotion. Setup ties a panel's data nodes to the game manager: presses
 * become calls on the manager, and its values are written back into toggles, numbers and texts. A
 * panel can be set up again while recycled, so most lasting wiring sits behind the recycled flag,
 * while OnClose takes back what one showing started. Callbacks that can outlast a menu hold the
 * manager and ask it for the menu open at that time.
 */
#include "template/rounds/bonus_panel.h"
#include "template/rounds/continue_panel.h"
#include "template/rounds/cross_promotion_panel.h"
#include "template/rounds/in_game_panel.h"
#include "template/rounds/main_menu_panel.h"
#include "template/rounds/tips_panel.h"

#include <limits>

#include "data/preferences/player_preferences.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/application.h"
#include "services/adverts/template_advert_manager.h"
#include "template/rounds/placeholder_game_managers.h"
#include "template/rounds/template_cross_promotion_manager.h"
#include "ui/model/input/haptic_feedback.h"
#include "ui/model/input/keyboard_manager.h"

namespace Template {

using Kelvane::Localisation::LocalisationString;
using Kelvane::Ui::ToggleState;

namespace {

// Accepts a null selector and does nothing with it, which is what lets callers pass an optional
// node straight from its Ref.
void SetToggle(UiDataStorageNodeSelectorToggle* selector, bool on) {
    if (selector) selector->SetCurrentState(on ? ToggleState::On : ToggleState::Off);
}

// Turns a missing data node into an error that names the panel's scene, so the Nodes() accessors
// can hand out a reference.
template <class Node>
Node& RequireNode(Node* node, std::string_view panel) {
    if (!node) throw NullReferenceError("The panel " + std::string(panel) + " has no data node");
    return *node;
}

}  // namespace

// Pairs a registered name with each node member. The compiler checks the member pointer but not
// the string, and a node added to the class is not registered until it has a line here too.
void UiDataPanelMainMenu::Describe(TypeBuilder<UiDataPanelMainMenu>& type) {
    using P = UiDataPanelMainMenu;
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
        .Field("rootCanvas", &P::rootCanvas)
        .Field("startButton", &P::startButton)
        .Field("logo", &P::logo)
        .Field("highScore", &P::highScore)
        .Field("previousScore", &P::previousScore)
        .Field("currency", &P::currency)
        .Field("navigationButtonMask", &P::navigationButtonMask)
        .Field("shareButton", &P::shareButton)
        .Field("uploadButton", &P::uploadButton)
        .Field("leaderboardButton", &P::leaderboardButton)
        .Field("rateButton", &P::rateButton)
        .Field("streakButton", &P::streakButton)
        .Field("streakSelector", &P::streakSelector)
        .Field("streakNotificationSelector", &P::streakNotificationSelector)
        .Field("streakNoticationCount", &P::streakNoticationCount)
        .Field("stateSelector", &P::stateSelector)
        .Field("bannerSelector", &P::bannerSelector)
        .Field("extraLifeSelector", &P::extraLifeSelector)
        .Field("extraLifeButton", &P::extraLifeButton)
        .Field("startButtonSelector", &P::startButtonSelector)
        .Field("scoreSelector", &P::scoreSelector)
        .Field("currencySelector", &P::currencySelector)
        .Field("storeBasicButton", &P::storeBasicButton)
        .Field("storePremiumButton", &P::storePremiumButton)
        .Field("storeSpecialButton", &P::storeSpecialButton)
        .Field("storeEnvironmentButton", &P::storeEnvironmentButton)
        .Field("storeCombinedButton", &P::storeCombinedButton)
        .Field("storeBasicButtonBadgeSelector", &P::storeBasicButtonBadgeSelector)
        .Field("storePremiumButtonBadgeSelector", &P::storePremiumButtonBadgeSelector)
        .Field("storeSpecialButtonBadgeSelector", &P::storeSpecialButtonBadgeSelector)
        .Field("storeEnvironmentButtonBadgeSelector", &P::storeEnvironmentButtonBadgeSelector)
        .Field("storeCombinedButtonBadgeSelector", &P::storeCombinedButtonBadgeSelector)
        .Field("storeBasicBadgeText", &P::storeBasicBadgeText)
        .Field("storePremiumBadgeText", &P::storePremiumBadgeText)
        .Field("storeSpecialBadgeText", &P::storeSpecialBadgeText)
        .Field("storeEnvironmentBadgeText", &P::storeEnvironmentBadgeText)
        .Field("storeCombinedBadgeText", &P::storeCombinedBadgeText)
        .Field("rewardButton", &P::rewardButton)
        .Field("rewardAmountText", &P::rewardAmountText)
        .Field("likeText", &P::likeText)
        .Field("uploadText", &P::uploadText)
        .Field("leaderboardText", &P::leaderboardText)
        .Field("rateText", &P::rateText)
        .Field("storeBasicText", &P::storeBasicText)
        .Field("storePremiumText", &P::storePremiumText)
        .Field("storeSpecialText", &P::storeSpecialText)
        .Field("storeEnvironmentText", &P::storeEnvironmentText)
        .Field("storeCombinedText", &P::storeCombinedText)
        .Field("likeTextBackingImage", &P::likeTextBackingImage)
        .Field("uploadTextBackingImage", &P::uploadTextBackingImage)
        .Field("leaderboardTextBackingImage", &P::leaderboardTextBackingImage)
        .Field("rateTextBackingImage", &P::rateTextBackingImage)
        .Field("storeBasicTextBackingImage", &P::storeBasicTextBackingImage)
        .Field("storePremiumTextBackingImage", &P::storePremiumTextBackingImage)
        .Field("storeSpecialTextBackingImage", &P::storeSpecialTextBackingImage)
        .Field("storeEnvironmentTextBackingImage", &P::storeEnvironmentTextBackingImage)
        .Field("storeCombinedTextBackingImage", &P::storeCombinedTextBackingImage)
        .Field("likeBounce", &P::likeBounce)
        .Field("uploadBounce", &P::uploadBounce)
        .Field("leaderboardBounce", &P::leaderboardBounce)
        .Field("rateBounce", &P::rateBounce)
        .Field("storeBasicBounce", &P::storeBasicBounce)
        .Field("storePremiumBounce", &P::storePremiumBounce)
        .Field("storeSpecialBounce", &P::storeSpecialBounce)
        .Field("storeEnvironmentBounce", &P::storeEnvironmentBounce)
        .Field("storeCombinedBounce", &P::storeCombinedBounce)
        .Field("rewardBounce", &P::rewardBounce)
        .Field("settingsButton", &P::settingsButton)
        .Field("settingsCloseButton", &P::settingsCloseButton)
        .Field("settingsMenuSelector", &P::settingsMenuSelector)
        .Field("soundButton", &P::soundButton)
        .Field("soundEnabledSelector", &P::soundEnabledSelector)
        .Field("musicButton", &P::musicButton)
        .Field("musicEnabledSelector", &P::musicEnabledSelector)
        .Field("hapticButton", &P::hapticButton)
        .Field("hapticEnabledSelector", &P::hapticEnabledSelector)
        .Field("nameButton", &P::nameButton)
        .Field("nameText", &P::nameText)
        .Field("gdprButton", &P::gdprButton)
        .Field("settingsMenuAnimate", &P::settingsMenuAnimate)
        .Field("settingsAvailability", &P::settingsAvailability)
        .Field("crossPromotionMarker", &P::crossPromotionMarker);
}

void UiDataPanelContinue::Describe(TypeBuilder<UiDataPanelContinue>& type) {
    using P = UiDataPanelContinue;
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
        .Field("continueState", &P::continueState)
        .Field("skipButton", &P::skipButton)
        .Field("continueButton", &P::continueButton)
        .Field("shareButton", &P::shareButton)
        .Field("noThanksText", &P::noThanksText)
        .Field("noThanksButton", &P::noThanksButton)
        .Field("menuSelector", &P::menuSelector)
        .Field("score", &P::score)
        .Field("highScore", &P::highScore)
        .Field("scoreSelector", &P::scoreSelector)
        .Field("layoutSelector", &P::layoutSelector)
        .Field("noThanksSelector", &P::noThanksSelector)
        .Field("countdownText", &P::countdownText)
        .Field("countdownProgress", &P::countdownProgress);
}

void UiDataPanelBonus::Describe(TypeBuilder<UiDataPanelBonus>& type) {
    using P = UiDataPanelBonus;
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
        .Field("rootCanvas", &P::rootCanvas)
        .Field("bonusAnimate", &P::bonusAnimate)
        .Field("closeButton", &P::closeButton)
        .Field("proceedButton", &P::proceedButton);
}

void UiDataPanelTips::Describe(TypeBuilder<UiDataPanelTips>& type) {
    using P = UiDataPanelTips;
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
        .Field("rootCanvas", &P::rootCanvas)
        .Field("rootCanvasGroup", &P::rootCanvasGroup)
        .Field("tapButton", &P::tapButton)
        .Field("titleText", &P::titleText)
        .Field("titleSelector", &P::titleSelector)
        .Field("bodyText", &P::bodyText)
        .Field("pageNumber", &P::pageNumber)
        .Field("pageCount", &P::pageCount)
        .Field("pageSelector", &P::pageSelector);
}

void UiDataPanelInGame::Describe(TypeBuilder<UiDataPanelInGame>& type) {
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>().Field("bannerSelector", &UiDataPanelInGame::bannerSelector);
}

void UiDataPanelCrossPromotion::Describe(TypeBuilder<UiDataPanelCrossPromotion>& type) {
    using P = UiDataPanelCrossPromotion;
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
        .Field("canvasGroup", &P::canvasGroup)
        .Field("transform", &P::transform)
        .Field("videoPlayer", &P::videoPlayer)
        .Field("button", &P::button);
}

namespace Rounds {

using Menu = TemplateGameManager::MenuState;
using NavigationButton = Kelvane::Ui::NavigationBarButtonId;

// Looks the data node up at each call and throws when there is none, so the methods that go
// through it need no null test for the panel data itself, only for the single nodes.
UiDataPanelMainMenu& MainMenuPanel::Nodes() const {
    return RequireNode(GetPanelData<UiDataPanelMainMenu>(), SceneName);
}

void MainMenuPanel::Setup(bool recycled, TemplateGameManager* gameManager, MainMenuPanelData data) {
    TemplateGameManager& manager = Require(gameManager);
    const Menu state = data.State;
    owner = &manager;
    menuState = state;
    UiDataPanelMainMenu& nodes = Nodes();
    // Button handlers, store wiring and settings wiring are added on the first set-up and kept
    // through recycling; repeating them would make one press run its handler twice. What follows
    // this block is refreshed at each set-up.
    if (!recycled) {
        Ref<TemplateGameManager> game(&manager);
        if (nodes.startButton) {
            // The handler holds the manager and not the panel, because its first step closes this
            // very menu.
            wiring += nodes.startButton->pressedAction.Add([game] {
                if (!game) return;
                game->CloseMainMenu(false);
                // Tested after the menu has closed, so it judges the state that the close leaves
                // behind. In a state other than Reset the press ends in an error, with the menu
                // already closed.
                if (game->GameState() != TemplateGameManager::State::Reset) {
                    throw InvalidOperationError(
                        "Game cannot be started from the: " + std::string(EnumName(game->GameState())) + ": state");
                }
                game->HandleStartGame(TemplateGameManager::StartGameReason::NewGame);
            });
        }
        if (nodes.extraLifeButton) {
            wiring += nodes.extraLifeButton->pressedAction.Add([this, game] {
                if (!game) return;
                game->ShowExtraLifeAdvert();
                // The offer is switched off as soon as the advert has been asked for, without
                // waiting for its outcome; RefreshExtraLife brings it back when an extra life can
                // be had.
                SetToggle(Nodes().extraLifeSelector.Get(), false);
            });
        }
        if (nodes.leaderboardButton) {
            wiring += nodes.leaderboardButton->pressedAction.Add([game] {
                if (game) game->DisplayLeaderboard();
            });
        }
        // Decided on the first set-up and kept for recycled ones. The short circuit matters:
        // SetStoreAvailability also wires and shows the buttons, which must not happen when the
        // store is not available.
        storeAvailable = manager.StoreManager().Available() && SetStoreAvailability(manager);
        if (!storeAvailable) SetToggle(nodes.currencySelector.Get(), false);
        // A store closed after a purchase, a selection or a reward leaves another balance behind.
        Listen<NotificationStoreChange>(this, [this](NotificationStoreChange&) { ShowCurrency(); });
        SetupSettings();
        if (manager.LeaderboardVisible()) ShowNavigationButton(NavigationButton::Leaderboards, true);
    }
    SetToggle(nodes.soundEnabledSelector.Get(), manager.SoundEnabled());
    SetToggle(nodes.hapticEnabledSelector.Get(), manager.HapticEnabled());
    ShowPlayerName();
    SetToggle(nodes.settingsMenuSelector.Get(), false);
    if (storeAvailable) {
        BounceAndBadge(manager.StoreManager());
        // Undone when the menu closes.
        if (!IsListening<TemplateStoreManager::CurrencyChangeNotification>(this)) {
            Listen<TemplateStoreManager::CurrencyChangeNotification>(
                this,
                [this](TemplateStoreManager::CurrencyChangeNotification& changed) { BounceAndBadge(changed.Manager); });
        }
        // The recycled flag is passed on so that the offer is worked out anew while the press
        // handler is added once.
        EnableRewardButton(recycled);
    }
    ShowCrossPromotion(manager.GameSettings().showCrossPromotion);
    // Both handlers end the promotion of this showing. OnClose raises one of the two events and
    // then disconnects both, so the next set-up starts with none left over.
    hideOnClose = PanelHasClosed.Add([this] { ShowCrossPromotion(false); });
    hideOnRecycle = PanelHasRecycled.Add([this] { ShowCrossPromotion(false); });

    const auto& settings = manager.GameSettings();
    const auto* logo = nodes.logo.Get();
    // A sprite that was assigned as null counts as having no logo, whereas a sprite that was never
    // assigned does not and goes on to the next choices.
    if (settings.neverDisplayLogo || (logo && logo->sprite.Assigned() && !logo->sprite.Value())) {
        EnableLogo(false);
    } else if (!settings.disableLogoAfterPlay) {
        // Without the setting to drop the logo after play, a completed level is the one state that
        // hides it.
        EnableLogo(state != Menu::LevelComplete);
    } else if (state != Menu::FirstLaunch && state != Menu::Launch) {
        EnableLogo(false);
    }
    EnableMusicButton(manager.SoundEnabled());
    // Music is shown as on only when sound is on as well: with music on and sound off the toggle
    // reads off, though the stored music choice is unchanged.
    SetToggle(nodes.musicEnabledSelector.Get(), manager.MusicEnabled() && manager.SoundEnabled());
    SetToggle(nodes.streakSelector.Get(), false);
    SetToggle(nodes.scoreSelector.Get(), !settings.disableScoreDisplay);
    if (nodes.highScore) nodes.highScore->SetNumber(manager.HighScore());
    if (nodes.previousScore) nodes.previousScore->SetNumber(manager.PreviousScore());
    ShowCurrency();
    if (nodes.stateSelector) nodes.stateSelector->SetCurrentState(state);
    // The orientation is read from the present screen size at each set-up. On a screen that is not
    // landscape the runtime configuration chooses where the banner goes.
    if (nodes.bannerSelector) {
        const Vector2 screen = App().Service<Input>().ScreenSize();
        // A landscape screen keeps the banner where it always is.
        nodes.bannerSelector->SetCurrentState(OrientationOf(screen) == ScreenOrientation::Landscape
                                                  ? RuntimeConfiguration::BannerSetting::Default
                                                  : manager.RuntimeConfiguration()->menuBannerSetting);
    }
    RefreshExtraLife();
    const bool launching = state == Menu::FirstLaunch || state == Menu::Launch;
    // Works out whether the start button shows. With autoStartGame alone it is hidden at launch
    // and shown otherwise, except after a completed level. With autoRestartGame alone it shows at
    // launch and is hidden in other states. With both it is hidden in all of them.
    bool start = true;
    if (state == Menu::LevelComplete || (settings.autoStartGame && launching)) {
        start = false;
    } else if (settings.autoRestartGame) {
        start = launching;
    }
    SetToggle(nodes.startButtonSelector.Get(), start);
}

namespace {

// One row of the store button table. The nodes are held as pointers to members, so the table
// belongs to no panel instance and a loop applies it to the current one with nodes.*button.member.
struct StoreButton {
    Ref<UiDataStorageNodeButton> UiDataPanelMainMenu::*button;
    Ref<UiDataStorageNodeText> UiDataPanelMainMenu::*text;
    Ref<Kelvane::Ui::UiDataStorageNodeImage> UiDataPanelMainMenu::*backing;
    Ref<UiDataStorageNodeBounce> UiDataPanelMainMenu::*bounce;
    Ref<UiDataStorageNodeSelectorToggle> UiDataPanelMainMenu::*badgeSelector;
    Ref<UiDataStorageNodeNumberText> UiDataPanelMainMenu::*badge;
    /// None for the combined button.
    std::optional<TemplateStoreManager::ProductClass> productClass;
    // The bit that shows this button in the navigation bar.
    NavigationButton navigation;
};

// Builds a row by pasting Kind into the member names: Basic gives storeBasicButton,
// storeBasicText, storeBasicBounce and NavigationButton::StoreBasic among others. Class is a
// separate argument because the combined row has no product class and passes std::nullopt.
#define KELVANE_STORE_BUTTON(Kind, Class)                                                                         \
    StoreButton {                                                                                                 \
        &UiDataPanelMainMenu::store##Kind##Button, &UiDataPanelMainMenu::store##Kind##Text,                       \
            &UiDataPanelMainMenu::store##Kind##TextBackingImage, &UiDataPanelMainMenu::store##Kind##Bounce,       \
            &UiDataPanelMainMenu::store##Kind##ButtonBadgeSelector, &UiDataPanelMainMenu::store##Kind##BadgeText, \
            Class, NavigationButton::Store##Kind                                                                  \
    }

using StoreClass = TemplateStoreManager::ProductClass;
/// In bounce order.
const StoreButton storeButtons[] = {
    KELVANE_STORE_BUTTON(Environment, StoreClass::Environment), KELVANE_STORE_BUTTON(Special, StoreClass::Special),
    KELVANE_STORE_BUTTON(Premium, StoreClass::Premium), KELVANE_STORE_BUTTON(Basic, StoreClass::Basic),
    KELVANE_STORE_BUTTON(Combined, std::nullopt)};

#undef KELVANE_STORE_BUTTON

// The one test of whether a button is offered, shared by wiring and badging so that both work on
// the same set. A row without a class asks for the combined button.
bool Shown(TemplateStoreManager& store, const StoreButton& button) {
    return button.productClass ? store.ShowProductClass(*button.productClass) : store.ShowCombined();
}

}  // namespace

// Goes through the table, skips the rows the store does not show, and for the others sets the
// navigation bit, wires the press and fills in the subtitle. It adds handlers at each call, so it
// belongs to the first set-up.
bool MainMenuPanel::SetStoreAvailability(TemplateGameManager& gameManager) {
    UiDataPanelMainMenu& nodes = Nodes();
    TemplateStoreManager& store = gameManager.StoreManager();
    Ref<TemplateGameManager> game(&gameManager);
    bool any = false;
    for (const StoreButton& button : storeButtons) {
        if (!Shown(store, button)) continue;
        // Counted as shown even when the panel has no button node for the row: the answer depends
        // on the store and not on the scene.
        any = true;
        ShowNavigationButton(button.navigation, true);
        if (auto* pressed = (nodes.*button.button).Get()) {
            pressed->pressEnabled.SetValue(true);
            // Copied out of the row so that the handler carries the optional class by value. An
            // empty one stands for the combined button, whose class is asked for at the press.
            const auto productClass = button.productClass;
            wiring += pressed->pressedAction.Add([game, productClass] {
                if (!game) return;
                // Only the combined button asks for the combined class, which throws where there is none.
                game->LoadStore(productClass ? *productClass : game->StoreManager().CombinedProductClass(), nullptr,
                                nullptr);
            });
        }
        const LocalisationString subtitle = button.productClass
                                                ? store.GetProductClassMenuSubtitle(*button.productClass)
                                                : store.CombinedMenuSubtitle();
        if (auto* text = (nodes.*button.text).Get()) text->text.SetValue(subtitle);
        // A subtitle with an empty key has nothing to show, so the image behind the text is
        // switched off with it.
        if (auto* backing = (nodes.*button.backing).Get()) backing->disabled.SetValue(subtitle.Key().empty());
    }
    return any;
}

// Runs at set-up and again at each currency change, so badges and bounce follow the balance while
// the menu is open. If the counts in table order are 0, 2, 1, 0 and 0, the second and third
// buttons get badges reading 2 and 1, the second alone bounces, and the answer is true.
bool MainMenuPanel::BounceAndBadge(TemplateStoreManager& store) {
    UiDataPanelMainMenu& nodes = Nodes();
    bool any = false;
    for (const StoreButton& button : storeButtons) {
        if (!Shown(store, button)) continue;
        std::int32_t count = 0;
        if (button.productClass) {
            count = store.GetAffordableProductCount(*button.productClass);
        } else {
            // The combined button stands for several classes, so its badge is the sum: classes
            // with 2 and 3 affordable products give 5.
            store.ForEachCombined(
                [&](StoreClass productClass) { count += store.GetAffordableProductCount(productClass); });
        }
        auto* bounce = (nodes.*button.bounce).Get();
        SetToggle((nodes.*button.badgeSelector).Get(), count > 0);
        // With a count of zero the number is left as it was, as the selector above has just been
        // set to off.
        if (count > 0) {
            if (auto* badge = (nodes.*button.badge).Get()) badge->SetNumber(count);
        }
        // Relies on any still describing the earlier rows. Updating it before this line would keep
        // the first affordable button from bouncing.
        if (bounce) bounce->animation.SetValue(count > 0 && !any ? BounceAnimation::Attract : BounceAnimation::None);
        any = any || count > 0;
    }
    return any;
}

void MainMenuPanel::StopBounce() {
    if (!storeAvailable) return;
    UiDataPanelMainMenu& nodes = Nodes();
    // Covers the whole table and not just the rows the store shows now, so a bounce does not stay
    // on a button that has since stopped being offered.
    for (const StoreButton& button : storeButtons) {
        if (auto* bounce = (nodes.*button.bounce).Get()) bounce->animation.SetValue(BounceAnimation::None);
    }
}

// Changes the bit of one button, so the store, reward, settings and leaderboard code can each show
// their own without knowing of the others. Without a mask node there is nothing to change.
void MainMenuPanel::ShowNavigationButton(NavigationButton button, bool shown) {
    auto* mask = Nodes().navigationButtonMask.Get();
    if (!mask) return;
    if (shown) {
        mask->SetState(button);
    } else {
        mask->UnsetState(button);
    }
}

void MainMenuPanel::ShowCurrency() {
    // A store that sells nothing has no balance to read.
    if (!storeAvailable || !owner) return;
    if (auto* currency = Nodes().currency.Get()) currency->SetNumber(owner->StoreManager().Currency());
}

void MainMenuPanel::ShowPlayerName() {
    if (auto* name = Nodes().nameText.Get(); name && owner) name->text.SetValue(owner->PlayerName());
}

// Called at each set-up with a store: whether the button shows depends on an advert being ready at
// that moment, so it is asked afresh.
void MainMenuPanel::EnableRewardButton(bool recycled) {
    if (!owner) return;
    UiDataPanelMainMenu& nodes = Nodes();
    TemplateStoreManager& store = owner->StoreManager();
    const bool offered = owner->CanShowAdvert(AdType::VideoReward);
    ShowNavigationButton(NavigationButton::Reward, offered);
    if (offered && nodes.rewardAmountText) nodes.rewardAmountText->SetNumber(store.RewardCurrency());
    // The handler added on the first set-up stays connected through recycling, so a recycled menu
    // stops here.
    if (recycled || !nodes.rewardButton) return;
    Ref<TemplateGameManager> game = owner;
    wiring += nodes.rewardButton->pressedAction.Add([this, game] {
        if (!game) return;
        // Hidden at the press, so the same offer cannot be tapped again while its advert is on. It
        // returns when EnableRewardButton next finds an advert to show.
        ShowNavigationButton(NavigationButton::Reward, false);
        // The advert may end after this menu has closed: the reward goes to whichever menu is open then.
        game->ShowRewardedAdvert(
            AdvertServedReason::Store,
            [game] {
                if (!game) return;
                TemplateStoreManager& paying = game->StoreManager();
                // The amount is read when the advert pays out and not when the button was pressed.
                paying.AwardCurrency(paying.RewardCurrency());
                if (auto* menu = game->GetMainMenuPanel()) menu->ShowCurrency();
            },
            nullptr);
    });
}

void MainMenuPanel::RefreshExtraLife() {
    if (owner) SetToggle(Nodes().extraLifeSelector.Get(), owner->ExtraLifeAvailable());
}

// Runs once for a panel, on its first set-up: chooses the rows of the drawer and wires its
// buttons.
void MainMenuPanel::SetupSettings() {
    UiDataPanelMainMenu& nodes = Nodes();
    using Row = TemplateGameManager::SettingsAvailability;
    const auto& settings = Require(owner.Get()).GameSettings();
    if (settings.showSettings) ShowNavigationButton(NavigationButton::Settings, true);
    if (auto* rows = nodes.settingsAvailability.Get()) {
        const std::pair<Row, bool> offered[] = {{Row::Sound, settings.enableSound},
                                                {Row::Music, settings.enableMusic},
                                                {Row::Haptic, HapticFeedback::Available()},
                                                {Row::Name, settings.showPlayerName}};
        for (const auto& [row, shown] : offered) {
            // Rows are switched on and never off here, so a row that is not offered keeps the
            // state it already has.
            if (shown) rows->SetState(row);
        }
    }
    if (nodes.nameButton) {
        wiring += nodes.nameButton->pressedAction.Add([this] {
            if (!owner) return;
            Ref<TemplateGameManager> game = owner;
            // The name may be entered after this menu has closed. The callback therefore holds the
            // manager, stores the name there, and refreshes whichever menu is open then, if there
            // is one.
            owner->GetKeyboardManager().OpenKeyboard(owner->PlayerName(), {}, [game](const std::string& entered) {
                if (!game) return;
                game->SetPlayerName(entered);
                if (auto* menu = game->GetMainMenuPanel()) menu->ShowPlayerName();
            });
        });
    }
    if (nodes.settingsMenuAnimate) {
        // The closing animation runs backward, so its arrival at the start means the drawer is
        // fully shut. That is when the pause ends.
        wiring += nodes.settingsMenuAnimate->reachedStartOfPlaybackEvent.Add([this] { FinishClosingSettings(); });
    }
    if (nodes.settingsButton) wiring += nodes.settingsButton->pressedAction.Add([this] { ShowSettings(true); });
    if (nodes.settingsCloseButton) {
        // Releases outside the drawer also arrive while it is shut; ShowSettings(false) then
        // returns without doing anything.
        wiring += nodes.settingsCloseButton->pressedUpAction.Add([this] { ShowSettings(false); });
    }
    if (nodes.soundButton) {
        wiring += nodes.soundButton->pressedAction.Add([this] {
            if (!owner) return;
            owner->SetSoundEnabled(!owner->SoundEnabled());
            SetToggle(Nodes().soundEnabledSelector.Get(), owner->SoundEnabled());
            // Music is shown as on only together with sound, so a change of sound has to redraw
            // this toggle too.
            SetToggle(Nodes().musicEnabledSelector.Get(), owner->MusicEnabled() && owner->SoundEnabled());
        });
    }
    if (nodes.musicButton) {
        wiring += nodes.musicButton->pressedAction.Add([this] {
            if (!owner) return;
            owner->SetMusicEnabled(!owner->MusicEnabled());
            // The toggle shows the combined result and not the value just set: switching music on
            // while sound is off leaves it reading off.
            SetToggle(Nodes().musicEnabledSelector.Get(), owner->MusicEnabled() && owner->SoundEnabled());
        });
    }
    if (nodes.hapticButton) {
        wiring += nodes.hapticButton->pressedAction.Add([this] {
            if (!owner) return;
            owner->SetHapticEnabled(!owner->HapticEnabled());
            SetToggle(Nodes().hapticEnabledSelector.Get(), owner->HapticEnabled());
        });
    }
}

// Opening pauses the game and plays the drawer's animation forward. Closing plays it backward and
// leaves the rest to FinishClosingSettings, so the flag and the pause last until the animation has
// returned to its start.
void MainMenuPanel::ShowSettings(bool show) {
    UiDataPanelMainMenu& nodes = Nodes();
    auto* animate = nodes.settingsMenuAnimate.Get();
    if (!show) {
        if (!settingsPaused) return;
        // Without an animation the drawer closes at once.
        if (animate) {
            animate->SetAnimateState(Kelvane::Ui::UiDataStorageNodeAnimate::State::Backward);
        } else {
            FinishClosingSettings();
        }
        return;
    }
    // The flag is still set while the drawer is closing, so a request to open it during that time
    // has no effect.
    if (settingsPaused) return;
    settingsPaused = true;
    if (owner) owner->PauseGame(true);
    SetToggle(nodes.settingsMenuSelector.Get(), true);
    if (animate) animate->SetAnimateState(Kelvane::Ui::UiDataStorageNodeAnimate::State::Forward);
}

// Reached from the end of the closing animation, directly when there is no animation, and from
// OnClose. The test makes the later calls harmless, so each pause taken by the drawer is given
// back once.
void MainMenuPanel::FinishClosingSettings() {
    if (!settingsPaused) return;
    settingsPaused = false;
    if (owner) owner->PauseGame(false);
    SetToggle(Nodes().settingsMenuSelector.Get(), false);
}

int MainMenuPanel::GameCount() const {
    return Kelvane::Utilities::PlayerPreferences::GetIntOrSetDefault(MainMenuPanelGameCountKey, 0);
}

void MainMenuPanel::SetGameCount(int value) {
    Kelvane::Utilities::PlayerPreferences::SetInt(MainMenuPanelGameCountKey, value);
}

int MainMenuPanel::PromotionCount() const {
    return Kelvane::Utilities::PlayerPreferences::GetIntOrSetDefault(MainMenuPanelPromotionCountKey, 0);
}

void MainMenuPanel::SetPromotionCount(int value) {
    Kelvane::Utilities::PlayerPreferences::SetInt(MainMenuPanelPromotionCountKey, value);
}

bool MainMenuPanel::Disabled() const {
    const auto* canvas = Nodes().rootCanvas.Get();
    // A canvas whose disabled value is false and a panel without a canvas give the same answer.
    return canvas && canvas->disabled.Value();
}

void MainMenuPanel::SetDisabled(bool value) {
    if (auto* canvas = Nodes().rootCanvas.Get()) canvas->disabled.SetValue(value);
}

void MainMenuPanel::EnableMusicButton(bool enable) {
    if (auto* button = Nodes().musicButton.Get()) button->pressEnabled.SetValue(enable);
}

void MainMenuPanel::EnableLogo(bool enable) {
    if (auto* logo = Nodes().logo.Get()) logo->disabled.SetValue(!enable);
}

// Shows the promotion at the marker's place, at once if the marker already has an instance and
// otherwise when one registers. Hiding also ends that wait.
void MainMenuPanel::ShowCrossPromotion(bool show) {
    if (!owner) return;
    if (!show) {
        // Dropped before hiding, so a marker that lays out later does not bring the promotion back
        // on a menu that has closed.
        markerRegistered.Disconnect();
        owner->HideCrossPromotion();
        return;
    }
    auto* marker = Nodes().crossPromotionMarker.Get();
    // A menu without a marker names no place for the promotion, so it has none.
    if (!marker) return;
    if (const auto* first = marker->FirstInstance()) {
        owner->ShowCrossPromotion({first->position.x, first->position.y});
        return;
    }
    // The marker's place is known once its element has laid out: the promotion shows there, once.
    markerRegistered = marker->registerInstanceEvent.Add(
        [this](const std::string& id, Kelvane::Ui::UiDataStorageNodeTransform& registered) {
            // Disconnected first, so further instances of the marker do not show a second
            // promotion.
            markerRegistered.Disconnect();
            const auto* instance = registered.GetInstance(id);
            if (instance && owner) owner->ShowCrossPromotion({instance->position.x, instance->position.y});
        });
}

void MainMenuPanel::OnClose(bool recycle) {
    // The handlers hide the promotion, once per set-up.
    if (recycle) {
        PanelHasRecycled();
    } else {
        PanelHasClosed();
    }
    // After the event, since these connections are what hides the promotion. Left connected, they
    // would respond to later closes as well.
    hideOnClose.Disconnect();
    hideOnRecycle.Disconnect();
    StopListener<TemplateStoreManager::CurrencyChangeNotification>(this);
    StopBounce();
    // An open drawer paused the game; closing the menu takes that pause back.
    FinishClosingSettings();
    if (auto* animate = Nodes().settingsMenuAnimate.Get()) {
        // Returns the drawer to its shut position, so a recycled menu does not reappear with it
        // half open. The pause has been given back by now, so a start-of-playback report from this
        // step finds nothing to do.
        animate->SetAnimateState(Kelvane::Ui::UiDataStorageNodeAnimate::State::Start);
    }
}

UiDataPanelContinue& ContinuePanel::Nodes() const {
    return RequireNode(GetPanelData<UiDataPanelContinue>(), SceneName);
}

// Stores the offer, shows its buttons, texts and scores, and starts the two timers. The button
// handlers are added whether or not the panel is recycled, because OnClose clears them.
void ContinuePanel::Setup(bool /*recycled*/, TemplateGameManager* manager, Data data) {
    TemplateGameManager& owner = Require(manager);
    UiDataPanelContinue& nodes = Nodes();
    ContinueData = std::move(data);
    // The parameter has been moved from, so the rest of the set-up reads the stored copy.
    const Data& shown = *ContinueData;
    gameManager = &owner;
    if (auto* state = nodes.continueState.Get()) {
        // The state is a set of button flags to which SetState adds, so those of the previous
        // offer are cleared first.
        state->ClearState();
        state->SetState(static_cast<TemplateGameManager::ContinueButton>(shown.ButtonsState));
    }
    if (auto* text = nodes.noThanksText.Get()) {
        if (shown.BypassText.empty()) {
            // An offer without its own bypass text unsets the value instead of setting an empty
            // string.
            text->text.Unset();
        } else {
            text->text.SetValue(LocalisationString(shown.BypassText));
        }
    }
    if (nodes.continueButton) buttons += nodes.continueButton->pressedAction.Add([this] { Continue(); });
    if (nodes.skipButton) buttons += nodes.skipButton->pressedAction.Add([this] { Skip(); });
    if (nodes.noThanksButton) buttons += nodes.noThanksButton->pressedAction.Add([this] { Bypass(); });
    if (nodes.shareButton) buttons += nodes.shareButton->pressedAction.Add([this] { Share(); });
    if (nodes.score) nodes.score->SetNumber(owner.Score());
    if (nodes.highScore) nodes.highScore->SetNumber(owner.HighScore());
    if (nodes.menuSelector) nodes.menuSelector->SetCurrentState(shown.State);
    SetToggle(nodes.scoreSelector.Get(), !owner.GameSettings().disableScoreDisplay);
    if (nodes.layoutSelector) nodes.layoutSelector->SetCurrentState(owner.ContinueUiLayout());
    const float duration = owner.ContinueCountdownDuration(), delay = owner.ContinueRejectDelay();
    // The limit is the smallest normal positive float, about 1.2e-38, and not the most negative
    // one. In practice a duration of zero or less starts no countdown, and the offer then waits
    // for a press.
    if (duration > std::numeric_limits<float>::min()) countdown = owner.StartRoutine(Countdown(duration));
    // With no delay the routine does not start, and the no-thanks selector is left as it is.
    if (delay > std::numeric_limits<float>::min()) reject = owner.StartRoutine(EnableReject(delay));
}

// Stopping the countdown matters as much as dropping the buttons: left running, it would reach
// zero after the player had chosen and run the bypass as well.
void ContinuePanel::OnClose(bool /*recycle*/) {
    buttons.Clear();
    countdown.Stop();
    reject.Stop();
}

void ContinuePanel::Continue() {
    // The action may set this panel up again: it is taken before the panel closes.
    const auto action = ContinueData ? ContinueData->Continue : nullptr;
    if (gameManager) gameManager->CloseContinue();
    if (action) action();
}

void ContinuePanel::Skip() {
    // Copied before the close for the same reason as in Continue: the stored offer may be replaced
    // by the time the action runs.
    const auto action = ContinueData ? ContinueData->Skip : nullptr;
    if (gameManager) gameManager->CloseContinue();
    if (action) action(TemplateGameManager::SkipType::Default);
}

// Declines the offer, either by the no-thanks button or because Countdown ran out.
void ContinuePanel::Bypass() {
    const auto action = ContinueData ? ContinueData->Bypass : nullptr;
    if (gameManager) gameManager->CloseContinue();
    if (action) action();
}

void ContinuePanel::Share() {
    // Sharing does not close the offer here, unlike the other three buttons, and it leaves the
    // countdown alone.
    if (gameManager) gameManager->ContinueShare();
}

Routine ContinuePanel::Countdown(float duration) {
    float remaining = duration;
    // Each frame shows the time left and then takes off the frame's length. A duration of 3 shows
    // 3 until two seconds remain, then 2, then 1, while the progress falls from 1 towards 0. The
    // loop ends before a 0 is written.
    while (remaining > 0) {
        if (auto* text = Nodes().countdownText.Get()) text->SetNumber(std::ceil(remaining));
        if (auto* progress = Nodes().countdownProgress.Get()) progress->progressValue.SetValue(remaining / duration);
        // Unscaled time keeps the countdown at its real pace when the game's time is slowed or
        // stopped.
        remaining -= Time().UnscaledDeltaTime();
        co_await NextFrame();
    }
    // Running out counts as declining.
    Bypass();
}

Routine ContinuePanel::EnableReject(float delay) {
    // Hides the no-thanks choice for the delay, measured in real seconds, so the offer is seen
    // before it can be turned down there. Closing the panel stops the routine.
    SetToggle(Nodes().noThanksSelector.Get(), false);
    co_await RealSeconds(delay);
    SetToggle(Nodes().noThanksSelector.Get(), true);
}

UiDataPanelBonus& BonusPanel::Nodes() const {
    return RequireNode(GetPanelData<UiDataPanelBonus>(), SceneName);
}

void BonusPanel::Setup(bool recycled, TemplateGameManager* manager) {
    if (recycled) return;
    owner = manager;
    UiDataPanelBonus& nodes = Nodes();
    // The panel is loaded ahead of its use and starts out hidden; Show enables the canvas.
    if (nodes.rootCanvas) nodes.rootCanvas->disabled.SetValue(true);
    if (nodes.bonusAnimate) {
        wiring += nodes.bonusAnimate->reachedStartOfPlaybackEvent.Add([this] {
            // The canvas goes off when the backward animation reaches its start, so the closing
            // animation can still be seen.
            if (auto* canvas = Nodes().rootCanvas.Get()) canvas->disabled.SetValue(true);
        });
    }
    if (nodes.closeButton) wiring += nodes.closeButton->pressedAction.Add([this] { Close(false); });
    if (nodes.proceedButton) wiring += nodes.proceedButton->pressedAction.Add([this] { Close(true); });
}

// Hides the panel, then either reports failure at once or hands both callbacks to a rewarded
// advert, which decides between them.
void BonusPanel::Close(bool proceed) {
    UiDataPanelBonus& nodes = Nodes();
    if (nodes.bonusAnimate) {
        nodes.bonusAnimate->SetAnimateState(Kelvane::Ui::UiDataStorageNodeAnimate::State::Backward);
    } else if (nodes.rootCanvas) {
        // Without an animation there is no event to wait for, so the canvas is switched off here.
        nodes.rootCanvas->disabled.SetValue(true);
    }
    // Copies are taken because a callback may call Show again, which replaces the stored ones
    // while they are in use.
    const auto success = successAction, failure = failureAction;
    if (!proceed) {
        if (failure) failure();
        return;
    }
    if (owner) owner->ShowRewardedAdvert(AdvertServedReason::Bonus, success, failure);
}

void BonusPanel::Show(std::function<void()> success, std::function<void()> failure, std::string description) {
    UiDataPanelBonus& nodes = Nodes();
    if (nodes.bonusAnimate) nodes.bonusAnimate->SetAnimateState(Kelvane::Ui::UiDataStorageNodeAnimate::State::Forward);
    if (nodes.rootCanvas) nodes.rootCanvas->disabled.SetValue(false);
    successAction = std::move(success);
    failureAction = std::move(failure);
    placement = std::move(description);
}

bool BonusPanel::Visible() const {
    const auto* canvas = Nodes().rootCanvas.Get();
    // A disabled value that was never assigned counts as not visible, as does a panel without a
    // canvas.
    return canvas && canvas->disabled.Assigned() && !canvas->disabled.Value();
}

UiDataPanelTips& TipsPanel::Nodes() const {
    return RequireNode(GetPanelData<UiDataPanelTips>(), SceneName);
}

void TipsPanel::Setup(bool recycled, TemplateGameManager* /*owner*/) {
    // Done for a recycled panel too, so it comes back hidden until a tip list is set.
    SetEnabled(false);
    if (recycled) return;
    if (auto* tap = Nodes().tapButton.Get()) {
        wiring += tap->pressedAction.Add([this] {
            // With three tips, taps on indexes 0 and 1 move on to 1 and 2, and a tap on index 2
            // drops the list and hides the panel.
            if (tipIndex < Count() - 1) {
                SetIndex(tipIndex + 1);
                return;
            }
            list.reset();
            SetEnabled(false);
        });
    }
}

void TipsPanel::SetIndex(int value) {
    // Checked before anything changes, so that a bad index leaves the tip on show.
    if (value < 0 || value >= Count()) {
        throw OutOfRangeError("No tip " + std::to_string(value) + " among " + std::to_string(Count()));
    }
    tipIndex = value;
    UiDataPanelTips& nodes = Nodes();
    const Tip& tip = (*list)[static_cast<std::size_t>(value)];
    // Indexes start at 0 and page numbers at 1.
    if (nodes.pageNumber) nodes.pageNumber->SetNumber(value + 1);
    if (nodes.titleText) nodes.titleText->text.SetValue(LocalisationString(tip.Title));
    // A tip may come without a title; the selector then reads off.
    SetToggle(nodes.titleSelector.Get(), !tip.Title.empty());
    if (nodes.bodyText) nodes.bodyText->text.SetValue(LocalisationString(tip.Body));
}

void TipsPanel::SetEnabled(bool value) {
    enabled = value;
    UiDataPanelTips& nodes = Nodes();
    if (nodes.rootCanvas) nodes.rootCanvas->disabled.SetValue(!value);
    // The group's interaction follows the canvas, so a hidden tip panel does not take taps.
    if (nodes.rootCanvasGroup) nodes.rootCanvasGroup->interactable.SetValue(value);
}

// An empty list is refused before the old one is replaced, so the tips on show survive the error.
// The panel is enabled last, once its first tip and page numbers are in place.
void TipsPanel::SetTipList(std::vector<Tip> tips) {
    if (tips.empty()) throw ArgumentError("Invalid tip list");
    list = std::move(tips);
    // The list must be stored before this call, since SetIndex checks the index against it and
    // reads the tip from it.
    SetIndex(0);
    UiDataPanelTips& nodes = Nodes();
    if (nodes.pageCount) nodes.pageCount->SetNumber(Count());
    // A single tip needs no page display.
    SetToggle(nodes.pageSelector.Get(), Count() > 1);
    SetEnabled(true);
}

void TipsPanel::ClearTipList() {
    list.reset();
    SetEnabled(false);
}

void InGamePanel::Setup(bool recycled, TemplateGameManager* gameManager, InGamePanelData /*data*/) {
    // Subscribed once: the panel is set up again at every banner that loads.
    if (recycled) return;
    TemplateGameManager& owner = Require(gameManager);
    auto* nodes = GetPanelData<UiDataPanelInGame>();
    if (!nodes) return;
    // The handlers hold the data node and the manager and test both, so neither needs this panel
    // object.
    Ref<UiDataPanelInGame> data(nodes);
    Ref<TemplateGameManager> game(&owner);
    // Room for the banner needs two things: the banner is switched on and an advert is loaded.
    // Each event brings one of them and the handler asks the advert manager for the other, so they
    // may arrive in either order.
    toggled = owner.AdvertManager().BannerAdvertHasToggled.Add([data, game](bool shown) {
        if (data && game)
            SetToggle(data->bannerSelector.Get(), shown && game->AdvertManager().HasAdvert(AdType::Banner));
    });
    available = owner.OnBannerAvailable.Add([data, game](bool availableNow) {
        if (data && game) {
            SetToggle(data->bannerSelector.Get(), availableNow && !game->AdvertManager().BannerAdvertHidden());
        }
    });
}

UiDataPanelCrossPromotion& CrossPromotionPanel::Nodes() const {
    return RequireNode(GetPanelData<UiDataPanelCrossPromotion>(), SceneName);
}

void CrossPromotionPanel::Setup(bool /*recycled*/, TemplateGameManager* owner) {
    gameManager = owner;
    // Wired at each set-up, recycled or not, because OnClose disconnects both handlers.
    if (auto* button = Nodes().button.Get()) pressed = button->pressedAction.Add([this] { Pressed(); });
    if (auto* video = Nodes().videoPlayer.Get()) ready = video->VideoClipIsReady.Add([this] { VideoReady(); });
    SetVisible(false);
}

void CrossPromotionPanel::OnClose(bool /*recycle*/) {
    pressed.Disconnect();
    ready.Disconnect();
}

void CrossPromotionPanel::SetVisible(bool value) {
    visible = value;
    // Hiding sets the alpha alone and leaves the press handler connected, which is why Pressed
    // tests showing for itself.
    if (auto* group = Nodes().canvasGroup.Get()) group->alpha.SetValue(value ? 1.f : 0.f);
}

// Moves the panel, then asks the promotion manager for its next video and passes it to the other
// Show. The position is applied even when there is no promotion to play.
void CrossPromotionPanel::Show(Vector2 position) {
    if (auto* transform = Nodes().transform.Get()) transform->screenPosition.SetValue({position.x, position.y, 0});
    auto* manager = gameManager ? gameManager->CrossPromotionManager() : nullptr;
    CrossPromotionManager::VideoPointer video;
    if (!manager || !manager->ShowNext(video) || !video) return;
    Show(Kelvane::Cache::CacheUrl(video->Url, "CrossPromotion", std::to_string(video->CreativeId)), video->LinkUrl,
         video->ImpressionAction, video->ClickedAction);
}

void CrossPromotionPanel::Show(const Kelvane::Cache::CacheUrl& video, std::string link,
                               std::function<void()> impression, std::function<void()> clicked) {
    if (!Kelvane::Cache::CacheUrl::Valid(&video)) throw ArgumentError("cacheUrl must be provided");
    // All of this is stored before the player gets the entry: VideoReady ignores a clip while
    // showing is false, and it needs the impression action in place.
    showing = true;
    linkUrl = std::move(link);
    impressionAction = std::move(impression);
    clickedAction = std::move(clicked);
    // The player fetches the entry and plays it, and says when the clip is ready.
    if (auto* player = Nodes().videoPlayer.Get()) player->cacheUrl.SetValue(video);
}

void CrossPromotionPanel::VideoReady() {
    // A clip that becomes ready after Hide is neither shown nor counted as an impression.
    if (!showing) return;
    SetVisible(true);
    if (impressionAction) impressionAction();
}

void CrossPromotionPanel::Pressed() {
    // Accepts a tap from the moment a promotion is chosen until Hide, and reports the click after
    // the link has been handed to the opener.
    if (!showing) return;
    // The link came from the promotion server: the opener takes only a web or store address.
    App().Service<UrlOpener>().Open(linkUrl, UrlOpener::Origin::Outside);
    if (clickedAction) clickedAction();
}

void CrossPromotionPanel::Hide() {
    if (auto* manager = gameManager ? gameManager->CrossPromotionManager() : nullptr) manager->Hide();
    // Clearing the flag turns a late clip or tap into nothing. The link and callbacks go too, so
    // nothing of this promotion is left for the next one.
    showing = false;
    linkUrl.clear();
    impressionAction = nullptr;
    clickedAction = nullptr;
    SetVisible(false);
}

}  // namespace Rounds
}  // namespace Template
