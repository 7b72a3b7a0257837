/*
 * Draws the game's random numbers from one shared generator. Each call advances it, so adding,
 * removing or reordering draws changes the results that follow for the same seed.
 */
#include "engine/core/Random.h"

#include <random>

#include "base/Statics.h"

namespace Engine::Random {
namespace {

// The standard fixes this generator's output but not that of its distributions, so those are written out here.
struct Generator {
    std::mt19937 bits{0};
};

constinit Base::Static<Generator> s_Generator;

std::uint32_t Next()
{
    return static_cast<std::uint32_t>(s_Generator->bits());
}

} // namespace

void Seed(std::int32_t seed)
{
    s_Generator->bits.seed(static_cast<std::uint32_t>(seed));
}

int Range(int min, int max)
{
    // Widening before the subtraction keeps the full int range from overflowing.
    const auto span = static_cast<std::uint64_t>(std::abs(std::int64_t{max} - min));
    // Scales 32 random bits to an offset below span: with a span of 6, a draw of 2^31 gives 3.
    const auto offset = static_cast<std::int64_t>(Next() * span >> 32);
    return static_cast<int>(min <= max ? min + offset : min - offset);
}

float Range(float min, float max)
{
    return std::lerp(min, max, Value());
}

float Value()
{
    // A float holds integers of 24 bits exactly, so both 0 and 1 can come up.
    constexpr std::uint32_t Steps = (1 << 24) - 1;
    return static_cast<float>(Next() & Steps) / static_cast<float>(Steps);
}

Vec2 InsideUnitCircle()
{
    // Points in the square's corners are drawn again, which keeps the spread even but makes the
    // number of draws vary.
    while (true) {
        const Vec2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1)
            return point;
    }
}

} // namespace Engine::Random
