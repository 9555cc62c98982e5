/*
 * Replaces the global operator new and delete with malloc and free, adding one to a per-thread
 * counter for each request; array forms forward to the single-object ones and so count once.
 */
#include "bench/support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local uint64_t gAllocations = 0;
}

namespace sw::bench {
uint64_t AllocationCount() { return gAllocations; }
}  // namespace sw::bench

void* operator new(std::size_t size) {
  ++gAllocations;
  // A zero-byte request becomes one byte, since malloc(0) may return null, which here would read
  // as out of memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
