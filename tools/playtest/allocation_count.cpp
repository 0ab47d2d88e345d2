// Counts every allocation, in place of the library's own operator new, which the other forms of it lead to. Alone in
// its file, where nothing that allocates is compiled beside it.
#include <atomic>
#include <cstdlib>
#include <new>

#include "playtest/measures.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace Playtest {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace Playtest
