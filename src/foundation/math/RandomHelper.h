#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The game's own generator, kept apart from the engine's so that a sequence can be replayed from a known seed.
// Every draw advances the running seed, also one from an empty range. Main thread only.
namespace Brell::RandomHelper {

// The running seed; 31 until it is set.
std::int32_t seed();
void SetSeed(std::int32_t seed);

// Puts the running seed aside and continues from `seed`, until Restore. Does not nest.
void AppointSeed(std::int32_t seed);
void Restore();

// In [min, max); `min` when the range is empty.
int Range(int min, int max);
// In [min, max], both ends reachable; `min` when the range is empty.
float Range(float min, float max);

// One draw as if the running seed were `newSeed`, which therefore always gives the same value.
int Range(int min, int max, std::int32_t newSeed);
float Range(float min, float max, std::int32_t newSeed);

// Exchanges each place, from the back, with a drawn one. The draw never picks the last place, so orders are not
// equally likely.
template <typename T>
std::vector<T>& Shuffle(std::vector<T>& list, std::optional<std::int32_t> newSeed = std::nullopt)
{
    const int last = static_cast<int>(list.size()) - 1;
    for (int place = last; place >= 0; --place) {
        const int drawn = newSeed ? Range(0, last, *newSeed) : Range(0, last);
        if (drawn != place)
            std::iter_swap(list.begin() + drawn, list.begin() + place);
    }
    return list;
}

} // namespace Brell::RandomHelper
