/*
 * Builds the registry and carries experiment results into it. `Initialise` creates the template's
 * variables from the defaults and keeps a typed pointer to each, while the map owns them; a new
 * variable picks up its stored override as it is built. `ActivateExperimentVariant` finds a
 * variable by key and hands it text, without knowing its type. `PrepareForActivate` belongs before
 * those activations, because clearing afterwards would empty the overrides just stored.
 */
#include "services/experiments/template_experiment_manager.h"

namespace Template {

// The preferences service must be available by now, since each variable reads its override in its
// constructor. The variables hold their own values, so neither defaults struct is needed
// afterwards.
void TemplateExperimentManager::Initialise(const TemplateExperimentDefaults& defaults,
                                           const NotificationInfoDefaults& notifications,
                                           const std::function<void()>& createCustomVariables) {
    if (initialised) throw InvalidOperationError("The experiment variables have been built already.");
    // Set before anything is built, so a call made from within the hook is refused as well, and so
    // is another try after a build that threw.
    initialised = true;
    // The default counts only without a readable override: with "40" stored for this key the value
    // starts at 40, not at the struct's 25.
    rewardScorePercentageLow = &CreateIntegerVariable("reward_percentage_low", defaults.rewardScorePercentageLow);
    rewardScorePercentageHigh = &CreateIntegerVariable("reward_percentage_high", defaults.rewardScorePercentageHigh);
    rewardScoreMinimum = &CreateIntegerVariable("reward_score_minimum", defaults.rewardScoreMinimum);
    initialAdvertAfterGameCount =
        &CreateIntegerVariable("initial_advert_after_game_count", defaults.initialAdvertAfterGameCount);
    advertAfterGameCount = &CreateIntegerVariable("advert_after_game_count", defaults.advertAfterGameCount);
    advertInterval = &CreateDoubleVariable("advert_interval", defaults.advertInterval);
    initialRewardAfterGameCount =
        &CreateIntegerVariable("initial_reward_after_game_count", defaults.initialRewardAfterGameCount);
    rewardAfterGameCount = &CreateIntegerVariable("reward_after_game_count", defaults.rewardAfterGameCount);
    continueCountdownDuration =
        &CreateDoubleVariable("continue_countdown_duration", defaults.continueCountdownDuration);
    continueRejectDelay = &CreateDoubleVariable("continue_reject_delay", defaults.continueRejectDelay);
    appReviewMinimumGamePlays =
        &CreateIntegerVariable("app_review_minimum_game_plays", defaults.appReviewMinimumGamePlays);
    appReviewMinimumHighScore =
        &CreateIntegerVariable("app_review_minimum_high_score", defaults.appReviewMinimumHighScore);
    appReviewMinimumLevel = &CreateIntegerVariable("app_review_minimum_level", defaults.appReviewMinimumLevel);
    notificationsMinimumGamePlays =
        &CreateIntegerVariable("notification_minimum_game_plays", defaults.notificationMinimumGamePlays);
    notificationsMinimumHighScore =
        &CreateIntegerVariable("notification_minimum_high_score", defaults.notificationMinimumHighScore);
    notificationsMinimumLevel = &CreateIntegerVariable("notification_minimum_level", defaults.notificationMinimumLevel);
    gameMultiplier1 = &CreateDoubleVariable("game_multiplier_1", defaults.gameMultiplier1);
    gameMultiplier2 = &CreateDoubleVariable("game_multiplier_2", defaults.gameMultiplier2);
    gameMultiplier3 = &CreateDoubleVariable("game_multiplier_3", defaults.gameMultiplier3);
    gameLimit1 = &CreateIntegerVariable("game_limit_1", defaults.gameLimit1);
    gameLimit2 = &CreateIntegerVariable("game_limit_2", defaults.gameLimit2);
    gameLimit3 = &CreateIntegerVariable("game_limit_3", defaults.gameLimit3);
    initialExtraLifeAtGameCount =
        &CreateIntegerVariable("initial_extra_life_at_game_count", defaults.initialExtraLifeAtGameCount);
    extraLifeAtGameCount = &CreateIntegerVariable("extra_life_at_game_count", defaults.extraLifeAtGameCount);
    // A flag held as an integer: true becomes 1 and false 0, so a variant must be a number such as
    // "0", where a Boolean variable would also take "off".
    adsEnabled = &CreateIntegerVariable("ads_enabled", defaults.adsEnabled ? 1 : 0);
    adsBannersEnabled = &CreateIntegerVariable("ads_banners_enabled", defaults.adsBannersEnabled ? 1 : 0);
    crossPromotionDuration = &CreateDoubleVariable("cross_promo_duration", defaults.crossPromotionDuration);
    crossPromotionBlockTime = &CreateDoubleVariable("cross_promo_block_time", defaults.crossPromotionBlockTime);
    crossPromotionAdvertBlockTime =
        &CreateDoubleVariable("cross_promo_advert_block_time", defaults.crossPromotionAdvertBlockTime);
    unlocksBlockTime = &CreateDoubleVariable("unlocks_block_time", defaults.unlocksBlockTime);
    advertBlockTime = &CreateDoubleVariable("advert_block_time", defaults.advertBlockTime);
    firstSessionAdvertBlockTime =
        &CreateDoubleVariable("first_session_advert_block_time", defaults.firstSessionAdvertBlockTime);
    // The type is qualified because the class has an accessor of the same name, which hides it in
    // this scope.
    continueLayout = &CreateEnumerationVariable<Template::ContinueLayout>("continue_layout", defaults.continueLayout);
    notification01 = &CreateVariable<Vector2Kind>("notification_01", NotificationDefault(notifications.notification01));
    notification02 = &CreateVariable<Vector2Kind>("notification_02", NotificationDefault(notifications.notification02));
    notification03 = &CreateVariable<Vector2Kind>("notification_03", NotificationDefault(notifications.notification03));
    notification04 = &CreateVariable<Vector2Kind>("notification_04", NotificationDefault(notifications.notification04));
    notification05 = &CreateVariable<Vector2Kind>("notification_05", NotificationDefault(notifications.notification05));
    notification06 = &CreateVariable<Vector2Kind>("notification_06", NotificationDefault(notifications.notification06));
    notification07 = &CreateVariable<Vector2Kind>("notification_07", NotificationDefault(notifications.notification07));
    notification08 = &CreateVariable<Vector2Kind>("notification_08", NotificationDefault(notifications.notification08));
    notification09 = &CreateVariable<Vector2Kind>("notification_09", NotificationDefault(notifications.notification09));
    notification10 = &CreateVariable<Vector2Kind>("notification_10", NotificationDefault(notifications.notification10));
    // Runs after the template's variables exist, so the hook can already read them, and a key it
    // shares with one of them throws.
    if (createCustomVariables) createCustomVariables();
    // Qualified because the three-parameter `Initialise` hides the base's; an unqualified call
    // without arguments would not compile.
    ExperimentManager::Initialise();
}

IVariable* TemplateExperimentManager::FindVariable(std::string_view key) const {
    // The map holds owning pointers, so the caller gets a borrowed one, valid while the manager
    // lives.
    const std::unique_ptr<IVariable>* found = variableMap.Find(key);
    return found ? found->get() : nullptr;
}

std::vector<const IVariableOf<Vector2>*> TemplateExperimentManager::AllNotificationInfoVariables() const {
    // Goes through the accessors, so it throws before the build instead of returning null
    // pointers; index 0 is slot 01.
    return {&Notification01(), &Notification02(), &Notification03(), &Notification04(), &Notification05(),
            &Notification06(), &Notification07(), &Notification08(), &Notification09(), &Notification10()};
}

void TemplateExperimentManager::PrepareForActivate() {
    // Covers the game's variables too, since they share the map. Only the stored texts are
    // emptied: a value changed earlier in this run stays in effect.
    for (auto& [key, variable] : variableMap) variable->ClearStoredValue();
}

void TemplateExperimentManager::ActivateExperimentVariant(std::string_view experiment, std::string_view variant) {
    IVariable* variable = FindVariable(experiment);
    if (!variable) return;
    // An accepted variant takes effect at once and again on later starts: "7" for `game_limit_1`
    // makes `Value()` 7 and stores "7". A refused one such as "abc" changes neither the value nor
    // the store.
    variable->SetAndStoreValue(variant);
    if (experimentLogger) experimentLogger(experiment, variant);
}

void TemplateExperimentManager::ThrowNotBuilt() {
    throw InvalidOperationError("The experiment variables are built once every manager of the start-up exists.");
}

}  // namespace Template
