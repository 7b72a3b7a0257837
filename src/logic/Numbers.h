#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Effects and bonuses are floats; where the rules need whole numbers they truncate toward zero. These casts saturate
// instead of overflowing, and read NaN as 0.
namespace Brell::Numbers {

template <class Int, class Float>
Int TruncateTo(Float value)
{
    if (std::isnan(value))
        return 0;
    constexpr auto low = static_cast<Float>(std::numeric_limits<Int>::min());
    // The first power of two above the largest value: every float below it converts.
    constexpr Int halfOfHigh = std::numeric_limits<Int>::max() / 2 + 1;
    constexpr Float high = static_cast<Float>(halfOfHigh) * Float(2);
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

inline std::int32_t ToInt32(float value)
{
    return TruncateTo<std::int32_t>(value);
}
inline std::int64_t ToInt64(float value)
{
    return TruncateTo<std::int64_t>(value);
}
inline std::int64_t ToInt64(double value)
{
    return TruncateTo<std::int64_t>(value);
}

// a + b without overflow.
inline std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}
inline std::int64_t SaturatingMul(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return product;
}

} // namespace Brell::Numbers
