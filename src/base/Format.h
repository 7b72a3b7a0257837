#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Composite formatting, for texts whose pattern is data: translations and log messages.
//
// A placeholder is {index}, {index,width} or {index:style}; a negative width pads on the right; {{ and }} are braces.
// The number styles are D (padded integer), X (hexadecimal), F (fixed), N (fixed, grouped in threes), each with an
// optional digit count, and digit patterns such as 00, 0.## and .#. Halves round away from zero. Without a style a
// float prints in the shortest form that reads back the same, and a bool as True or False. The locale plays no part.
namespace Base {

// A malformed placeholder, an index beyond the arguments, or a style that doesn't suit its number.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument. It refers to a text it is given rather than copying it, so it must not outlive that text.
// Other types print through a ToString() member or a ToString(value) beside them; enumerations without one as numbers.
class FormatArg {
public:
    template <class T>
    FormatArg(const T& value) : m_Value(Convert(value))
    {}

    void AppendTo(std::string& text, std::string_view style = {}) const;

private:
    using Value = std::variant<std::string_view, std::string, std::int64_t, std::uint64_t, float, double>;

    template <class T>
    static Value Convert(const T& value)
    {
        if constexpr (std::same_as<T, bool>)
            return std::string_view(value ? "True" : "False");
        else if constexpr (std::same_as<T, char>)
            return std::string(1, value);
        else if constexpr (std::signed_integral<T>)
            return static_cast<std::int64_t>(value);
        else if constexpr (std::unsigned_integral<T>)
            return static_cast<std::uint64_t>(value);
        else if constexpr (std::floating_point<T>)
            return value;
        else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>)
            return std::string_view(value ? value : "");
        else if constexpr (std::convertible_to<const T&, std::string_view>)
            return std::string_view(value);
        else if constexpr (requires { value.ToString(); })
            return std::string(value.ToString());
        else if constexpr (requires { ToString(value); })
            return std::string(ToString(value));
        else
            return Convert(+static_cast<std::underlying_type_t<T>>(value));
    }

    Value m_Value;
};

// Throws FormatError.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

// Throws FormatError.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(pattern, list);
}

// Nothing where Format would throw.
template <class... Args>
std::optional<std::string> TryFormat(std::string_view pattern, const Args&... args)
{
    try {
        return Format(pattern, args...);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

// One value in one style: ToText(1234.5, "N2") is "1,234.50".
std::string ToText(const FormatArg& value, std::string_view style = {});

} // namespace Base
