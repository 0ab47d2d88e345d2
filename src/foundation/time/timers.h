#pragma once

#include <memory>
#include <string>

#include "foundation/time/monotonic_time.h"

namespace Kelvane {

/// What a timer answers when it is found expired.
enum class TimerState : std::int32_t { Updating = 0, Restarting = 1, Finished = 2 };
BOOST_DESCRIBE_ENUM(TimerState, Updating, Restarting, Finished)

/// A timer on the framework clock. `Cancel` runs its cancel handlers; a cancelled timer never restarts.
class ITimer : public IHandle {
public:
    virtual MonotonicTime ExpiryTime() const = 0;
    virtual Duration GetDuration() const = 0;
    virtual Duration TimeRemaining() const = 0;
};

/// A timer's start time, expiry and duration. Timers are held by `shared_ptr`, and kept alive while they report.
class BaseTimer : public ITimer, public std::enable_shared_from_this<BaseTimer> {
public:
    /// The only way to start a timer or have it handle its expiry.
    struct Manipulator {
        static void StartTimer(BaseTimer& timer) { timer.Start(); }
        static TimerState HandleTimerExpiry(BaseTimer& timer) { return timer.HandleExpiry(); }
    };

    Duration GetDuration() const override { return duration; }
    void SetDuration(Duration value) { duration = value; }
    MonotonicTime ExpiryTime() const override { return expiryTime; }
    virtual void SetExpiryTime(MonotonicTime value) { expiryTime = value; }
    /// Negative once expired.
    Duration TimeRemaining() const override { return ExpiryTime() - MonotonicTime::Now(); }
    /// 0 at the start, 1 at the expiry, more when overdue.
    float NormalizedTime() const;
    bool IsCancelled() const { return cancelled; }
    virtual std::string ToString() const;

protected:
    explicit BaseTimer(Duration duration) : duration(duration) {}

    virtual void Start();
    virtual TimerState HandleExpiry() = 0;
    /// Moves the expiry on by one period from the last one, so that periods do not drift.
    void Reschedule() {
        startTime = expiryTime;
        SetExpiryTime(expiryTime + duration);
    }
    /// Refuses a repeating timer whose period could never move it on.
    static Duration RequirePositivePeriod(Duration period);

    MonotonicTime startTime;
    MonotonicTime expiryTime;
    Duration duration;
    bool cancelled = false;
};

/// The handlers of a timer of type `T`, each given the timer.
template <class T>
struct TimerCallbacks {
    CallbackSlot<T&> onExpiry;
    CallbackSlot<T&> onCancel;
};

template <class T, class Callbacks = TimerCallbacks<T>>
class BaseTimerOf : public BaseTimer {
public:
    using CallbacksType = Callbacks;

    Callbacks& GetCallbacks() { return *callbacks; }

    /// Runs the cancel handlers; true.
    bool Cancel() override {
        const auto self = shared_from_this();
        cancelled = true;
        callbacks->onCancel(static_cast<T&>(*this));
        return true;
    }

protected:
    BaseTimerOf(Duration duration, std::shared_ptr<Callbacks> callbacks)
        : BaseTimer(duration), callbacks(callbacks ? std::move(callbacks) : std::make_shared<Callbacks>()) {}

    /// Runs the expiry handlers; `Finished`.
    TimerState HandleExpiry() override {
        const auto self = shared_from_this();
        callbacks->onExpiry(static_cast<T&>(*this));
        return TimerState::Finished;
    }

    std::shared_ptr<Callbacks> callbacks;
};

/// Expires once.
class OneShotTimer final : public BaseTimerOf<OneShotTimer> {
public:
    explicit OneShotTimer(Duration duration, std::shared_ptr<CallbacksType> callbacks = nullptr)
        : BaseTimerOf(duration, std::move(callbacks)) {}
};

/// Expires once per period until cancelled. The period must be positive.
class InfiniteRepeatTimer final : public BaseTimerOf<InfiniteRepeatTimer> {
public:
    explicit InfiniteRepeatTimer(Duration period, std::shared_ptr<CallbacksType> callbacks = nullptr)
        : BaseTimerOf(RequirePositivePeriod(period), std::move(callbacks)) {}

protected:
    TimerState HandleExpiry() override;
};

struct FiniteRepeatTimerCallbacks : TimerCallbacks<class FiniteRepeatTimer> {
    CallbackSlot<FiniteRepeatTimer&> onComplete;
};

/// Expires `numRepeats` + 1 times, then completes. The period must be positive.
class FiniteRepeatTimer final : public BaseTimerOf<FiniteRepeatTimer, FiniteRepeatTimerCallbacks> {
public:
    FiniteRepeatTimer(Duration period, std::int32_t numRepeats, std::shared_ptr<CallbacksType> callbacks = nullptr)
        : BaseTimerOf(RequirePositivePeriod(period), std::move(callbacks)),
          numRepeats(numRepeats),
          repeatsRemaining(numRepeats) {}

    std::int32_t NumRepeats() const { return numRepeats; }
    std::int32_t RepeatsRemaining() const { return repeatsRemaining; }

protected:
    TimerState HandleExpiry() override;

private:
    std::int32_t numRepeats;
    std::int32_t repeatsRemaining;
};

/// Follows the game's time: it stands still while game time does, and can be paused.
class UpdateDependentTimer final : public BaseTimerOf<UpdateDependentTimer> {
public:
    explicit UpdateDependentTimer(Duration duration, std::shared_ptr<CallbacksType> callbacks = nullptr);

    Duration TimeRemaining() const override;
    /// Moves with the game's time; what is set is ignored.
    MonotonicTime ExpiryTime() const override { return MonotonicTime::Now() + TimeRemaining(); }
    void PauseTimer(bool pause);
    bool IsPaused() const { return isPaused; }

private:
    double timeStarted;
    bool isPaused = false;
    Duration timeRemainingOnPause{};
    double timeOnPause = 0;
    double totalTimePaused = 0;
};

}  // namespace Kelvane
