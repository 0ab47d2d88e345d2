/*
 * Runs a round from start to stop and on to the next, moving the state from Reset to Started,
 * Stopped and back to Reset. HandleStartGame counts and begins a round; StopGame either offers a
 * continue, which can lead back to HandleStartGame, or goes through HandleStopGame to
 * ProcessStopGame, which logs, resets and loads the menu. Automatic starts and restarts wait in
 * routines or for the menu, then enter through HandleAutoStart. Pauses are counted separately for
 * started and other states, so starting and stopping are refused while paused.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "data/localisation/localisation_helper.h"
#include "data/preferences/player_preferences.h"
#include "engine/core/date_time.h"
#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/platform/local_notifications.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"
#include "services/adverts/template_advert_manager.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "services/notifications/local_notification_manager.h"
#include "template/data/template_data_manager.h"
#include "template/rounds/template_game_manager.h"
#include "template/startup/base_template_initialiser.h"

namespace Template {

using Kelvane::Utilities::PlayerPreferences;

void TemplateGameManager::HandleStartGame(StartGameReason reason) {
    // Refused before anything is counted, so that a paused start leaves no trace.
    if (PausedActive() || PausedInactive()) throw InvalidOperationError("Cannot change the game state while paused");
    if (reason == StartGameReason::Continuation) {
        // A continued round was counted when it first started, so the counters, the menu time and
        // the previous high score stay as they are.
        AnalyticsManager().LogContinue(TemplateAnalyticsManager::ContinueState::Claimed, continueReason);
        ProcessStartGame(reason);
        return;
    }
    const float now = SecondsSinceStartup();
    const float timeInMenu = now - enterMenuTime;
    if (gameCount++ == 0) {
        // The first start sets both clocks, so the advert block time runs from the first round and
        // not from launch.
        gameStartTime = now;
        interstitialShownTime = now;
    }
    ++gameCountSinceAdvert;
    AnalyticsManager().LogProgressionStartGame();
    AnalyticsManager().LogStartMinigame(timeInMenu, SelectedEnvironmentId().value_or(""));
    // Taken before play, so that a score in this round is measured against the record it has to
    // beat.
    previousHighScore = HighScore();
    (void)DisplayRequest();
    ProcessStartGame(reason);
    OnInterstitialFailed(AdvertServedReason::StartGame);
}

void TemplateGameManager::ProcessStartGame(StartGameReason reason) {
    RequestAdverts(GameBannerVisible());
    HideBannerAdvert(!GameBannerVisible());
    SetBannerPosition(BannerState::Game);
    startGameTime = SecondsSinceStartup();
    SetGameState(State::Started);
    StartGame(reason);
    autoStarting = false;
    levelCompleted = false;
    restartGameReady = false;
}

void TemplateGameManager::HandleAutoStart() {
    // Guards against a second start while CloseMainMenu or the start itself is still running;
    // ProcessStartGame clears the flag once the round is under way.
    if (autoStarting) return;
    autoStarting = true;
    CloseMainMenu(false);
    try {
        HandleStartGame(levelCompleted ? StartGameReason::LevelComplete : StartGameReason::NewGame);
    } catch (...) {
        // A refused start must not block every later automatic one.
        autoStarting = false;
        throw;
    }
}

bool TemplateGameManager::CanAutoStartGame() const {
    return GameSettings().autoStartGame && !waitingForAutoStart && gameState == State::Reset;
}

void TemplateGameManager::AutoStartGame() {
    if (gameState != State::Reset) {
        throw InvalidOperationError("AutoStartGame cannot be called while the game is in state: " +
                                    std::string(EnumName(gameState)));
    }
    if (waitingForAutoStart) throw InvalidOperationError("Already waiting for auto-start");
    if (GameSettings().autoStartGame) StartRoutine(WaitForAutoStart());
}

// Waits out inactive pauses because HandleStartGame throws while paused. The flag is cleared
// before the start, so a refused start does not leave it set.
Routine TemplateGameManager::WaitForAutoStart() {
    waitingForAutoStart = true;
    while (inactivePauseCount > 0) co_await NextFrame();
    waitingForAutoStart = false;
    HandleAutoStart();
}

bool TemplateGameManager::CanAutoRestartGame() const {
    // A restart already waiting also answers no, since asking for another would throw.
    return (GameSettings().autoRestartGame || levelCompleted) && !waitingForAutoStart && !waitingForAutoRestart;
}

void TemplateGameManager::AutoRestartGame(float delay) {
    if (waitingForAutoRestart) throw InvalidOperationError("Already waiting for auto-restart");
    // Zero, negative and NaN delays all count as instant, as does a positive delay up to the
    // smallest normal float.
    const bool instant = !(delay > std::numeric_limits<float>::min());
    if (instant) {
        waitingForAutoRestart = true;
        instantAutoRestart = true;
        // If the menu has already reported ready the restart happens now; otherwise
        // OnRestartGameReady sees instantAutoRestart and does it later.
        if (restartGameReady) HandleInstantAutoRestartGame();
        return;
    }
    // Only a wait that starts holds the flag: a refused restart must not refuse every later one.
    if (!GameSettings().autoRestartGame && !levelCompleted) return;
    waitingForAutoRestart = true;
    autoRestart = StartRoutine(WaitForAutoRestart(delay));
}

Routine TemplateGameManager::WaitForAutoRestart(float delay) {
    // Fixed on entry, so the time the menu takes to load counts towards the delay: with a delay of
    // 2 seconds and a menu ready after 1.5, only 0.5 seconds remain.
    const float restartTime = SecondsSinceStartup() + delay;
    while (!restartGameReady) co_await NextFrame();
    while (SecondsSinceStartup() < restartTime || inactivePauseCount > 0) co_await NextFrame();
    waitingForAutoRestart = false;
    HandleAutoStart();
}

void TemplateGameManager::OnRestartGameReady() {
    restartGameReady = true;
    if (instantAutoRestart) HandleInstantAutoRestartGame();
}

void TemplateGameManager::HandleInstantAutoRestartGame() {
    // Both flags are cleared first, so that the new round can ask for its own restart.
    instantAutoRestart = false;
    waitingForAutoRestart = false;
    HandleAutoStart();
}

// Counts nested pauses and acts only on the first pause and the last resume. If an advert pauses
// (1) and the application then goes to the background (2), returning makes it 1 and the game stays
// paused until the advert ends at 0. The counter is chosen by the current state, so a pause and
// its resume must fall on the same side: a pause taken in Reset and resumed in Started would find
// the active count at 0, be ignored, and leave the inactive count at 1.
void TemplateGameManager::PauseGame(bool pause) {
    int& count = gameState == State::Started ? activePauseCount : inactivePauseCount;
    const bool active = gameState == State::Started;
    if (pause) {
        if (++count == 1) active ? PauseActive(true) : PauseInactive(true);
        return;
    }
    // A resume that no pause took is ignored, so that the next pause still pauses.
    if (count == 0) return;
    if (--count == 0) active ? PauseActive(false) : PauseInactive(false);
}

void TemplateGameManager::HandlePause(bool pause) {
    App().Time().SetTimeScale(pause ? 0.f : 1.f);
}

void TemplateGameManager::OnPause(bool paused) {
    BaseTemplateGameManager::OnPause(paused);
    NotificationsOnApplicationPause(paused);
    const float now = SecondsSinceStartup();
    if (!paused) {
        // Time spent away is not menu time, so the menu clock starts again on return.
        enterMenuTime = now;
        if (now - pausedTime > SleepThreshold) sleepDuration += now - pausedTime;
        PauseGame(false);
        return;
    }
    AnalyticsManager().LogPaused(gameState == State::Reset ? std::optional<float>(now - enterMenuTime) : std::nullopt);
    // Saved here because a suspended application can be ended by the platform without further
    // notice.
    PlayerPreferences::Save();
    PauseGame(true);
    pausedTime = now;
}

// Reminders are meant for the time away: going to the background schedules them and coming back
// cancels all notifications.
void TemplateGameManager::NotificationsOnApplicationPause(bool pause) {
    if (!pause) {
        TemplateInitialiser().LocalNotificationManager().CancelAllNotifications();
        return;
    }
    if (!prompts.ShouldDisplayNotifications()) return;
    ScheduleNotifications();
}

void TemplateGameManager::ScheduleNotifications() {
    for (const LocalNotification& notification : ReminderNotifications()) {
        TemplateInitialiser().LocalNotificationManager().ScheduleNotification(notification);
    }
}

// Builds at most ten reminders, one for each slot that passes its chance. The shuffle gives each
// slot a different number from 1 to 10, so no message number repeats within one batch.
std::vector<LocalNotification> TemplateGameManager::ReminderNotifications() {
    std::array<int, 10> numbers{};
    for (int i = 0; i < 10; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
    Random& random = App().GetRandom();
    // Each position swaps with one drawn from the first nine, as the template always has.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        std::swap(numbers[i], numbers[static_cast<std::size_t>(random.Range(0, 9))]);
    std::vector<LocalNotification> reminders;
    const auto slots = ExperimentManager().AllNotificationInfoVariables();
    for (std::size_t i = 0; i < slots.size() && i < numbers.size(); ++i) {
        // x is the delay in minutes and y the chance in percent: a slot of 1440 and 30 gives a
        // reminder after 86400 seconds if the number drawn is below 30.
        const Vector2 slot = slots[i]->Value();
        const int minutes = static_cast<int>(std::nearbyint(slot.x));
        const float chance = slot.y;
        if (!(chance > 0) || !(chance > static_cast<float>(random.Range(0, 100)))) continue;
        const std::string number = (numbers[i] < 10 ? "0" : "") + std::to_string(numbers[i]);
        const std::string message = TemplateInitialiser().DataManager().ConvertLocalisationText(
            Kelvane::Localisation::LocalisationHelper::FormatLocalisationKey("notification", "notification_" + number));
        reminders.emplace_back(FromSeconds(minutes * 60.0), static_cast<std::int32_t>(i),
                               App().GetSettings().Text("productName"), message);
    }
    return reminders;
}

// Tells whether count n falls on a schedule. With initial 3 and every 2 it matches 3, 5, 7 and so
// on; with initial 3 and every 0, only 3; with initial 0 and every 4, the multiples of 4, 0
// included; with both below 1 it never matches.
bool TemplateGameManager::AtRound(int n, int initial, int every) {
    if (initial >= 1) {
        if (n < initial) return false;
        if (every < 1) return n == initial;
        return (n - initial) % every == 0;
    }
    return every >= 1 && n % every == 0;
}

bool TemplateGameManager::ContinueGameAvailable() {
    const int maximum = MaximumContinueCount();
    // A maximum of 0 means no limit.
    const bool budget = maximum == 0 || continueCount < maximum;
    // Sharing needs no advert, so with that button the offer can stand without a loaded video.
    const bool payable =
        (ContinueButtonsState() & static_cast<int>(ContinueButton::Share)) != 0 || CanShowAdvert(AdType::VideoReward);
    return budget && payable && ContinueGameConditionsMet() && ContinueGameAllowed();
}

bool TemplateGameManager::ContinueGameConditionsMet() const {
    if (currentScore < ExperimentManager().RewardScoreMinimum().Value()) return false;
    return ContinueGameRegularInterval() || ContinueGameScoreValid();
}

bool TemplateGameManager::ContinueGameRegularInterval() const {
    return AtRound(gameCount, ExperimentManager().InitialRewardAfterGameCount().Value(),
                   ExperimentManager().RewardAfterGameCount().Value());
}

// A score of 45 against a record of 60 gives 75 percent, with fractions dropped. Without a record
// the percentage is 0, so only a low bound of 0 or less passes; a high bound of 0 means no upper
// limit.
bool TemplateGameManager::ContinueGameScoreValid() const {
    // In 64 bits, so that a large score does not wrap round.
    const std::int64_t percent =
        previousHighScore == 0 ? 0 : static_cast<std::int64_t>(currentScore) * 100 / previousHighScore;
    const int low = ExperimentManager().RewardScorePercentageLow().Value();
    const int high = ExperimentManager().RewardScorePercentageHigh().Value();
    return percent >= low && (high == 0 || percent <= high);
}

// Call this only after ContinueGameAvailable has said yes, as StopGame does; that requires at
// least one of the two grounds, and without either this throws.
void TemplateGameManager::StoreContinueReason() {
    const bool interval = ContinueGameRegularInterval(), score = ContinueGameScoreValid();
    if (!interval && !score) throw InvalidOperationError("There was no reason for the continue");
    continueReason = interval && score ? ContinueReason::IntervalAndScore
                     : interval        ? ContinueReason::Interval
                                       : ContinueReason::Score;
}

void TemplateGameManager::StopGame(StopGameReason reason, const std::string& description) {
    if (gameState != State::Started) {
        throw InvalidOperationError("Game cannot be stopped in the: " + std::string(EnumName(gameState)) + ": state");
    }
    if (customAdvertShowing) {
        throw InvalidOperationError(
            "NextTurn() has been called and has not yet complete. Wait until it is complete before calling StopGame()");
    }
    // Refused before the round's time is counted or anything saved, so that a paused stop changes nothing.
    if (PausedActive() || PausedInactive()) throw InvalidOperationError("Cannot change the game state while paused");
    // Adds up across continues, because each start resets startGameTime: 40 seconds, then 15 after
    // a continue, make 55. ProcessStopGame sets it back to 0.
    gameDuration += SecondsSinceStartup() - startGameTime;
    PlayerPreferences::Save();
    SetGameState(State::Stopped);
    levelCompleted = reason == StopGameReason::LevelComplete;
    if (reason == StopGameReason::LevelComplete || !ContinueGameAvailable()) {
        HandleStopGame(reason, description, false);
        return;
    }
    HideBannerAdvert(!ContinueBannerVisible());
    SetBannerPosition(BannerState::Continue);
    // Stored before the screen loads, because the offered and claimed events both read it.
    StoreContinueReason();
    int buttons = ContinueButtonsState();
    // Skip and Continue are removed when no video can be shown; the offer can then rest only on
    // Share, which ContinueGameAvailable has accepted as enough.
    if (!CanShowAdvert(AdType::VideoReward)) {
        buttons &= ~(static_cast<int>(ContinueButton::Skip) | static_cast<int>(ContinueButton::Continue));
    }
    Ref<TemplateGameManager> self(this);
    // Stops a second choice on the screen from acting after the round has left Stopped. It uses
    // self unchecked, so callers test self first.
    const auto startable = [self] {
        if (self->gameState != State::Stopped) {
            throw InvalidOperationError("Game cannot be started from the: " + std::string(EnumName(self->gameState)) +
                                        ": state");
        }
    };
    LoadContinue(
        levelCompleted ? MenuState::LevelComplete : RecordState(), buttons,
        [self] {
            if (!self) return;
            self->continueOfferTime = SecondsSinceStartup();
            self->AnalyticsManager().LogContinue(TemplateAnalyticsManager::ContinueState::Offered,
                                                 self->continueReason);
        },
        [self, startable, description] {
            if (!self) return;
            startable();
            self->HandleContinueGameAdvert(description, StartGameReason::Continuation, AdvertServedReason::Continue);
        },
        [self, startable, description](SkipType type) {
            if (!self) return;
            startable();
            if (type == SkipType::Default) self->HandleContinueGameSkip(description);
        },
        [self, description] {
            if (self) self->HandleStopGame(StopGameReason::Failed, description, true);
        },
        "");
}

void TemplateGameManager::HandleContinueGameAdvert(const std::string& description, StartGameReason startReason,
                                                   AdvertServedReason advertReason) {
    Ref<TemplateGameManager> self(this);
    ShowRewardedAdvert(
        advertReason,
        [self, startReason] {
            if (!self) return;
            // The continue is charged only once the advert has been watched; cancelling or failing
            // ends the round instead.
            ++self->continueCount;
            self->HandleStartGame(startReason);
        },
        [self, description] {
            if (self) self->HandleStopGame(StopGameReason::Failed, description, false);
        });
}

// ShowInterstitialAdvert calls back after finishing, cancelling and failing alike, so the round
// goes on to ProcessStopGame in each case.
void TemplateGameManager::ShowInterstitialThenProcess(StopGameReason reason, const std::string& description) {
    Ref<TemplateGameManager> self(this);
    ShowInterstitialAdvert(AdvertServedReason::StopGame, [self, reason, description] {
        if (self) self->ProcessStopGame(reason, description);
    });
}

void TemplateGameManager::HandleStopGame(StopGameReason reason, const std::string& description, bool fromContinue) {
    if (CanShowInterstitialForReason(AdvertServedReason::StopGame) &&
        IsInterstitialApplicable(AdvertServedReason::StopGame)) {
        if (CanShowAdvert(AdType::Interstitial)) {
            std::string message;
            // A player who comes from the continue screen is not held up by a blocker screen as
            // well.
            if (fromContinue || !CanShowInterstitialBlocker(AdvertServedReason::StopGame, message)) {
                ShowInterstitialThenProcess(reason, description);
                return;
            }
            AnalyticsManager().LogInterstitialBlocker(true);
            Ref<TemplateGameManager> self(this);
            LoadContinue(
                MenuState::None, 0, nullptr, nullptr, nullptr,
                [self, reason, description] {
                    if (!self) return;
                    self->AnalyticsManager().LogInterstitialBlocker(false);
                    self->ShowInterstitialThenProcess(reason, description);
                },
                message);
            return;
        }
        AnalyticsManager().LogAdvertServed(AdType::Interstitial, AdvertServedReason::StopGame,
                                           AdvertServedStatus::Default,
                                           GetAdvertUnavailableReason(AdType::Interstitial, ""), "", "");
    }
    ProcessStopGame(reason, description);
    OnInterstitialFailed(AdvertServedReason::StopGame);
}

// Closes the round, and the order matters. The events read the score, duration and level name, so
// they come before those are cleared, and the score is copied to previousScore before it is
// zeroed. The state goes to Reset before the menu loads, since the menu's callback can start the
// next round through OnRestartGameReady.
void TemplateGameManager::ProcessStopGame(StopGameReason reason, const std::string& description) {
    HideBannerAdvert(!MenuBannerVisible());
    SetBannerPosition(BannerState::Menu);
    RequestAdverts(MenuBannerVisible());
    const bool completed = reason == StopGameReason::LevelComplete;
    AnalyticsManager().LogProgressionStopGame(completed, currentScore, levelName);
    OrderedMap<std::string, Kelvane::Analytics::EventValue> extra;
    GameCompleteAnalyticsEvent(extra);
    AnalyticsManager().LogMinigameCompleted(
        currentScore, Level(), gameDuration, SelectedEnvironmentId().value_or(""), Currency(),
        completed ? TemplateAnalyticsManager::StopReason::LevelComplete : TemplateAnalyticsManager::StopReason::Failed,
        description, extra);
    previousScore = currentScore;
    levelName.clear();
    gameDuration = 0;
    SetScore(0);
    continueCount = 0;
    SetGameState(State::Reset);
    seenExtraLifeAdvert = false;
    if (completed || debugVideoMode != DebugVideoMode::Active) {
        const MenuState state = levelCompleted ? MenuState::LevelComplete : RecordState();
        Ref<TemplateGameManager> self(this);
        LoadMainMenu(state, false, [self] {
            if (self) self->OnRestartGameReady();
        });
        EvaluateDisplayRequest(state);
    } else {
        debugVideoMode = DebugVideoMode::Failed;
    }
    ResetGame();
    // Raised after EvaluateDisplayRequest has read the total, so prompts do not count the round
    // just ended: a minimum of 5 plays can first be met when the sixth round ends.
    SetTotalGamesPlayed(TotalGamesPlayed() + 1);
}

bool TemplateGameManager::ReviewDisabled() const {
    return GameSettings().disableReview;
}

bool TemplateGameManager::NotificationsDisabled() const {
    return GameSettings().disableNotifications;
}

void TemplateGameManager::EvaluateDisplayRequest(MenuState state) {
    // Prompts are considered only after a completed level or a new record. Review and
    // notifications then each need their own three minimums met and their disable setting off.
    if (state != MenuState::LevelComplete && state != MenuState::NewRecord) return;
    const auto& experiments = ExperimentManager();
    const int plays = TotalGamesPlayed(), best = HighScore(), level = Level();
    prompts.Evaluate(!ReviewDisabled() && plays >= experiments.AppReviewMinimumGamePlays().Value() &&
                         best >= experiments.AppReviewMinimumHighScore().Value() &&
                         level >= experiments.AppReviewMinimumLevel().Value(),
                     !NotificationsDisabled() && plays >= experiments.NotificationsMinimumGamePlays().Value() &&
                         best >= experiments.NotificationsMinimumHighScore().Value() &&
                         level >= experiments.NotificationsMinimumLevel().Value());
}

}  // namespace Template
