#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The source-code names of classes and enumeration members, for log lines, node names and text settings.
namespace Brell {

// "Brell.Timer": namespaces and enclosing classes joined by points.
std::string FullTypeName(const std::type_info& type);
// "Timer".
std::string TypeName(const std::type_info& type);

template <typename T>
std::string TypeName()
{
    return TypeName(typeid(T));
}

template <typename E>
concept Enumeration = std::is_enum_v<E>;

// The values among which members' names are looked for. Specialise it for an enumeration that reaches beyond them.
template <Enumeration E>
struct EnumRange {
    static constexpr int first = 0;
    static constexpr int last = 127;
};

namespace Detail {

// The compiler spells a member as "Value = Scope::Member" and any other value as "Value = (Scope)5".
template <auto Value>
constexpr std::string_view MemberName()
{
    constexpr std::string_view marker = "Value = ";
    std::string_view spelling = __PRETTY_FUNCTION__;
    spelling.remove_prefix(spelling.find(marker) + marker.size());
    spelling = spelling.substr(0, spelling.find_first_of(";]"));
    const std::size_t scopeEnd = spelling.find_last_of(":)");
    if (scopeEnd != std::string_view::npos && spelling[scopeEnd] == ')')
        return {};
    return scopeEnd == std::string_view::npos ? spelling : spelling.substr(scopeEnd + 1);
}

template <Enumeration E>
inline constexpr auto MemberNames = []<int... Offset>(std::integer_sequence<int, Offset...>)
{
    return std::array{MemberName<static_cast<E>(EnumRange<E>::first + Offset)>()...};
}
(std::make_integer_sequence<int, EnumRange<E>::last - EnumRange<E>::first + 1>{});

} // namespace Detail

// The member's name, or the decimal number of a value that is no member.
template <Enumeration E>
std::string EnumName(E value)
{
    const auto number = static_cast<long long>(value);
    if (number >= EnumRange<E>::first && number <= EnumRange<E>::last) {
        const std::string_view name = Detail::MemberNames<E>[static_cast<std::size_t>(number - EnumRange<E>::first)];
        if (!name.empty())
            return std::string(name);
    }
    return std::to_string(number);
}

// The member of exactly that name.
template <Enumeration E>
std::optional<E> EnumFromName(std::string_view name)
{
    int number = EnumRange<E>::first;
    for (const std::string_view member : Detail::MemberNames<E>) {
        if (!member.empty() && member == name)
            return static_cast<E>(number);
        ++number;
    }
    return std::nullopt;
}

} // namespace Brell
