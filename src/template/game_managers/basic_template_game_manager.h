#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/scene/routine.h"
#include "services/adverts/advert_platform.h"
#include "template/game_managers/base_template_game_manager.h"
#include "ui/model/ui_manager.h"

namespace Template {

using Kelvane::Utilities::Adverts::AdType;

/// The busy overlay as the game manager sees it: the panel "uiscene_busy", shown while anything keeps the game busy.
class IBusyPanel {
public:
    virtual ~IBusyPanel() = default;
    virtual bool Visible() const = 0;
    /// Hiding also clears the message.
    virtual void SetVisible(bool visible) = 0;
    virtual void Show(const std::string& message) = 0;
};

class BasicTemplateGameManager;

/// Keeps the game busy, with the overlay shown and UI input blocked, until it is disposed or destroyed. Move-only;
/// disposing twice, or after the manager has gone, does nothing.
class BusyBlocker {
public:
    BusyBlocker() = default;
    BusyBlocker(BusyBlocker&& other) noexcept;
    BusyBlocker& operator=(BusyBlocker&& other) noexcept;
    BusyBlocker(const BusyBlocker&) = delete;
    BusyBlocker& operator=(const BusyBlocker&) = delete;
    ~BusyBlocker() { Dispose(); }

    void Dispose();
    bool Active() const { return id != 0; }

private:
    friend class BasicTemplateGameManager;
    BusyBlocker(BasicTemplateGameManager& manager, int id, Kelvane::Ui::UiManager::InputBlocker inputBlocker);

    Ref<BasicTemplateGameManager> manager;
    int id = 0;
    Kelvane::Ui::UiManager::InputBlocker inputBlocker;
};

/// The base of every advert-serving game manager. It requests adverts every ten seconds, shows rewarded adverts and
/// paced interstitials behind the busy overlay with analytics for each step, relays availability to the menus, and
/// hands the scene over once its assets have loaded: it starts the advert facade, waits a bounded time for it, calls
/// `SetupScene` and removes the logo splash once `GetIsGameReady`. With the setting "showDebugAdverts", debug adverts
/// stand in for the network: the busy overlay naming the advert's type for 1.5 seconds, which the back key cancels,
/// each type available 25 seconds after its last showing. Every time here is the application's real time, in seconds.
/// Acquired by another initialiser than the template's start-up, it has no advert network: nothing is requested or
/// loaded, only debug adverts show, no interstitial is due, and the scene is handed over a frame after loading.
class BasicTemplateGameManager : public BaseTemplateGameManager {
public:
    static void Describe(TypeBuilder<BasicTemplateGameManager>& type) { type.Base<BaseTemplateGameManager>(); }

    using Action = std::function<void()>;
    using ErrorAction = std::function<void(const std::string& message)>;

    static constexpr float AdvertRequestInterval = 10.0f;
    static constexpr float DebugAdvertBlockTime = 25.0f;
    static constexpr float DebugAdvertLength = 1.5f;

    void OnInitialise() override;
    void OnActivate(bool firstActivation) override;
    void OnDeactivate() override;
    void OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) override;
    void OnAssetLoadingComplete(IScene* scene) override;
    void EngineFrame() override;

    /// The prefix of the subclass's stored keys.
    virtual std::string GameManagerKey() const = 0;
    /// Seconds that the scene hand-off waits for the advert network at most.
    virtual float MaximumAdvertWaitTime() const { return 5.0f; }
    virtual void SetupScene(IScene* /*scene*/) {}
    virtual bool GetIsGameReady() { return true; }
    virtual bool CanShowAdvert(AdType type);
    virtual bool AllowRequestAdvert(AdType /*type*/) { return false; }
    virtual bool CanShowInterstitial(AdvertServedReason /*reason*/) { return true; }
    /// Whether the interstitial pacing of the experiment variables allows one now.
    virtual bool InterstitialApplicable();
    virtual bool IsAdvertCapped(AdType type, const std::string& placement, Action onUncapped);

    /// True when an advert was started.
    bool ShowVideoReward(AdvertServedReason reason, Action onComplete, Action onCancelled, ErrorAction onFailed,
                         const std::string& placement);
    bool ShowInterstitial(AdvertServedReason reason, Action onComplete, ErrorAction onFailed);
    bool CanShowVideoReward(const std::string& placement) {
        return CanShowAdvert(AdType::VideoReward) && !IsAdvertCapped(AdType::VideoReward, placement, nullptr);
    }
    bool HasAdvert(AdType type) const;
    bool DisplayAdvert(AdType type, AdvertServedReason reason, Action completeAction, Action cancelledAction,
                       ErrorAction failedAction, const std::string& placement);
    void RequestAdverts();
    void RequestAdvert(AdType type);
    /// After that much game time; while one delayed request waits, another is dropped.
    void RequestAdvert(AdType type, float delay);
    void ResetAdvertShownTime() { advertShownTime = Now(); }
    bool ShowGdprSettings(Action) { return false; }

    /// Opens the busy overlay, hidden, and keeps it as the busy panel once it has loaded. Without a UI manager there
    /// is no overlay; a panel that fails to load is logged, and tokens then block input only.
    void LoadBusy(std::shared_ptr<IAssetHandle> parentHandle);
    /// Takes a busy token, showing the overlay with the first and blocking UI input while it lives.
    [[nodiscard]] BusyBlocker SetBusy();
    bool Busy() const { return !busyBlockers.empty(); }
    /// The overlay once its panel has loaded; a token taken before then does not touch it.
    void SetBusyPanel(std::shared_ptr<IBusyPanel> panel);
    IBusyPanel* BusyPanel() const { return busyPanel.get(); }

    bool ShowDebugAdverts() const { return showDebugAdverts; }
    void SetShowDebugAdverts(bool value) { showDebugAdverts = value; }
    float AdvertShownTime() const { return advertShownTime; }
    void SetAdvertShownTime(float value) { advertShownTime = value; }
    float GameStartTime() const { return gameStartTime; }

    Event<AdType, bool> AdvertAvailabilityHasChanged;
    Event<bool> VideoRewardAvailabilityHasChanged;
    Event<bool> BannerAvailabilityHasChanged;

protected:
    static float Now();

private:
    friend class BusyBlocker;

    Routine WaitForInitialise(IScene* scene);
    Routine DelayedRequest(AdType type, float delay);
    Routine DisplayDebugAdvert(AdType type, Action completeAction, Action cancelledAction);
    void OnAdvertManagerAdvertAvailable(AdType type, bool available);
    void UnsetBusy(int id);
    void PollDebugAdverts();
    /// The scene's UI manager, or null when it acquired none.
    Kelvane::Ui::UiManager* UiManager() const;
    /// The start-up's advert facade; null without the template's start-up.
    TemplateAdvertManager* Adverts() const;

    float gameStartTime = 0;
    float requestTimer = 0;
    float advertShownTime = 0;
    RoutineHandle delayedRequest;
    bool showDebugAdverts = false;
    std::map<AdType, float> debugShownTime;
    std::set<AdType> debugReadySet;
    std::shared_ptr<IBusyPanel> busyPanel;
    std::set<int> busyBlockers;
    int nextBlocker = 1;
    Connection availability;
};

}  // namespace Template
