/*
 * Measures allocations as the difference between the thread's running total now and the total
 * saved at construction.
 */
#include "support/allocations.h"

#include "allocations/allocations.h"

namespace Testing {

AllocationCounter::AllocationCounter() : start(static_cast<long>(Tools::ThreadAllocations())) {}

AllocationCounter::~AllocationCounter() = default;

long AllocationCounter::Count() const {
    return static_cast<long>(Tools::ThreadAllocations()) - start;
}

}  // namespace Testing
