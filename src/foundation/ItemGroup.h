#pragma once

#include <cstdint>
#include <string>

namespace Brell {

// An amount of one item or currency: a cost, a reward, a line of an order.
struct ItemGroup {
    std::string itemID;
    std::int64_t count = 0;

    bool operator==(const ItemGroup&) const = default;
};

} // namespace Brell
