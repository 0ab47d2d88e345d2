/*
 * Links cross-promotion to the round flow, looking up the start-up component and its game manager
 * anew on each call.
 */
#include "template/rounds/template_cross_promotion_manager.h"

#include "template/rounds/template_game_manager.h"
#include "template/rounds/template_initialiser.h"

namespace Template {

TemplateInitialiser* TemplateCrossPromotionManager::Initialiser() const {
    return dynamic_cast<TemplateInitialiser*>(GetInitialiser());
}

TemplateGameManager* TemplateCrossPromotionManager::GameManager() const {
    auto* initialiser = GetInitialiser();
    return initialiser ? initialiser->TryGetManager<TemplateGameManager>() : nullptr;
}

float TemplateCrossPromotionManager::AdvertShownTime() const {
    const TemplateGameManager* game = GameManager();
    // Without a game manager the time counts as 0.
    return game ? game->AdvertShownTime() : 0;
}

bool TemplateCrossPromotionManager::ShowNext(VideoPointer& video) {
    if (!GetNext(video)) {
        // Cleared so that the caller is not left with a video from an earlier call.
        video = nullptr;
        return false;
    }
    Show(video);
    return true;
}

}  // namespace Template
