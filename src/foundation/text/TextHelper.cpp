/*
 * Measures and cuts text by display width, and tidies names and table values. Text is converted to
 * UTF-16 and a WidthRule gives the width of each unit; WidthOf adds these up, while LongestPrefix
 * stops at the first unit that goes over the limit.
 */
#include "foundation/text/TextHelper.h"

#include "base/Text.h"

#include <algorithm>

namespace Brell::Helper {
namespace {

using WidthRule = int (*)(char16_t);

int WideFromU3000(char16_t unit)
{
    return unit > 0x2FFF ? 2 : 1;
}

int WideBeyondAscii(char16_t unit)
{
    return unit >= 128 ? 2 : 1;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A character stored as a surrogate pair is two units, each wide under all three rules, so it
// counts 4.
int WidthOf(std::string_view text, WidthRule rule)
{
    int width = 0;
    for (const char16_t unit : Base::ToUtf16(text))
        width += rule(unit);
    return width;
}

std::string LongestPrefix(std::string_view text, int maxWidth, WidthRule rule)
{
    const std::u16string units = Base::ToUtf16(text);
    int width = 0;
    for (std::size_t length = 0; length < units.size(); ++length) {
        width += rule(units[length]);
        // When the unit that overflows is the second half of a pair, the first half already fitted
        // and is dropped too. Otherwise the cut would leave half a character.
        if (width > maxWidth)
            return Base::FromUtf16(units.substr(0, length > 0 && IsLowSurrogate(units[length]) ? length - 1 : length));
    }
    return std::string(text);
}

} // namespace

std::string SubString(std::string_view str, int len)
{
    // The dots are added on top of `len`, so a shortened text can be up to three wider.
    return CheckStringLen(str, len) ? std::string(str) : LongestPrefix(str, len, WideFromU3000) + "...";
}

bool CheckStringLen(std::string_view str, int len)
{
    return WidthOf(str, WideFromU3000) <= len;
}

int GetStringLen(std::string_view str)
{
    // Three wide characters and a narrow one measure 7, and (7 + 1) / 2 gives 4.
    return (WidthOf(str, WideFromU3000) + 1) / 2;
}

std::string GetStringByLimit(std::string_view str, int limitLen)
{
    // An odd limit is rounded down to even: 7 allows a width of 6.
    return LongestPrefix(str, limitLen / 2 * 2, WideFromU3000);
}

int GetCharacterCount(std::string_view str)
{
    return WidthOf(str, WideBeyondAscii);
}

int GetCharLength(char16_t c)
{
    const bool isWide = (c >= 0x2E80 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0x00B7;
    return isWide ? 2 : 1;
}

int GetCharLength(std::string_view str)
{
    // The WidthRule parameter selects the char16_t overload, so this does not call itself.
    return WidthOf(str, GetCharLength);
}

std::string GetStringByCharLength(std::string_view str, int maxLen)
{
    return LongestPrefix(str, maxLen, GetCharLength);
}

std::string ReplaceSpace(std::string_view format, ArgSpan /*args*/)
{
    return Base::ReplaceAll(format, "\u00A0", " ");
}

bool IsConfigStringValid(std::string_view value)
{
    return !value.empty() && value != "-1" && value != "null" && value != "Null" && value != "NULL";
}

std::string GetFuncName(std::string_view func)
{
    return Base::ReplaceAll(func.substr(0, func.find_first_of("()")), " ", "");
}

std::string GetClassName(std::string_view name)
{
    const std::size_t marker = name.find("_#");
    if (marker == std::string_view::npos)
        return {};
    // What lies between the marker and the first dot is dropped. Without a dot, the minimum turns
    // npos into the length, so substr yields nothing instead of throwing.
    return std::string(name.substr(0, marker)).append(name.substr(std::min(name.find('.'), name.size())));
}

std::int32_t GetHashValue(std::string_view name)
{
    std::uint32_t hash = 0;
    // "AB" gives 97 * 131 + 98 = 12805. Unsigned arithmetic lets long names wrap around, and units
    // above 255 count as 255, so names that differ only in those collide.
    for (const char16_t unit : Base::ToUtf16(Base::ToLower(name)))
        hash = hash * 131 + std::min<std::uint32_t>(unit, 255);
    return static_cast<std::int32_t>(hash);
}

} // namespace Brell::Helper
