/*
 * Drives the round flow around a game: stored settings and counters, advert and session events,
 * and the panels for menus, store, continue and tips. Scene loading brings in the lasting panels,
 * then a routine waits a limited time for adverts before SetupScene. Other panels load on request
 * into member slots, and a null slot means that the panel is not there. Opening the store closes
 * the main menu and pauses; closing it loads the menu again in its old state and lifts the pause.
 */
#include "template/rounds/template_game_manager.h"

#include "data/helpers/application_helper.h"
#include "data/preferences/player_preferences.h"
#include "data/preferences/preference_store_helper.h"
#include "engine/audio/audio_system.h"
#include "engine/core/errors.h"
#include "engine/core/text.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"
#include "services/adverts/template_advert_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "services/notifications/local_notification_manager.h"
#include "template/game_managers/busy_panel.h"
#include "template/rounds/bonus_panel.h"
#include "template/rounds/continue_panel.h"
#include "template/rounds/cross_promotion_panel.h"
#include "template/rounds/in_game_panel.h"
#include "template/rounds/main_menu_panel.h"
#include "template/rounds/placeholder_game_managers.h"
#include "template/rounds/store_panel.h"
#include "template/rounds/template_cross_promotion_manager.h"
#include "template/rounds/tips_panel.h"
#include "template/startup/base_template_initialiser.h"
#include "template/store/template_store_manager.h"
#include "template/ui/template_panel_data.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/input/haptic_feedback.h"
#include "ui/model/input/keyboard_manager.h"

namespace Template {

using Kelvane::HapticFeedback;
using Kelvane::Helper::PreferenceStoreHelper;
using Kelvane::Utilities::PlayerPreferences;

float TemplateGameManager::SecondsSinceStartup() {
    return static_cast<float>(App().Time().RealTime());
}

bool TemplateGameManager::InEditor() {
    return App().GetSettings().Flag("developmentRun");
}

TemplateUiManager& TemplateGameManager::UiManager() const {
    return TemplateInitialiser().UiManager();
}

Kelvane::KeyboardManager& TemplateGameManager::GetKeyboardManager() const {
    // FindManager's result is cast to the wanted type, so a missing manager and one of another
    // type both end in the exception below.
    auto* keyboard =
        dynamic_cast<Kelvane::KeyboardManager*>(TemplateInitialiser().FindManager(typeid(Kelvane::KeyboardManager)));
    if (!keyboard) throw NullReferenceError("The start-up has no keyboard manager");
    return *keyboard;
}

const GameSettingsConfiguration& TemplateGameManager::GameSettings() const {
    return Require(RuntimeConfiguration().get()).gameSettings;
}

bool TemplateGameManager::SoundEnabled() const {
    return PreferenceStoreHelper::GetBoolean(Key("SoundEnabled"), true);
}

void TemplateGameManager::SetSoundEnabled(bool value) {
    // Turning sound on gives full volume, not the stored one, as the template always has.
    if (!Muted()) App().Service<AudioSystem>().SetListenerVolume(value ? 1.f : 0.f);
    // An open menu's music button is switched along with the sound.
    if (mainMenuPanel) mainMenuPanel->EnableMusicButton(value);
    // Written only on a change, so OnInitialise can pass the stored value back through here just
    // to apply it to the audio.
    if (value != SoundEnabled()) PreferenceStoreHelper::SetBoolean(Key("SoundEnabled"), value);
}

bool TemplateGameManager::MusicEnabled() const {
    return PreferenceStoreHelper::GetBoolean(Key("MusicEnabled"), true);
}

void TemplateGameManager::SetMusicEnabled(bool value) {
    if (value != MusicEnabled()) PreferenceStoreHelper::SetBoolean(Key("MusicEnabled"), value);
}

float TemplateGameManager::Volume() const {
    return PlayerPreferences::GetFloatOrSetDefault(Key("Volume"), 1.f);
}

void TemplateGameManager::SetVolume(float value) {
    PlayerPreferences::SetFloat(Key("Volume"), value);
    // While muted only the preference changes; SetMuted(false) reads it back and applies it if
    // sound is on.
    if (!soundMuted) App().Service<AudioSystem>().SetListenerVolume(value);
}

void TemplateGameManager::SetMuted(bool value) {
    soundMuted = value;
    // With sound off the listener is left alone, so that unmuting cannot make the game audible
    // again.
    if (SoundEnabled()) App().Service<AudioSystem>().SetListenerVolume(value ? 0.f : Volume());
}

bool TemplateGameManager::HapticEnabled() const {
    return PreferenceStoreHelper::GetBoolean(Key("HapticEnabled"), true);
}

void TemplateGameManager::SetHapticEnabled(bool value) {
    // Applied before the check for a change, so that the stored setting reaches HapticFeedback at
    // start-up without a write or a vibration.
    HapticFeedback::SetEnabled(value);
    if (value == HapticEnabled()) return;
    PreferenceStoreHelper::SetBoolean(Key("HapticEnabled"), value);
    HapticFeedback::SelectionVibrate();
}

std::string TemplateGameManager::PlayerName() const {
    return PlayerPreferences::GetStringOrSetDefault(Key("PlayerName"), DefaultPlayerName());
}

void TemplateGameManager::SetPlayerName(const std::string& value) {
    // A maximum of 0 or less means that the name is not cut.
    const int maximum = MaximumPlayerNameLength();
    // Cut by characters, so that a name never ends in half a letter.
    const std::string_view name = maximum > 0 ? FirstCodePoints(value, maximum) : std::string_view(value);
    PlayerPreferences::SetString(Key("PlayerName"), name);
    PlayerPreferences::Save();
}

bool TemplateGameManager::DebugMarketingMode() const {
    return PreferenceStoreHelper::GetBoolean(Key("DebugMarketing"), false);
}

void TemplateGameManager::SetDebugMarketingMode(bool value) {
    PreferenceStoreHelper::SetBoolean(Key("DebugMarketing"), value);
    PlayerPreferences::Save();
}

namespace {

int StoredInt(const std::string& key) {
    return PlayerPreferences::GetIntOrSetDefault(key, 0);
}

// Saves at once, so each step of a counter costs a save; the setters for the high score and the
// level only set their value.
void SaveInt(const std::string& key, int value) {
    PlayerPreferences::SetInt(key, value);
    PlayerPreferences::Save();
}

}  // namespace

int TemplateGameManager::TotalGamesPlayed() const {
    return StoredInt(Key("NumberOfPlays"));
}

void TemplateGameManager::SetTotalGamesPlayed(int value) {
    SaveInt(Key("NumberOfPlays"), value);
}

int TemplateGameManager::TotalInterstitialWatched() const {
    return StoredInt(Key("TotalInterstitialWatched"));
}

void TemplateGameManager::SetTotalInterstitialWatched(int value) {
    SaveInt(Key("TotalInterstitialWatched"), value);
}

int TemplateGameManager::TotalRewardedWatched() const {
    return StoredInt(Key("TotalRewardedWatched"));
}

void TemplateGameManager::SetTotalRewardedWatched(int value) {
    SaveInt(Key("TotalRewardedWatched"), value);
}

int TemplateGameManager::HighScore() const {
    return StoredInt(Key("HighScore"));
}

// SetScore can come here frame after frame while a record grows, so no save is made here.
void TemplateGameManager::SetHighScore(int value) {
    PlayerPreferences::SetInt(Key("HighScore"), value);
}

int TemplateGameManager::Level() const {
    return StoredInt(Key("Level"));
}

void TemplateGameManager::SetLevel(int value) {
    PlayerPreferences::SetInt(Key("Level"), value);
}

void TemplateGameManager::SetScore(int value) {
    currentScore = value;
    // The first score is stored even when it is 0. After that the record follows the score during
    // the round: with 50 stored, the scores 49, 51 and 52 write 51 and then 52.
    if (!PlayerPreferences::HasKey(Key("HighScore")) || HighScore() < value) SetHighScore(value);
}

void TemplateGameManager::SetGameState(State value) {
    // Either count above 0 blocks the change, so each pause has to be lifted before the game can
    // move to another state.
    if (activePauseCount > 0 || inactivePauseCount > 0) {
        throw InvalidOperationError("Cannot change the game state while paused");
    }
    gameState = value;
}

void TemplateGameManager::SetEnableDebugVideoMode(bool value) {
    if (value) {
        // Only an inactive mode is switched on; a failed one stays failed until
        // ContinueDebugVideoMode or switching off clears it.
        if (debugVideoMode == DebugVideoMode::Inactive) debugVideoMode = DebugVideoMode::Active;
        return;
    }
    // Has to come before the mode is reset, because it loads the main menu only when it finds the
    // mode failed.
    ContinueDebugVideoMode();
    debugVideoMode = DebugVideoMode::Inactive;
}

void TemplateGameManager::ContinueDebugVideoMode() {
    if (debugVideoMode != DebugVideoMode::Failed) return;
    LoadMainMenu(RecordState(), false, nullptr);
    debugVideoMode = DebugVideoMode::Inactive;
}

TemplateGameManager::ContinueLayout TemplateGameManager::ContinueUiLayout() const {
    return ExperimentManager().ContinueLayout().Value();
}

float TemplateGameManager::ContinueCountdownDuration() const {
    return static_cast<float>(ExperimentManager().ContinueCountdownDuration().Value());
}

float TemplateGameManager::ContinueRejectDelay() const {
    return static_cast<float>(ExperimentManager().ContinueRejectDelay().Value());
}

int TemplateGameManager::Currency() const {
    TemplateStoreManager& store = TemplateInitialiser().StoreManager();
    // The -1 tells a store that is not available from a balance of 0.
    return store.Available() ? store.Currency() : -1;
}

// Gives an id only when the store has environments, lets just one be selected, and has one
// selected; otherwise there is none.
std::optional<std::string> TemplateGameManager::SelectedEnvironmentId() const {
    using ProductClass = TemplateStoreManager::ProductClass;
    TemplateStoreManager& store = TemplateInitialiser().StoreManager();
    if (!store.HasProductsOfClass(ProductClass::Environment) ||
        store.GetProductClassSelectMode(ProductClass::Environment) != TemplateStoreManager::SelectMode::Single) {
        return std::nullopt;
    }
    const TemplateStoreManager::Product* selected = store.GetSelectedProduct(ProductClass::Environment);
    return selected ? std::optional(selected->Id()) : std::nullopt;
}

void TemplateGameManager::SetCrossPromotionManager(TemplateCrossPromotionManager* manager) {
    crossPromotionManager = manager;
}

TemplateGameManager::MenuState TemplateGameManager::RecordState() const {
    // Equalling the old record is not a new one: with 120 before, 121 gives NewRecord and 120
    // gives NoRecord.
    return HighScore() > previousHighScore ? MenuState::NewRecord : MenuState::NoRecord;
}

void TemplateGameManager::OnInitialise() {
    BaseTemplateGameManager::OnInitialise();
    // Each stored setting goes back through its own setter, which applies it without writing it
    // again.
    SetSoundEnabled(SoundEnabled());
    SetMusicEnabled(MusicEnabled());
    SetHapticEnabled(HapticEnabled());
    Listen<NotificationAdvertLoaded>(this, [this](NotificationAdvertLoaded& loaded) {
        // A rewarded advert that has just loaded may change what the open menu can offer for an
        // extra life, so the menu is refreshed.
        if (loaded.AdvertType() == AdType::VideoReward && mainMenuPanel) mainMenuPanel->RefreshExtraLife();
    });
}

void TemplateGameManager::OnRegister() {
    BaseTemplateGameManager::OnRegister();
    crossPromotionManager = &Require(GetInitialiser()).AcquireManager<TemplateCrossPromotionManager>();
}

void TemplateGameManager::OnActivate(bool firstActivation) {
    BaseTemplateGameManager::OnActivate(firstActivation);
    // Notifications and adverts are set up once, while the connections below are made on each
    // activation because OnDeactivate cuts them.
    if (firstActivation) {
        InitialiseLocalNotifications();
        InitialiseAdverts();
    }
    sessionEnded = AnalyticsManager().SessionEnded.Add([this] { OnSessionEnded(); });
    advertAvailable = AdvertManager().AdvertHasBecomeAvailable.Add(
        [this](AdType type, bool available) { OnAdvertManagerAdvertAvailable(type, available); });
}

void TemplateGameManager::OnDeactivate() {
    // Cut here so that the next activation does not leave two handlers on the same event.
    advertAvailable.Disconnect();
    sessionEnded.Disconnect();
    BaseTemplateGameManager::OnDeactivate();
}

void TemplateGameManager::OnShutdown() {
    StopListener(this);
    BaseTemplateGameManager::OnShutdown();
}

void TemplateGameManager::InitialiseLocalNotifications() {
    // Registration is tied to the event only on iOS and once a play has been counted, so a first
    // launch does not ask for it.
    if (ApplicationHelper::CurrentPlatform() != ApplicationConfiguration::Platform::iOS || TotalGamesPlayed() == 0)
        return;
    closedBurvoFirstTime = OnClosedBurvoPromotion.Add([this] { OnClosedBurvoFirstTime(); });
}

void TemplateGameManager::OnClosedBurvoFirstTime() {
    TemplateInitialiser().LocalNotificationManager().RegisterForNotifications();
    // One registration is enough, so the handler cuts itself off after its first call.
    closedBurvoFirstTime.Disconnect();
}

void TemplateGameManager::OnAdvertIdentifierReady() {
    (void)AdvertManager().IdentifierSupported();
}

double TemplateGameManager::GameExperimentMultiplier1() const {
    return ExperimentManager().GameMultiplier1().Value();
}

double TemplateGameManager::GameExperimentMultiplier2() const {
    return ExperimentManager().GameMultiplier2().Value();
}

double TemplateGameManager::GameExperimentMultiplier3() const {
    return ExperimentManager().GameMultiplier3().Value();
}

int TemplateGameManager::GameExperimentLimit1() const {
    return ExperimentManager().GameLimit1().Value();
}

int TemplateGameManager::GameExperimentLimit2() const {
    return ExperimentManager().GameLimit2().Value();
}

int TemplateGameManager::GameExperimentLimit3() const {
    return ExperimentManager().GameLimit3().Value();
}

UiConfigurationDataStorageAsset* TemplateGameManager::UiConfiguration() {
    if (cachedUiConfiguration) return cachedUiConfiguration.get();
    const Ref<Kelvane::Ui::UiDataStorageLoader> loader =
        LoadResource<Kelvane::Ui::UiDataStorageLoader>(UiConfigurationName);
    // Only a success is remembered. A failed load, or an asset of another type, leaves the cache
    // null, and the next call tries again.
    if (loader) cachedUiConfiguration = std::dynamic_pointer_cast<UiConfigurationDataStorageAsset>(loader->asset);
    return cachedUiConfiguration.get();
}

std::string TemplateGameManager::ScoreLeaderboardId() const {
    switch (ApplicationHelper::CurrentPlatform()) {
        // The id is built from the bundle: `demo.app` gives `demo.app.score`.
        case ApplicationConfiguration::Platform::iOS: return ApplicationHelper::BundleIdentifier() + ".score";
        case ApplicationConfiguration::Platform::Android: return RuntimeConfiguration()->googleLeaderboardId;
        default: return "";
    }
}

bool TemplateGameManager::IsTouchOverMainMenu(Vector2 position) const {
    return mainMenuPanel && mainMenuPanel->IsTouchOver(position);
}

bool TemplateGameManager::IsTouchOverContinue(Vector2 position) const {
    return continuePanel && continuePanel->IsTouchOver(position);
}

bool TemplateGameManager::IsTouchOverBonus(Vector2 position) const {
    return bonusPanel && bonusPanel->IsTouchOver(position);
}

void TemplateGameManager::OnSessionEnded() {
    // Both counts belong to a session, so the next one starts them from 0.
    gameCount = 0;
    gameCountSinceAdvert = 0;
}

// Makes the operation that stores a loaded panel in its slot. The slot is held by reference until
// the load ends, so it has to be a member of this manager and not a local variable. A load that
// brings no panel leaves the slot as it was and does not run the completion.
template <class T>
std::shared_ptr<DefaultAsynchronousOperationOf<std::shared_ptr<T>>> TemplateGameManager::PanelOperation(
    std::shared_ptr<T>& slot, Action completion) {
    Ref<TemplateGameManager> self(this);
    return std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<T>>>(
        [self, &slot, completion](std::shared_ptr<T> panel) {
            if (!self || !panel) return;
            // Filled before the completion runs, because completions such as the one in LoadStore
            // use the member straight away.
            slot = std::move(panel);
            if (completion) completion();
        });
}

// Loads a panel with its data, for panels opened on request; those that the scene has to wait for
// go through LoadPanelUnder, which passes a parent handle.
template <class T, class... Data>
void TemplateGameManager::LoadPanel(std::string_view name, std::shared_ptr<T>& slot, Action completion, Data... data) {
    UiManager().Load<T>(std::string(name), this, std::move(data)..., PanelOperation(slot, std::move(completion)));
}

template <class T>
void TemplateGameManager::LoadPanelUnder(std::shared_ptr<IAssetHandle> parentHandle, std::string_view name,
                                         std::shared_ptr<T>& slot, Action completion) {
    UiManager().Load<T>(std::string(name), this, PanelOperation(slot, std::move(completion)), std::move(parentHandle));
}

void TemplateGameManager::OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) {
    BaseTemplateGameManager::OnLoadSceneAssets(parentHandle);
    Ref<TemplateGameManager> self(this);
    // BusyPanel is loaded without an owner or data, so it goes through the base Load and is set up
    // by hand before it is kept.
    auto busy = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<Template::BusyPanel>>>(
        [self](std::shared_ptr<Template::BusyPanel> panel) {
            if (!self || !panel) return;
            panel->Setup();
            self->busyPanel = std::move(panel);
        });
    // Under the scene's handle, so that the scene is set up only once these panels are in.
    UiManager().Kelvane::Ui::UiManager::Load<Template::BusyPanel>(std::string(Template::BusyPanel::SceneName), busy,
                                                                  false, parentHandle);
    LoadPanelUnder(parentHandle, Rounds::TipsPanel::SceneName, tipsPanel, [this] {
        // Catches up on a ShowStreakTips call that came while the tips were still loading.
        if (streakTipsWaiting) ShowStreakTips();
    });
    // The derived game loads its own assets under the same handle, so the scene waits for them as
    // well.
    LoadAssets(parentHandle);
    LoadPanelUnder(parentHandle, Rounds::CrossPromotionPanel::SceneName, crossPromotionPanel,
                   [this] { StartRoutine(CheckCrossPromotion()); });
    if (AllowBonus()) LoadPanelUnder(parentHandle, Rounds::BonusPanel::SceneName, bonusPanel, nullptr);
}

void TemplateGameManager::OnAssetSceneLoaded(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle) {
    BaseTemplateGameManager::OnAssetSceneLoaded(scene, parentHandle);
    LoadAssetsAfterScene(scene, std::move(parentHandle));
}

void TemplateGameManager::OnAssetLoadingComplete(IScene* scene) {
    BaseTemplateGameManager::OnAssetLoadingComplete(scene);
    StartRoutine(WaitForLoadActions(scene));
}

Routine TemplateGameManager::WaitForLoadActions(IScene* scene) {
    // One deadline covers both waits. If the maximum were 5 seconds and activation took 3, the
    // requests would have 2 left; after that the game starts without them.
    const float deadline = SecondsSinceStartup() + MaximumAdvertWaitTime;
    auto& facade = AdvertManager();
    // With no adverts there is nothing to wait for, so the scene is set up at once.
    if (!facade.Available()) {
        TemplateInitialiser().UnloadLogoSplash();
        SetupScene(scene);
        co_return;
    }
    while (!facade.Activated() && !facade.Failed() && SecondsSinceStartup() < deadline) co_await NextFrame();
    // Reached after activation, failure or the deadline alike; the next wait ends as soon as no
    // request is open.
    RequestAdverts(LaunchBannerVisible());
    while (facade.RequestCount() > 0 && SecondsSinceStartup() < deadline) co_await NextFrame();
    // On both ways through, the splash goes before the scene is set up.
    TemplateInitialiser().UnloadLogoSplash();
    SetupScene(scene);
}

void TemplateGameManager::Startup(Action completion) {
    sessionStartTime = SecondsSinceStartup();
    LoadMainMenu(LaunchState(), false, std::move(completion));
}

void TemplateGameManager::LoadMainMenu(MenuState state, bool submenu, Action completion) {
    LoadPanel(
        Rounds::MainMenuPanel::SceneName, mainMenuPanel,
        [this, submenu, completion] {
            enterMenuTime = SecondsSinceStartup();
            OnMainMenuLoad();
            if (completion) completion();
            // Undoes the pause that CloseMainMenu(true) made, so `submenu` must be true only when
            // the menu comes back from such a closing. It comes last, after the completion.
            if (submenu) PauseGame(false);
        },
        Rounds::MainMenuPanelData(state));
}

TemplateStoreManager& TemplateGameManager::StoreManager() const {
    return TemplateInitialiser().StoreManager();
}

// Loads the store first and closes the main menu only once the store is there, so a load that
// brings no panel leaves the menu open. `closed`, if given, runs for the first closing only.
void TemplateGameManager::LoadStore(TemplateStoreManager::ProductClass productClass, Action completion, Action closed) {
    LoadPanel(
        Rounds::StorePanel::SceneName, storePanel,
        [this, productClass, completion, closed] {
            // Kept for CloseStore. With no menu open it is empty and no pause was made, so no menu
            // is loaded and no pause lifted on the way back.
            storePanel->menuState = CloseMainMenu(true);
            if (closed) {
                // The handler has to cut its own connection, which exists only once Add has
                // returned, so the two share it through a pointer.
                auto once = std::make_shared<Connection>();
                *once = storePanel->closedEvent.Add([once, closed] {
                    // Cut before the call, so that another closing started by `closed` does not
                    // run it again.
                    once->Disconnect();
                    closed();
                });
            }
            HideBannerAdvert(true);
            AnalyticsManager().LogStoreOpened(std::string(EnumName(productClass)));
            if (completion) completion();
        },
        Rounds::StorePanelData(productClass, StoreManager().ProductMap()));
}

void TemplateGameManager::CloseStore() {
    if (!storePanel) return;
    Ref<TemplateGameManager> self(this);
    // Held weakly, so that a closing still under way does not keep the panel alive.
    std::weak_ptr<Rounds::StorePanel> closing = storePanel;
    storePanel->Close([self, closing] {
        auto panel = closing.lock();
        // The slot may have changed while the screen was closing. After two quick presses on back,
        // for example, a second completion finds it null and stops here; a store opened since is
        // left alone too.
        if (!self || !panel || self->storePanel != panel) return;
        if (panel->Changed()) self->Trigger(NotificationStoreChange());
        // Copied out because the panel is closed and let go before the menu is loaded.
        const std::optional<MenuState> state = panel->menuState;
        self->UiManager().Close(*panel);
        self->storePanel = nullptr;
        // Loaded as a submenu to lift the pause made when the store took the menu's place.
        if (state) self->LoadMainMenu(*state, true, nullptr);
    });
}

void TemplateGameManager::LoadInGameMenu(MenuState state, bool submenu, Action completion) {
    LoadPanel(
        Rounds::InGamePanel::SceneName, inGamePanel,
        [this, submenu, completion] {
            enterMenuTime = SecondsSinceStartup();
            if (completion) completion();
            // Lifts a pause as LoadMainMenu does, so the caller must have made one before passing
            // true.
            if (submenu) PauseGame(false);
        },
        Rounds::InGamePanelData(state));
}

void TemplateGameManager::LoadContinue(MenuState state, int buttons, Action completion, Action onContinue,
                                       std::function<void(SkipType)> onSkip, Action onBypass, std::string bypassText) {
    // The callbacks travel in the panel's data; `completion` only tells that the panel has loaded.
    Rounds::ContinuePanelData data(state, buttons, std::move(onContinue), std::move(onSkip), std::move(onBypass),
                                   std::move(bypassText));
    LoadPanel(Rounds::ContinuePanel::SceneName, continuePanel, std::move(completion), std::move(data));
}

// Closes the menu and returns the state it had, so that the caller can load it again the same way;
// empty when no menu was open.
std::optional<TemplateGameManager::MenuState> TemplateGameManager::CloseMainMenu(bool submenu) {
    if (!mainMenuPanel) return std::nullopt;
    const MenuState state = mainMenuPanel->MenuState();
    // Cleared first: the menu's own handlers may open it again.
    auto panel = std::exchange(mainMenuPanel, nullptr);
    UiManager().Close(*panel);
    // Has to be matched by a later load with `submenu` true, or the pause stays.
    if (submenu) PauseGame(true);
    return state;
}

void TemplateGameManager::CloseContinue() {
    if (!continuePanel) return;
    auto panel = std::exchange(continuePanel, nullptr);
    UiManager().Close(*panel);
}

void TemplateGameManager::HideContinue(bool hide) {
    // The panel keeps its slot while hidden and can be shown again, whereas CloseContinue lets it
    // go.
    if (continuePanel) continuePanel->SceneSetActive(!hide);
}

void TemplateGameManager::ShowStreakTips() {
    // Asked for before the tips have loaded, they show once they have.
    if (!tipsPanel) {
        streakTipsWaiting = true;
        return;
    }
    streakTipsWaiting = false;
    std::vector<Rounds::TipsPanel::Tip> tips;
    for (int i = 0; i < 3; ++i) {
        // The text keys run from 0 to 2, so the first tip uses `loc_template_tip_title_0` and the
        // description with the same number.
        tips.emplace_back("loc_template_tip_title_" + std::to_string(i),
                          "loc_template_tip_description_" + std::to_string(i));
    }
    tipsPanel->SetTipList(std::move(tips));
}

bool TemplateGameManager::Busy() const {
    return busyPanel && busyPanel->Visible();
}

void TemplateGameManager::SetBusy(bool value) {
    // Before the busy panel has loaded, the request is dropped and not remembered, and Busy stays
    // false.
    if (busyPanel) busyPanel->SetVisible(value);
}

void TemplateGameManager::ShowCrossPromotion(Vector2 position) {
    if (crossPromotionPanel) {
        crossPromotionPanel->Show(position);
    } else {
        // Remembered until the panel has loaded; a later call replaces it and HideCrossPromotion
        // withdraws it.
        crossPromotionPosition = position;
    }
}

void TemplateGameManager::HideCrossPromotion() {
    if (crossPromotionPanel) {
        crossPromotionPanel->Hide();
    } else {
        crossPromotionPosition.reset();
    }
}

Routine TemplateGameManager::CheckCrossPromotion() {
    // Started when the panel has loaded, it waits one frame and then shows a position that was
    // asked for earlier, if there is one.
    co_await NextFrame();
    if (crossPromotionPosition && crossPromotionPanel) {
        crossPromotionPanel->Show(*crossPromotionPosition);
        // Forgotten once used, so that it is not shown a second time.
        crossPromotionPosition.reset();
    }
}

bool TemplateGameManager::IsTouchOverUi(Vector2 position) const {
    // The first open menu decides alone: with the main menu up, a touch outside it counts as off
    // the interface, whatever the other panels cover.
    if (mainMenuPanel) return mainMenuPanel->IsTouchOver(position);
    if (continuePanel) return continuePanel->IsTouchOver(position);
    // The bonus panel is loaded with the scene and stays in its slot, so unlike the menus it must
    // also be visible to count.
    return bonusPanel && bonusPanel->Visible() && bonusPanel->IsTouchOver(position);
}

}  // namespace Template
