#pragma once

#include <cmath>

namespace DruneEngine {

// Distances on the ground plane, which is x and z.
struct PosUtil {
    static float Distance2D(float x1, float z1, float x2, float z2) { return std::hypot(x1 - x2, z1 - z2); }
};

} // namespace DruneEngine
