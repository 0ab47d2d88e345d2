/*
 * Binds the text names of the configured defaults to the struct members that hold them, one chain
 * of `Field` calls for each struct. The structs nest: the template's defaults end in
 * `gameDefaults`, and each notification slot is a `NotificationInfo` with two fields of its own.
 * The values come from the member initialisers in the header; these functions only describe where
 * they sit. `TemplateExperimentManager::Initialise` takes the two outer structs and turns their
 * members into variables.
 */
#include "services/experiments/experiment_defaults.h"

namespace Template {

// Describes no field because the struct has none; a default added to the struct needs its `Field`
// call here, in the way of the functions below.
void GameExperimentDefaults::Describe(TypeBuilder<GameExperimentDefaults>&) {}

void TemplateExperimentDefaults::Describe(TypeBuilder<TemplateExperimentDefaults>& type) {
    using D = TemplateExperimentDefaults;
    // These names are not the experiment keys: `rewardScorePercentageLow` here becomes the
    // variable `reward_percentage_low` in the manager. A new default therefore needs a member, a
    // line here and a variable there.
    type.Field("rewardScorePercentageLow", &D::rewardScorePercentageLow)
        .Field("rewardScorePercentageHigh", &D::rewardScorePercentageHigh)
        .Field("rewardScoreMinimum", &D::rewardScoreMinimum)
        .Field("initialAdvertAfterGameCount", &D::initialAdvertAfterGameCount)
        .Field("advertAfterGameCount", &D::advertAfterGameCount)
        .Field("advertInterval", &D::advertInterval)
        .Field("initialRewardAfterGameCount", &D::initialRewardAfterGameCount)
        .Field("rewardAfterGameCount", &D::rewardAfterGameCount)
        .Field("continueCountdownDuration", &D::continueCountdownDuration)
        .Field("continueRejectDelay", &D::continueRejectDelay)
        .Field("appReviewMinimumGamePlays", &D::appReviewMinimumGamePlays)
        .Field("appReviewMinimumHighScore", &D::appReviewMinimumHighScore)
        .Field("appReviewMinimumLevel", &D::appReviewMinimumLevel)
        .Field("notificationMinimumGamePlays", &D::notificationMinimumGamePlays)
        .Field("notificationMinimumHighScore", &D::notificationMinimumHighScore)
        .Field("notificationMinimumLevel", &D::notificationMinimumLevel)
        .Field("gameMultiplier1", &D::gameMultiplier1)
        .Field("gameMultiplier2", &D::gameMultiplier2)
        .Field("gameMultiplier3", &D::gameMultiplier3)
        .Field("gameLimit1", &D::gameLimit1)
        .Field("gameLimit2", &D::gameLimit2)
        .Field("gameLimit3", &D::gameLimit3)
        .Field("initialExtraLifeAtGameCount", &D::initialExtraLifeAtGameCount)
        .Field("extraLifeAtGameCount", &D::extraLifeAtGameCount)
        .Field("adsEnabled", &D::adsEnabled)
        .Field("adsBannersEnabled", &D::adsBannersEnabled)
        .Field("crossPromotionDuration", &D::crossPromotionDuration)
        .Field("crossPromotionBlockTime", &D::crossPromotionBlockTime)
        .Field("crossPromotionAdvertBlockTime", &D::crossPromotionAdvertBlockTime)
        .Field("unlocksBlockTime", &D::unlocksBlockTime)
        .Field("advertBlockTime", &D::advertBlockTime)
        .Field("firstSessionAdvertBlockTime", &D::firstSessionAdvertBlockTime)
        .Field("continueLayout", &D::continueLayout)
        .Field("gameDefaults", &D::gameDefaults);
}

// Serves all ten slots, since each is a `NotificationInfo`; the first, {60, 30}, has 60 minutes
// and 30 percent.
void NotificationInfoDefaults::NotificationInfo::Describe(TypeBuilder<NotificationInfo>& type) {
    type.Field("triggerTimeInMinutes", &NotificationInfo::triggerTimeInMinutes)
        .Field("triggerPercentage", &NotificationInfo::triggerPercentage);
}

void NotificationInfoDefaults::Describe(TypeBuilder<NotificationInfoDefaults>& type) {
    using D = NotificationInfoDefaults;
    // Another slot means extending this chain, the struct, its `All` array and the manager's
    // variables together, because none is derived from another.
    type.Field("notification01", &D::notification01)
        .Field("notification02", &D::notification02)
        .Field("notification03", &D::notification03)
        .Field("notification04", &D::notification04)
        .Field("notification05", &D::notification05)
        .Field("notification06", &D::notification06)
        .Field("notification07", &D::notification07)
        .Field("notification08", &D::notification08)
        .Field("notification09", &D::notification09)
        .Field("notification10", &D::notification10);
}

}  // namespace Template
