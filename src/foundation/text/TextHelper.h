#pragma once

#include "foundation/values/Arg.h"

#include <cstdint>
#include <string>
#include <string_view>

// Measuring, cutting and naming. Texts are UTF-8; widths count 1 or 2 for each UTF-16 unit, and a cut never falls
// inside a character.
namespace Brell::Helper {

// Units from U+3000 up are wide.

// The text itself when it is at most `len` wide, else as much as fits followed by "...".
std::string SubString(std::string_view str, int len);
bool CheckStringLen(std::string_view str, int len);
// In wide characters, a leftover half rounded up.
int GetStringLen(std::string_view str);
// As much as fits into `limitLen` / 2 wide characters.
std::string GetStringByLimit(std::string_view str, int limitLen);

// Everything but ASCII is wide.

int GetCharacterCount(std::string_view str);

// East Asian scripts, full-width forms and the middle dot are wide.

int GetCharLength(char16_t c);
int GetCharLength(std::string_view str);
std::string GetStringByCharLength(std::string_view str, int maxLen);

// Turns no-break spaces into ordinary ones; `args` is not used.
std::string ReplaceSpace(std::string_view format, ArgSpan args = {});
// False for the ways a table says "nothing": the empty text, "-1", "null", "Null" and "NULL".
bool IsConfigStringValid(std::string_view value);

// "Open Panel(3)" gives "OpenPanel".
std::string GetFuncName(std::string_view func);
// "Shop_#2.Buy" gives "Shop.Buy"; a name without "_#" gives the empty text.
std::string GetClassName(std::string_view name);
// Ignores the case of ASCII letters, and is the same in every run and build.
std::int32_t GetHashValue(std::string_view name);

} // namespace Brell::Helper
