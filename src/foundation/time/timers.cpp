/*
 * Works out when timers expire, how far they have run and what follows an expiry. A repeating
 * timer runs its handlers first, then either finishes or moves its expiry on by one period and
 * reports that it restarts.
 */
#include "foundation/time/timers.h"

#include "foundation/reflection/type_helper.h"

namespace Kelvane {

void BaseTimer::Start() {
    startTime = MonotonicTime::Now();
    SetExpiryTime(startTime + duration);
}

float BaseTimer::NormalizedTime() const {
    const double total = ToSeconds(duration) * 1000;
    const double remaining = ToSeconds(TimeRemaining()) * 1000;
    // With 4 s left of 10 s this gives 0.6; a timer with its whole duration or more still to run
    // gives 0.
    return total - remaining > 0 ? static_cast<float>((total - remaining) / total) : 0.f;
}

std::string BaseTimer::ToString() const {
    return Helper::TypeHelper::GetDebugString(*this);
}

Duration BaseTimer::RequirePositivePeriod(Duration period) {
    if (period <= Duration::zero()) {
        throw OutOfRangeError("A repeating timer needs a positive period, not " + FormatTimeSpan(period) + ".");
    }
    return period;
}

TimerState InfiniteRepeatTimer::HandleExpiry() {
    BaseTimerOf::HandleExpiry();
    // Read after the handlers, since one of them may have cancelled the timer.
    if (cancelled) return TimerState::Finished;
    Reschedule();
    return TimerState::Restarting;
}

TimerState FiniteRepeatTimer::HandleExpiry() {
    // Keeps the timer alive past the base call, for the members and `onComplete` used below.
    const auto self = shared_from_this();
    BaseTimerOf::HandleExpiry();
    if (cancelled) return TimerState::Finished;
    // With two repeats, the first two expiries restart and the third completes.
    if (repeatsRemaining <= 0) {
        callbacks->onComplete(*this);
        return TimerState::Finished;
    }
    --repeatsRemaining;
    Reschedule();
    return TimerState::Restarting;
}

// Counts from construction; starting the timer does not move `timeStarted`.
UpdateDependentTimer::UpdateDependentTimer(Duration duration, std::shared_ptr<CallbacksType> callbacks)
    : BaseTimerOf(duration, std::move(callbacks)), timeStarted(Time().GameTime()) {}

Duration UpdateDependentTimer::TimeRemaining() const {
    if (isPaused) return timeRemainingOnPause;
    // Started at 100 for 10 s and paused for 3 s in all, it has 8 s left at game time 105.
    return SpanFromSeconds(timeStarted + totalTimePaused + ToSeconds(duration) - Time().GameTime());
}

void UpdateDependentTimer::PauseTimer(bool pause) {
    if (pause == isPaused) return;
    if (pause) {
        // Must be read before `isPaused` is set, after which `TimeRemaining` answers with this
        // stored value.
        timeRemainingOnPause = TimeRemaining();
        timeOnPause = Time().GameTime();
    } else {
        totalTimePaused += Time().GameTime() - timeOnPause;
    }
    isPaused = pause;
}

}  // namespace Kelvane
