#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Amounts and sizes as text, with ',' between groups of digits and '.' before decimals in every language.
namespace Brell::Helper {

using UnitTextLookup = std::function<std::string(std::string_view languageKey)>;

// Without `isBigValueStyle`, the digits in groups of three. With it, three significant digits, cut and never rounded,
// and a unit: k, m or b with `isUseInternalSign`, else the ten-thousand and hundred-million units, whose texts
// `unitText` gives. The tables layer has the form that asks the language table.
std::string FormatAmount(std::int64_t count, bool isUseInternalSign, bool isBigValueStyle,
                         const UnitTextLookup& unitText);

// "1,024.00KB" up to one megabyte, "1.50M" above.
std::string GetByteSizeStr(std::uint64_t size);

} // namespace Brell::Helper

namespace Brell::BigIntHelper {

// Groups the digits of a number of any length from the right, `offset` to a group.
std::string Convert2CurrencyFormat(std::string_view msg, int offset = 3);

} // namespace Brell::BigIntHelper
