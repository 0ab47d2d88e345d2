/*
 * Decides when the idle game's promotion videos appear and disappear, with the bound game manager
 * supplying the switch and the time of the last advert. Activation subscribes to the manager's
 * offline event, which starts a new session, and deactivation drops that subscription. Without a
 * manager, promotion counts as off.
 */
#include "idle/idle_template_cross_promotion_manager.h"

#include "engine/platform/device.h"
#include "engine/scene/application.h"
#include "framework/hierarchy/initialiser.h"
#include "idle/idle_template_game_manager.h"
#include "services/experiments/template_experiment_manager.h"

namespace Template {

void IdleTemplateCrossPromotionManager::Bind(IdleTemplateGameManager& manager) {
    game = &manager;
}

void IdleTemplateCrossPromotionManager::OnActivate(bool firstActivation) {
    CrossPromotionManager::OnActivate(firstActivation);
    // The subscription is made here and not in `Bind`, so a manager bound after activation raises
    // no new session until the next activation.
    if (auto* manager = game.Get()) {
        offlineEnded = manager->OfflineHasEnded.Add(
            [this](std::int32_t, const IdleTemplateGameManager::Change&) { OnSessionStart(); });
    }
}

void IdleTemplateCrossPromotionManager::OnDeactivate() {
    CrossPromotionManager::OnDeactivate();
    offlineEnded = {};
}

float IdleTemplateCrossPromotionManager::AdvertShownTime() const {
    const auto* manager = game.Get();
    return manager ? manager->AdvertShownTime() : 0;
}

bool IdleTemplateCrossPromotionManager::Enabled() const {
    const auto* manager = game.Get();
    return manager && manager->SupportsCrossPromotion();
}

double IdleTemplateCrossPromotionManager::DisplayDuration() const {
    Hierarchy::Initialiser* initialiser = GetInitialiser();
    auto* experiments = initialiser ? initialiser->TryGetManager<TemplateExperimentManager>() : nullptr;
    return experiments ? experiments->CrossPromotionDuration().Value() : 0.0;
}

bool IdleTemplateCrossPromotionManager::InternetReachable() {
    auto* device = App().FindService<Device>();
    return device && device->InternetReachable();
}

void IdleTemplateCrossPromotionManager::Check() {
    // A showing video is judged by time alone, even if the network goes meanwhile. Shown at second
    // 100 for 10 seconds, it stays at 109 and hides at 110. The return leaves the next video to a
    // later call.
    if (CurrentVideo()) {
        if (RealEpochSeconds() - DisplayTime() >= DisplayDuration()) Hide();
        return;
    }
    // The day's list is kept from an earlier run, so without a network there could still be a video to pick, but
    // none to fetch or follow.
    if (!Enabled() || !InternetReachable()) return;
    VideoPointer video;
    if (GetNext(video)) Show(std::move(video));
}

}  // namespace Template
