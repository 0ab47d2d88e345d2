#pragma once

#include <string>

#include "foundation/engine_names.h"

namespace Template {

/// The prompts to review the game and to allow notifications, each offered at most once a local day, as both template
/// modes keep them: which is due, and the day each was last offered, stored under the owner's keys and saved at once.
class DailyPrompts {
public:
    DailyPrompts(std::string reviewKey, std::string notificationsKey)
        : reviewKey(std::move(reviewKey)), notificationsKey(std::move(notificationsKey)) {}

    /// Days since 1970 on the device's local clock, changing at local midnight.
    static int RequestDay();

    int ReviewLastSeenDay() const;
    void SetReviewLastSeenDay(int value);
    int NotificationsLastSeenDay() const;
    void SetNotificationsLastSeenDay(int value);
    bool ReviewSeenToday() const { return ReviewLastSeenDay() == RequestDay(); }
    bool NotificationsSeenToday() const { return NotificationsLastSeenDay() == RequestDay(); }

    /// Makes each prompt due whose owner wants it and that has not been offered today; a due prompt stays due.
    void Evaluate(bool reviewWanted, bool notificationsWanted);
    /// Offers the review when it is due, else the notifications when they are, and records today for the one offered.
    /// Offering is recording: it always answers true.
    bool DisplayRequest();
    bool ShouldDisplayReview() const { return shouldDisplayReview; }
    bool ShouldDisplayNotifications() const { return shouldDisplayNotifications; }

private:
    std::string reviewKey, notificationsKey;
    bool shouldDisplayReview = false, shouldDisplayNotifications = false;
};

}  // namespace Template
