/*
 * Number conversions and signed arithmetic that stop at the ends of the type's range instead of
 * overflowing.
 */
#pragma once

#include <concepts>
#include <limits>
#include <utility>

namespace Base {

// Cuts toward zero and stops at the ends of To's range. NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To SaturateCast(From value)
{
    using Limits = std::numeric_limits<To>;
    // The maximum may round up in From: for int and float it becomes 2147483648. Hence `>=`, since
    // casting that very value would be undefined.
    if (value >= static_cast<From>(Limits::max()))
        return Limits::max();
    if (value > static_cast<From>(Limits::min()))
        return static_cast<To>(value);
    // Left here are values at or below the minimum, and NaN, for which both comparisons above were
    // false.
    return value < 0 ? Limits::min() : To{0};
}

template <std::integral To, std::integral From>
constexpr To SaturateCast(From value)
{
    if (std::in_range<To>(value))
        return static_cast<To>(value);
    return value > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
}

template <std::signed_integral T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b)
{
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // A sum overflows only when both operands have the same sign, so the sign of `b` tells which
    // end was passed.
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T>
constexpr T SaturatingSubtract(T a, std::type_identity_t<T> b)
{
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T>
constexpr T SaturatingMultiply(T a, std::type_identity_t<T> b)
{
    T product{};
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

} // namespace Base
