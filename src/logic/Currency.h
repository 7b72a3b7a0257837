#pragma once

#include <string_view>

namespace Brell {

// The item ids of the four currencies. Any other item id may hold a balance too.
struct Currency {
    static constexpr std::string_view Cash = "ItemCash";
    static constexpr std::string_view Gems = "ItemGems";
    static constexpr std::string_view Coins = "ItemCoins";
    static constexpr std::string_view AdTicket = "ItemAdTicket";
};

} // namespace Brell
