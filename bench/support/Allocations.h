#pragma once

#include <cstdint>

namespace Bench {

// How often operator new has been called in this process. Take the difference around the code being measured.
std::uint64_t AllocationCount();

} // namespace Bench
