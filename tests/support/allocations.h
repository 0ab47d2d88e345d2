#pragma once

#include <cstdint>

namespace Testing {

/// How many times this thread has called `operator new` since it started: a test takes the difference.
std::int64_t AllocationCount();

}  // namespace Testing
