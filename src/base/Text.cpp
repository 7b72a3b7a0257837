/*
 * Trims, compares, splits and replaces text, and converts between UTF-8, code points and UTF-16.
 * TakeCodePoint is the one decoder, used for counting and by ToUtf16, and AppendCodePoint is the
 * one encoder, used by FromUtf16. Both turn what is not a valid code point into U+FFFD instead of
 * failing.
 */
#include "base/Text.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Base {
namespace {

constexpr char32_t HighSurrogate = 0xD800;
constexpr char32_t LowSurrogate = 0xDC00;
constexpr char32_t SurrogatesEnd = 0xE000;
constexpr char32_t FirstAstral = 0x10000;
constexpr char32_t LastCodePoint = 0x10FFFF;
// By sequence length: anything smaller has a shorter form, and is malformed in this one.
constexpr std::array<char32_t, 5> SmallestCode = {0, 0, 0x80, 0x800, FirstAstral};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Surrogates are excluded, as they are halves of a UTF-16 pair and not characters.
bool IsScalar(char32_t code)
{
    return code < HighSurrogate || (code >= SurrogatesEnd && code <= LastCodePoint);
}

} // namespace

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    // For blank text the search gives npos, which the minimum turns into the whole length.
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    // If nothing is left, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(Blanks) + 1);
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), Lower);
    return result;
}

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), Upper);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // An empty `from` would match at 0 without end, so it skips the loop and the text comes back
    // unchanged.
    for (std::size_t at = 0; !from.empty() && (at = text.find(from)) != text.npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1))
        fields.push_back(text.substr(0, at));
    fields.push_back(text);
    return fields;
}

char32_t TakeCodePoint(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.at(0));
    text.remove_prefix(1);
    // The leading one bits give the sequence length: 0xE2 is 11100010 in binary, so 3 bytes. ASCII
    // has none.
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    if (length == 0)
        return lead;
    // A single leading one marks a continuation byte, which cannot start a sequence.
    if (length == 1 || length >= SmallestCode.size() || text.size() < length - 1)
        return ReplacementCharacter;

    char32_t code = lead & (0x7Fu >> length);
    for (const char byte : text.substr(0, length - 1)) {
        // Only the lead byte has been taken so far, so decoding resumes at the very next byte and
        // a valid character there is not lost.
        if ((byte & 0xC0) != 0x80)
            return ReplacementCharacter;
        code = code << 6 | (byte & 0x3F);
    }
    if (code < SmallestCode[length] || !IsScalar(code))
        return ReplacementCharacter;
    text.remove_prefix(length - 1);
    return code;
}

void AppendCodePoint(std::string& text, char32_t code)
{
    if (!IsScalar(code))
        code = ReplacementCharacter;
    if (code < SmallestCode[2]) {
        text += static_cast<char>(code);
        return;
    }
    const int length = code < SmallestCode[3] ? 2 : code < SmallestCode[4] ? 3 : 4;
    // The shift leaves `length` ones at the top of the low byte, and the cast drops the rest.
    // U+20AC has length 3, so 0xE0 joined with 2 gives E2, and the loop adds 82 and AC.
    text += static_cast<char>(0xFF00u >> length | code >> 6 * (length - 1));
    for (int shift = 6 * (length - 2); shift >= 0; shift -= 6)
        text += static_cast<char>(0x80 | (code >> shift & 0x3F));
}

std::size_t CountCodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (; !text.empty(); ++count)
        TakeCodePoint(text);
    return count;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string result;
    while (!text.empty()) {
        const char32_t code = TakeCodePoint(text);
        if (code < FirstAstral) {
            result += static_cast<char16_t>(code);
        } else {
            // U+1F600 less 0x10000 is 0xF600, which gives D83D here and DE00 below. The low half
            // needs no subtraction, because the low ten bits of 0x10000 are zero.
            result += static_cast<char16_t>(HighSurrogate + ((code - FirstAstral) >> 10));
            result += static_cast<char16_t>(LowSurrogate + (code & 0x3FF));
        }
    }
    return result;
}

std::string FromUtf16(std::u16string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // At the end of the text, 0 stands in for the next unit and can never complete a pair.
        const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
        if (code >= HighSurrogate && code < LowSurrogate && next >= LowSurrogate && next < SurrogatesEnd) {
            code = FirstAstral + ((code - HighSurrogate) << 10) + (next - LowSurrogate);
            ++i;
        }
        AppendCodePoint(result, code);
    }
    return result;
}

} // namespace Base
