#pragma once

#include <array>

#include "engine/core/enumeration.h"
#include "engine/core/type_builder.h"
#include "foundation/engine_names.h"

namespace Template {

/// The two layouts of the round-based flow's continue offer.
enum class ContinueLayout { Layout01, Layout02 };
BOOST_DESCRIBE_ENUM(ContinueLayout, Layout01, Layout02)

/// The game's own share of the experiment defaults; this game adds no variable of its own.
struct GameExperimentDefaults {
    static void Describe(TypeBuilder<GameExperimentDefaults>& type);
};

/// The configured defaults of the template's experiment variables, held by the runtime configuration. Times are in
/// seconds.
struct TemplateExperimentDefaults {
    static void Describe(TypeBuilder<TemplateExperimentDefaults>& type);

    int rewardScorePercentageLow = 25;
    int rewardScorePercentageHigh = 0;
    int rewardScoreMinimum = 1;
    int initialAdvertAfterGameCount = 5;
    int advertAfterGameCount = 5;
    double advertInterval = 120;
    int initialRewardAfterGameCount = 3;
    int rewardAfterGameCount = 3;
    double continueCountdownDuration = 0;
    double continueRejectDelay = 0;
    int appReviewMinimumGamePlays = 20;
    int appReviewMinimumHighScore = 0;
    int appReviewMinimumLevel = 0;
    int notificationMinimumGamePlays = 1;
    int notificationMinimumHighScore = 0;
    int notificationMinimumLevel = 0;
    double gameMultiplier1 = 1, gameMultiplier2 = 1, gameMultiplier3 = 1;
    int gameLimit1 = 1, gameLimit2 = 1, gameLimit3 = 1;
    int initialExtraLifeAtGameCount = 0;
    int extraLifeAtGameCount = 0;
    bool adsEnabled = true;
    bool adsBannersEnabled = true;
    double crossPromotionDuration = 60;
    double crossPromotionBlockTime = 60;
    double crossPromotionAdvertBlockTime = 120;
    double unlocksBlockTime = 60;
    double advertBlockTime = 60;
    double firstSessionAdvertBlockTime = 120;
    ContinueLayout continueLayout = ContinueLayout::Layout01;
    GameExperimentDefaults gameDefaults;
};

/// When each of the ten local-notification slots fires: minutes after the player left, and how likely it is.
struct NotificationInfoDefaults {
    struct NotificationInfo {
        static void Describe(TypeBuilder<NotificationInfo>& type);

        int triggerTimeInMinutes = 0;
        int triggerPercentage = 0;
    };

    static void Describe(TypeBuilder<NotificationInfoDefaults>& type);

    NotificationInfo notification01{60, 30}, notification02{120, 30}, notification03{300, 30}, notification04{1440, 30},
        notification05{2880, 30}, notification06{7200, 30}, notification07{10080, 30}, notification08{20160, 30},
        notification09{43200, 30}, notification10{129600, 30};

    /// The ten slots in order.
    std::array<const NotificationInfo*, 10> All() const {
        return {&notification01, &notification02, &notification03, &notification04, &notification05,
                &notification06, &notification07, &notification08, &notification09, &notification10};
    }
};

}  // namespace Template
