// A counting operator new for this test executable only: while armed, every allocation is
// counted and the first ones are recorded with the call stack that made them, so a failing
// check can say where the frame allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace alloc_test {

// Starts counting (and recording call stacks) until Disarm.
void Arm();
void Disarm();
bool Armed();
// Allocations counted since the last Reset.
uint64_t Count();
// Forgets the count and the recorded stacks.
void Reset();
// The recorded allocations, grouped by call stack, most frequent first: for each, how many
// times it was seen and its frames (demangled where the symbol is known), the allocator's
// own frames left out. At most `maxSites` groups.
std::string Report(std::size_t maxSites = 8);

// Counts and records only while alive (nests with Arm/Disarm: restores the previous state).
class ArmedScope {
public:
    ArmedScope() : was_(Armed()) { Arm(); }
    ~ArmedScope() {
        if (!was_) Disarm();
    }
    ArmedScope(const ArmedScope&) = delete;
    ArmedScope& operator=(const ArmedScope&) = delete;

private:
    bool was_;
};

}  // namespace alloc_test
