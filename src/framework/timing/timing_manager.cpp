/*
 * Keeps timers in a list ordered by expiry time and fires the ones that are due. New and restarted
 * timers both enter through InsertTimer, at the index found by CalculateInsertionIndex.
 * UpdateTimers restores the order, then walks from the earliest and hands the timers one by one to
 * CheckForTimerExpiry, which fires a due timer and then reinserts or drops it.
 */
#include "framework/timing/timing_manager.h"

namespace Kelvane::Timing {

std::int32_t TimingManager::CalculateInsertionIndex(const std::vector<std::shared_ptr<BaseTimer>>& list,
                                                    const std::shared_ptr<BaseTimer>& timer) {
    // Written out rather than `lower_bound`, which would place equal expiry times elsewhere.
    const MonotonicTime expiry = timer->ExpiryTime();
    std::int32_t lo = 0, hi = static_cast<std::int32_t>(list.size()) - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const MonotonicTime present = list[static_cast<std::size_t>(mid)]->ExpiryTime();
        // An equal time ends the search at the probed index: for 20 in [10, 20, 20, 30] the first
        // probe is index 1, which is returned.
        if (present == expiry) return mid;
        if (present < expiry) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

void TimingManager::InsertTimer(std::shared_ptr<BaseTimer> timer) {
    timersByExpiryTime.Insert(std::move(timer), &CalculateInsertionIndex);
    maxTimers = std::max(maxTimers, timersByExpiryTime.Count());
    // Restarts come through here too, so a repeating timer adds one for each restart.
    ++totalTimers;
}

void TimingManager::RemoveTimer(const std::shared_ptr<BaseTimer>& timer) {
    if (timersByExpiryTime.Contains(timer)) timersByExpiryTime.Remove(timer);
}

void TimingManager::UnregisterTimer(ITimer& timer) {
    auto* base = dynamic_cast<BaseTimer*>(&timer);
    if (!base) return;
    RemoveTimer(std::static_pointer_cast<BaseTimer>(base->shared_from_this()));
}

bool TimingManager::CheckForTimerExpiry(MonotonicTime now, const std::shared_ptr<BaseTimer>& timer) {
    bool fired = false;
    while (timersByExpiryTime.Contains(timer) && now >= timer->ExpiryTime()) {
        const TimerState state = BaseTimer::Manipulator::HandleTimerExpiry(*timer);
        switch (state) {
            case TimerState::Restarting:
                // A restart can change the expiry time, so the timer is taken out and placed anew;
                // if it was cancelled meanwhile it stays out, and the loop's Contains test ends
                // the loop.
                RemoveTimer(timer);
                if (!timer->IsCancelled()) InsertTimer(timer);
                fired = true;
                continue;
            case TimerState::Finished: RemoveTimer(timer); return true;
            case TimerState::Updating: break;
        }
        throw InvalidOperationError("Timer cannot be in this state once it's expired. state=" +
                                    std::string(EnumName(state)));
    }
    return fired;
}

void TimingManager::UpdateTimers(MonotonicTime now) {
    // Expiry times can move while timers wait (game-time timers that pause), so the order is restored first.
    timersByExpiryTime.SortStored([](const std::shared_ptr<BaseTimer>& a, const std::shared_ptr<BaseTimer>& b) {
        return a->ExpiryTime() < b->ExpiryTime();
    });
    auto walk = timersByExpiryTime.Enumerate();
    for (const auto& timer : walk) {
        // In sorted order nothing after a timer that is not yet due can be due, so the walk stops
        // there.
        if (!CheckForTimerExpiry(now, timer)) break;
    }
    walk.End();
}

}  // namespace Kelvane::Timing
