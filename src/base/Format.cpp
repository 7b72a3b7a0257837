/*
 * Expands patterns by walking them brace by brace: text between placeholders is copied, and each
 * placeholder is split into index, width and style before its argument appends itself to the same
 * output string. Styled numbers, hexadecimal aside, become a Decimal, are rounded as text and are
 * then laid out by a NumberStyle, so no rounding happens in binary. Errors surface as FormatError,
 * and the partly built text is lost with them.
 */
#include "base/Format.h"

#include "base/Parse.h"
#include "base/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Base {
namespace {

// Patterns come from files, so the sizes they ask for are bounded.
constexpr int MaxDigits = 99;
constexpr int MaxWidth = 1000;

// A number as decimal digits. A float is rounded from the digits it prints with, so 1.005 gives 1.01.
struct Decimal {
    bool negative = false;
    std::string whole; // Without leading zeros.
    std::string fraction;
};

// A fraction digit between minFraction and maxFraction appears only if it or a later one isn't
// zero.
struct NumberStyle {
    std::size_t minWhole = 1;
    std::size_t minFraction = 0;
    std::size_t maxFraction = 0;
    bool grouped = false;
};

template <class T>
Decimal ToDecimal(T value)
{
    // The fixed format matters: an exponent in the text would end up among the digits.
    std::array<char, 400> buffer; // The longest double in fixed notation takes 327.
    char* end = nullptr;
    if constexpr (std::floating_point<T>)
        end = std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::fixed).ptr;
    else
        end = std::to_chars(buffer.begin(), buffer.end(), value).ptr;

    std::string_view text(buffer.data(), end);
    const bool negative = text.starts_with('-');
    // Strips the sign and leading zeros together, so -0.05 leaves ".05": an empty whole part and
    // the fraction "05". Zero leaves both parts empty.
    text.remove_prefix(std::min(text.find_first_not_of("-0"), text.size()));
    const std::size_t point = std::min(text.find('.'), text.size());
    return {negative, std::string(text.substr(0, point)), std::string(text.substr(std::min(point + 1, text.size())))};
}

// Adds one to the last digit; true when the carry runs off the front.
bool Increment(std::string& digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return false;
        }
        *digit = '0';
    }
    return true;
}

void Round(Decimal& number, std::size_t decimals)
{
    // The deciding digit must be read before the resize cuts it off. With two decimals, 9.996
    // keeps "99", the carry turns that into "00" and the 9 into 0, and the inserted 1 makes it 10.
    // An empty part passes the carry on, so 0.5 with no decimals gives 1.
    const bool up = number.fraction.size() > decimals && number.fraction[decimals] >= '5';
    number.fraction.resize(decimals, '0');
    if (up && Increment(number.fraction) && Increment(number.whole))
        number.whole.insert(0, 1, '1');
    // Trailing zeros go, and AppendDecimal puts back those that the style demands.
    number.fraction.erase(number.fraction.find_last_not_of('0') + 1);
}

void AppendDecimal(std::string& text, Decimal number, const NumberStyle& style)
{
    Round(number, style.maxFraction);
    // Tested after rounding, so that -0.001 with two decimals prints as 0.00 and not as -0.00.
    if (number.negative && !(number.whole.empty() && number.fraction.empty()))
        text += '-';
    if (number.whole.size() < style.minWhole)
        number.whole.insert(0, style.minWhole - number.whole.size(), '0');
    if (number.fraction.size() < style.minFraction)
        number.fraction.resize(style.minFraction, '0');

    std::size_t left = number.whole.size();
    // `left` counts the digits still to come: 1234567 gets a comma with six and with three left,
    // and none after the last.
    for (const char digit : number.whole) {
        text += digit;
        if (--left % 3 == 0 && left > 0 && style.grouped)
            text += ',';
    }
    if (!number.fraction.empty())
        text.append(1, '.').append(number.fraction);
}

[[noreturn]] void RefuseStyle(std::string_view style)
{
    throw FormatError(fmt::format("the style '{}' doesn't suit this number", style));
}

// The number after a style's letter.
std::size_t DigitCount(std::string_view style, int unstated)
{
    // A lone letter takes the caller's default; anything after it must be a number from 0 to
    // MaxDigits.
    const std::optional<int> count = style.size() == 1 ? unstated : Parse<int>(style.substr(1));
    if (!count || *count < 0 || *count > MaxDigits)
        RefuseStyle(style);
    return static_cast<std::size_t>(*count);
}

NumberStyle ReadDigitPattern(std::string_view style)
{
    if (style.find_first_not_of("0#.,") != style.npos || std::ranges::count(style, '.') > 1)
        RefuseStyle(style);
    const std::string_view whole = style.substr(0, style.find('.'));
    const std::string_view fraction = style.substr(std::min(whole.size() + 1, style.size()));
    // "#,##0.0#" gives at least one whole digit, one to two decimals, and grouping. Without a 0 in
    // the fraction, find_last_of returns npos, and adding one wraps it to 0.
    return {.minWhole = static_cast<std::size_t>(std::ranges::count(whole, '0')),
            .minFraction = fraction.find_last_of('0') + 1,
            .maxFraction = fraction.size(),
            .grouped = whole.find(',') != whole.npos};
}

NumberStyle ReadStyle(std::string_view style)
{
    // The style must not be empty here; both number overloads of AppendValue deal with that case
    // first.
    const bool grouped = style[0] == 'N' || style[0] == 'n';
    if (!grouped && style[0] != 'F' && style[0] != 'f')
        return ReadDigitPattern(style);
    const std::size_t decimals = DigitCount(style, 2);
    return {.minFraction = decimals, .maxFraction = decimals, .grouped = grouped};
}

void AppendValue(std::string& text, std::string_view value, std::string_view /*style*/)
{
    text += value;
}

template <std::integral T>
void AppendValue(std::string& text, T value, std::string_view style)
{
    if (style.empty()) {
        text += fmt::to_string(value);
    } else if (style[0] == 'D' || style[0] == 'd') {
        // At least one digit even for D0, since zero has no digits of its own in a Decimal.
        AppendDecimal(text, ToDecimal(value), {.minWhole = std::max<std::size_t>(DigitCount(style, 1), 1)});
    } else if (style[0] == 'X' || style[0] == 'x') {
        // The cast makes a negative value print as its 64-bit two's complement: -1 gives sixteen f
        // digits.
        const std::string digits = fmt::format("{:0>{}x}", static_cast<std::uint64_t>(value), DigitCount(style, 1));
        text += style[0] == 'X' ? ToUpper(digits) : digits;
    } else {
        AppendDecimal(text, ToDecimal(value), ReadStyle(style));
    }
}

template <std::floating_point T>
void AppendValue(std::string& text, T value, std::string_view style)
{
    // These have no decimal digits to round, so they are handled before any style is looked at.
    if (std::isnan(value))
        text += "NaN";
    else if (std::isinf(value))
        text += value < 0 ? "-Infinity" : "Infinity";
    else if (style.empty())
        text += value == 0 ? "0" : ToUpper(fmt::format("{}", value));
    else
        AppendDecimal(text, ToDecimal(value), ReadStyle(style));
}

// `placeholder` is what stands between the braces.
void AppendPlaceholder(std::string& text, std::string_view placeholder, std::span<const FormatArg> args)
{
    // Only the first colon separates, so the style may hold commas of its own, as in {0:#,##0}.
    const std::string_view head = placeholder.substr(0, placeholder.find(':'));
    const std::string_view style = placeholder.substr(std::min(head.size() + 1, placeholder.size()));
    const std::size_t comma = head.find(',');
    const std::optional<std::size_t> index = Parse<std::size_t>(head.substr(0, comma));
    const std::optional<int> width = comma == head.npos ? 0 : Parse<int>(head.substr(comma + 1));
    // The bounds also keep std::abs below away from the lowest int, which has no positive
    // counterpart.
    if (!index || !width || *width < -MaxWidth || *width > MaxWidth)
        throw FormatError(fmt::format("malformed placeholder '{{{}}}'", placeholder));
    if (*index >= args.size())
        throw FormatError(fmt::format("no argument for placeholder {}", *index));

    const std::size_t start = text.size();
    args[*index].AppendTo(text, style);
    const auto wanted = static_cast<std::size_t>(std::abs(*width));
    // Width counts code points rather than bytes, and only in what this argument appended. {0,5}
    // puts three spaces before "ab", {0,-5} puts them after it; a longer value is never cut.
    const std::size_t length = wanted > 0 ? CountCodePoints(std::string_view(text).substr(start)) : 0;
    if (length < wanted)
        text.insert(*width > 0 ? start : text.size(), wanted - length, ' ');
}

} // namespace

void FormatArg::AppendTo(std::string& text, std::string_view style) const
{
    // Both text alternatives reach the string_view overload, which ignores the style.
    std::visit([&](const auto& value) { AppendValue(text, value, style); }, m_Value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args)
{
    std::string text;
    for (std::size_t at = 0; (at = pattern.find_first_of("{}")) != pattern.npos;) {
        const char brace = pattern[at];
        text += pattern.substr(0, at);
        pattern.remove_prefix(at + 1);
        // A doubled brace is tested first; otherwise "{{" would be taken for the start of a
        // placeholder.
        if (pattern.starts_with(brace)) {
            text += brace;
            pattern.remove_prefix(1);
            continue;
        }
        const std::size_t close = pattern.find('}');
        if (brace == '}' || close == pattern.npos)
            throw FormatError("a brace has no partner");
        AppendPlaceholder(text, pattern.substr(0, close), args);
        pattern.remove_prefix(close + 1);
    }
    return text.append(pattern);
}

std::string ToText(const FormatArg& value, std::string_view style)
{
    std::string text;
    value.AppendTo(text, style);
    return text;
}

} // namespace Base
