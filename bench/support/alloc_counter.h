// Counting allocator hook: every operator new in a program linked with
// bench_support bumps a counter, so a benchmark can report heap allocations
// per frame and fail loudly when a steady-state frame allocates.
#pragma once

#include <cstdint>

namespace sw::bench {

/// Allocations made by this thread since the program started.
uint64_t AllocationCount();

/// Counts allocations between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  uint64_t Count() const { return AllocationCount() - start_; }

 private:
  uint64_t start_;
};

}  // namespace sw::bench
