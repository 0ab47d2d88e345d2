// Alone in its file, where nothing that allocates is compiled beside the replaced operators.
#include "allocations/allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::uint64_t allocations = 0;

}  // namespace

// Every form of `new` without an alignment ends here, and every `delete` in `free`.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace Tools {

std::uint64_t ThreadAllocations() {
    return allocations;
}

}  // namespace Tools
