#pragma once

#include <cstdint>

namespace Benchmarks {

/// Heap allocations made by this program so far, on any thread.
std::uint64_t Allocations();

}  // namespace Benchmarks
