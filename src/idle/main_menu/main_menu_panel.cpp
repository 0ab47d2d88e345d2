/*
 * Binds the heads-up display's nodes to the game manager and keeps them in step through events.
 * The constructor looks the nodes up, Setup checks them, fills in starting values, builds the list
 * buttons and subscribes, and OnShutdown takes the subscriptions back. Menu changes made here go
 * through SetCurrentMenuState, which also releases the handlers of a paying dialogue that is being
 * left. A non-null gameManager marks the panel as set up, so it is assigned before the helpers run
 * and reset at shutdown.
 */
#include "idle/main_menu/main_menu_panel.h"

#include <algorithm>

#include "engine/core/text.h"
#include "framework/base_manager.h"

namespace Template {

using namespace Kelvane::Ui;

MainMenuPanel::MainMenuPanel(Ref<Scene> scene, UiDataStorage& data, std::vector<Ref<UiDataStorage>> secondaryDataList)
    : Panel(std::move(scene), data, std::move(secondaryDataList)) {
    panelData = GetPanelData<UiDataPanelIdleMainMenu>();
    experimentPanelData = GetSecondaryPanelData<UiDataPanelIdleMainMenuExperiment>();
}

MainMenuPanel::~MainMenuPanel() = default;

UiManager& MainMenuPanel::Ui() const {
    return BoundManager();
}

double MainMenuPanel::RealEpochSeconds() const {
    return BaseManager::RealEpochSeconds();
}

// Buttons are optional in the panel's data, so a null one is skipped. The subscription joins
// connections and lasts until OnShutdown, whichever menu state is showing.
void MainMenuPanel::Wire(const Ref<UiDataStorageNodeButton>& button, std::function<void()> action) {
    if (button) connections += button->pressedAction.Add(std::move(action));
}

void MainMenuPanel::Wire(const Ref<UiDataStorageNodeButton>& button, MenuState state) {
    Wire(button, [this, state] { SetCurrentMenuState(state); });
}

void MainMenuPanel::Setup(IdleTemplateGameManager& manager) {
    // Checked before anything is stored or subscribed, so a throw leaves the panel not set up.
    if (!panelData || !experimentPanelData) {
        throw InvalidOperationError(
            "The main menu needs a UiDataPanelIdleMainMenu and, among its secondary data, a "
            "UiDataPanelIdleMainMenuExperiment");
    }
    // A second run would subscribe the handlers again and clone the list cells twice. OnShutdown
    // sets the pointer back to null.
    if (gameManager) throw InvalidOperationError("The main menu is set up already");
    // Assigned before the helpers below, because the list buttons refresh as they are made and
    // reach the manager through GameManager(), which requires it.
    gameManager = &manager;
    UiDataPanelIdleMainMenu& data = PanelData();

    // Banners: the one available now, and the first change only.
    if (data.bannerSelector) {
        data.bannerSelector->SetCurrentBooleanState(manager.HasAdvert(AdType::Banner));
        Once(manager.BannerAvailabilityHasChanged, [this](bool available) {
            if (auto* selector = PanelData().bannerSelector.Get()) selector->SetCurrentBooleanState(available);
        });
    }
    if (data.currencyText) data.currencyText->SetNumber(manager.Currency());
    SetupSettings();
    SetupExperiment();

    Wire(data.levelUpButton, [this] { OnLevelUpPressed(); });
    // The level read-outs follow the experience, and also a level-up and the start: a full bar at a restart gains
    // no experience, and a level-up leaves the experience where it was.
    connections += manager.PlayerHasGainedXp.Add([this](std::int32_t, std::int32_t) { UpdateLevelUp(); });
    connections += manager.PlayerHasLevelledUp.Add([this](int) { UpdateLevelUp(); });
    UpdateLevelUp();
    UpdateCurrencyPrefix(manager.World());
    BindTransitions();

    for (auto& ornament : manager.OrnamentList()) SetupOrnamentButton(std::move(ornament));
    for (int world = 0; world < manager.WorldCount(); ++world) SetupWorldButton(world);
    // A menu gets its layout state only when it has something to offer. Worlds need a count of
    // two, since a single world leaves nothing to switch to: with WorldCount() at 1 the state is
    // not set, although SetupWorldButton has run for that world.
    if (auto* layout = data.topRightSelector.Get()) {
        if (!manager.UpgradeButton1List().empty()) layout->SetState(MenuLayout::UpgradeMenu1);
        if (!manager.UpgradeButton2List().empty()) layout->SetState(MenuLayout::UpgradeMenu2);
        if (!manager.OrnamentList().empty()) layout->SetState(MenuLayout::Ornaments);
        if (manager.WorldCount() >= 2) layout->SetState(MenuLayout::Worlds);
    }
    if (manager.HasZones() && manager.UseZonesMenu()) {
        for (int zone = 0; zone < manager.ZoneCount(); ++zone) SetupZoneButton(zone);
        if (auto* layout = data.topRightSelector.Get()) layout->SetState(MenuLayout::Zones);
    }

    Wire(data.upgradeMenu1Button, MenuState::UpgradeMenu1);
    Wire(data.upgradeMenu2Button, MenuState::UpgradeMenu2);
    Wire(data.ornamentsMenuButton, MenuState::Ornaments);
    Wire(data.worldsMenuButton, [this] { OnWorldsMenuPressed(); });
    Wire(data.zonesMenuButton, [this] { OnZonesMenuPressed(); });
    Wire(data.settingsButton, MenuState::Settings);
    Wire(data.closeMenuButton, MenuState::None);
    Wire(data.genericMenu1Button, MenuState::Generic1);
    Wire(data.genericMenu2Button, MenuState::Generic2);
    Wire(data.genericMenu3Button, MenuState::Generic3);
    Wire(data.multiplierAdvertButton, [this] { OnMultiplierOpportunityPressed(); });
    Wire(data.boostAdvertButton, [this] { OnBoostOpportunityPressed(); });
    Wire(data.bounceAdvertButton, [this] { OnRewardOpportunityPressed(); });

    const double balance = manager.Currency();
    if (data.currencyText) data.currencyText->SetCountValues(balance, balance);

    connections +=
        manager.UpgradeHasChangedLevel.Add([this](IdleUpgrade kind, int level) { OnLevelChange(kind, level); });
    connections += manager.CurrencyHasChanged.Add(
        [this](double previous, double current) { OnCurrencyChange(previous, current); });
    connections += manager.OrnamentLevelHasChanged.Add(
        [this](std::pair<std::string_view, int> ornament, int level) { OnOrnamentLevelChange(ornament, level); });
    connections +=
        manager.OfflineHasEnded.Add([this](std::int32_t seconds, const Change& reward) { OnOnline(seconds, reward); });
    connections += manager.WorldHasChanged.Add([this](int previous, int world) { OnWorldChanged(previous, world); });
    connections += manager.ZoneHasUnlocked.Add([this](int) { UpdateZoneButtons(); });
    connections += manager.ZoneHasChanged.Add([this](int, int) { UpdateUpgradeButtons(); });
    connections += manager.GameModifierHasChanged.Add([this] { UpdateUpgradeButtons(); });
    connections += manager.BoostHasStarted.Add([this](BoostType type) { OnBoost(type); });
    connections += manager.BoostHasEnded.Add([this](BoostType type) { OnBoostEnded(type); });
    connections +=
        manager.RewardHasTriggered.Add([this](RewardType type, const Change& change) { OnReward(type, change); });
    connections += manager.ProductHasProcessed.Add(
        [this](int count, double value, Object* reference) { OnProcessProduct(count, value, reference); });
    connections += manager.OpenUpgradePanelAction.Add([this](std::string_view id) { OnOpenUpgradePanel(id); });
    connections += manager.CloseGenericMenuAction.Add([this] { CloseGeneric(); });

    // A multiplier may have been accepted before this panel subscribed, and its activation event
    // would then have passed already. The timer is therefore shown from the stored state.
    if (auto* offers = OpportunityManager()) {
        if (offers->MultiplierAccepted()) ShowMultiplierTimer();
    }
    connections += manager.ReviewIsDue.Add([this] { ShowReview(); });
    // The flags are rated and declined: rating passes true and false, rejecting false and true,
    // and postponing leaves both false, so it counts as neither answer.
    Wire(data.reviewRateButton, [this] { CloseReview(true, false); });
    Wire(data.reviewPostponeButton, [this] { CloseReview(false, false); });
    Wire(data.reviewRejectButton, [this] { CloseReview(false, true); });
    Wire(data.soundButton, [this] { ToggleSound(); });
    Wire(data.hapticButton, [this] { ToggleHaptic(); });
    if (auto* offers = OpportunityManager()) {
        connections += offers->OnOffer.Add([this](const Opportunity& offer) { OnOpportunityOffer(offer); });
        connections +=
            offers->OnOfferRevoked.Add([this](const Opportunity& offer) { OnOpportunityOfferRevoked(offer); });
        connections +=
            offers->OnOfferActivated.Add([this](const Opportunity& offer) { OnOpportunityOfferActivated(offer); });
        connections += offers->OnComplete.Add([this](const Opportunity& offer) { OnOpportunityComplete(offer); });
        connections += offers->OnOfferProgress.Add([this](const Opportunity& offer, float passed, float remaining) {
            OnOpportunityProgress(offer, passed, remaining);
        });
    }
    // Runs the ordinary change handler once with equal values, so that what it drives starts from
    // the current balance and does not wait for the first change.
    OnCurrencyChange(balance, balance);
}

void MainMenuPanel::BindTransitions() {
    auto* selector = PanelData().menuStateSelector.Get();
    if (!selector) return;
    connections += selector->stateCompleteAction.Add([this](const std::string& state) {
        if (auto* manager = gameManager.Get()) manager->OnMenuTransitionDone(state);
    });
    connections += selector->stateStartedAction.Add([this](const std::string& state) {
        if (auto* manager = gameManager.Get()) manager->OnMenuTransitionStart(state);
    });
}

// Subscriptions go first, so that their events cannot reach a handler once gameManager is null and
// GameManager() would fail. The base class shuts down last, after the panel's own handlers and
// coin flights have ended.
void MainMenuPanel::OnShutdown() {
    connections.Clear();
    levelUpConnections.Clear();
    bankConnections.Clear();
    crossPromotionConnections.Clear();
    // A Once handler holds a shared pointer to its own connection, so emptying the list alone
    // would leave that connection alive inside the event. It has to be disconnected explicitly.
    for (const auto& connection : oneShot) connection->Disconnect();
    oneShot.clear();
    crossPromotionHasAborted.clear();
    for (const auto& effect : earnEffectList) effect->Stop();
    gameManager = nullptr;
    Panel::OnShutdown();
}

// Menu states.

MenuState MainMenuPanel::CurrentMenuState() const {
    const auto* selector = PanelData().menuStateSelector.Get();
    return selector ? selector->CurrentState() : MenuState::None;
}

// Handlers are released before the selector moves. Going from LevelUp1 to Settings clears
// levelUpConnections, while setting LevelUp1 again keeps them and clears only the bank's. Handlers
// left from an earlier opening would otherwise run beside the new ones.
void MainMenuPanel::SetCurrentMenuState(MenuState state) {
    if (state != MenuState::LevelUp1) levelUpConnections.Clear();
    if (state != MenuState::BankCollect1) bankConnections.Clear();
    if (auto* selector = PanelData().menuStateSelector.Get()) selector->SetCurrentState(state);
}

// Only Generic1 to Generic4 are closed, so a request that arrives while the settings or a paying
// dialogue show leaves them open. Before Setup and after shutdown it does nothing.
void MainMenuPanel::CloseGeneric() {
    if (!IsSetUp()) return;
    switch (CurrentMenuState()) {
        case MenuState::Generic1:
        case MenuState::Generic2:
        case MenuState::Generic3:
        case MenuState::Generic4: SetCurrentMenuState(MenuState::None); return;
        default: return;
    }
}

// Area names are tried first and match in any letter case; the two literal names are compared
// exactly and are reached only when no area matched. So "entrance" gives Generic3, while
// "management" in lower case gives Generic2 and not Generic1. An unknown name also ends at
// Generic2.
MenuState MainMenuPanel::UpgradePanelState(std::string_view areaId) {
    for (const Enumerator& enumerator : Enumerators<AreaId>()) {
        if (!EqualsIgnoreCase(enumerator.name, areaId)) continue;
        return static_cast<AreaId>(enumerator.value) == AreaId::Entrance ? MenuState::Generic3 : MenuState::Generic2;
    }
    if (areaId == "Management") return MenuState::Generic1;
    if (areaId == "Classes") return MenuState::Generic4;
    return MenuState::Generic2;
}

void MainMenuPanel::OnOpenUpgradePanel(std::string_view areaId) {
    SetCurrentMenuState(UpgradePanelState(areaId));
}

}  // namespace Template
