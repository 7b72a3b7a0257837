/*
 * Gives two integer vector types one shared set of operators. The templates accept just these
 * types through IntVector and pass a small operation to ComponentWise, which reads and writes
 * components by index. Since the work is done in 64 bits and then cut, overflow has a defined
 * result.
 */
#pragma once

#include <concepts>
#include <cstdint>

namespace Brell {

// Whole-number vectors. Reading a component that does not exist gives 0 and writing it does nothing; arithmetic wraps
// at 32 bits; division truncates toward zero, and by 0 gives the zero vector.
struct Vector2Int {
    static constexpr int dimensions = 2;
    // Only declared here, because the type is still incomplete inside its own body; the definition
    // follows both structs.
    static const Vector2Int zero;

    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr void Set(std::int32_t newX, std::int32_t newY) { *this = {newX, newY}; }
    constexpr std::int32_t operator[](int index) const { return index == 0 ? x : index == 1 ? y : 0; }
    // Rewrites every component, so an index out of range simply stores the old values again.
    constexpr void SetAt(int index, std::int32_t value) { Set(index == 0 ? value : x, index == 1 ? value : y); }
    bool operator==(const Vector2Int&) const = default;
};

struct Vector3Int {
    static constexpr int dimensions = 3;
    static const Vector3Int zero;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr void Set(std::int32_t newX, std::int32_t newY, std::int32_t newZ) { *this = {newX, newY, newZ}; }
    // Indices other than 2 go to Vector2Int, which also supplies the 0 for those out of range.
    constexpr std::int32_t operator[](int index) const { return index == 2 ? z : Vector2Int{x, y}[index]; }
    constexpr void SetAt(int index, std::int32_t value)
    {
        Set(index == 0 ? value : x, index == 1 ? value : y, index == 2 ? value : z);
    }
    bool operator==(const Vector3Int&) const = default;
};

inline constexpr Vector2Int Vector2Int::zero{};
inline constexpr Vector3Int Vector3Int::zero{};

template <typename V>
concept IntVector = std::same_as<V, Vector2Int> || std::same_as<V, Vector3Int>;

namespace Detail {

// Each component is worked out in 64 bits, where nothing overflows, and cut to 32.
template <IntVector V, typename Operation>
constexpr V ComponentWise(V vector, Operation operation)
{
    // The operation gets the index as well, so that addition and subtraction can fetch the
    // matching component of the other vector.
    for (int i = 0; i < V::dimensions; ++i)
        vector.SetAt(i, static_cast<std::int32_t>(operation(std::int64_t{vector[i]}, i)));
    return vector;
}

} // namespace Detail

template <IntVector V>
constexpr V operator+(V a, V b)
{
    return Detail::ComponentWise(a, [&](std::int64_t value, int i) { return value + b[i]; });
}

template <IntVector V>
constexpr V operator-(V a, V b)
{
    return Detail::ComponentWise(a, [&](std::int64_t value, int i) { return value - b[i]; });
}

template <IntVector V>
constexpr V operator-(V a)
{
    // The lowest 32-bit value has no positive counterpart and comes back unchanged.
    return V::zero - a;
}

template <IntVector V>
constexpr V operator*(V a, std::int32_t factor)
{
    // 100000 * 100000 is 10000000000 in 64 bits and 1410065408 after the cut.
    return Detail::ComponentWise(a, [&](std::int64_t value, int) { return value * factor; });
}

template <IntVector V>
constexpr V operator*(std::int32_t factor, V a)
{
    return a * factor;
}

template <IntVector V>
constexpr V operator/(V a, std::int32_t divisor)
{
    // The wide type also covers the lowest value divided by -1, which would overflow in 32 bits.
    // -7 / 2 gives -3.
    return Detail::ComponentWise(a, [&](std::int64_t value, int) { return divisor != 0 ? value / divisor : 0; });
}

} // namespace Brell
