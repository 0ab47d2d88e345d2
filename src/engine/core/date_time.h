#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

/// A length of time in ticks of 100 nanoseconds.
using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A calendar time, counted from 1970-01-01 00:00. Whether it is UTC or local is for its holder to know.
using DateTime = std::chrono::sys_time<Duration>;

constexpr double ToSeconds(Duration duration) {
    return static_cast<double>(duration.count()) / Duration::period::den;
}

/// To the nearest tick, saturating.
Duration FromSeconds(double seconds);

}  // namespace Engine
