/*
 * Finds a group's ad units by copying the full record list and erasing the rest, which keeps their
 * order.
 */
#include "tables/game/TDAdConfig.h"

namespace Brell {

void TDAdConfigTable::GetAdDataByGroupName(std::string_view adGroupName, std::vector<const TDAdConfig*>& result)
{
    result = dataList();
    std::erase_if(result,
                  [&](const TDAdConfig* unit) { return adGroupName.empty() || unit->adGroup() != adGroupName; });
}

} // namespace Brell
