#pragma once

#include <cstdint>

#include "engine/core/Math.h"

// The game's one random generator. The same seed gives the same numbers on every platform; until it is seeded it
// behaves as if seeded with 0. Effects that are only seen or heard should not draw from it, or a run without a display
// would differ from one with.
namespace Engine::Random {

void Seed(std::int32_t seed);

// In [min, max); `min` when the two are equal. With the bounds swapped, in (max, min].
int Range(int min, int max);
// In [min, max], both ends included.
float Range(float min, float max);
// In [0, 1].
float Value();
Vec2 InsideUnitCircle();

} // namespace Engine::Random
