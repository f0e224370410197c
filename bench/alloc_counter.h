#pragma once
// Counts every call of the global operator new in the benchmark program (alloc_counter.cpp replaces
// it), so a benchmark can report how many allocations a piece of work made. Reading the count is cheap
// enough to bracket a single query.

#include <cstdint>

namespace cr::bench {

// Allocations made so far by any thread of the program.
std::uint64_t AllocationCount();

}  // namespace cr::bench
