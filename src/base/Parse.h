#pragma once

#include "base/Text.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Base {

// Reads the whole text as one value, in every locale alike. Surrounding white space and a leading '+' are allowed;
// anything else left over, or a number outside T's range, gives nothing. Bools are "true" and "false" in any case.
template <class T>
requires std::is_arithmetic_v<T> std::optional<T> Parse(std::string_view text)
{
    text = Trim(text);
    if constexpr (std::is_same_v<T, bool>) {
        if (EqualsIgnoreCase(text, "true"))
            return true;
        return EqualsIgnoreCase(text, "false") ? std::optional(false) : std::nullopt;
    } else {
        if (text.starts_with('+') && !text.starts_with("+-"))
            text.remove_prefix(1);
        T value{};
        const char* const last = text.data() + text.size();
        const auto [end, error] = std::from_chars(text.data(), last, value);
        return error == std::errc() && end == last ? std::optional(value) : std::nullopt;
    }
}

} // namespace Base
