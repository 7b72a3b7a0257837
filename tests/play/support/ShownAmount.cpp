/*
 * Reads the digits and the unit letter out of a shown amount and works out the range of true
 * values that it can stand for.
 */
#include "play/support/ShownAmount.h"

#include <cmath>
#include <string>

namespace Play {

std::pair<double, double> ShownRange(std::string_view text)
{
    std::string digits;
    double scale = 1;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || c == '.')
            digits += c;
        else if (c == 'K')
            scale = 1e3;
        else if (c == 'M')
            scale = 1e6;
        else if (c == 'B')
            scale = 1e9;
        else if (c == 'T')
            scale = 1e12;
    }
    const double value = digits.empty() ? 0 : std::stod(digits);
    const std::size_t point = digits.find('.');
    // The step is one unit of the last digit: "1.5M" has one decimal, so 0.1, and gives 1,500,000
    // to 1,600,000; "+648K" gives 648,000 to 649,000.
    const double step =
        point == std::string::npos ? 1 : std::pow(10.0, -static_cast<double>(digits.size() - point - 1));
    return {value * scale, (value + step) * scale};
}

} // namespace Play
