#pragma once

#include <cstdint>
#include <cstdio>

namespace Bench {

// How often operator new has been called in this process. Take the difference around the code being measured.
std::uint64_t AllocationCount();

// While on, every operator new also records the call stack it came from. Meant for finding where a measured loop
// allocates; it slows each allocation down a lot, so counts taken meanwhile still hold but timings do not.
void RecordAllocationSites(bool on);

// Writes the recorded call stacks, most frequent first (at most `count` of them), each frame as function and source
// line, and forgets them.
void WriteAllocationSites(std::FILE* out, int count);

} // namespace Bench
