#pragma once

#include <cstdint>

namespace Brell {

// The animation states of a walking role. The main machine plays on animation layer 0, the upper one on layer 1.
// Several values have no state: requests for them change nothing.
enum class RoleStateEnum : std::int32_t {
    Idle = 0,
    Walk = 1,
    Run = 2,
    Collect = 3,
    Sitting = 4,
    Check = 5,
    ToCheckPoint = 6,
    Carrying = 7,
    Harvesting = 8,
    ShakeTree = 9,
    Chopping = 10,
    Digging = 11,
    Fishing = 12,
};

} // namespace Brell
