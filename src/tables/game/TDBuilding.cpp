/*
 * Resolves a building's per-star texts, its unlock price and its translated name from the raw
 * columns.
 */
#include "tables/game/TDBuilding.h"

#include "foundation/values/ParamReader.h"
#include "tables/game/TDLanguage.h"

namespace Brell {
namespace {

// A negative level counts as 0, the first entry.
std::string EntryOfStar(std::string_view list, int starLevel)
{
    ParamReader reader(list);
    reader.SkipTo(std::max(starLevel, 0));
    return reader.ReadString();
}

} // namespace

std::string TDBuilding::GetModePrefabName(int starLevel) const
{
    return EntryOfStar(starPrefabNames(), starLevel);
}

std::string TDBuilding::GetBuildingIcon(int starLevel) const
{
    return EntryOfStar(buildingIcon(), starLevel);
}

std::string TDBuilding::GetBuildingStarIcon(int starLevel) const
{
    return EntryOfStar(buildingStarIcon(), starLevel);
}

void TDBuilding::Reset()
{
    // Semicolons part the items and commas the fields of one item. Parsing here lets costItemList
    // return a ready list.
    Helper::ToListItemGroup(unlockCost(), m_CostItemList, ";", ",");
}

std::string TDBuildingTable::GetName(int buildingId)
{
    const TDBuilding* building = GetData(buildingId);
    return building ? TDLanguageTable::Get(building->buildingName()) : std::string();
}

} // namespace Brell
