#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/local_notifications.h"
#include "engine/scene/routine.h"
#include "services/adverts/advert_platform.h"
#include "services/adverts/advert_reasons.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/experiment_defaults.h"
#include "template/configuration/runtime_configuration.h"
#include "template/game_managers/base_template_game_manager.h"
#include "template/rounds/daily_prompts.h"
#include "template/store/template_store_manager.h"
#include "ui/model/ui_manager.h"

namespace Kelvane {
class KeyboardManager;
}

namespace Template {

class TemplateCrossPromotionManager;
class TemplateInitialiser;
class IBusyPanel;

class TemplateUiManager;
class UiConfigurationDataStorageAsset;

namespace Rounds {
class MainMenuPanel;
class ContinuePanel;
class BonusPanel;
class TipsPanel;
class InGamePanel;
class CrossPromotionPanel;
class StorePanel;
}  // namespace Rounds

using Kelvane::Utilities::Adverts::AdType;
using Kelvane::Utilities::Adverts::BannerPosition;

/// The template's manager of a game played in rounds with a score: the main menu, rounds that the game starts and
/// stops, a continue offer after a failed round paid for by a rewarded advert, interstitials paced by rounds and time,
/// the banner's place by screen, an extra life, a bonus offer, tips, cross-promotion and the player's settings. The
/// game derives from it and supplies the round through the abstract hooks.
///
/// Times are the application's real time in seconds, which a time scale of 0 does not stop. The round's state cannot
/// change while a pause is taken. Its panels stay loaded once opened: closing one deactivates it, and the next load
/// sets the same panel up again, recycled. With the setting "developmentRun", as inside an editor, adverts other than
/// banners are simulated: the busy overlay for five seconds, which the back key cancels.
class TemplateGameManager : public BaseTemplateGameManager {
public:
    static void Describe(TypeBuilder<TemplateGameManager>& type) { type.Base<BaseTemplateGameManager>(); }

    enum class State { Reset, Started, Stopped };
    BOOST_DESCRIBE_NESTED_ENUM(State, Reset, Started, Stopped)
    enum class StartGameReason { NewGame, Continuation, Skip, LevelComplete };
    BOOST_DESCRIBE_NESTED_ENUM(StartGameReason, NewGame, Continuation, Skip, LevelComplete)
    enum class StopGameReason { Failed, LevelComplete };
    BOOST_DESCRIBE_NESTED_ENUM(StopGameReason, Failed, LevelComplete)
    enum class BannerState { Launch, Menu, Game, Continue };
    BOOST_DESCRIBE_NESTED_ENUM(BannerState, Launch, Menu, Game, Continue)
    enum class DebugVideoMode { Inactive, Active, Failed };
    BOOST_DESCRIBE_NESTED_ENUM(DebugVideoMode, Inactive, Active, Failed)
    using ContinueLayout = Template::ContinueLayout;
    enum class ContinueButton { Skip = 1, Continue = 2, Share = 4, ContinueTop = 16 };
    BOOST_DESCRIBE_NESTED_ENUM(ContinueButton, Skip, Continue, Share, ContinueTop)
    enum class MenuState { FirstLaunch, Launch, NewRecord, NoRecord, LevelComplete, None };
    BOOST_DESCRIBE_NESTED_ENUM(MenuState, FirstLaunch, Launch, NewRecord, NoRecord, LevelComplete, None)
    /// Which rows the main menu's settings drawer offers.
    enum class SettingsAvailability : std::int32_t { Sound = 1, Haptic = 2, Name = 4, Music = 16, Gdpr = 32 };
    BOOST_DESCRIBE_NESTED_ENUM(SettingsAvailability, Sound, Haptic, Name, Music, Gdpr)
    enum class SkipType { Default };
    BOOST_DESCRIBE_NESTED_ENUM(SkipType, Default)
    enum class InterstitialPlacement { BeforeGame, AfterGame, BeforeAndAfterGame };
    BOOST_DESCRIBE_NESTED_ENUM(InterstitialPlacement, BeforeGame, AfterGame, BeforeAndAfterGame)

    using Action = std::function<void()>;
    using ContinueReason = TemplateAnalyticsManager::ContinueReason;

    static constexpr float MaximumAdvertWaitTime = 5.0f, SleepThreshold = 60.0f, EditorAdvertLength = 5.0f;
    static constexpr std::string_view UiConfigurationName = "configuration/prefab_ui_configuration",
                                      KeyPrefix = "GameManager_";
    static constexpr InterstitialPlacement InterstitialDisplayPlacement = InterstitialPlacement::AfterGame;

    // Lifecycle.
    void OnInitialise() override;
    void OnRegister() override;
    void OnActivate(bool firstActivation) override;
    void OnDeactivate() override;
    void OnShutdown() override;
    void OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) override;
    void OnAssetSceneLoaded(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle) override;
    void OnAssetLoadingComplete(IScene* scene) override;
    void OnPause(bool paused) override;

    // Settings, kept in the preferences.
    virtual bool SoundEnabled() const;
    virtual void SetSoundEnabled(bool value);
    virtual bool MusicEnabled() const;
    virtual void SetMusicEnabled(bool value);
    virtual float Volume() const;
    virtual void SetVolume(float value);
    virtual bool Muted() const { return soundMuted; }
    virtual void SetMuted(bool value);
    virtual bool HapticEnabled() const;
    virtual void SetHapticEnabled(bool value);
    virtual std::string DefaultPlayerName() const { return {}; }
    virtual int MaximumPlayerNameLength() const { return 0; }
    virtual std::string PlayerName() const;
    /// Cut to `MaximumPlayerNameLength` characters, when that is above 0.
    virtual void SetPlayerName(const std::string& value);
    bool DebugMarketingMode() const;
    void SetDebugMarketingMode(bool value);

    // Counters.
    int TotalGamesPlayed() const;
    void SetTotalGamesPlayed(int value);
    bool FirstPlay() const { return TotalGamesPlayed() == 0; }
    int TotalInterstitialWatched() const;
    void SetTotalInterstitialWatched(int value);
    int TotalRewardedWatched() const;
    void SetTotalRewardedWatched(int value);
    int HighScore() const;
    void SetHighScore(int value);
    int Level() const;
    void SetLevel(int value);
    int Score() const { return currentScore; }
    /// Also stores the score as the high score, unless a higher or equal one is stored.
    void SetScore(int value);
    int PreviousScore() const { return previousScore; }
    void SetPreviousScore(int value) { previousScore = value; }
    int PreviousHighScore() const { return previousHighScore; }
    void SetPreviousHighScore(int value) { previousHighScore = value; }
    int StreakDays() const { return 0; }
    int GameCount() const { return gameCount; }
    void SetGameCount(int value) { gameCount = value; }
    int GameCountSinceAdvert() const { return gameCountSinceAdvert; }
    void SetGameCountSinceAdvert(int value) { gameCountSinceAdvert = value; }
    int ContinueCount() const { return continueCount; }
    void SetContinueCount(int value) { continueCount = value; }
    const std::string& LevelName() const { return levelName; }
    void SetLevelName(std::string value) { levelName = std::move(value); }
    float GameStartTime() const { return gameStartTime; }
    void SetGameStartTime(float value) { gameStartTime = value; }
    float InterstitialShownTime() const { return interstitialShownTime; }
    void SetInterstitialShownTime(float value) { interstitialShownTime = value; }
    float RewardedShownTime() const { return rewardedShownTime; }
    void SetRewardedShownTime(float value) { rewardedShownTime = value; }
    float AdvertShownTime() const { return std::max(interstitialShownTime, rewardedShownTime); }
    static float SecondsSinceStartup();
    float SessionLength() const { return SecondsSinceStartup() - sessionStartTime - sleepDuration; }
    bool PausedActive() const { return activePauseCount > 0; }
    bool PausedInactive() const { return inactivePauseCount > 0; }

    // The round.
    State GameState() const { return gameState; }
    /// Throws `InvalidOperationError` while paused.
    void SetGameState(State value);
    DebugVideoMode DebugVideoModeValue() const { return debugVideoMode; }
    void SetDebugVideoModeValue(DebugVideoMode value) { debugVideoMode = value; }
    bool EnableDebugVideoMode() const { return debugVideoMode != DebugVideoMode::Inactive; }
    void SetEnableDebugVideoMode(bool value);
    void ContinueDebugVideoMode();
    virtual int MaximumContinueCount() const { return 1; }
    virtual int ContinueButtonsState() const { return static_cast<int>(ContinueButton::Continue); }
    virtual void ContinueShare() {}
    virtual bool LeaderboardVisible() const { return false; }
    virtual void DisplayLeaderboard() {}

    // Experiment variables, read afresh on every call.
    ContinueLayout ContinueUiLayout() const;
    float ContinueCountdownDuration() const;
    float ContinueRejectDelay() const;
    double GameExperimentMultiplier1() const;
    double GameExperimentMultiplier2() const;
    double GameExperimentMultiplier3() const;
    int GameExperimentLimit1() const;
    int GameExperimentLimit2() const;
    int GameExperimentLimit3() const;
    /// The UI configuration asset, kept once found; none while its resource is missing, which each call looks for.
    UiConfigurationDataStorageAsset* UiConfiguration();
    /// The application identifier and ".score" on iOS, the configured leaderboard on Android, else "".
    std::string ScoreLeaderboardId() const;
    bool PellagonReleaseMode() const { return false; }
    void InitialiseInvites() {}
    void UpdateBurvoScore() {}
    /// The in-editor stand-in: the setting "developmentRun".
    static bool InEditor();
    /// The store's balance; -1 while the store sells nothing.
    int Currency() const;
    /// The selected environment, when the store sells environments one of which can be selected.
    std::optional<std::string> SelectedEnvironmentId() const;
    TemplateCrossPromotionManager* CrossPromotionManager() const { return crossPromotionManager.Get(); }
    void SetCrossPromotionManager(TemplateCrossPromotionManager* manager);
    TemplateUiManager& UiManager() const;
    Kelvane::KeyboardManager& GetKeyboardManager() const;
    const GameSettingsConfiguration& GameSettings() const;

    // Adverts.
    bool CanShowAdvertType(AdType type) const;
    bool CanShowAdvert(AdType type) const;
    bool CanRequestAdvert(AdType type) const;
    AdvertUnavailableReason GetAdvertUnavailableReason(AdType type, const std::string& placement) const;
    void RequestAdvert(AdType type);
    void RequestAdverts(bool requestBanner);
    virtual void OnAdvertLoaded(AdType type);
    void ShowAdvert(AdType type, AdvertServedReason reason, Action onFinished, Action onCancelled, Action onFailed);
    void ShowInterstitialAdvert(AdvertServedReason reason, Action onFinished);
    void ShowRewardedAdvert(AdvertServedReason reason, Action onFinished, Action onCancelledOrFailed,
                            bool refill = false);
    virtual void OnInterstitialWatched(AdvertServedReason reason);
    virtual void OnInterstitialFailed(AdvertServedReason /*reason*/) {}
    virtual void OnRewardedWatched();
    void OnPlayVideoAdvert();
    void OnVideoAdvertEnd();
    virtual bool CanShowInterstitialForReason(AdvertServedReason /*reason*/) { return true; }
    virtual bool IsInterstitialApplicable(AdvertServedReason reason);
    virtual bool InterstitialApplicable();
    /// False in the template; a game that answers true with a message gets a blocker screen before the interstitial.
    virtual bool CanShowInterstitialBlocker(AdvertServedReason /*reason*/, std::string& /*message*/) { return false; }
    void ShowCustomInterstitial(AdvertServedReason reason, Action onComplete);
    void NextTurn(Action onComplete);
    void HasCompletedLevel() { NextTurn(nullptr); }
    void LifeLost(Action onComplete) { ShowCustomInterstitial(AdvertServedReason::LifeLost, std::move(onComplete)); }
    bool RecoverLifeAvailable();
    void RecoverLife(Action onComplete) {
        ShowCustomInterstitial(AdvertServedReason::RecoverLife, std::move(onComplete));
    }
    bool CustomAdvertShowing() const { return customAdvertShowing; }

    // Banners, extra life, bonus.
    static BannerPosition GetBannerPosition(bool visible, RuntimeConfiguration::BannerSetting setting);
    bool LaunchBannerVisible() const { return false; }
    bool MenuBannerVisible() const { return false; }
    bool GameBannerVisible() const { return false; }
    bool ContinueBannerVisible() const;
    BannerPosition LaunchBannerPosition() const;
    BannerPosition MenuBannerPosition() const;
    BannerPosition GameBannerPosition() const;
    BannerPosition ContinueBannerPosition() const;
    void SetBannerPosition(BannerState state);
    void HideBannerAdvert(bool hide);
    void InitialiseAdverts();
    bool ExtraLifeAvailable() const;
    void ShowExtraLifeAdvert();
    bool AllowBonus() const;
    bool HasBonusUnlockContent() const;
    virtual void ShowBonusOffer(const std::string& placement);
    void BeginUnlockBonusProcess(Action onSuccess, Action onFail);
    /// Throws `InvalidOperationError` unless the runtime configuration allows bonuses.
    void ShowBonus(Action onSuccess, Action onFailure, const std::string& bonusDescription);

    Event<AdType, bool> OnAdvertAvailable;
    Event<bool> OnVideoRewardAvailable;
    Event<bool> OnBannerAvailable;
    Event<OrderedMap<std::string, Kelvane::Analytics::EventValue>&> GameCompleteAnalyticsEvent;
    Event<> OnClosedBurvoPromotion;

    // Panels.
    void Startup(Action completion);
    MenuState LaunchState() const { return HighScore() == 0 ? MenuState::FirstLaunch : MenuState::Launch; }
    MenuState RecordState() const;
    void LoadMainMenu(MenuState state, bool submenu, Action completion);
    void LoadInGameMenu(MenuState state, bool submenu, Action completion);
    void LoadContinue(MenuState state, int buttons, Action completion, Action onContinue,
                      std::function<void(SkipType)> onSkip, Action onBypass, std::string bypassText);
    /// The state of the main menu that was open, or none when none was.
    std::optional<MenuState> CloseMainMenu(bool submenu);
    void CloseContinue();
    void HideContinue(bool hide);
    void ShowStreakTips();
    bool Busy() const;
    void SetBusy(bool value);
    void ShowCrossPromotion(Vector2 position);
    void HideCrossPromotion();
    virtual void OnMainMenuLoad() {}
    /// Opens the store on the class's first page with something to buy, in place of the main menu. `closed` runs once,
    /// when this opening's store closes.
    void LoadStore(TemplateStoreManager::ProductClass productClass, Action completion, Action closed);
    /// Closes the store and reopens the main menu it replaced, if any.
    void CloseStore();
    Rounds::StorePanel* GetStorePanel() const { return storePanel.get(); }
    TemplateStoreManager& StoreManager() const;
    bool IsTouchOverUi(Vector2 position) const;
    /// False while that panel is not loaded.
    bool IsTouchOverMainMenu(Vector2 position) const;
    bool IsTouchOverContinue(Vector2 position) const;
    bool IsTouchOverBonus(Vector2 position) const;
    Rounds::MainMenuPanel* GetMainMenuPanel() const { return mainMenuPanel.get(); }
    Rounds::ContinuePanel* GetContinuePanel() const { return continuePanel.get(); }
    Rounds::BonusPanel* GetBonusPanel() const { return bonusPanel.get(); }
    Rounds::TipsPanel* GetTipsPanel() const { return tipsPanel.get(); }
    Rounds::InGamePanel* GetInGamePanel() const { return inGamePanel.get(); }
    Rounds::CrossPromotionPanel* GetCrossPromotionPanel() const { return crossPromotionPanel.get(); }
    IBusyPanel* BusyPanel() const { return busyPanel.get(); }

    // Starting and stopping rounds.
    void HandleStartGame(StartGameReason reason);
    void ProcessStartGame(StartGameReason reason);
    bool DisplayRequest() { return prompts.DisplayRequest(); }
    bool InterstialBeforeGame() const { return false; }
    bool InterstialAfterGame() const { return true; }
    void HandleAutoStart();
    bool CanAutoStartGame() const;
    void AutoStartGame();
    bool CanAutoRestartGame() const;
    void AutoRestartGame(float delay);
    virtual void OnRestartGameReady();
    void HandleInstantAutoRestartGame();
    bool WaitingForAutoRestart() const { return waitingForAutoRestart; }
    virtual void StopGame(StopGameReason reason, const std::string& description);
    void HandleStopGame(StopGameReason reason, const std::string& description, bool fromContinue);
    void ProcessStopGame(StopGameReason reason, const std::string& description);
    void HandleContinueGameAdvert(const std::string& description, StartGameReason startReason,
                                  AdvertServedReason advertReason);
    void HandleContinueGameSkip(const std::string& description) {
        HandleContinueGameAdvert(description, StartGameReason::Skip, AdvertServedReason::Skip);
    }

    // Pausing and reminders.
    void PauseGame(bool pause);
    virtual void PauseActive(bool pause) { HandlePause(pause); }
    virtual void PauseInactive(bool pause) { HandlePause(pause); }
    virtual void HandlePause(bool pause);
    void NotificationsOnApplicationPause(bool pause);
    /// The reminders a background period schedules, each slot's chance drawn afresh: ids by slot, texts shuffled.
    std::vector<Engine::LocalNotification> ReminderNotifications();

    // Continue conditions.
    bool ContinueGameAvailable();
    bool ContinueGameConditionsMet() const;
    bool ContinueGameRegularInterval() const;
    bool ContinueGameScoreValid() const;
    /// Throws `InvalidOperationError` when neither rule gives a reason.
    void StoreContinueReason();
    ContinueReason GetContinueReason() const { return continueReason; }

    // The daily prompts, due after a round that set a record or completed a level.
    void EvaluateDisplayRequest(MenuState state);
    bool ReviewDisabled() const;
    bool NotificationsDisabled() const;
    DailyPrompts& Prompts() { return prompts; }
    const DailyPrompts& Prompts() const { return prompts; }

protected:
    virtual void AddExtraLife() = 0;
    virtual bool ContinueGameAllowed() = 0;
    virtual void LoadAssets(std::shared_ptr<IAssetHandle> parentHandle) = 0;
    virtual void LoadAssetsAfterScene(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle) = 0;
    virtual void SetupScene(IScene* scene) = 0;
    virtual void StartGame(StartGameReason reason) = 0;
    virtual void ResetGame() = 0;

private:
    friend class Rounds::MainMenuPanel;
    friend class Rounds::ContinuePanel;

    static std::string Key(std::string_view name) { return std::string(KeyPrefix) + std::string(name); }
    /// At round n: the first at `initial` and then every `every` rounds; with `initial` below 1, every `every`
    /// rounds; never when both are below 1.
    static bool AtRound(int n, int initial, int every);
    /// Requests a rewarded advert and an interstitial, so that the next is loaded whatever was shown.
    void TopUpAdverts();
    void OnSessionEnded();
    /// On iOS, once a round has been played, registers for notifications when a promotion first closes.
    void InitialiseLocalNotifications();
    void OnClosedBurvoFirstTime();
    void OnAdvertIdentifierReady();
    void OnAdvertManagerAdvertAvailable(AdType type, bool available);
    void ShowEditorOrNetworkAdvert(AdType type, AdvertServedReason reason, Action onFinished, Action onCancelled,
                                   Action onFailed);
    void Served(AdType type, AdvertServedReason reason, AdvertServedStatus status, const Action& next,
                const std::string& error);
    void ShowInterstitialThenProcess(StopGameReason reason, const std::string& description);
    void ScheduleNotifications();
    Routine WaitForLoadActions(IScene* scene);
    Routine WaitForAutoStart();
    Routine WaitForAutoRestart(float delay);
    Routine DisplayEditorAdvert(AdType type, Action watched, Action cancelled);
    Routine CheckCrossPromotion();
    /// Loads a template panel into its slot; the completion runs once it is set up and shown.
    template <class T, class... Data>
    void LoadPanel(std::string_view name, std::shared_ptr<T>& slot, Action completion, Data... data);
    /// The same under a load handle, which then finalises only once the panel is in.
    template <class T>
    void LoadPanelUnder(std::shared_ptr<IAssetHandle> parentHandle, std::string_view name, std::shared_ptr<T>& slot,
                        Action completion);
    template <class T>
    std::shared_ptr<DefaultAsynchronousOperationOf<std::shared_ptr<T>>> PanelOperation(std::shared_ptr<T>& slot,
                                                                                       Action completion);

    int gameCount = 0, gameCountSinceAdvert = 0, continueCount = 0;
    int currentScore = 0, previousScore = 0, previousHighScore = 0;
    std::string levelName;
    float gameStartTime = 0, interstitialShownTime = 0, rewardedShownTime = 0, enterMenuTime = 0, startGameTime = 0,
          gameDuration = 0, sessionStartTime = 0, pausedTime = 0, sleepDuration = 0, continueOfferTime = 0;
    State gameState = State::Reset;
    int activePauseCount = 0, inactivePauseCount = 0;
    bool soundMuted = false;
    DebugVideoMode debugVideoMode = DebugVideoMode::Inactive;
    ContinueReason continueReason = ContinueReason::Interval;
    BannerPosition currentBannerPosition = BannerPosition::Bottom;
    bool streakTipsWaiting = false;
    bool seenExtraLifeAdvert = false, customAdvertShowing = false, autoStarting = false, levelCompleted = false,
         restartGameReady = false, waitingForAutoStart = false, instantAutoRestart = false,
         waitingForAutoRestart = false;
    DailyPrompts prompts{Key("ReviewLastSeenDay"), Key("NotificationsLastSeenDay")};
    std::optional<Vector2> crossPromotionPosition;

    Ref<TemplateCrossPromotionManager> crossPromotionManager;
    std::shared_ptr<Rounds::MainMenuPanel> mainMenuPanel;
    std::shared_ptr<Rounds::ContinuePanel> continuePanel;
    std::shared_ptr<Rounds::BonusPanel> bonusPanel;
    std::shared_ptr<Rounds::TipsPanel> tipsPanel;
    std::shared_ptr<Rounds::InGamePanel> inGamePanel;
    std::shared_ptr<Rounds::CrossPromotionPanel> crossPromotionPanel;
    std::shared_ptr<Rounds::StorePanel> storePanel;
    std::shared_ptr<IBusyPanel> busyPanel;
    RoutineHandle autoRestart;
    Connection sessionEnded, advertAvailable, closedBurvoFirstTime;
    std::shared_ptr<UiConfigurationDataStorageAsset> cachedUiConfiguration;
};

}  // namespace Template
