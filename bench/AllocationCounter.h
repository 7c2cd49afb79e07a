// Counts every heap allocation of the program, so a benchmark can report how many its steady state makes.
// It replaces the global operator new: include it in one source file of a benchmark program only.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> allocationCount{0};
}  // namespace bench_support

[[gnu::noinline]] void* operator new(std::size_t n) {
    ++bench_support::allocationCount;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
