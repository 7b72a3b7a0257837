#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Text is UTF-8. White space and letter case are those of ASCII, whatever the locale.
namespace Base {

std::string_view Trim(std::string_view text);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Keeps empty fields, so there is always one more field than separators. The fields point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// Code points

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Takes the first code point off a non-empty text. A malformed byte is taken alone and reads as U+FFFD.
char32_t TakeCodePoint(std::string_view& text);
void AppendCodePoint(std::string& text, char32_t code);
std::size_t CountCodePoints(std::string_view text);

std::u16string ToUtf16(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view text);

// Containers keyed by text, which can be searched with a string_view without allocating.

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

} // namespace Base
