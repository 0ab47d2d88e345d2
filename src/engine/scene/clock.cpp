/*
 * Reads the device's clocks, imitates them for controlled runs, and turns uptime into frame and
 * fixed-step time. `FrameTime` measures from the uptime at its creation, so changes to the wall
 * clock do not affect it. Each frame calls `BeginFrame` once and then `NextFixedStep` until it
 * returns false, which also makes `DeltaTime` report the frame's length again.
 */
#include "engine/scene/clock.h"

#include <time.h>

#include <ctime>

#include "engine/core/errors.h"

namespace Engine {

DateTime IClock::LocalNow() const {
    const DateTime utc = UtcNow();
    return utc + UtcOffset(utc);
}

Duration SystemClock::Uptime() const {
    // The boot-time clock goes on counting while the device sleeps, which the monotonic one does not.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(now.tv_sec) +
                                                std::chrono::nanoseconds(now.tv_nsec));
}

DateTime SystemClock::UtcNow() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

Duration SystemClock::UtcOffset(DateTime utc) const {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(utc));
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(local.tm_gmtoff));
}

// Uptime starts at one hour, so the boot time is set 3600 seconds before the given epoch and
// `UtcNow` begins exactly at it. This relies on `uptime` being declared first.
VirtualClock::VirtualClock(double epochSeconds) : bootTime(DateTime(FromSeconds(epochSeconds)) - uptime.load()) {}

void VirtualClock::Advance(double seconds) {
    // Written as a negation so that NaN is refused as well.
    if (!(seconds >= 0)) throw ArgumentError("A clock cannot go back");
    uptime = uptime.load() + FromSeconds(seconds);
}

void VirtualClock::SetUtcNow(DateTime time) {
    bootTime = time - uptime.load();
}

FrameTime::FrameTime(const IClock& clock) : clock(clock), startUptime(clock.Uptime()) {}

void FrameTime::SetTimeScale(float value) {
    if (!(value >= 0)) throw ArgumentError("The time scale cannot be negative");
    timeScale = value;
}

void FrameTime::BeginFrame() {
    // Adds the previous frame's lengths before measuring the new one. After a 0.5 s frame at scale
    // 1, unscaled time gains 0.5 and game time a third.
    gameTime += deltaTime;
    unscaledTime += unscaledDeltaTime;
    const double now = ToSeconds(clock.Uptime() - startUptime);
    unscaledDeltaTime = static_cast<float>(std::max(0.0, now - unscaledTime));
    deltaTime = std::min(unscaledDeltaTime, maximumDeltaTime) * timeScale;
    ++frameCount;
}

bool FrameTime::NextFixedStep() {
    // Fixed steps catch up with game time as it will be at the end of this frame.
    const double frameEnd = gameTime + deltaTime;
    // From zero, a 0.05 s frame takes steps to 0.02 and 0.04, and the remaining 0.01 carries over.
    // The small tolerance keeps rounding from delaying a step that is due.
    if (fixedTime + fixedDeltaTime > frameEnd + 1e-9) {
        inFixedStep = false;
        return false;
    }
    fixedTime += fixedDeltaTime;
    inFixedStep = true;
    return true;
}

}  // namespace Engine
