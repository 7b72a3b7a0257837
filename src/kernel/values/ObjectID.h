#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace DruneEngine {

// Names a kernel object: the ident in the low 32 bits, the serial in the high 32. Zero means no object.
class ObjectID {
public:
    static const ObjectID zero;

    constexpr ObjectID() = default;
    constexpr ObjectID(std::uint32_t ident, std::uint32_t serial)
        : m_Value(static_cast<std::int64_t>(std::uint64_t{serial} << 32 | ident))
    {}
    constexpr explicit ObjectID(std::int64_t value) : m_Value(value) {}
    // Reads "[ident-serial]". A half that is no number is 0, and a text of another shape gives zero.
    explicit ObjectID(std::string_view text);

    constexpr std::int64_t value() const { return m_Value; }
    constexpr std::uint32_t ident() const { return static_cast<std::uint32_t>(m_Value); }
    constexpr std::uint32_t serial() const { return static_cast<std::uint32_t>(m_Value >> 32); }
    constexpr bool isZero() const { return m_Value == 0; }
    constexpr explicit operator std::int64_t() const { return m_Value; }

    // "[ident-serial]".
    std::string ToString() const;
    constexpr std::int32_t hashCode() const { return static_cast<std::int32_t>(serial()); }

    // Orders by the signed 64-bit value.
    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads a defaulted comparison
    constexpr auto operator<=>(const ObjectID&) const = default;

private:
    std::int64_t m_Value = 0;
};

inline constexpr ObjectID ObjectID::zero{};

} // namespace DruneEngine

// Hashes both halves: many objects share one serial, which would crowd them into a single bucket.
template <>
struct std::hash<DruneEngine::ObjectID> {
    std::size_t operator()(DruneEngine::ObjectID id) const noexcept { return std::hash<std::int64_t>{}(id.value()); }
};
