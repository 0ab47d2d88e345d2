#pragma once

#include <memory>

#include "foundation/collections/deferred_list.h"
#include "foundation/time/timers.h"
#include "framework/manager.h"

namespace Kelvane::Timing {

/// Runs the framework's timers: once per frame it fires, earliest first, every timer whose expiry has come, restarts
/// the repeating ones and drops those that finished or were cancelled. A repeating timer fires once for each period
/// that has passed since the last frame.
class TimingManager final : public Manager {
public:
    static void Describe(TypeBuilder<TimingManager>& type) { type.Base<Manager>(); }

    /// Starts the timer now and keeps it until it finishes or is cancelled.
    template <class T>
    std::shared_ptr<T> StartTimer(std::shared_ptr<T> timer) {
        BaseTimer::Manipulator::StartTimer(*timer);
        InsertTimer(timer);
        const Ref<TimingManager> self = this;
        timer->GetCallbacks().onCancel.Add([self](T& cancelled) {
            if (TimingManager* manager = self.Get()) manager->UnregisterTimer(cancelled);
        });
        return timer;
    }

    /// Forgets the timer; one that is not there is ignored.
    void UnregisterTimer(ITimer& timer);
    void EngineFrame() override { UpdateTimers(MonotonicTime::Now()); }
    void UpdateTimers(MonotonicTime now);

    std::int32_t MaxTimers() const { return maxTimers; }
    std::int32_t TotalTimers() const { return totalTimers; }
    std::int32_t Count() const { return timersByExpiryTime.Count(); }

    static std::int32_t CalculateInsertionIndex(const std::vector<std::shared_ptr<BaseTimer>>& list,
                                                const std::shared_ptr<BaseTimer>& timer);

private:
    void InsertTimer(std::shared_ptr<BaseTimer> timer);
    void RemoveTimer(const std::shared_ptr<BaseTimer>& timer);
    bool CheckForTimerExpiry(MonotonicTime now, const std::shared_ptr<BaseTimer>& timer);

    DeferredList<std::shared_ptr<BaseTimer>> timersByExpiryTime;
    std::int32_t maxTimers = 0;
    std::int32_t totalTimers = 0;
};

}  // namespace Kelvane::Timing

namespace Kelvane {
using Timing::TimingManager;
}
