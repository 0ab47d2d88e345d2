/*
 * Runs the advert side of a scene and keeps the busy state that covers it. Once the scene's assets
 * are loaded, it activates the advert manager, waits a limited time for the first adverts, sets up
 * the scene and then drops the logo splash, while EngineFrame repeats the requests on a timer.
 * ShowVideoReward and ShowInterstitial both end in DisplayAdvert, which logs the events and ties a
 * busy token to the advert's ending. With showDebugAdverts on, availability and showing are
 * simulated by timers instead. gameStartTime and advertShownTime link these paths, as they decide
 * when the next interstitial may appear.
 */
#include "template/game_managers/basic_template_game_manager.h"

#include "engine/platform/input.h"
#include "engine/scene/settings.h"
#include "services/adverts/template_advert_manager.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "template/game_managers/busy_panel.h"
#include "template/startup/base_template_initialiser.h"

namespace Template {

BusyBlocker::BusyBlocker(BasicTemplateGameManager& manager, int id, Kelvane::Ui::UiManager::InputBlocker inputBlocker)
    : manager(&manager), id(id), inputBlocker(std::move(inputBlocker)) {}

// The source is left with id 0, which stands for no token, so its own Dispose cannot release the
// id that has moved here.
BusyBlocker::BusyBlocker(BusyBlocker&& other) noexcept
    : manager(std::move(other.manager)), id(std::exchange(other.id, 0)), inputBlocker(std::move(other.inputBlocker)) {}

BusyBlocker& BusyBlocker::operator=(BusyBlocker&& other) noexcept {
    if (this == &other) return *this;
    // The token held so far is released before it is overwritten; otherwise its id would stay in
    // the manager's set and keep the busy panel up.
    Dispose();
    manager = std::move(other.manager);
    id = std::exchange(other.id, 0);
    inputBlocker = std::move(other.inputBlocker);
    return *this;
}

void BusyBlocker::Dispose() {
    // The id is cleared before the manager is called, so a second Dispose finds 0 and releases
    // nothing twice.
    const int released = std::exchange(id, 0);
    if (released != 0 && manager) manager->UnsetBusy(released);
    // Released by handing it an empty one, which never throws.
    inputBlocker = {};
}

float BasicTemplateGameManager::Now() {
    return static_cast<float>(App().Time().RealTime());
}

void BasicTemplateGameManager::OnInitialise() {
    BaseTemplateGameManager::OnInitialise();
    // The setting can only switch the mode on; a flag that is already true stays true.
    showDebugAdverts = showDebugAdverts || App().GetSettings().Flag("showDebugAdverts");
    if (!showDebugAdverts) return;
    const float now = Now();
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::OfferWall, AdType::VideoReward}) {
        // Each type counts as just shown, so none is ready until DebugAdvertBlockTime has passed.
        debugShownTime[type] = now;
    }
    // With the set empty, the first poll that finds a type ready reports it as a change.
    debugReadySet.clear();
}

void BasicTemplateGameManager::OnActivate(bool firstActivation) {
    BaseTemplateGameManager::OnActivate(firstActivation);
    TemplateAdvertManager* adverts = Adverts();
    if (!adverts) return;
    // The handler captures this manager, so the subscription is kept in a member that OnDeactivate
    // empties.
    availability = adverts->AdvertHasBecomeAvailable.Add(
        [this](AdType type, bool available) { OnAdvertManagerAdvertAvailable(type, available); });
}

void BasicTemplateGameManager::OnDeactivate() {
    availability = {};
    // A delayed request still waiting would otherwise go out after the manager was deactivated.
    delayedRequest.Stop();
    delayedRequest = {};
    // The panel closes with its scene; the next scene loads its own.
    busyPanel = nullptr;
    BaseTemplateGameManager::OnDeactivate();
}

void BasicTemplateGameManager::OnAssetLoadingComplete(IScene* scene) {
    BaseTemplateGameManager::OnAssetLoadingComplete(scene);
    // Activation is started before the routine below, which waits for its outcome and then for the
    // requests to finish.
    if (Adverts()) InitialiseAdvertManager([this] { RequestAdverts(); }, nullptr);
    StartRoutine(WaitForInitialise(scene));
}

Routine BasicTemplateGameManager::WaitForInitialise(IScene* scene) {
    // Both waits share this one deadline. If the limit were 10 seconds and activation took 7, the
    // first requests would have 3 left before the scene is set up without them.
    const float abortTime = Now() + MaximumAdvertWaitTime();
    TemplateAdvertManager* adverts = Adverts();
    if (!adverts || !adverts->Available()) {
        // Both branches wait at least one frame, so SetupScene is not reached within the loading
        // callback.
        co_await NextFrame();
    } else {
        while (!adverts->Activated() && !adverts->Failed() && Now() < abortTime) co_await NextFrame();
        adverts->UpdateConsent(true, true);
        while (adverts->RequestCount() > 0 && Now() < abortTime) co_await NextFrame();
        co_await NextFrame();
    }
    // Taken after the waits, so time spent on activation and loading does not count towards the
    // delay before the first interstitial.
    gameStartTime = Now();
    SetupScene(scene);
    while (!GetIsGameReady()) co_await EndOfFrame();
    if (BaseTemplateInitialiser* startup = FindTemplateInitialiser()) startup->UnloadLogoSplash();
}

void BasicTemplateGameManager::EngineFrame() {
    // Unscaled time keeps the requests going while the game's time scale is 0.
    requestTimer += App().Time().UnscaledDeltaTime();
    if (requestTimer >= AdvertRequestInterval) {
        RequestAdverts();
        requestTimer = 0;
    }
    if (showDebugAdverts) PollDebugAdverts();
}

void BasicTemplateGameManager::RequestAdverts() {
    RequestAdvert(AdType::Banner);
    RequestAdvert(AdType::VideoReward);
    RequestAdvert(AdType::Interstitial);
}

void BasicTemplateGameManager::RequestAdvert(AdType type) {
    // The null check must come first, because AdvertManager() throws when the initialiser is not
    // the template's.
    if (!Adverts() || !AllowRequestAdvert(type)) return;
    const bool accepted = AdvertManager().RequestAdvert(
        type, [this, type] { AnalyticsManager().LogAdvertLoaded(type); },
        [this, type](const std::string& message) { AnalyticsManager().LogAdvertRequestFailed(type, message); });
    // A refused request leaves no "requested" event, so the timer's repeated calls do not fill the
    // analytics with them.
    if (accepted) AnalyticsManager().LogAdvertRequested(type);
}

void BasicTemplateGameManager::RequestAdvert(AdType type, float delay) {
    // One delayed request is pending at a time, whatever its type: an interstitial's is dropped
    // while a video's is waiting. The timer in EngineFrame asks for both again later.
    if (delayedRequest.IsRunning()) return;
    delayedRequest = StartRoutine(DelayedRequest(type, delay));
}

Routine BasicTemplateGameManager::DelayedRequest(AdType type, float delay) {
    co_await Seconds(delay);
    RequestAdvert(type);
}

bool BasicTemplateGameManager::HasAdvert(AdType type) const {
    const TemplateAdvertManager* adverts = Adverts();
    return adverts && adverts->HasAdvert(type);
}

bool BasicTemplateGameManager::CanShowAdvert(AdType type) {
    if (!showDebugAdverts) return HasAdvert(type);
    if (type == AdType::Banner) return false;
    // With a block time of 5 and a last showing at 20, the type is ready only after 25.
    return Now() > debugShownTime[type] + DebugAdvertBlockTime;
}

bool BasicTemplateGameManager::IsAdvertCapped(AdType type, const std::string& placement, Action onUncapped) {
    TemplateAdvertManager* adverts = Adverts();
    return adverts && adverts->AdvertCapped(type, placement, std::move(onUncapped));
}

bool BasicTemplateGameManager::DisplayAdvert(AdType type, AdvertServedReason reason, Action completeAction,
                                             Action cancelledAction, ErrorAction failedAction,
                                             const std::string& placement) {
    // The simulated path skips the analytics and the busy token, and it never calls failedAction.
    if (showDebugAdverts) {
        if (!CanShowAdvert(type)) return false;
        StartRoutine(DisplayDebugAdvert(type, std::move(completeAction), std::move(cancelledAction)));
        return true;
    }
    if (!Adverts()) return false;
    // The three endings share one token: whichever comes first releases it.
    auto blocker = std::make_shared<BusyBlocker>();
    const auto ended = [this, type, reason, placement, blocker](AdvertServedStatus status, const std::string& message) {
        // A replacement is requested one second after a completed or cancelled advert. After an
        // error none is scheduled here, which leaves the retry to the timer.
        if (status != AdvertServedStatus::Error) RequestAdvert(type, 1.0f);
        AnalyticsManager().LogAdvertServed(type, reason, status, AdvertUnavailableReason::None, message, placement);
        // The token is given back before the caller's action runs, so that action finds this
        // advert's input block already lifted.
        blocker->Dispose();
    };
    const bool shown = AdvertManager().DisplayAdvert(
        type,
        [ended, completeAction] {
            ended(AdvertServedStatus::Default, "");
            if (completeAction) completeAction();
        },
        [ended, cancelledAction] {
            ended(AdvertServedStatus::Cancelled, "");
            if (cancelledAction) cancelledAction();
        },
        [ended, failedAction](const std::string& message) {
            ended(AdvertServedStatus::Error, message);
            if (failedAction) failedAction(message);
        },
        nullptr, placement);
    // On a refusal no start is logged and no token is taken; the caller learns of it from the
    // result.
    if (!shown) return false;
    AnalyticsManager().LogAdvertStarted(type, reason, placement);
    *blocker = SetBusy();
    return true;
}

bool BasicTemplateGameManager::ShowVideoReward(AdvertServedReason reason, Action onComplete, Action onCancelled,
                                               ErrorAction onFailed, const std::string& placement) {
    // Both kinds are requested before the attempt, so a call that finds nothing to show can still
    // start a load for a later one.
    RequestAdvert(AdType::Interstitial);
    RequestAdvert(AdType::VideoReward);
    return DisplayAdvert(
        AdType::VideoReward, reason,
        [this, onComplete] {
            // The time is noted on completion and on cancelling but not on failure, so a failed
            // video does not push back the next interstitial.
            advertShownTime = Now();
            if (onComplete) onComplete();
        },
        [this, onCancelled] {
            advertShownTime = Now();
            if (onCancelled) onCancelled();
        },
        std::move(onFailed), placement);
}

bool BasicTemplateGameManager::ShowInterstitial(AdvertServedReason reason, Action onComplete, ErrorAction onFailed) {
    RequestAdvert(AdType::Interstitial);
    RequestAdvert(AdType::VideoReward);
    if (!CanShowInterstitial(reason) || !InterstitialApplicable() ||
        IsAdvertCapped(AdType::Interstitial, "", nullptr)) {
        return false;
    }
    // One action serves both endings: a cancelled interstitial also runs onComplete, so callers
    // cannot tell the two apart.
    const Action shown = [this, onComplete] {
        advertShownTime = Now();
        if (onComplete) onComplete();
    };
    return DisplayAdvert(AdType::Interstitial, reason, shown, shown, std::move(onFailed), "");
}

bool BasicTemplateGameManager::InterstitialApplicable() {
    if (!Adverts()) return false;
    const TemplateExperimentManager& experiments = ExperimentManager();
    const float interval = static_cast<float>(experiments.AdvertInterval().Value());
    float block = static_cast<float>(experiments.AdvertBlockTime().Value());
    if (AnalyticsManager().FirstSession()) {
        block = std::max(block, static_cast<float>(experiments.FirstSessionAdvertBlockTime().Value()));
    }
    // With an interval of 60, a block time of 30 and a first-session block time of 120, the first
    // session waits 120 seconds from gameStartTime and later ones 30. A block time of 0 outside
    // the first session falls back to the interval, 60. An interval below 1 turns interstitials
    // off.
    const float threshold = block >= 1 ? block : interval;
    const float now = Now();
    return interval >= 1 && now - gameStartTime > threshold && now - advertShownTime > interval;
}

void BasicTemplateGameManager::OnAdvertManagerAdvertAvailable(AdType type, bool available) {
    AdvertAvailabilityHasChanged(type, available);
    if (type == AdType::Banner) BannerAvailabilityHasChanged(available);
    if (type == AdType::VideoReward) VideoRewardAvailabilityHasChanged(available);
}

void BasicTemplateGameManager::OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) {
    BaseTemplateGameManager::OnLoadSceneAssets(parentHandle);
    LoadBusy(std::move(parentHandle));
}

void BasicTemplateGameManager::LoadBusy(std::shared_ptr<IAssetHandle> parentHandle) {
    Kelvane::Ui::UiManager* ui = UiManager();
    if (!ui) return;
    // The load may finish after this manager is gone, so the callback holds a reference it can
    // test and not a bare pointer.
    Ref<BasicTemplateGameManager> self(this);
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<Template::BusyPanel>>>(
        [self](std::shared_ptr<Template::BusyPanel> panel) {
            if (!self || !panel) return;
            // Setup comes before SetBusyPanel, which at once sets the panel's visibility.
            panel->Setup();
            self->SetBusyPanel(std::move(panel));
        });
    ui->Load<Template::BusyPanel>(Template::BusyPanel::SceneName, operation, false, std::move(parentHandle));
}

TemplateAdvertManager* BasicTemplateGameManager::Adverts() const {
    BaseTemplateInitialiser* startup = FindTemplateInitialiser();
    // Null means the initialiser is not the template's. A result that is not null still says
    // nothing about a network, hence the separate Available check in WaitForInitialise.
    return startup ? &startup->AdvertManager() : nullptr;
}

Kelvane::Ui::UiManager* BasicTemplateGameManager::UiManager() const {
    Hierarchy::Initialiser* initialiser = GetInitialiser();
    return initialiser ? initialiser->TryGetManager<Kelvane::Ui::UiManager>() : nullptr;
}

BusyBlocker BasicTemplateGameManager::SetBusy() {
    // Only the first token shows the panel. With tokens 5 and 6 out, releasing 5 leaves it up and
    // releasing 6 hides it.
    if (busyBlockers.empty() && busyPanel) busyPanel->SetVisible(true);
    const int id = nextBlocker++;
    busyBlockers.insert(id);
    Kelvane::Ui::UiManager* ui = UiManager();
    return BusyBlocker(*this, id, ui ? ui->BlockInput() : Kelvane::Ui::UiManager::InputBlocker());
}

void BasicTemplateGameManager::UnsetBusy(int id) {
    // An id that is not in the set changes nothing, so a repeated release cannot touch the panel.
    if (!busyBlockers.erase(id)) return;
    if (busyBlockers.empty() && busyPanel) busyPanel->SetVisible(false);
}

void BasicTemplateGameManager::SetBusyPanel(std::shared_ptr<IBusyPanel> panel) {
    busyPanel = std::move(panel);
    if (busyPanel) busyPanel->SetVisible(Busy());
}

void BasicTemplateGameManager::PollDebugAdverts() {
    for (AdType type : {AdType::Interstitial, AdType::OfferWall, AdType::VideoReward, AdType::Banner}) {
        const bool available = CanShowAdvert(type);
        // The insert succeeds only for a type that was not ready and the erase only for one that
        // was, so handlers hear of changes and not of every frame.
        const bool changed = available ? debugReadySet.insert(type).second : debugReadySet.erase(type) > 0;
        if (changed) OnAdvertManagerAdvertAvailable(type, available);
    }
}

Routine BasicTemplateGameManager::DisplayDebugAdvert(AdType type, Action completeAction, Action cancelledAction) {
    const Input& input = App().Service<Input>();
    bool cancelled = false;
    if (busyPanel) busyPanel->Show(std::string(EnumName(type)));
    float timer = 0;
    // A back key already held at the start cancels at once, without waiting a frame.
    if (input.KeyHeld(Key::Back)) {
        cancelled = true;
    } else {
        co_await NextFrame();
        while (true) {
            timer += App().Time().UnscaledDeltaTime();
            // The length is tested before the key, so an advert that runs out in the frame the key
            // is pressed counts as completed.
            if (timer >= DebugAdvertLength) break;
            if (input.KeyHeld(Key::Back)) {
                cancelled = true;
                break;
            }
            co_await NextFrame();
        }
    }
    // The panel returns to the current busy state and is not simply hidden, as other work may
    // still hold a token.
    if (busyPanel) busyPanel->SetVisible(Busy());
    // Stamped before the ending runs, so an action that asks for the same type again finds it
    // blocked.
    debugShownTime[type] = Now();
    const Action ending = cancelled ? cancelledAction : completeAction;
    if (ending) ending();
}

}  // namespace Template
