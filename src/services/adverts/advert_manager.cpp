/*
 * Takes one advert network from activation through consent to use. `Activate` obtains the network,
 * its report lands in `OnActivated`, and one of the two consent calls then leads to `BecomeReady`;
 * until that happens, advert requests, displays and banner changes do nothing. Callbacks are
 * wrapped with `OnMainThread` before the network gets them, so the flags and the request count
 * change on the main thread. The advertising identifier does not depend on the network and is
 * renewed on initialisation and on every resume.
 */
#include "services/adverts/advert_manager.h"

#include "data/localisation/locale.h"
#include "framework/hierarchy/initialiser.h"

namespace Kelvane::Utilities::Adverts {

void AdvertManager::OnInitialise() {
    Manager::OnInitialise();
    Refresh();
}

void AdvertManager::OnShutdown() {
    // Dropping the subscription first means that nothing the network raises while it is
    // deactivated is relayed as a change of availability.
    availability = {};
    if (available && platform) Deactivate(*platform);
    Manager::OnShutdown();
}

void AdvertManager::OnPause(bool paused) {
    Manager::OnPause(paused);
    if (!paused) Refresh();
    if (activated && platform) platform->OnPausing(paused);
}

void AdvertManager::EngineFrame() {
    if (platform) platform->OnFrame();
}

std::shared_ptr<Execution::ExecutionQueue> AdvertManager::Queue() {
    return Require(Require(GetInitialiser()).GetExecutionManager()).Queue();
}

bool AdvertManager::Activate(Action onComplete, Action onFailed) {
    std::function<void(bool)> onActivated =
        OnMainThread<bool>([this, onComplete, onFailed](bool result) { OnActivated(result, onComplete, onFailed); });
    // This calls the derived manager's overload, which fills `platform`; the second test turns a
    // true result without a network into false. When the result is false, neither callback is run
    // from here.
    available = Activate(onActivated, platform) && platform;
    if (available) {
        auto relay = OnMainThread<AdType, bool>(
            [this](AdType type, bool isAvailable) { AdvertHasBecomeAvailable(type, isAvailable); });
        availability = platform->AvailabilityEvent.Add(relay);
    }
    return available;
}

void AdvertManager::OnActivated(bool result, Action onComplete, Action onFailed) {
    if (result) {
        activated = true;
        RunAll(activatedActions);
        // `onComplete` waits for consent, not just activation. If `UpdateConsent` was called
        // early, its queued action has just made the facade ready and `onComplete` runs
        // immediately.
        if (onComplete) RegisterReadyAction(std::move(onComplete));
        return;
    }
    failed = true;
    RunAll(failedActions);
    readyActions.clear();
    activatedActions.clear();
    if (onFailed) onFailed();
}

void AdvertManager::RunAll(std::vector<Action>& actions) {
    // Emptying the list before the calls lets an action register more without disturbing the loop,
    // and keeps a stored action from running twice.
    const std::vector<Action> pending = std::exchange(actions, {});
    for (const Action& action : pending) action();
}

void AdvertManager::RegisterActivatedAction(Action action) {
    if (failed || !action) return;
    if (activated) {
        action();
        return;
    }
    activatedActions.push_back(std::move(action));
}

void AdvertManager::RegisterFailedAction(Action action) {
    if (activated || !action) return;
    if (failed) {
        action();
        return;
    }
    failedActions.push_back(std::move(action));
}

void AdvertManager::RegisterReadyAction(Action action) {
    if (failed || !action) return;
    if (ready) {
        action();
        return;
    }
    readyActions.push_back(std::move(action));
}

void AdvertManager::BecomeReady() {
    if (ready) return;
    ready = true;
    RunAll(readyActions);
}

void AdvertManager::UpdateConsent(bool ageConfirmed, bool consentGiven) {
    if (!available) throw InvalidOperationError("UpdateConsent should not be called before Activate()");
    // Waits for activation because `GdprApplicable` throws before it. Where the rules do not
    // apply, both values are sent as true; where they do, a confirmed age without consent sends
    // true and false. A later call sends its new values, and `BecomeReady` then changes nothing.
    RegisterActivatedAction([this, ageConfirmed, consentGiven] {
        const bool applicable = GdprApplicable();
        platform->SetGdprAgeConfirmed(!applicable || ageConfirmed);
        platform->SetGdprConsentGiven(!applicable || consentGiven);
        BecomeReady();
    });
}

void AdvertManager::RequestConsent() {
    if (!available) throw InvalidOperationError("RequestConsent should not be called before Activate()");
    if (ready) throw InvalidOperationError("RequestConsent cannot be called after the manager is ready");
    RegisterActivatedAction(
        [this] { platform->RequestGdprConsent(OnMainThread<>(Action([this] { BecomeReady(); }))); });
}

bool AdvertManager::GdprApplicable() const {
    if (!activated) {
        throw InvalidOperationError("AdvertManager is not activated - unable to obtain GdprApplicable status");
    }
    if (std::optional<bool> known = platform->GdprApplicable()) return *known;
    return Locale::GdprRegion();
}

bool AdvertManager::CanRequestAdvert(AdType type) const {
    // `ready` is tested first because `platform` may still be null before activation.
    return ready && platform->IsAdOfTypeSupported(type) && !platform->IsAdOfTypeRequested(type) &&
           !platform->HasAdOfType(type) && !platform->DisplayingAdOfType(type) && !platform->HidingAdOfType(type);
}

bool AdvertManager::HasAdvert(AdType type) const {
    return ready && platform->IsAdOfTypeSupported(type) && platform->HasAdOfType(type);
}

bool AdvertManager::RequestingAdvert(AdType type) const {
    return ready && platform->IsAdOfTypeSupported(type) && platform->IsAdOfTypeRequested(type);
}

bool AdvertManager::RequestAdvert(AdType type, Action onComplete, ErrorAction onFailed) {
    if (!CanRequestAdvert(type)) return false;
    // Counted here and released by whichever callback arrives, so the count relies on the network
    // answering each request once. Both wrappers exist even when the caller passes no callback.
    ++requestCount;
    auto complete = OnMainThread<>(Action([this, type, onComplete] {
        --requestCount;
        // The hidden flag is read when the banner arrives, not when it was requested, so a banner
        // hidden in the meantime is not shown from here.
        if (type == AdType::Banner && !bannerAdvertHidden) platform->HideAd(AdType::Banner, false);
        if (onComplete) onComplete();
    }));
    auto fail = OnMainThread<std::string>([this, onFailed](std::string message) {
        --requestCount;
        if (onFailed) onFailed(message);
    });
    platform->RequestAd(type, complete, [fail](const std::string& message) { fail(message); });
    return true;
}

bool AdvertManager::AdvertCapped(AdType type, const std::string& placement, Action onUncapped) {
    if (!ready) return false;
    return platform->IsAdOfTypeCapped(type, placement, OnMainThread<>(std::move(onUncapped)));
}

bool AdvertManager::DisplayAdvert(AdType type, Action completeAction, Action cancelledAction, ErrorAction failedAction,
                                  RewardAction rewardGiven, const std::string& placement) {
    if (!HasAdvert(type)) return false;
    // An empty callback must stay empty: wrapped in a lambda it would look callable to the network
    // and throw when run. The text is taken by value because the queued call can outlive the
    // network's reference.
    auto failed = OnMainThread<std::string>(
        failedAction ? std::function<void(std::string)>([failedAction](std::string message) { failedAction(message); })
                     : nullptr);
    auto reward = OnMainThread<std::string, double>(
        rewardGiven ? std::function<void(std::string, double)>(
                          [rewardGiven](std::string name, double value) { rewardGiven(name, value); })
                    : nullptr);
    platform->DisplayAd(
        type, OnMainThread<>(std::move(completeAction)), OnMainThread<>(std::move(cancelledAction)),
        failed ? ErrorAction([failed](const std::string& message) { failed(message); }) : nullptr,
        reward ? RewardAction([reward](const std::string& name, double value) { reward(name, value); }) : nullptr,
        placement);
    return true;
}

void AdvertManager::HideBannerAdvert(bool hide) {
    if (!ready || hide == bannerAdvertHidden) return;
    if (!hide) RequestAdvert(AdType::Banner, nullptr, nullptr);
    if (platform->DisplayingAdOfType(AdType::Banner)) platform->HideAd(AdType::Banner, hide);
    bannerAdvertHidden = hide;
    // The event carries visibility, the reverse of the argument: `HideBannerAdvert(true)` raises
    // false, even when no banner was on display.
    BannerAdvertHasToggled(!hide);
}

void AdvertManager::SetBannerPosition(BannerPosition position) {
    if (ready) platform->SetBannerPosition(position);
}

void AdvertManager::Refresh() {
    identifierReady = false;
    identifierSupported = false;
    SetIdentifier(std::nullopt, false);
}

void AdvertManager::SetIdentifier(std::optional<std::string> id, bool tracking) {
    trackingEnabled = tracking;
    identifier = std::move(id);
    identifierReady = true;
    // Raised last, so listeners already read the new identifier and tracking flag.
    identifierReadyActions();
}

Connection AdvertManager::RegisterIdentifierReadyAction(Action action) {
    if (identifierReady) action();
    return identifierReadyActions.Add(std::move(action));
}

}  // namespace Kelvane::Utilities::Adverts
