#pragma once

#include "services/cross_promotion/cross_promotion_manager.h"

namespace Template {

class TemplateGameManager;
class TemplateInitialiser;

/// The cross-promotion of the round-based flow: always enabled, blocked after the flow's adverts, one session per
/// activation. Its main menu asks it for a video when it has a place to show one.
class TemplateCrossPromotionManager final : public CrossPromotionManager {
public:
    static void Describe(TypeBuilder<TemplateCrossPromotionManager>& type) { type.Base<CrossPromotionManager>(); }

    /// The round flow's start-up component and its game manager; null under another start-up.
    TemplateInitialiser* Initialiser() const;
    TemplateGameManager* GameManager() const;
    float AdvertShownTime() const override;
    bool Enabled() const override { return true; }

    /// The next valid video of the rotation, shown; false, with none, while blocked or when the entry looked at is
    /// no good.
    bool ShowNext(VideoPointer& video);
    void Hide() { CrossPromotionManager::Hide(); }
};

}  // namespace Template
