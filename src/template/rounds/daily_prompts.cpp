/*
 * Keeps two once-a-day prompts: Evaluate raises a flag for each wanted prompt whose stored day is
 * not today, and DisplayRequest lowers one flag and stores today for it. The flags live in memory,
 * the days in the player preferences.
 */
#include "template/rounds/daily_prompts.h"

#include "data/preferences/player_preferences.h"
#include "foundation/time/monotonic_time.h"

namespace Template {

using Kelvane::Utilities::PlayerPreferences;

int DailyPrompts::RequestDay() {
    return Kelvane::TimeHelper::LocalDay();
}

int DailyPrompts::ReviewLastSeenDay() const {
    return PlayerPreferences::GetIntOrSetDefault(reviewKey, 0);
}

void DailyPrompts::SetReviewLastSeenDay(int value) {
    PlayerPreferences::SetInt(reviewKey, value);
    PlayerPreferences::Save();
}

int DailyPrompts::NotificationsLastSeenDay() const {
    return PlayerPreferences::GetIntOrSetDefault(notificationsKey, 0);
}

void DailyPrompts::SetNotificationsLastSeenDay(int value) {
    PlayerPreferences::SetInt(notificationsKey, value);
    PlayerPreferences::Save();
}

void DailyPrompts::Evaluate(bool reviewWanted, bool notificationsWanted) {
    if (reviewWanted && !ReviewSeenToday()) shouldDisplayReview = true;
    if (notificationsWanted && !NotificationsSeenToday()) shouldDisplayNotifications = true;
}

bool DailyPrompts::DisplayRequest() {
    // One call lowers at most one flag: with both prompts due, the first call offers the review
    // and the second the notifications.
    if (shouldDisplayReview) {
        SetReviewLastSeenDay(RequestDay());
        shouldDisplayReview = false;
    } else if (shouldDisplayNotifications) {
        SetNotificationsLastSeenDay(RequestDay());
        shouldDisplayNotifications = false;
    }
    return true;
}

}  // namespace Template
