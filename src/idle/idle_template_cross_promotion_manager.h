#pragma once

#include "engine/core/event.h"
#include "services/cross_promotion/cross_promotion_manager.h"

namespace Template {

class IdleTemplateGameManager;

/// The cross-promotion of the idle game: on while the game supports it, each video shown for the experiment's
/// `CrossPromotionDuration`, checked every frame by the idle manager, and a new session at each return that paid
/// offline earnings through a dialogue. The idle manager hands each video to its main menu.
class IdleTemplateCrossPromotionManager : public CrossPromotionManager {
public:
    static void Describe(TypeBuilder<IdleTemplateCrossPromotionManager>& type) { type.Base<CrossPromotionManager>(); }

    /// The economy it serves; once, before activation.
    void Bind(IdleTemplateGameManager& manager);
    IdleTemplateGameManager* GameManager() const { return game.Get(); }

    void OnActivate(bool firstActivation) override;
    void OnDeactivate() override;
    /// Real seconds since the start at which the economy's last advert ended: the promotion waits a while after one.
    float AdvertShownTime() const override;
    bool Enabled() const override;
    /// Seconds each video shows, from the experiment variable; 0 without experiments.
    double DisplayDuration() const;

    /// Hides a video that has shown long enough, or shows the next when there is one, promotion is on and the
    /// device can reach the internet.
    void Check();

private:
    /// Whether the device reports the internet reachable; no device to ask reports nothing.
    static bool InternetReachable();

    Ref<IdleTemplateGameManager> game;
    Connection offlineEnded;
};

}  // namespace Template
