#pragma once

namespace Kelvane::Testing {

/// Counts the allocations this thread makes while it lives.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    long Count() const;
};

}  // namespace Kelvane::Testing
