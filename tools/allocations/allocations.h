#pragma once

#include <cstdint>

namespace Tools {

/// The allocations through `operator new` that this thread has made so far. A program that links this library has
/// its `operator new` replaced by one that counts them: the playtest tool, the tests and the benchmarks.
std::uint64_t ThreadAllocations();

}  // namespace Tools
