/*
 * Runs the round-based sample's main menu and store in a loaded scene and reads the outcome from
 * the panels' data nodes. The fixture loads the scene, steps frames until the menu exists and
 * keeps a pointer to the game manager. The tests then press buttons by calling their actions,
 * change the balance or send touches, and step again until panels have loaded. Closed panels are
 * kept and reused, so two tests compare addresses to show that reopening builds nothing new. The
 * daily prompts at the end need no scene and run on a clock set by hand.
 */
#include <gmock/gmock.h>

#include "engine/canvas/rect_transform.h"
#include "engine/platform/input.h"
#include "engine/scene/settings.h"

#include "template/rounds/cross_promotion_panel.h"
#include "template/rounds/daily_prompts.h"
#include "template/rounds/main_menu_panel.h"
#include "template/rounds/placeholder_game_managers.h"
#include "template/rounds/sample_game_manager.h"
#include "template/rounds/store_panel.h"
#include "template/rounds/tips_panel.h"
#include "template/template_test.h"

namespace {

using Kelvane::Ui::NavigationBarButtonId;
using Kelvane::Ui::ToggleState;
using Template::BounceAnimation;
using Template::TemplateGameManager;
using Template::TemplateStoreManager;
using Template::UiDataPanelMainMenu;

/// The round-based sample on its main menu, with the store of badges and skies that it sells from its catalogue.
class MainMenuStoreTest : public Kelvane::Testing::TemplateTest {
protected:
    // The setting goes in before the scene loads, so that whatever the scene starts can read it.
    // Loading takes frames, so the manager and its menu are awaited before the pointer is kept.
    void Start(bool simulatedAdverts = true) {
        app->GetSettings().Set("developmentRun", simulatedAdverts ? "true" : "false");
        app->GetScenes().SetActive(Engine::Require(app->GetScenes().Load("rounds")));
        ASSERT_TRUE(StepUntil(
            [] {
                auto* found = Engine::FindComponent<Game::SampleGameManager>();
                return found && found->GetMainMenuPanel();
            },
            10));
        game = Engine::FindComponent<Game::SampleGameManager>();
    }

    // Fetches the panel on each call and fails if it is closed, so it can be called only while the
    // menu is open.
    UiDataPanelMainMenu& Menu() const {
        return Engine::Require(Engine::Require(game->GetMainMenuPanel()).GetPanelData<UiDataPanelMainMenu>());
    }
    TemplateStoreManager& Store() const { return game->StoreManager(); }
    /// The badge a store button shows: none while it is off.
    static std::optional<int> Badge(const Engine::Ref<Template::UiDataStorageNodeSelectorToggle>& shown,
                                    const Engine::Ref<Template::UiDataStorageNodeNumberText>& count) {
        // The number is read only from a selector that is on, so a count left in a hidden badge
        // does not pass for a shown one.
        if (shown->CurrentState() != ToggleState::On) return std::nullopt;
        return static_cast<int>(count->Number());
    }

    Game::SampleGameManager* game = nullptr;
};

TEST_F(MainMenuStoreTest, TheMenuOffersTheClassesOnSaleAndFollowsWhatTheBalanceBuysUntilItCloses) {
    Start();
    UiDataPanelMainMenu& menu = Menu();
    EXPECT_EQ(menu.navigationButtonMask->CurrentStateString(), "StoreBasic|StoreEnvironment|Reward|Settings");
    EXPECT_EQ(menu.currency->Number(), 300);
    // 300 buys three badges at 100 and the three skies of 150 to 250 one by one; only the first in the order bounces.
    EXPECT_EQ(Badge(menu.storeBasicButtonBadgeSelector, menu.storeBasicBadgeText), 3);
    EXPECT_EQ(Badge(menu.storeEnvironmentButtonBadgeSelector, menu.storeEnvironmentBadgeText), 3);
    EXPECT_EQ(menu.storeEnvironmentBounce->animation.Value(), BounceAnimation::Attract);
    EXPECT_EQ(menu.storeBasicBounce->animation.Value(), BounceAnimation::None);

    // Any change of the balance badges again; the number follows once the store says it changed.
    Store().SetCurrency(120);
    // 120 buys one badge at 100 and none of the skies, which start at 150, so the bounce moves
    // over to the badges.
    EXPECT_EQ(Badge(menu.storeBasicButtonBadgeSelector, menu.storeBasicBadgeText), 1);
    EXPECT_EQ(Badge(menu.storeEnvironmentButtonBadgeSelector, menu.storeEnvironmentBadgeText), std::nullopt);
    EXPECT_EQ(menu.storeBasicBounce->animation.Value(), BounceAnimation::Attract);
    EXPECT_EQ(menu.storeEnvironmentBounce->animation.Value(), BounceAnimation::None);
    EXPECT_EQ(menu.currency->Number(), 300);
    game->Trigger(Template::NotificationStoreChange());
    EXPECT_EQ(menu.currency->Number(), 120);

    // Closed, the menu stops listening to the balance and stops bouncing; reopened, it badges afresh.
    game->CloseMainMenu(false);
    EXPECT_EQ(menu.storeBasicBounce->animation.Value(), BounceAnimation::None);
    // At 0 nothing is affordable, yet the badge below still says 1 because the closed menu no
    // longer listens.
    Store().SetCurrency(0);
    EXPECT_EQ(Badge(menu.storeBasicButtonBadgeSelector, menu.storeBasicBadgeText), 1);
    game->LoadMainMenu(TemplateGameManager::MenuState::Launch, false, nullptr);
    ASSERT_TRUE(StepUntil([this] { return game->GetMainMenuPanel() != nullptr; }, 5));
    EXPECT_EQ(&Menu(), &menu) << "the menu is kept and set up again";
    EXPECT_EQ(Badge(menu.storeBasicButtonBadgeSelector, menu.storeBasicBadgeText), std::nullopt);
    EXPECT_EQ(menu.currency->Number(), 0);
    Store().SetCurrency(100);
    EXPECT_EQ(Badge(menu.storeBasicButtonBadgeSelector, menu.storeBasicBadgeText), 1)
        << "one listener again after the recycled set-up";
}

TEST_F(MainMenuStoreTest, TheRewardButtonShowsWhileAnAdvertCanAndPaysTheStoresRewardOnceWatched) {
    Start();
    UiDataPanelMainMenu& menu = Menu();
    EXPECT_EQ(menu.rewardAmountText->Number(), 50);
    // Pressing takes the reward button away at once, while the 50 coins wait for the end of the
    // advert: 300 becomes 350 only after it has played.
    menu.rewardButton->pressedAction();
    EXPECT_EQ(menu.navigationButtonMask->CurrentStateString(), "StoreBasic|StoreEnvironment|Settings");
    // The simulated advert plays for five seconds.
    EXPECT_EQ(Store().Currency(), 300);
    Wait(5.5);
    EXPECT_EQ(Store().Currency(), 350);
    EXPECT_EQ(menu.currency->Number(), 350);
}

TEST_F(MainMenuStoreTest, WithoutAnAdvertNoRewardIsOffered) {
    Start(false);
    EXPECT_EQ(Menu().navigationButtonMask->CurrentStateString(), "StoreBasic|StoreEnvironment|Settings");
}

TEST_F(MainMenuStoreTest, OpeningAClassOpensItsStoreInPlaceOfTheMenuAndClosingGoesBack) {
    Start();
    Menu().storeEnvironmentButton->pressedAction();
    ASSERT_TRUE(StepUntil([this] { return game->GetStorePanel() != nullptr; }, 5));
    EXPECT_FALSE(game->GetMainMenuPanel());
    // The pages register and turn to the class's first page once laid out.
    Wait(0.5);
    EXPECT_EQ(game->GetStorePanel()->Screen().CurrentProductClass(), TemplateStoreManager::ProductClass::Environment);
    // Kept as an address, to show later that reopening reuses this screen.
    const Template::StoreScreen* screen = &game->GetStorePanel()->Screen();
    EXPECT_EQ(screen->PageCount(), 3);
    game->GetStorePanel()->Screen().BackOut();
    game->GetStorePanel()->Screen().BackOut();
    ASSERT_TRUE(StepUntil([this] { return game->GetMainMenuPanel() != nullptr; }, 5));
    EXPECT_FALSE(game->GetStorePanel());

    // The kept store opens again on its pages as they were built, at the other class.
    Menu().storeBasicButton->pressedAction();
    ASSERT_TRUE(StepUntil([this] { return game->GetStorePanel() != nullptr; }, 5));
    Wait(0.5);
    EXPECT_EQ(&game->GetStorePanel()->Screen(), screen);
    // Still 3, so the pages were not registered a second time.
    EXPECT_EQ(screen->PageCount(), 3);
    EXPECT_EQ(screen->CurrentProductClass(), TemplateStoreManager::ProductClass::Basic);
    EXPECT_EQ(screen->CurrentPage(), 0);
}

TEST_F(MainMenuStoreTest, APromotionWaitsForItsSpotToReportWhereItIsAndShowsThereOnce) {
    Start();
    ASSERT_TRUE(StepUntil([this] { return game->GetCrossPromotionPanel() != nullptr; }, 5));
    auto& promotion =
        Engine::Require(game->GetCrossPromotionPanel()->GetPanelData<Template::UiDataPanelCrossPromotion>());
    // The promotion's panel takes the place it was given once it has loaded.
    Step(3);
    const auto* spot = Menu().crossPromotionMarker->FirstInstance();
    ASSERT_TRUE(spot);
    ASSERT_TRUE(promotion.transform->screenPosition.Assigned());
    // The spot's x and y are taken over as they are, with z at 0.
    EXPECT_EQ(promotion.transform->screenPosition.Value(), Engine::Vector3(spot->position.x, spot->position.y, 0));
    // Later reports of the spot move nothing.
    promotion.transform->screenPosition.SetValue({1, 2, 0});
    // The position set by hand would be overwritten within these frames if the panel still
    // followed the spot.
    Step(3);
    EXPECT_EQ(promotion.transform->screenPosition.Value(), Engine::Vector3(1, 2, 0));
}

TEST_F(MainMenuStoreTest, TheSettingsDrawerPausesUntilAPressIsReleasedOutsideIt) {
    auto& input = Engine::App().Service<Engine::Input>();
    // Set before the scene loads, because the taps below are aimed at rectangles in screen
    // coordinates.
    input.SetScreen({540, 960}, 160);
    Start();
    // A first launch puts its tips over the menu.
    ASSERT_TRUE(StepUntil([this] { return game->GetTipsPanel() && game->GetTipsPanel()->Enabled(); }, 5));
    game->GetTipsPanel()->ClearTipList();
    // The tips lie over the menu, and input may stay blocked for some frames after they are
    // cleared; the taps have to wait until it is free.
    ASSERT_TRUE(StepUntil([this] { return !game->UiManager().InputBlocked(); }, 5));
    Engine::SceneObject& root = *Engine::Require(game->GetMainMenuPanel()->GetScene()).Roots().front();
    // Looks the object up at each call, so the point is where it is at that moment. A wrong path
    // fails here and not as a tap that hits nothing.
    const auto centre = [&](std::string_view path) {
        return Engine::Require(Engine::Require(root.Find(path)).GetComponent<Engine::RectTransform>())
            .ScreenRect()
            .Centre();
    };
    // Press and release fall in consecutive frames, as the list is emptied after the first Step
    // but filled again before the next one. The last Step runs with no touches and gives the game
    // a frame to react to the release.
    const auto tap = [&](Engine::Vector2 at) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            Engine::Touch touch;
            touch.position = at;
            touch.phase = phase;
            input.SetTouches({touch});
            Step();
            input.SetTouches({});
        }
        Step();
    };

    // This path is what opens the drawer, while the drawer itself lies under Canvas/Settings; the
    // two names differ only in case.
    tap(centre("Canvas/settings"));
    EXPECT_EQ(Menu().settingsMenuSelector->CurrentState(), ToggleState::On);
    EXPECT_EQ(Engine::App().Time().TimeScale(), 0.f);
    // A press inside the drawer keeps it open; one released anywhere else closes it and takes the pause back.
    tap(centre("Canvas/Settings/Drawer/Title"));
    EXPECT_EQ(Menu().settingsMenuSelector->CurrentState(), ToggleState::On);
    tap(centre("Canvas/Settings/close"));
    EXPECT_EQ(Menu().settingsMenuSelector->CurrentState(), ToggleState::Off);
    EXPECT_EQ(Engine::App().Time().TimeScale(), 1.f);
}

class DailyPromptsTest : public Kelvane::Testing::TemplateTest {};

TEST_F(DailyPromptsTest, TheReviewComesFirstEachPromptOnceALocalDayAndTheDayTurnsAtLocalMidnight) {
    using namespace std::chrono;
    // With this offset the local day turns two hours before the UTC day, and the test moves across
    // that gap.
    clock->SetUtcOffset(duration_cast<Engine::Duration>(hours(2)));
    // 21:30 on the UTC clock is 23:30 here.
    clock->SetUtcNow(Engine::DateTime(duration_cast<Engine::Duration>(days(20000) + hours(21) + minutes(30))));
    Template::DailyPrompts prompts("Review", "Notifications");
    EXPECT_EQ(Template::DailyPrompts::RequestDay(), 20000);

    // Both prompts are wanted, and each DisplayRequest takes one: the first call uses up the first
    // prompt for day 20000, the second the notifications.
    prompts.Evaluate(true, true);
    EXPECT_TRUE(prompts.DisplayRequest());
    EXPECT_TRUE(prompts.ReviewSeenToday());
    EXPECT_FALSE(prompts.NotificationsSeenToday()) << "one prompt at a time";
    EXPECT_TRUE(prompts.ShouldDisplayNotifications());
    prompts.DisplayRequest();
    EXPECT_EQ(prompts.NotificationsLastSeenDay(), 20000);
    EXPECT_FALSE(prompts.ShouldDisplayNotifications());

    prompts.Evaluate(true, true);
    EXPECT_FALSE(prompts.ShouldDisplayReview()) << "offered today already";
    EXPECT_FALSE(prompts.ShouldDisplayNotifications());

    // 22:30 UTC is 00:30 local time, so the day is 20001 although the UTC day is still 20000.
    clock->SetUtcNow(clock->UtcNow() + duration_cast<Engine::Duration>(hours(1)));
    EXPECT_EQ(Template::DailyPrompts::RequestDay(), 20001);
    prompts.Evaluate(false, true);
    EXPECT_FALSE(prompts.ShouldDisplayReview()) << "not wanted";
    EXPECT_TRUE(prompts.ShouldDisplayNotifications());
    Template::DailyPrompts again("Review", "Notifications");
    // A second object under the same names reads what the first one stored. It is still 20000,
    // since on day 20001 that prompt was not shown.
    EXPECT_EQ(again.ReviewLastSeenDay(), 20000) << "stored";
}

}  // namespace
