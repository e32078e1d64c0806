#pragma once
// Every heap allocation of the process that links this is counted (the global operator new is
// replaced in AllocCounter.cpp, and Bullet's allocator can be hooked), so a benchmark can report
// the allocations a frame makes and a test can require a steady frame to make none.

#include <cstdint>

namespace measure {

/// Allocations made by the process so far (all threads), Bullet's own included once
/// CountBulletAllocations has run.
uint64_t Allocations();
/// With BENCH_ALLOC_TRACE=1 in the environment, every allocation between TraceAllocations(true)
/// and TraceAllocations(false) writes its call stack to stderr ("alloc" and module+offset pairs,
/// for addr2line): the benchmarks trace the frames they count.
void TraceAllocations(bool on);
/// Routes Bullet's allocator (plain malloc otherwise) through the counter.
void CountBulletAllocations();

}  // namespace measure
