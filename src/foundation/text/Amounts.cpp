/*
 * Turns numbers into display text. The short forms choose a unit with LargestUnitIn, take decimals
 * from HundredthsOf by integer division and join the parts in WithDecimals; FormatAmount also goes
 * through ThreeSignificantDigits to limit the digits. Byte sizes and digit grouping do not use
 * these steps.
 */
#include "foundation/text/Amounts.h"

#include "base/Format.h"
#include "foundation/text/LongToShortHelper.h"

#include <algorithm>
#include <span>

namespace Brell {
namespace {

constexpr std::int64_t Thousand = 1000;
constexpr std::int64_t Million = Thousand * Thousand;
constexpr std::int64_t Billion = Million * Thousand;
constexpr std::int64_t Trillion = Billion * Thousand;
constexpr std::int64_t Quadrillion = Trillion * Thousand;

struct Unit {
    std::int64_t size;
    std::string_view text;
};

// Largest first.
constexpr Unit UnitLetters[] = {{Quadrillion, "Q"}, {Trillion, "T"}, {Billion, "B"}, {Million, "M"}, {Thousand, "K"}};
constexpr Unit UnitWords[] = {{Quadrillion, "Quadrillion"},
                              {Trillion, "Trillion"},
                              {Billion, "Billion"},
                              {Million, "Million"},
                              {Thousand, "Thousand"}};
constexpr Unit InternationalUnits[] = {{Billion, "b"}, {Million, "m"}, {Thousand, "k"}};
// The texts are language keys; FormatAmount appends them as they stand when it is given no lookup.
constexpr Unit LocalizedUnits[] = {{100 * Million, "UI_Common_Yi"}, {10 * Thousand, "UI_Common_Wan"}};

// The first unit that fits is the largest only because of the order of the tables. Zero and
// negative amounts fit none and give null.
const Unit* LargestUnitIn(std::int64_t amount, std::span<const Unit> units)
{
    const auto found = std::ranges::find_if(units, [&](const Unit& unit) { return amount >= unit.size; });
    return found == units.end() ? nullptr : &*found;
}

int HundredthsOf(std::int64_t amount, std::int64_t unit)
{
    // For 12345 and a unit of 1000, the remainder 345 divided by 10 gives 34. A unit below 100
    // would make that divisor zero, so it has no decimals.
    return unit < 100 ? 0 : static_cast<int>(amount % unit / (unit / 100));
}

// Trailing zeros are dropped, and with the last of them the point.
std::string WithDecimals(std::int64_t whole, int hundredths)
{
    if (hundredths == 0)
        return Base::Format("{0}", whole);
    if (hundredths % 10 == 0)
        return Base::Format("{0}.{1}", whole, hundredths / 10);
    // The two-digit pattern keeps the inner zero: 1050 in thousands has 5 hundredths and reads
    // 1.05, not 1.5.
    return Base::Format("{0}.{1:00}", whole, hundredths);
}

// In thousands, 1234 gives 1.23, 12345 gives 12.3 because 34 is cut to 30, and 123456 gives 123.
// Beyond the largest unit the whole part simply grows past three digits.
std::string ThreeSignificantDigits(std::int64_t amount, std::int64_t unit)
{
    const std::int64_t whole = amount / unit;
    const int hundredths = HundredthsOf(amount, unit);
    if (whole >= 100)
        return WithDecimals(whole, 0);
    return WithDecimals(whole, whole >= 10 ? hundredths / 10 * 10 : hundredths);
}

} // namespace

std::string LongToShortHelper::Long2ShortStr(std::int64_t num, bool withPoint, std::string_view seq, ShortType showtype)
{
    const Unit* const unit = LargestUnitIn(num, showtype == ShortType::ShortLine ? UnitLetters : UnitWords);
    return unit ? GetString(num, unit->size, unit->text, seq, withPoint) : std::to_string(num);
}

std::string LongToShortHelper::GetString(std::int64_t num, std::int64_t index, std::string_view sympol,
                                         std::string_view seg, bool /*withPoint*/)
{
    // A size of zero or less is taken as 1, which avoids dividing by zero and prints the number
    // whole.
    const std::int64_t unit = std::max<std::int64_t>(index, 1);
    return WithDecimals(num / unit, HundredthsOf(num, unit)).append(seg).append(sympol);
}

std::string Helper::FormatAmount(std::int64_t count, bool isUseInternalSign, bool isBigValueStyle,
                                 const UnitTextLookup& unitText)
{
    if (!isBigValueStyle)
        return count < Thousand ? std::to_string(count) : Base::Format("{0:n0}", count);

    const Unit* const unit =
        isUseInternalSign ? LargestUnitIn(count, InternationalUnits) : LargestUnitIn(count, LocalizedUnits);
    // Reached below the smallest unit of the chosen table: 9999 has no localized unit and becomes
    // "9,999".
    if (!unit)
        return Base::Format("{0:n0}", count);
    const bool needsLookup = !isUseInternalSign && unitText;
    return ThreeSignificantDigits(count, unit->size) + (needsLookup ? unitText(unit->text) : std::string(unit->text));
}

std::string Helper::GetByteSizeStr(std::uint64_t size)
{
    constexpr std::uint64_t megabyte = std::uint64_t{1024} * 1024;
    const float kilobytes = static_cast<float>(size) / 1024;
    // The limit itself still counts as kilobytes. Above it the value is divided once more: 1572864
    // bytes are 1536 kilobytes, hence "1.50M".
    return size <= megabyte ? Base::Format("{0:N2}KB", kilobytes) : Base::Format("{0:N2}M", kilobytes / 1024);
}

std::string BigIntHelper::Convert2CurrencyFormat(std::string_view msg, int offset)
{
    std::string grouped;
    std::ptrdiff_t remaining = std::ssize(msg);
    for (const char digit : msg) {
        grouped += digit;
        --remaining;
        // `remaining` is the number of digits still to come, so "1234567" gets its commas with 6
        // and 3 left. An `offset` of 0 is ruled out before the modulo and leaves the text
        // ungrouped.
        if (offset != 0 && remaining >= 2 && remaining % offset == 0)
            grouped += ',';
    }
    return grouped;
}

} // namespace Brell
