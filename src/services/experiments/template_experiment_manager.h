/*
 * Owns the experiment variables in one map and offers them in two ways: by text key for the
 * experiments, and through typed, read-only accessors for the code that uses the values.
 * `CreateVariable` is the one way into the map; `Initialise` reaches it for each template variable
 * and keeps the returned reference as a pointer field. The accessors pass those fields through
 * `Built`, so reading too early is an exception and not a null dereference. An activated variant
 * changes the same object that the accessors show, so a held reference sees the new value.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "services/experiments/experiment_defaults.h"
#include "services/experiments/experiment_manager.h"
#include "services/experiments/experiment_variable.h"

namespace Template {

/// The template's registry of experiment variables, keyed by text. `Initialise` builds them once every manager of the
/// start-up exists, from the runtime configuration's defaults, so no manager may read one in its own `OnInitialise`:
/// until then the accessors throw `InvalidOperationError`. Game code adds its own variables in the hook it passes.
class TemplateExperimentManager : public Kelvane::Experiments::ExperimentManager {
public:
    static void Describe(TypeBuilder<TemplateExperimentManager>& type) {
        type.Base<Kelvane::Experiments::ExperimentManager>();
    }

    using ExperimentLogger = std::function<void(std::string_view experiment, std::string_view variant)>;

    /// Builds the template's 43 variables, then runs `createCustomVariables` when there is one. A second call throws
    /// `InvalidOperationError`.
    void Initialise(const TemplateExperimentDefaults& defaults, const NotificationInfoDefaults& notifications,
                    const std::function<void()>& createCustomVariables);
    // True from the start of the build, not from its end: inside the creation hook it is already
    // true.
    bool Initialised() const { return initialised; }

    /// Each throws `DuplicateKeyError` when the key is taken.
    IVariableOf<int>& CreateIntegerVariable(std::string key, int defaultValue) {
        // The creators differ only in the kind they name; the kind settles which texts are
        // accepted and how the value is written.
        return CreateVariable<IntegerKind>(std::move(key), defaultValue);
    }
    IVariableOf<double>& CreateDoubleVariable(std::string key, double defaultValue) {
        return CreateVariable<DoubleKind>(std::move(key), defaultValue);
    }
    IVariableOf<bool>& CreateBooleanVariable(std::string key, bool defaultValue) {
        // Accepts words such as "on" and "no" as well as "1" and "0", unlike the template's own
        // two advert flags, which are integers.
        return CreateVariable<BooleanKind>(std::move(key), defaultValue);
    }
    // The text may be a member's name or its number: for `ContinueLayout`, "layout02" and "1" give
    // the same value, and "2" is refused because no member has it.
    template <class E>
    IVariableOf<E>& CreateEnumerationVariable(std::string key, E defaultValue) {
        return CreateVariable<EnumerationKind<E>>(std::move(key), defaultValue);
    }

    /// The variable of that key, or null.
    IVariable* FindVariable(std::string_view key) const;
    /// Keys in the order the variables were built.
    const OrderedMap<std::string, std::unique_ptr<IVariable>>& VariableMap() const { return variableMap; }
    // In slot order, with the pointers borrowed from the map; throws like the accessors when the
    // variables are not built yet.
    std::vector<const IVariableOf<Vector2>*> AllNotificationInfoVariables() const;

    void PrepareForActivate() override;
    /// Sets and stores the variant of a known variable, then tells the experiment logger, whether or not the text
    /// was accepted. An unknown key does nothing.
    void ActivateExperimentVariant(std::string_view experiment, std::string_view variant) override;
    /// Who hears of an activated variant: the analytics.
    void SetExperimentLogger(ExperimentLogger logger) { experimentLogger = std::move(logger); }

    // The reference stays valid as long as the manager, so a caller may keep it and read `Value()`
    // each time; a copied value would miss a variant activated later.
    const IVariableOf<int>& RewardScorePercentageLow() const { return Built(rewardScorePercentageLow); }
    const IVariableOf<int>& RewardScorePercentageHigh() const { return Built(rewardScorePercentageHigh); }
    const IVariableOf<int>& RewardScoreMinimum() const { return Built(rewardScoreMinimum); }
    const IVariableOf<int>& InitialAdvertAfterGameCount() const { return Built(initialAdvertAfterGameCount); }
    const IVariableOf<int>& AdvertAfterGameCount() const { return Built(advertAfterGameCount); }
    // In seconds, and a double, so a variant with a fraction such as "90.5" is accepted.
    const IVariableOf<double>& AdvertInterval() const { return Built(advertInterval); }
    const IVariableOf<int>& InitialRewardAfterGameCount() const { return Built(initialRewardAfterGameCount); }
    const IVariableOf<int>& RewardAfterGameCount() const { return Built(rewardAfterGameCount); }
    const IVariableOf<double>& ContinueCountdownDuration() const { return Built(continueCountdownDuration); }
    const IVariableOf<double>& ContinueRejectDelay() const { return Built(continueRejectDelay); }
    const IVariableOf<int>& AppReviewMinimumGamePlays() const { return Built(appReviewMinimumGamePlays); }
    const IVariableOf<int>& AppReviewMinimumHighScore() const { return Built(appReviewMinimumHighScore); }
    const IVariableOf<int>& AppReviewMinimumLevel() const { return Built(appReviewMinimumLevel); }
    // The accessor says `Notifications`, but the key and the configured default say
    // `notification`; a search for one spelling can miss the other.
    const IVariableOf<int>& NotificationsMinimumGamePlays() const { return Built(notificationsMinimumGamePlays); }
    const IVariableOf<int>& NotificationsMinimumHighScore() const { return Built(notificationsMinimumHighScore); }
    const IVariableOf<int>& NotificationsMinimumLevel() const { return Built(notificationsMinimumLevel); }
    const IVariableOf<double>& GameMultiplier1() const { return Built(gameMultiplier1); }
    const IVariableOf<double>& GameMultiplier2() const { return Built(gameMultiplier2); }
    const IVariableOf<double>& GameMultiplier3() const { return Built(gameMultiplier3); }
    const IVariableOf<int>& GameLimit1() const { return Built(gameLimit1); }
    const IVariableOf<int>& GameLimit2() const { return Built(gameLimit2); }
    const IVariableOf<int>& GameLimit3() const { return Built(gameLimit3); }
    const IVariableOf<int>& InitialExtraLifeAtGameCount() const { return Built(initialExtraLifeAtGameCount); }
    const IVariableOf<int>& ExtraLifeAtGameCount() const { return Built(extraLifeAtGameCount); }
    // An integer, not a Boolean: the build maps the configured true to 1 and false to 0.
    const IVariableOf<int>& AdsEnabled() const { return Built(adsEnabled); }
    const IVariableOf<int>& AdsBannersEnabled() const { return Built(adsBannersEnabled); }
    const IVariableOf<double>& CrossPromotionDuration() const { return Built(crossPromotionDuration); }
    const IVariableOf<double>& CrossPromotionBlockTime() const { return Built(crossPromotionBlockTime); }
    const IVariableOf<double>& CrossPromotionAdvertBlockTime() const { return Built(crossPromotionAdvertBlockTime); }
    const IVariableOf<double>& UnlocksBlockTime() const { return Built(unlocksBlockTime); }
    const IVariableOf<double>& AdvertBlockTime() const { return Built(advertBlockTime); }
    const IVariableOf<double>& FirstSessionAdvertBlockTime() const { return Built(firstSessionAdvertBlockTime); }
    // Within the class the plain name `ContinueLayout` means this accessor, hence the qualified
    // enumeration type.
    const IVariableOf<Template::ContinueLayout>& ContinueLayout() const { return Built(continueLayout); }
    // A slot's two numbers travel as one vector: {60, 30} in the defaults is x = 60 minutes and y
    // = 30 percent. A variant replaces both together, for example with "90, 50".
    const IVariableOf<Vector2>& Notification01() const { return Built(notification01); }
    const IVariableOf<Vector2>& Notification02() const { return Built(notification02); }
    const IVariableOf<Vector2>& Notification03() const { return Built(notification03); }
    const IVariableOf<Vector2>& Notification04() const { return Built(notification04); }
    const IVariableOf<Vector2>& Notification05() const { return Built(notification05); }
    const IVariableOf<Vector2>& Notification06() const { return Built(notification06); }
    const IVariableOf<Vector2>& Notification07() const { return Built(notification07); }
    const IVariableOf<Vector2>& Notification08() const { return Built(notification08); }
    const IVariableOf<Vector2>& Notification09() const { return Built(notification09); }
    const IVariableOf<Vector2>& Notification10() const { return Built(notification10); }

private:
    // The key is needed twice, so it is copied into the variable first and moved into the map
    // last; after `Add` it must not be used.
    template <class Kind>
    IVariableOf<typename Kind::Value>& CreateVariable(std::string key, typename Kind::Value defaultValue) {
        auto variable = std::make_unique<Variable<Kind>>(key, std::move(defaultValue));
        // Taken before the move, which leaves the pointer empty. The object on the heap keeps its
        // address, so the reference stays good while the map grows.
        auto& typed = *variable;
        // A taken key throws here and the new variable is destroyed; its constructor only reads
        // the store, so nothing is left behind.
        variableMap.Add(std::move(key), std::move(variable));
        return typed;
    }
    // `T` is deduced from the field, so one check serves the accessors of every type. The const
    // result keeps `SetValue` and the other changing methods out of a reader's reach.
    template <class T>
    static const IVariableOf<T>& Built(const IVariableOf<T>* variable) {
        // Null until `Initialise` has reached this variable, so during the build the earlier ones
        // can be read while the later ones still throw.
        if (!variable) ThrowNotBuilt();
        return *variable;
    }
    [[noreturn]] static void ThrowNotBuilt();
    // The order in the braces matters: minutes go to x and the percentage to y, so slot 04 gives
    // (1440, 30). The default integers stay exact, for a float holds every whole number up to
    // 16777216 and the largest here is 129600.
    static Vector2 NotificationDefault(const NotificationInfoDefaults::NotificationInfo& slot) {
        return {static_cast<float>(slot.triggerTimeInMinutes), static_cast<float>(slot.triggerPercentage)};
    }

    // Sole owner of the variables; the fields below only point at its objects. Entries are added
    // but not removed, which is what keeps those pointers and the references handed out valid.
    OrderedMap<std::string, std::unique_ptr<IVariable>> variableMap;
    // May be empty: `ActivateExperimentVariant` tests it before the call, so variants are applied
    // without a listener too.
    ExperimentLogger experimentLogger;
    bool initialised = false;

    // The null initialisers of these fields are what lets `Built` recognise a variable that does
    // not exist yet. A new template variable needs a field here, an accessor, a configured default
    // and its line in `Initialise`.
    IVariableOf<int>* rewardScorePercentageLow = nullptr;
    IVariableOf<int>* rewardScorePercentageHigh = nullptr;
    IVariableOf<int>* rewardScoreMinimum = nullptr;
    IVariableOf<int>* initialAdvertAfterGameCount = nullptr;
    IVariableOf<int>* advertAfterGameCount = nullptr;
    IVariableOf<double>* advertInterval = nullptr;
    IVariableOf<int>* initialRewardAfterGameCount = nullptr;
    IVariableOf<int>* rewardAfterGameCount = nullptr;
    IVariableOf<double>* continueCountdownDuration = nullptr;
    IVariableOf<double>* continueRejectDelay = nullptr;
    IVariableOf<int>* appReviewMinimumGamePlays = nullptr;
    IVariableOf<int>* appReviewMinimumHighScore = nullptr;
    IVariableOf<int>* appReviewMinimumLevel = nullptr;
    IVariableOf<int>* notificationsMinimumGamePlays = nullptr;
    IVariableOf<int>* notificationsMinimumHighScore = nullptr;
    IVariableOf<int>* notificationsMinimumLevel = nullptr;
    IVariableOf<double>* gameMultiplier1 = nullptr;
    IVariableOf<double>* gameMultiplier2 = nullptr;
    IVariableOf<double>* gameMultiplier3 = nullptr;
    IVariableOf<int>* gameLimit1 = nullptr;
    IVariableOf<int>* gameLimit2 = nullptr;
    IVariableOf<int>* gameLimit3 = nullptr;
    IVariableOf<int>* initialExtraLifeAtGameCount = nullptr;
    IVariableOf<int>* extraLifeAtGameCount = nullptr;
    IVariableOf<int>* adsEnabled = nullptr;
    IVariableOf<int>* adsBannersEnabled = nullptr;
    IVariableOf<double>* crossPromotionDuration = nullptr;
    IVariableOf<double>* crossPromotionBlockTime = nullptr;
    IVariableOf<double>* crossPromotionAdvertBlockTime = nullptr;
    IVariableOf<double>* unlocksBlockTime = nullptr;
    IVariableOf<double>* advertBlockTime = nullptr;
    IVariableOf<double>* firstSessionAdvertBlockTime = nullptr;
    IVariableOf<Template::ContinueLayout>* continueLayout = nullptr;
    // The slots are separate fields, not an array, so a new one must also be listed by hand in
    // `AllNotificationInfoVariables`.
    IVariableOf<Vector2>* notification01 = nullptr;
    IVariableOf<Vector2>* notification02 = nullptr;
    IVariableOf<Vector2>* notification03 = nullptr;
    IVariableOf<Vector2>* notification04 = nullptr;
    IVariableOf<Vector2>* notification05 = nullptr;
    IVariableOf<Vector2>* notification06 = nullptr;
    IVariableOf<Vector2>* notification07 = nullptr;
    IVariableOf<Vector2>* notification08 = nullptr;
    IVariableOf<Vector2>* notification09 = nullptr;
    IVariableOf<Vector2>* notification10 = nullptr;
};

}  // namespace Template
