/*
 * Answers questions about upgrade levels from three indexes that are filled from the row heads, so
 * the highest levels are known without building records. CompleteRowHead and the lookups must make
 * their keys with the same helpers, or rows would not be found. ClearExtend empties all three
 * together.
 */
#include "tables/game/TDBuildingUpgrade.h"

#include "foundation/values/ParamReader.h"

namespace Brell {

void TDBuildingUpgrade::Reset()
{
    m_CostData = Helper::ToItemGroup(upgradeCost());
    m_StarLimitDataList.clear();
    ParamReader reader(upgradeLim());
    // Each pair is a type and then its level, read in that order because braced initializers run
    // left to right. An odd last value is ignored.
    for (int pairs = reader.Count() / 2; pairs > 0; --pairs)
        m_StarLimitDataList.push_back({reader.ReadInt(), reader.ReadInt()});
}

const TDBuildingUpgrade* TDBuildingUpgradeTable::GetData(int groupID, int type, int level)
{
    // Type 2 at level 15 goes into the key as 2015, next to the group.
    return self().m_RowOfLevel.Find<Table>(GetUIDAndTypeAndLevelKey(groupID, type, level));
}

void TDBuildingUpgradeTable::GetUpgradeTypeData(int groupID, std::vector<int>& dataList)
{
    dataList.clear();
    if (const std::vector<int>* types = self().m_TypesOfGroup.Find(groupID))
        dataList = *types;
}

int TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(int groupID, int type)
{
    const auto found = self().m_MaxLevelOfType.find(GetUIDAndType(groupID, type));
    return found == self().m_MaxLevelOfType.end() ? 0 : found->second;
}

// The highest level among all of the group's types: with maxima of 5 and 8 it is 8.
int TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(int groupID)
{
    int highest = 0;
    if (const std::vector<int>* types = self().m_TypesOfGroup.Find(groupID)) {
        for (const int type : *types)
            highest = std::max(highest, GetUpgradeTypeMaxLevel(groupID, type));
    }
    return highest;
}

void TDBuildingUpgradeTable::ClearExtend()
{
    m_TypesOfGroup.Clear();
    m_RowOfLevel.Clear();
    m_MaxLevelOfType.clear();
}

void TDBuildingUpgradeTable::CompleteRowHead(int key, IDataStreamReader& row)
{
    const int group = row.ReadCurRowInt("GroupID");
    const int type = row.ReadCurRowInt("UpgradeType");
    const int level = row.ReadCurRowInt("UpgradeLevel");
    m_TypesOfGroup.Add(group, type);
    m_RowOfLevel.Add(GetUIDAndTypeAndLevelKey(group, type, level), key);
    // A new entry starts at 0, so rows may come in any order.
    int& highest = m_MaxLevelOfType[GetUIDAndType(group, type)];
    highest = std::max(highest, level);
}

} // namespace Brell
