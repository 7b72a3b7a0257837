#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The names of classes and enumerators as the source spells them, so that content can use them without a second list
// to keep in step.
namespace Engine {

// Without its namespace: "BoxCollider".
std::string ClassName(const std::type_info& type);

// Enumerators with a value from 0 up to this are known by name.
inline constexpr int NamedEnumeratorLimit = 64;

namespace Detail {

// The signature ends in "Value = Door::State::Open]" for an enumerator and in "Value = (Door::State)7]" otherwise.
template <auto Value>
constexpr auto EnumeratorName()
{
    std::string_view text = __PRETTY_FUNCTION__;
    text.remove_suffix(1);
    text.remove_prefix(text.find_last_of(": )") + 1);
    return text.front() >= '0' && text.front() <= '9' ? std::string_view() : text;
}

template <class Enum, int... Values>
constexpr auto NamesOfValues(std::integer_sequence<int, Values...>)
{
    return std::array{EnumeratorName<static_cast<Enum>(Values)>()...};
}

} // namespace Detail

// Indexed by value; empty where a value has no enumerator. For an `enum class`.
template <class Enum>
requires std::is_enum_v<Enum> std::span<const std::string_view> EnumeratorNames()
{
    static constexpr auto names = Detail::NamesOfValues<Enum>(std::make_integer_sequence<int, NamedEnumeratorLimit>());
    return names;
}

} // namespace Engine
