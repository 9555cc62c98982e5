// Counts every malloc, calloc and realloc of the process (glibc), so the
// peers' allocations are seen too: Box2D and Bullet allocate with malloc,
// not operator new. Single-threaded benchmark: a plain counter will do.
#include <cstddef>
#include <cstdint>

#include "bench/physics/crowd_workload.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
uint64_t gHeapAllocations = 0;
}

extern "C" void* malloc(size_t size) {
  ++gHeapAllocations;
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  ++gHeapAllocations;
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
  ++gHeapAllocations;
  return __libc_realloc(p, size);
}

namespace sw::bench {
uint64_t HeapAllocations() { return gHeapAllocations; }
}  // namespace sw::bench
