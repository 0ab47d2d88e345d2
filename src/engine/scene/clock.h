#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/date_time.h"

namespace Engine {

/// The device's clocks. Safe on any thread.
class IClock {
public:
    virtual ~IClock() = default;
    /// Since the device started, sleep included; never goes back.
    virtual Duration Uptime() const = 0;
    virtual DateTime UtcNow() const = 0;
    /// Local time minus UTC at that moment.
    virtual Duration UtcOffset(DateTime utc) const = 0;

    DateTime LocalNow() const;
};

class SystemClock final : public IClock {
public:
    Duration Uptime() const override;
    DateTime UtcNow() const override;
    Duration UtcOffset(DateTime utc) const override;
};

/// Clocks that move only when told to.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(double epochSeconds = 1'800'000'000);

    void Advance(double seconds);
    /// Changes the wall clock alone, as a user would.
    void SetUtcNow(DateTime time);
    void SetUtcOffset(Duration value) { offset = value; }

    Duration Uptime() const override { return uptime; }
    DateTime UtcNow() const override { return bootTime.load() + uptime.load(); }
    Duration UtcOffset(DateTime) const override { return offset; }

private:
    std::atomic<Duration> uptime = Duration(std::chrono::hours(1));
    std::atomic<DateTime> bootTime;
    std::atomic<Duration> offset = Duration();
};

/// Time as the frame loop sees it, in seconds.
class FrameTime {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    /// A longer frame counts as this long in game time.
    static constexpr float maximumDeltaTime = 1.f / 3;

    explicit FrameTime(const IClock& clock);

    /// 1 during the first frame.
    std::int64_t FrameCount() const { return frameCount; }
    /// Scaled and capped; `fixedDeltaTime` during a fixed step.
    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    /// The sums of the two, up to the start of this frame.
    double GameTime() const { return gameTime; }
    double UnscaledTime() const { return unscaledTime; }
    /// Since the application started, read now; it runs on while paused.
    double RealTime() const { return ToSeconds(clock.Uptime() - startUptime); }

    float TimeScale() const { return timeScale; }
    /// From the next frame on. 0 stops game time; a negative scale throws.
    void SetTimeScale(float value);

private:
    friend class Application;

    void BeginFrame();
    /// Enters the next fixed step if one is due, else leaves the last.
    bool NextFixedStep();

    const IClock& clock;
    Duration startUptime;
    std::int64_t frameCount = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double gameTime = 0, unscaledTime = 0, fixedTime = 0;
    bool inFixedStep = false;
};

}  // namespace Engine
