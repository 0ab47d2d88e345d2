#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/execution/execution_manager.h"
#include "framework/manager.h"
#include "services/adverts/advert_platform.h"

namespace Kelvane::Utilities::Adverts {

/// The advert facade: at most one network, which a derived manager creates in `Activate`, behind a small main-thread
/// surface. Its states follow in order: `Available` (a network was made), then `Activated` or `Failed` (its report),
/// then `Ready` (consent applied); requests, displays, capping and the banner need `Ready`. Whatever the network
/// reports, on whatever thread, reaches the callers through the execution queue on the main thread, and not at all
/// once the manager is gone.
class AdvertManager : public Manager {
public:
    static void Describe(TypeBuilder<AdvertManager>& type) { type.Base<Manager>(); }

    using Action = std::function<void()>;
    using ErrorAction = IAdvertPlatform::ErrorAction;
    using RewardAction = IAdvertPlatform::RewardAction;

    void OnInitialise() override;
    void OnShutdown() override;
    void OnPause(bool paused) override;
    void EngineFrame() override;

    /// Asks the derived manager for a network; `onComplete` runs once the facade is ready, `onFailed` when the
    /// network fails to start. Returns `Available`.
    bool Activate(Action onComplete, Action onFailed);
    void RegisterActivatedAction(Action action);
    void RegisterFailedAction(Action action);
    void RegisterReadyAction(Action action);
    /// Throws `InvalidOperationError` while no network is available.
    void UpdateConsent(bool ageConfirmed, bool consentGiven);
    /// Throws `InvalidOperationError` while no network is available, or once ready.
    void RequestConsent();
    /// Throws `InvalidOperationError` before the network is activated.
    bool GdprApplicable() const;

    bool RequestAdvert(AdType type, Action onComplete, ErrorAction onFailed);
    bool CanRequestAdvert(AdType type) const;
    bool HasAdvert(AdType type) const;
    bool RequestingAdvert(AdType type) const;
    bool AdvertCapped(AdType type, const std::string& placement, Action onUncapped);
    bool DisplayAdvert(AdType type, Action completeAction, Action cancelledAction, ErrorAction failedAction,
                       RewardAction rewardGiven, const std::string& placement);
    void HideBannerAdvert(bool hide);
    void SetBannerPosition(BannerPosition position);

    /// The advertising identifier: the desktop has none, so it is ready at once, unsupported and without tracking.
    void Refresh();
    void SetIdentifier(std::optional<std::string> id, bool tracking);
    /// Runs now when the identifier is ready, and again after every later refresh, until unregistered.
    Connection RegisterIdentifierReadyAction(Action action);

    bool Available() const { return available; }
    bool Activated() const { return activated; }
    bool Failed() const { return failed; }
    bool Ready() const { return ready; }
    int RequestCount() const { return requestCount; }
    bool BannerAdvertHidden() const { return bannerAdvertHidden; }
    bool IdentifierReady() const { return identifierReady; }
    bool IdentifierSupported() const { return identifierSupported; }
    bool TrackingEnabled() const { return trackingEnabled; }
    const std::optional<std::string>& Identifier() const { return identifier; }

    Event<AdType, bool> AdvertHasBecomeAvailable;
    Event<bool> BannerAdvertHasToggled;

protected:
    /// Creates the network into `platform`, starts it and reports through `onActivated`; false when there is none.
    virtual bool Activate(std::function<void(bool)> onActivated, std::shared_ptr<IAdvertPlatform>& platform) = 0;
    virtual void Deactivate(IAdvertPlatform& platform) = 0;

    IAdvertPlatform* Platform() const { return platform.get(); }
    /// The action, to be run on the main thread with the arguments it is given, while this manager lives.
    template <class... Args>
    std::function<void(Args...)> OnMainThread(std::type_identity_t<std::function<void(Args...)>> action) {
        if (!action) return nullptr;
        return [queue = Queue(), self = Ref<AdvertManager>(this), action = std::move(action)](Args... arguments) {
            queue->Enqueue(
                std::make_shared<Execution::ExecutionManager::ExecutableAction<>>([self, action, arguments...] {
                    if (self) action(arguments...);
                }));
        };
    }

private:
    std::shared_ptr<Execution::ExecutionQueue> Queue();
    void OnActivated(bool result, Action onComplete, Action onFailed);
    void BecomeReady();
    static void RunAll(std::vector<Action>& actions);

    std::shared_ptr<IAdvertPlatform> platform;
    Connection availability;
    std::vector<Action> activatedActions, failedActions, readyActions;
    Event<> identifierReadyActions;
    std::optional<std::string> identifier;
    int requestCount = 0;
    bool available = false, activated = false, failed = false, ready = false;
    bool bannerAdvertHidden = false;
    bool identifierReady = false, identifierSupported = false, trackingEnabled = false;
};

}  // namespace Kelvane::Utilities::Adverts
