#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The test program's replacement of the global allocation functions, so a test can tell whether
// code under test allocates. Aligned and nothrow forms fall back to these or are counted alike.
namespace {
std::atomic<long> Allocations{0};
}

long AllocationCount() {
    return Allocations.load();
}

void* operator new(std::size_t size) {
    ++Allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
