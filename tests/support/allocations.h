#pragma once

namespace Testing {

/// Counts the allocations through `operator new` that this thread makes while it lives.
class AllocationCounter {
public:
    AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    ~AllocationCounter();
    long Count() const;

private:
    long start;
};

}  // namespace Testing
