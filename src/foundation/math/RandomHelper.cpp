/*
 * Draws numbers from a linear congruential generator whose running seed all callers share. Both
 * Draw overloads advance the seed they are handed by reference: the running one, or the by-value
 * copy in the Range overloads that take `newSeed`, which leaves the shared sequence untouched.
 */
#include "foundation/math/RandomHelper.h"

#include "base/Statics.h"

namespace Brell::RandomHelper {
namespace {

constexpr float precisionFactor = 1.0f / 65535.0f;

struct Seeds {
    std::int32_t running = 31;
    std::int32_t cached = 0;
};

constinit Base::Static<Seeds> s_Seeds;

void Advance(std::int32_t& seed)
{
    // Unsigned arithmetic wraps, where a signed overflow would be undefined.
    seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 214013u + 2531011u);
}

int Draw(std::int32_t& seed, int min, int max)
{
    Advance(seed);
    if (max <= min)
        return min;
    // The signed shift copies the sign bit, so the exclusive or always clears it.
    const std::int32_t value = seed ^ (seed >> 15);
    // In 64 bits the span fits even from the lowest to the highest int.
    return static_cast<int>(min + value % (std::int64_t{max} - min));
}

float Draw(std::int32_t& seed, float min, float max)
{
    Advance(seed);
    if (max <= min)
        return min;
    // The upper 16 bits run from 0 to 65535, so the factor lies in [0, 1].
    return min + (max - min) * (precisionFactor * static_cast<float>(static_cast<std::uint32_t>(seed) >> 16));
}

} // namespace

std::int32_t seed()
{
    return s_Seeds->running;
}

void SetSeed(std::int32_t seed)
{
    s_Seeds->running = seed;
}

void AppointSeed(std::int32_t seed)
{
    s_Seeds->cached = std::exchange(s_Seeds->running, seed);
}

void Restore()
{
    // Without an earlier AppointSeed this sets the seed to 0.
    s_Seeds->running = s_Seeds->cached;
}

int Range(int min, int max)
{
    return Draw(s_Seeds->running, min, max);
}

float Range(float min, float max)
{
    return Draw(s_Seeds->running, min, max);
}

int Range(int min, int max, std::int32_t newSeed)
{
    return Draw(newSeed, min, max);
}

float Range(float min, float max, std::int32_t newSeed)
{
    return Draw(newSeed, min, max);
}

} // namespace Brell::RandomHelper
