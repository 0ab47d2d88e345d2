/*
 * Plays rounds of the sample through its game manager and checks the rules around a round, such as
 * the continue offer, advert timing, pauses, automatic restarts, session length and reminders. The
 * fixture loads the scene, waits until a first launch has settled, and offers helpers that play a
 * whole round or set an experiment variable. Many rules depend on counters and times, which the
 * tests write straight into the manager instead of playing up to them. Logged events are taken in
 * batches, so a test empties them before the step it wants to observe.
 */
#include "template/rounds/template_game_manager.h"

#include <gmock/gmock.h>
#include <set>

#include "data/files/cache_manager.h"
#include "data/preferences/player_preferences.h"
#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/settings.h"
#include "services/adverts/scripted_network.h"
#include "services/adverts/template_advert_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "support/recording_opener.h"
#include "template/rounds/continue_panel.h"
#include "template/rounds/cross_promotion_panel.h"
#include "template/rounds/main_menu_panel.h"
#include "template/rounds/placeholder_game_managers.h"
#include "template/rounds/sample_game_manager.h"
#include "template/rounds/tips_panel.h"
#include "template/template_test.h"

namespace {

using Kelvane::Utilities::PlayerPreferences;
using Template::TemplateGameManager;
using testing::Contains;
using Testing::Fails;
using testing::HasSubstr;
using State = TemplateGameManager::State;
using StopGameReason = TemplateGameManager::StopGameReason;
using MenuState = TemplateGameManager::MenuState;

/// The round-based sample, started and on its main menu; adverts are simulated when `simulated`.
class TemplateGameManagerTest : public Kelvane::Testing::TemplateTest {
protected:
    Game::SampleGameManager& Start(bool simulated = true) {
        app->GetSettings().Set("developmentRun", simulated ? "true" : "false");
        app->GetScenes().SetActive(Engine::Require(app->GetScenes().Load("rounds")));
        const auto ready = [] {
            auto* found = Engine::FindComponent<Game::SampleGameManager>();
            // A first launch ends its start-up with the tips.
            return found && found->GetMainMenuPanel() && found->GetTipsPanel() && found->GetTipsPanel()->Enabled();
        };
        // Not a fatal assertion, because that would return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(StepUntil(ready, 10));
        game = Engine::FindComponent<Game::SampleGameManager>();
        return *game;
    }

    /// A round from the menu that scores `score` and ends for `reason`.
    void Round(int score, StopGameReason reason = StopGameReason::Failed) {
        // The menu is closed before the round starts, and the score is in place before the stop,
        // because the best score and the panel that follows both depend on it.
        game->CloseMainMenu(false);
        game->HandleStartGame(TemplateGameManager::StartGameReason::NewGame);
        game->SetScore(score);
        game->StopGame(reason, "test");
        Settle();
    }
    /// Steps until the menu or the continue offer has loaded after a round.
    void Settle() {
        // Either panel may follow a round: the rules for a continue decide which, so callers check
        // that themselves.
        const auto loaded = [this] { return game->GetMainMenuPanel() || game->GetContinuePanel(); };
        EXPECT_TRUE(StepUntil(loaded, 5));
    }

    void SetVariable(std::string_view key, std::string_view value) {
        // An unknown key and a value that the variable refuses both fail here, not later as a
        // puzzling rule.
        ASSERT_TRUE(Engine::Require(game->ExperimentManager().FindVariable(key)).SetValue(value)) << key;
    }

    // Set by Start, so a test has to call that before any other helper.
    Game::SampleGameManager* game = nullptr;
};

TEST_F(TemplateGameManagerTest, AFirstLaunchHasEverySettingOnAndNothingPlayed) {
    Start();
    EXPECT_TRUE(game->SoundEnabled());
    EXPECT_TRUE(game->MusicEnabled());
    EXPECT_TRUE(game->HapticEnabled());
    EXPECT_EQ(game->Volume(), 1.f);
    EXPECT_EQ(game->PlayerName(), "");
    EXPECT_TRUE(game->FirstPlay());
    EXPECT_EQ(game->HighScore(), 0);
    EXPECT_EQ(game->GetMainMenuPanel()->MenuState(), MenuState::FirstLaunch);
    EXPECT_EQ(game->GameState(), State::Reset);
}

TEST_F(TemplateGameManagerTest, AFailedRoundOffersAContinueByRuleAndAContinuedRoundKeepsGoing) {
    Start();
    TakeEvents();
    // The first round has no best to be near, and is not the third: no offer.
    Round(40);
    EXPECT_EQ(game->GameState(), State::Reset);
    EXPECT_EQ(game->GetMainMenuPanel()->MenuState(), MenuState::NewRecord);
    EXPECT_EQ(game->HighScore(), 40);
    EXPECT_EQ(game->TotalGamesPlayed(), 1);

    // A quarter of the best is near enough.
    Round(10);
    ASSERT_TRUE(game->GetContinuePanel());
    // Stopped, not Reset: the round is held while the offer is open, because a continue has to
    // pick it up again.
    EXPECT_EQ(game->GameState(), State::Stopped);
    EXPECT_EQ(game->GetContinueReason(), TemplateGameManager::ContinueReason::Score);
    EXPECT_THAT(TakeEvents(), Contains(HasSubstr("Continue_Offered")));

    game->GetContinuePanel()->Continue();
    EXPECT_FALSE(game->GetContinuePanel());
    // The simulated advert shows for five seconds, with the game paused.
    EXPECT_TRUE(game->Busy());
    Wait(5.5);
    EXPECT_FALSE(game->Busy());
    EXPECT_EQ(game->GameState(), State::Started);
    EXPECT_EQ(game->ContinueCount(), 1);
    // Still 2, as a continued round is the same round and not a third one.
    EXPECT_EQ(game->GameCount(), 2);
    EXPECT_THAT(TakeEvents(), Contains(HasSubstr("Continue_Claimed")));

    // One continue a round.
    game->StopGame(StopGameReason::Failed, "again");
    Settle();
    EXPECT_FALSE(game->GetContinuePanel());
    EXPECT_EQ(game->GameState(), State::Reset);
    EXPECT_EQ(game->GetMainMenuPanel()->MenuState(), MenuState::NoRecord);
}

TEST_F(TemplateGameManagerTest, TheContinueCountdownDeclinesByItselfAndAPressStopsIt) {
    Start();
    // With three seconds, the offer is still open after 2.5 and has declined itself after 3.5.
    SetVariable("continue_countdown_duration", "3");
    Round(40);
    Round(10);
    ASSERT_TRUE(game->GetContinuePanel());
    Wait(2.5);
    EXPECT_TRUE(game->GetContinuePanel());
    Wait(1);
    EXPECT_FALSE(game->GetContinuePanel());
    EXPECT_EQ(game->GameState(), State::Reset);

    // Continued in time, the countdown declines nothing later.
    Round(10);
    ASSERT_TRUE(game->GetContinuePanel());
    game->GetContinuePanel()->Continue();
    // Long enough for both the five-second advert and the three-second countdown to run out.
    Wait(6);
    EXPECT_EQ(game->GameState(), State::Started);
}

TEST_F(TemplateGameManagerTest, TheContinueOfferShowsItsButtonsAsFlagsAndTheLayoutOfItsVariable) {
    Start();
    SetVariable("continue_layout", "Layout02");
    Round(40);
    Round(10);
    ASSERT_TRUE(game->GetContinuePanel());
    auto& nodes = Engine::Require(game->GetContinuePanel()->GetPanelData<Template::UiDataPanelContinue>());
    EXPECT_EQ(nodes.continueState->CurrentStateString(), "Continue");
    EXPECT_EQ(nodes.layoutSelector->CurrentStateString(), "Layout02");

    // Shown again with other buttons, it holds only those.
    game->CloseContinue();
    using Button = TemplateGameManager::ContinueButton;
    // The buttons are bit flags joined into one int. The selector must drop Continue from the
    // previous showing and end at Skip|Share.
    game->LoadContinue(MenuState::None, static_cast<int>(Button::Skip) | static_cast<int>(Button::Share), nullptr,
                       nullptr, nullptr, nullptr, "");
    ASSERT_TRUE(StepUntil([this] { return game->GetContinuePanel() != nullptr; }, 2));
    EXPECT_EQ(nodes.continueState->CurrentStateString(), "Skip|Share");
}

TEST_F(TemplateGameManagerTest, WithoutARewardedAdvertNoContinueIsOffered) {
    Start(false);
    Round(40);
    // 30 of 40 is well over the quarter that is needed, so it is the lack of an advert that
    // prevents the offer.
    Round(30);
    EXPECT_FALSE(game->GetContinuePanel());
    EXPECT_EQ(game->GameState(), State::Reset);
}

TEST_F(TemplateGameManagerTest, TheContinueRulesFollowTheRoundIntervalAndTheScoreShare) {
    Start();
    struct Case {
        int gameCount, previousBest, score;
        bool interval, scoreValid;
    };
    // A quarter of the previous best is the border: 50 of 200 passes and 49 does not, while a best
    // of 0 gives no score reason. Rounds 3 and 6 qualify by interval. The last case uses numbers
    // near the limit of a 32-bit int, where multiplying the score before comparing would overflow.
    for (const Case& c : {Case{1, 0, 5, false, false}, Case{2, 200, 50, false, true}, Case{2, 200, 49, false, false},
                          Case{3, 0, 1, true, false}, Case{6, 100, 30, true, true},
                          Case{4, 2'000'000'000, 1'999'999'999, false, true}}) {
        SCOPED_TRACE(c.gameCount);
        game->SetGameCount(c.gameCount);
        game->SetPreviousHighScore(c.previousBest);
        game->SetScore(c.score);
        EXPECT_EQ(game->ContinueGameRegularInterval(), c.interval);
        EXPECT_EQ(game->ContinueGameScoreValid(), c.scoreValid);
        EXPECT_EQ(game->ContinueGameConditionsMet(), c.interval || c.scoreValid);
    }
    game->SetGameCount(1);
    game->SetPreviousHighScore(0);
    // Round 1 is off the interval and there is no previous best, so neither rule gives a reason to
    // store.
    EXPECT_THAT([&] { game->StoreContinueReason(); },
                Fails<Engine::InvalidOperationError>("There was no reason for the continue"));
}

TEST_F(TemplateGameManagerTest, AnExtraLifeComesAtItsRoundsOncePerRound) {
    Start();
    SetVariable("initial_extra_life_at_game_count", "2");
    SetVariable("extra_life_at_game_count", "3");
    std::vector<int> offered;
    for (int count = 0; count < 8; ++count) {
        game->SetGameCount(count);
        if (game->ExtraLifeAvailable()) offered.push_back(count);
    }
    // The counts are rounds already begun, so the coming round is one more: the extra life is
    // offered for rounds 2, 5 and 8.
    EXPECT_EQ(offered, (std::vector<int>{1, 4, 7}));
    game->SetGameCount(4);
    game->ShowExtraLifeAdvert();
    // Withdrawn as soon as the advert is asked for, while the life itself is checked only after
    // the advert has ended.
    EXPECT_FALSE(game->ExtraLifeAvailable());
    Wait(5.5);
    EXPECT_EQ(game->ExtraLives(), 1);
}

TEST_F(TemplateGameManagerTest, InterstitialsWaitForTheBlockTimeThenTheIntervalOrTheRoundCount) {
    Start();
    SetVariable("advert_block_time", "60");
    SetVariable("first_session_advert_block_time", "0");
    // An interval of 0 leaves the choice to the round count, so once the block is over the checks
    // below turn on that number.
    SetVariable("advert_interval", "0");
    SetVariable("initial_advert_after_game_count", "3");
    SetVariable("advert_after_game_count", "5");
    Round(10);
    Wait(30);
    // 9 is above both limits, yet the 60 seconds of the block have not passed.
    game->SetGameCountSinceAdvert(9);
    EXPECT_FALSE(game->InterstitialApplicable());
    Wait(31);
    game->SetGameCountSinceAdvert(2);
    EXPECT_FALSE(game->InterstitialApplicable());
    game->SetGameCountSinceAdvert(3);
    EXPECT_TRUE(game->InterstitialApplicable());
    // Once one has been watched, the later count applies.
    game->SetTotalInterstitialWatched(1);
    EXPECT_FALSE(game->InterstitialApplicable());
    game->SetGameCountSinceAdvert(5);
    EXPECT_TRUE(game->InterstitialApplicable());
}

TEST_F(TemplateGameManagerTest, ANetworkAdvertIsShownAtItsReasonsPlacementAndItsStartIsLoggedWithoutOne) {
    std::shared_ptr<Kelvane::Testing::ScriptedNetwork> network;
    // Provided before Start, because the factory is called while the game starts; it also gives
    // the test a share in the network it makes.
    app->Provide<Template::AdvertNetwork>(std::make_shared<Template::AdvertNetwork>(Template::AdvertNetwork{[&] {
        network = std::make_shared<Kelvane::Testing::ScriptedNetwork>();
        return network;
    }}));
    Start(false);
    ASSERT_TRUE(network && network->initialised);
    // The test plays the network's part: initialisation is reported, consent is given and a
    // rewarded video is marked as loaded, all before the advert is asked for.
    network->initialised(true);
    Step();
    game->AdvertManager().UpdateConsent(true, true);
    network->loaded.insert(Template::AdType::VideoReward);
    TakeEvents();

    int finished = 0;
    game->ShowRewardedAdvert(
        Template::AdvertServedReason::Continue, [&] { ++finished; }, nullptr);
    ASSERT_TRUE(network->display.first);
    EXPECT_EQ(network->displayedPlacement, "Continue");
    const std::vector<std::string> started = TakeEvents();
    EXPECT_THAT(started, Contains(HasSubstr("_started")));
    EXPECT_THAT(started, testing::Not(Contains(HasSubstr("placement="))));
    // The result is reported through the stored callback, and the Step after it gives the game a
    // frame to act on it. Exactly one call is expected.
    Kelvane::Testing::ScriptedNetwork::FromAnotherThread(network->display.first);
    Step();
    EXPECT_EQ(finished, 1);
}

TEST_F(TemplateGameManagerTest, TheIntervalRunsFromTheLaterOfTheTwoAdvertTimesAndTheBlockFromTheRoundsStart) {
    Start();
    SetVariable("advert_block_time", "60");
    SetVariable("first_session_advert_block_time", "0");
    SetVariable("advert_interval", "120");
    // Round counts of 0 do not let an advert through by themselves, so only the times decide here.
    SetVariable("initial_advert_after_game_count", "0");
    SetVariable("advert_after_game_count", "0");
    // Gives the clock enough of a past that now - 130 is still a time after startup.
    Wait(200);
    const float now = TemplateGameManager::SecondsSinceStartup();
    // A start 61 seconds ago is past the 60-second block. A rewarded advert 100 seconds ago is
    // inside the 120-second interval and one 130 seconds ago is not, but then the interstitial of
    // 10 seconds ago is the later one and counts. At 121 seconds it too is past, until a round
    // begun 59 seconds ago blocks again.
    game->SetGameStartTime(now - 61);
    EXPECT_TRUE(game->InterstitialApplicable());
    game->SetRewardedShownTime(now - 100);
    EXPECT_FALSE(game->InterstitialApplicable());
    game->SetRewardedShownTime(now - 130);
    game->SetInterstitialShownTime(now - 10);
    EXPECT_EQ(game->AdvertShownTime(), now - 10);
    EXPECT_FALSE(game->InterstitialApplicable());
    game->SetInterstitialShownTime(now - 121);
    EXPECT_TRUE(game->InterstitialApplicable());
    game->SetGameStartTime(now - 59);
    EXPECT_FALSE(game->InterstitialApplicable());
}

TEST_F(TemplateGameManagerTest, PausesNestAndAResumeWithoutAPauseIsIgnored) {
    Start();
    // Had this stray resume been counted, the first pause would only cancel it. The two pauses
    // then need two resumes: after one of them the time scale is still 0.
    game->PauseGame(false);
    game->PauseGame(true);
    EXPECT_EQ(app->Time().TimeScale(), 0.f);
    game->PauseGame(true);
    game->PauseGame(false);
    EXPECT_EQ(app->Time().TimeScale(), 0.f);
    game->PauseGame(false);
    EXPECT_EQ(app->Time().TimeScale(), 1.f);
    EXPECT_FALSE(game->PausedInactive());

    // While paused no round starts, and nothing is counted for the try.
    game->PauseGame(true);
    EXPECT_THAT([&] { game->HandleStartGame(TemplateGameManager::StartGameReason::NewGame); },
                Fails<Engine::InvalidOperationError>("Cannot change the game state while paused"));
    EXPECT_EQ(game->GameCount(), 0);
    game->PauseGame(false);
}

TEST_F(TemplateGameManagerTest, ARefusedDelayedRestartLeavesNoWaitBehind) {
    Start();
    Round(40);
    // Neither the setting nor a finished level allows it.
    EXPECT_FALSE(game->CanAutoRestartGame());
    game->AutoRestartGame(2.5f);
    EXPECT_FALSE(game->WaitingForAutoRestart());
    game->AutoRestartGame(2.5f);

    // A finished level is what allows the restart; the wait of one second then ends in a started
    // round.
    Round(40, StopGameReason::LevelComplete);
    game->AutoRestartGame(1);
    EXPECT_TRUE(game->WaitingForAutoRestart());
    Wait(1.5);
    EXPECT_EQ(game->GameState(), State::Started);
    EXPECT_THAT(
        [&] { game->AutoStartGame(); },
        Fails<Engine::InvalidOperationError>("AutoStartGame cannot be called while the game is in state: Started"));
}

TEST_F(TemplateGameManagerTest, AnInstantRestartWaitsForTheMenuAfterTheRoundThenStartsAtOnce) {
    Start();
    game->CloseMainMenu(false);
    game->HandleStartGame(TemplateGameManager::StartGameReason::NewGame);
    // Asked for before the menu that follows this round has loaded.
    game->AutoRestartGame(0);
    EXPECT_TRUE(game->WaitingForAutoRestart());
    Step(3);
    // Still 1: three frames with an instant restart pending must not break into the running round.
    EXPECT_EQ(game->GameCount(), 1);
    game->SetScore(40);
    game->StopGame(StopGameReason::Failed, "test");
    // The kept menu reopens a frame later, so the next round starts only after this one is reset.
    EXPECT_NE(game->GameState(), State::Started);
    EXPECT_TRUE(StepUntil([this] { return game->GameState() == State::Started; }, 5));
    EXPECT_FALSE(game->WaitingForAutoRestart());
    EXPECT_EQ(game->GameCount(), 2);

    game->SetScore(0);  // Below the minimum for a continue.
    game->StopGame(StopGameReason::Failed, "test");
    Settle();
    ASSERT_EQ(game->GameState(), State::Reset);
    // A negative delay is accepted and starts the round within the call.
    game->AutoRestartGame(-1);
    EXPECT_EQ(game->GameState(), State::Started) << "the menu has loaded, so at once";
}

TEST_F(TemplateGameManagerTest, OnlyABackgroundLongerThanAMinuteLeavesTheSessionAndTheMenuTimeIsLogged) {
    Start();
    // Pairs of seconds away and seconds that count. 90 counts as 0 and not as 60, so a long
    // absence is left out whole.
    for (const auto& [away, counted] : {std::pair{45.0, 45.0}, std::pair{90.0, 0.0}}) {
        Step(1, 2);
        const float before = game->SessionLength();
        TakeEvents();
        game->OnPause(true);
        EXPECT_THAT(TakeEvents(), Contains(HasSubstr("Time_In_Menu")));
        EXPECT_EQ(app->Time().TimeScale(), 0.f);
        Step(1, away);
        game->OnPause(false);
        EXPECT_EQ(app->Time().TimeScale(), 1.f);
        EXPECT_NEAR(game->SessionLength() - before, counted, 0.1) << away << " s away";
    }
    // During a round the background logs no time in the menu.
    game->CloseMainMenu(false);
    game->HandleStartGame(TemplateGameManager::StartGameReason::NewGame);
    TakeEvents();
    game->OnPause(true);
    EXPECT_THAT(TakeEvents(), testing::Not(Contains(HasSubstr("Time_In_Menu"))));
    game->OnPause(false);
}

TEST_F(TemplateGameManagerTest, RemindersTakeTheirDelayAndIdFromTheirSlotAndEachTextOnceInShuffledOrder) {
    Start();
    // Pads to two digits, so 3 gives notification_03 and 10 gives notification_10.
    const auto slot = [](int i) { return std::string("notification_") + (i < 10 ? "0" : "") + std::to_string(i); };
    // The first number is the delay in minutes: slot 1 holds (10, 100) and fires after 600
    // seconds, slot 10 after 6000.
    for (int i = 1; i <= 10; ++i) SetVariable(slot(i), "(" + std::to_string(i * 10) + ", 100)");
    const auto now = app->Clock().LocalNow();
    auto reminders = game->ReminderNotifications();
    ASSERT_EQ(reminders.size(), 10u);
    std::set<std::string> texts;
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        EXPECT_EQ(reminders[i].id, static_cast<int>(i));
        EXPECT_NEAR(Engine::ToSeconds(reminders[i].fireDate - now), (static_cast<double>(i) + 1) * 600, 1);
        texts.insert(reminders[i].message);
    }
    std::set<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.insert("loc_notification_" + slot(i));
    // A set ignores the shuffled order, and with ten reminders and ten different texts none can
    // occur twice.
    EXPECT_EQ(texts, expected);

    // A second number of 0 drops the slot. Ids are the slot number less one, so id 2 disappears
    // with slot 3 while the other nine reminders remain.
    SetVariable(slot(3), "(30, 0)");
    reminders = game->ReminderNotifications();
    ASSERT_EQ(reminders.size(), 9u);
    for (const auto& reminder : reminders) EXPECT_NE(reminder.id, 2);
}

TEST_F(TemplateGameManagerTest, StoppingOutsideARoundIsRefused) {
    Start();
    EXPECT_THAT([&] { game->StopGame(StopGameReason::Failed, ""); },
                Fails<Engine::InvalidOperationError>("Game cannot be stopped in the: Reset: state"));
}

TEST_F(TemplateGameManagerTest, TipsPageOnATapAndABadIndexChangesNothing) {
    Start();
    auto& tips = Engine::Require(game->GetTipsPanel());
    // The first launch shows the template's three tips.
    EXPECT_TRUE(tips.Enabled());
    EXPECT_EQ(tips.Count(), 3);
    tips.SetIndex(1);
    // Three tips have the indexes 0 to 2, so 3 is just past the end, and the index stays at 1.
    EXPECT_THAT([&] { tips.SetIndex(3); }, Fails<Engine::OutOfRangeError>());
    EXPECT_EQ(tips.Index(), 1);
    EXPECT_THAT([&] { tips.SetTipList({}); }, Fails<Engine::ArgumentError>("Invalid tip list"));
    tips.ClearTipList();
    EXPECT_FALSE(tips.Enabled());
}

TEST_F(TemplateGameManagerTest, TheExperimentIsDrawnByWeightOnceAndNothingToDrawIsNone) {
    Start();
    auto& startup = *Engine::FindComponent<Game::SampleTemplateInitialiser>();
    auto data = Engine::MakeAsset<Template::TemplateInitialiserData>();
    data->experimentList = {{Game::ExperimentMode::None, 0}};
    startup.SetData(data);
    // The only entry weighs 0, so nothing can be drawn. The key is then deleted, so that the next
    // question does not rest on a stored answer.
    EXPECT_FALSE(startup.SelectExperiment());
    PlayerPreferences::DeleteKey(Template::TemplateInitialiser::TemplateInitialiserExperimentKey);
    EXPECT_FALSE(startup.CurrentExperiment());

    // Changes the asset that the start-up already holds. An experiment whose mode is None is a
    // real result and is stored by name, unlike the empty result above.
    data->experimentList = {{Game::ExperimentMode::None, 100}};
    EXPECT_EQ(Engine::Require(startup.CurrentExperiment()).mode, Game::ExperimentMode::None);
    EXPECT_EQ(PlayerPreferences::GetString(Template::TemplateInitialiser::TemplateInitialiserExperimentKey), "None");
}

/// Records what would be opened, and opens nothing.
TEST_F(TemplateGameManagerTest, APromotionShowsWhenItsVideoIsReadyAndOpensOnlyAWebLinkWhenTapped) {
    auto opener = std::make_shared<Testing::RecordingOpener>();
    // In place before Start, so that the game finds the recorder when it asks for an opener.
    app->Provide<Engine::UrlOpener>(opener);
    Start();
    ASSERT_TRUE(StepUntil([this] { return game->GetCrossPromotionPanel() != nullptr; }, 5));
    auto& panel = *game->GetCrossPromotionPanel();
    auto& nodes = Engine::Require(panel.GetPanelData<Template::UiDataPanelCrossPromotion>());
    ASSERT_TRUE(nodes.videoPlayer && nodes.button);
    EXPECT_THAT([&] { panel.Show(Kelvane::Cache::CacheUrl(), "https://example.com", nullptr, nullptr); },
                Fails<Engine::ArgumentError>("cacheUrl must be provided"));

    int impressions = 0, clicks = 0;
    const Kelvane::Cache::CacheUrl video("https://example.com/promo.mp4", "CrossPromotion", "7");
    panel.Show(
        video, "https://example.com/store", [&] { ++impressions; }, [&] { ++clicks; });
    // Show only prepares the panel; it becomes visible, and the impression is counted, when the
    // video reports that it is ready.
    EXPECT_FALSE(panel.Visible());
    nodes.videoPlayer->OnVideoClipReady();
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(impressions, 1);
    nodes.button->pressedAction();
    EXPECT_EQ(clicks, 1);

    // A link from the server of another scheme is not opened.
    panel.Show(video, "file:///etc/passwd", nullptr, nullptr);
    nodes.button->pressedAction();
    EXPECT_EQ(Testing::TakeWarnings("Not opened"), 1);
    panel.Hide();
    nodes.button->pressedAction();
    // One entry after three presses: the file link was refused, and the press after Hide opened
    // nothing.
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.com/store"}));
    EXPECT_FALSE(panel.Visible());
}

class PublisherComponentsTest : public Kelvane::Testing::TemplateTest {};

TEST_F(PublisherComponentsTest, TheSdkLoaderPlacesItsTemplateAndRemovesItself) {
    AddFile("publisher_sdk.yaml", "name: Publisher SDK\n");
    // The loader names the other file without its extension and is given one frame to place the
    // object and remove itself.
    Build("name: Loader\ncomponents: { ZinteraLoader: { zinteraPrefab: publisher_sdk } }");
    Step();
    EXPECT_TRUE(app->GetScenes().FindObject("Publisher SDK"));
    EXPECT_FALSE(app->GetScenes().FindObject("Loader"));
}

}  // namespace
