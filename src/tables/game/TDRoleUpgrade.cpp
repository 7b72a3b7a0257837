/*
 * Indexes the same rows twice, from group and step to the row, and from group and level to the
 * steps.
 */
#include "tables/game/TDRoleUpgrade.h"

namespace Brell {

const TDRoleUpgrade* TDRoleUpgradeTable::GetData(int groupId, int step)
{
    // A step of 0 or -3 is looked up as step 1.
    return self().m_RowOfStep.Find<Table>(GetComplextKey(groupId, std::max(step, 1)));
}

const std::vector<int>* TDRoleUpgradeTable::GetAllLevelData(int groupId, int level)
{
    return self().m_StepsOfLevel.Find(GetComplextKey(groupId, level));
}

void TDRoleUpgradeTable::ClearExtend()
{
    m_RowOfStep.Clear();
    m_StepsOfLevel.Clear();
}

void TDRoleUpgradeTable::CompleteRowHead(int key, IDataStreamReader& row)
{
    const int group = row.ReadCurRowInt("GroupID");
    const int step = row.ReadCurRowInt("Step");
    m_RowOfStep.Add(GetComplextKey(group, step), key);
    // The list holds step numbers, not row keys, so its entries fit the step argument of GetData.
    m_StepsOfLevel.Add(GetComplextKey(group, row.ReadCurRowInt("Level")), step);
}

} // namespace Brell
