/*
 * Passes on the count kept by Tools, so benchmarks can subtract two readings.
 */
#include "allocation_counter.h"

#include "allocations/allocations.h"

std::uint64_t Benchmarks::Allocations() {
    return Tools::ThreadAllocations();
}
