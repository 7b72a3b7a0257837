#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The short form in which screens show amounts: "999", "1.5K", "12.34M".
namespace Brell::LongToShortHelper {

enum class ShortType {
    ShortLine = 0, // unit letters
    LongLine = 1,  // unit words
};

// At most two decimals, cut and never rounded; `seq` goes between number and unit. Amounts below 1000, negative ones
// included, stay plain digits. `withPoint` changes nothing.
std::string Long2ShortStr(std::int64_t num, bool withPoint = true, std::string_view seq = {},
                          ShortType showtype = ShortType::ShortLine);

// The same for a given unit: `index` is its size, a power of ten from 1000 up, and `sympol` its text.
std::string GetString(std::int64_t num, std::int64_t index, std::string_view sympol, std::string_view seg,
                      bool withPoint = true);

} // namespace Brell::LongToShortHelper
