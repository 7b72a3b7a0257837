/*
 * Builds, reads and edits a tree of values in which each node holds one alternative of a variant.
 * Typed reads go from As to a ReadInto overload, and the container accessors go through
 * GetOrEmpty; a wrong kind ends in a DataError from ThrowMismatch. Maps are vectors of pairs, so
 * they keep the order of insertion and a lookup walks them from the front.
 */
#include "engine/core/Data.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/Format.h"

namespace Engine {
namespace {

[[noreturn]] void ThrowMismatch(std::string_view expected, const Data& found)
{
    // Indexed by kind, so the order must follow Kind, which in turn must follow the alternatives
    // of m_Value.
    constexpr std::array KindNames{"nothing", "a bool", "an integer", "a real number",
                                   "a text",  "a blob", "a list",     "a map"};
    throw DataError(
        Base::Format("expected {0} but found {1}", expected, KindNames[static_cast<std::size_t>(found.kind())]));
}

template <class T, class Variant>
const T& GetOrEmpty(const Variant& value, const Data& data, std::string_view expected)
{
    // One shared empty value for each type, so that null can be answered with a reference that
    // stays valid.
    static const T empty;
    if (const T* held = std::get_if<T>(&value))
        return *held;
    if (!data.isNull())
        ThrowMismatch(expected, data);
    return empty;
}

template <int Count>
glm::vec<Count, float> ReadNumbers(const Data& data)
{
    // Null is refused too, as it is not a list. Checking the size first keeps At within range
    // below.
    if (data.kind() != Data::Kind::List || data.list().size() != Count)
        ThrowMismatch(Base::Format("a list of {0} numbers", Count), data);
    glm::vec<Count, float> numbers;
    for (int i = 0; i < Count; ++i)
        numbers[i] = data.At(static_cast<std::size_t>(i)).As<float>();
    return numbers;
}

} // namespace

Data::Data(const char* text) : m_Value(std::string(text)) {}
Data::Data(std::string_view text) : m_Value(std::string(text)) {}
Data::Data(std::string text) : m_Value(std::move(text)) {}
Data::Data(Bytes blob) : m_Value(std::move(blob)) {}
Data::Data(List list) : m_Value(std::move(list)) {}
Data::Data(Map map) : m_Value(std::move(map)) {}
Data::Data(Vec2 value) : Data(List{value.x, value.y}) {}
Data::Data(Vec3 value) : Data(List{value.x, value.y, value.z}) {}
Data::Data(Vec4 value) : Data(List{value.x, value.y, value.z, value.w}) {}
Data::Data(Quat value) : Data(Vec4(value.x, value.y, value.z, value.w)) {}
Data::Data(Color value) : Data(value.ToVec4()) {}
Data::Data(Rect value) : Data(Vec4(value.x, value.y, value.width, value.height)) {}

const std::string& Data::text() const
{
    return GetOrEmpty<std::string>(m_Value, *this, "a text");
}

const Bytes& Data::blob() const
{
    return GetOrEmpty<Bytes>(m_Value, *this, "a blob");
}

Bytes Data::TakeBlob(std::string_view key)
{
    Map* entries = std::get_if<Map>(&m_Value);
    // Null comes out of this as an empty blob; any other kind that is not a map throws in the
    // lookup.
    if (!entries)
        return Bytes((*this)[key].blob());
    const auto found = std::ranges::find(*entries, key, &Map::value_type::first);
    if (found == entries->end())
        return {};
    (void)found->second.blob();
    // After the check above, the entry is a blob or null, and null gives no pointer. The entry
    // itself stays in the map, so Has still finds it.
    Bytes* held = std::get_if<Bytes>(&found->second.m_Value);
    return held ? std::exchange(*held, {}) : Bytes();
}

const Data::List& Data::list() const
{
    return GetOrEmpty<List>(m_Value, *this, "a list");
}

const Data::Map& Data::map() const
{
    return GetOrEmpty<Map>(m_Value, *this, "a map");
}

const Data& Data::operator[](std::string_view key) const
{
    // Returning a null value instead of throwing lets lookups be chained: data["a"]["b"] is null
    // when "a" is absent, because null reads as an empty map.
    static const Data none;
    const auto found = std::ranges::find(map(), key, &Map::value_type::first);
    return found == map().end() ? none : found->second;
}

const Data& Data::At(std::size_t index) const
{
    // Null counts as a list of 0, so any index into it throws.
    if (index >= list().size())
        throw DataError(Base::Format("a list of {0} has no item {1}", list().size(), index));
    return list()[index];
}

// Tells an entry that holds null from one that is absent, which operator[] cannot.
bool Data::Has(std::string_view key) const
{
    return std::ranges::find(map(), key, &Map::value_type::first) != map().end();
}

Data& Data::Set(std::string_view key, Data value)
{
    // map() throws for other kinds before anything is changed. What is left is null or an empty
    // map, and both may be replaced by a new one.
    if (map().empty())
        m_Value.emplace<Map>();
    Map& entries = std::get<Map>(m_Value);
    const auto found = std::ranges::find(entries, key, &Map::value_type::first);
    // A replaced value keeps its place in the order.
    if (found != entries.end())
        return found->second = std::move(value);
    // Adding an entry may move the others in memory, so references from earlier calls do not
    // outlast it.
    return entries.emplace_back(key, std::move(value)).second;
}

Data& Data::Append(Data value)
{
    // As in Set, only null or an empty list is replaced, and another kind throws.
    if (list().empty())
        m_Value.emplace<List>();
    return std::get<List>(m_Value).emplace_back(std::move(value));
}

bool Data::operator==(const Data& other) const
{
    // Kinds must match, so the integer 1 differs from the real 1.0, and maps with the same entries
    // in another order are unequal.
    return m_Value == other.m_Value;
}

void Data::ReadInto(bool& value) const
{
    // Null is a mismatch here, unlike in text() or list(); Or deals with it before reading.
    if (kind() != Kind::Bool)
        ThrowMismatch("a bool", *this);
    value = std::get<bool>(m_Value);
}

void Data::ReadInto(std::int64_t& value) const
{
    if (kind() != Kind::Integer)
        ThrowMismatch("an integer", *this);
    value = std::get<std::int64_t>(m_Value);
}

void Data::ReadInto(double& value) const
{
    // A whole number may be stored as an integer, so readers of reals accept both kinds.
    if (kind() == Kind::Integer)
        value = static_cast<double>(std::get<std::int64_t>(m_Value));
    else if (kind() == Kind::Real)
        value = std::get<double>(m_Value);
    else
        ThrowMismatch("a number", *this);
    // Infinity passes; only NaN is refused, and the float and vector reads inherit this check.
    if (std::isnan(value))
        throw DataError("a number is NaN");
}

void Data::ReadInto(float& value) const
{
    value = static_cast<float>(As<double>());
}

void Data::ReadInto(std::string& value) const
{
    value = text();
}

void Data::ReadInto(Vec2& value) const
{
    value = ReadNumbers<2>(*this);
}

void Data::ReadInto(Vec3& value) const
{
    value = ReadNumbers<3>(*this);
}

void Data::ReadInto(Vec4& value) const
{
    value = ReadNumbers<4>(*this);
}

void Data::ReadInto(Quat& value) const
{
    const Vec4 numbers = As<Vec4>();
    // The list has w last but the constructor takes it first: [0, 0, 0, 1] becomes the identity.
    value = Quat(numbers.w, numbers.x, numbers.y, numbers.z);
}

void Data::ReadInto(Color& value) const
{
    // Three numbers are an opaque colour; any other length must pass the check for four.
    const Vec4 numbers = list().size() == 3 ? Vec4(As<Vec3>(), 1) : As<Vec4>();
    value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

void Data::ReadInto(Rect& value) const
{
    const Vec4 numbers = As<Vec4>();
    value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

} // namespace Engine
