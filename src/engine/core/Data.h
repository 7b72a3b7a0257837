#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace Engine {

using Bytes = std::vector<std::uint8_t>;

// Stored data is not what its reader expects. Loaders catch it and turn it into a failed load with a log line.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A tree of plain values, the stored form of every asset. Reads are checked and throw DataError, so a reader can be
// written as if the data were sound:
//
//     Data data = Data::Map{{"radius", 2.5f}, {"center", Vec3(0, 1, 0)}};
//     const float radius = data["radius"].As<float>();
//     const bool hollow = data["hollow"].Or(false);
class Data {
public:
    enum class Kind { Null, Bool, Integer, Real, Text, Blob, List, Map };

    using List = std::vector<Data>;
    using Map = std::vector<std::pair<std::string, Data>>;

    Data() = default;
    template <std::same_as<bool> T>
    Data(T value) : m_Value(value)
    {}
    template <class T>
    requires((std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T>) Data(T value)
        : m_Value(static_cast<std::int64_t>(value))
    {}
    template <std::floating_point T>
    Data(T value) : m_Value(static_cast<double>(value))
    {}
    Data(const char* text);
    Data(std::string_view text);
    Data(std::string text);
    Data(Bytes blob);
    Data(List list);
    Data(Map map);

    // These are lists of numbers: [x, y, z, w], [r, g, b, a] and [x, y, width, height].
    Data(Vec2 value);
    Data(Vec3 value);
    Data(Vec4 value);
    Data(Quat value);
    Data(Color value);
    Data(Rect value);

    // A blob holding an array of plain values (vertices, samples) as they lie in memory.
    template <std::ranges::contiguous_range Range>
    requires std::is_trivially_copyable_v<std::ranges::range_value_t<Range>>
    static Data FromArray(const Range& values)
    {
        const auto* first = reinterpret_cast<const std::uint8_t*>(std::ranges::data(values));
        return Bytes(first, first + std::ranges::size(values) * sizeof(std::ranges::range_value_t<Range>));
    }

    // Storage, as CBOR. Equal trees give equal bytes.
    Bytes Encode() const;
    static Data Decode(std::span<const std::uint8_t> bytes);

    // Reading

    Kind kind() const { return static_cast<Kind>(m_Value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // T is bool, a number (an integer must fit T), an enumeration, std::string, Vec2, Vec3, Vec4, Quat, Color or Rect.
    template <class T>
    T As() const;
    // Like As, but null gives `fallback`.
    template <class T>
    T Or(T fallback) const
    {
        return isNull() ? fallback : As<T>();
    }
    template <class T>
    requires std::is_trivially_copyable_v<T> std::vector<T> AsArray()
    const;

    // Null reads as empty in these four.
    const std::string& text() const;
    const Bytes& blob() const;
    // The blob at `key` of a map, moved out: the entry is left an empty blob. Checked like blob().
    Bytes TakeBlob(std::string_view key);
    const List& list() const;
    const Map& map() const;

    // The entry of a map; null when there is none.
    const Data& operator[](std::string_view key) const;
    const Data& At(std::size_t index) const;
    bool Has(std::string_view key) const;

    // Writing. Null turns into a map or a list as needed; both return the stored value.

    Data& Set(std::string_view key, Data value);
    Data& Append(Data value);

    bool operator==(const Data& other) const;

private:
    void ReadInto(bool& value) const;
    void ReadInto(std::int64_t& value) const;
    void ReadInto(double& value) const;
    void ReadInto(float& value) const;
    void ReadInto(std::string& value) const;
    void ReadInto(Vec2& value) const;
    void ReadInto(Vec3& value) const;
    void ReadInto(Vec4& value) const;
    void ReadInto(Quat& value) const;
    void ReadInto(Color& value) const;
    void ReadInto(Rect& value) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, List, Map> m_Value;
};

template <class T>
T Data::As() const
{
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(As<std::underlying_type_t<T>>());
    } else if constexpr (std::integral<T> && !std::same_as<T, bool>) {
        std::int64_t value = 0;
        ReadInto(value);
        if (!std::in_range<T>(value))
            throw DataError("the number " + std::to_string(value) + " is out of range");
        return static_cast<T>(value);
    } else {
        T value{};
        ReadInto(value);
        return value;
    }
}

template <class T>
requires std::is_trivially_copyable_v<T> std::vector<T> Data::AsArray()
const
{
    const Bytes& bytes = blob();
    if (bytes.size() % sizeof(T) != 0)
        throw DataError("a blob does not hold a whole number of elements");
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!bytes.empty())
        std::memcpy(static_cast<void*>(values.data()), bytes.data(), bytes.size());
    return values;
}

} // namespace Engine
