// Counts heap allocations made through operator new in a benchmark binary.
//   auto before = bench::AllocationCount(); ...; state.counters["allocs/frame"] = ...
#pragma once

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
