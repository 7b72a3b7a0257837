#pragma once

#include <string_view>
#include <utility>

namespace Play {

// What a shown amount such as "+648K" or "1.5M" stands for, rounded down, and the next step up of its last digit.
std::pair<double, double> ShownRange(std::string_view text);

} // namespace Play
