/*
 * Groups role ids by kind while the rows are read, so that a kind's ids can be listed or drawn
 * from without a scan.
 */
#include "tables/game/TDRole.h"

#include "engine/core/Random.h"

namespace Brell {

const std::vector<std::string>* TDRoleTable::GetConfigDataByType(RoleType roleType)
{
    return self().m_TypeListDic.Find(static_cast<int>(roleType));
}

std::string TDRoleTable::RandomID(RoleType roleType)
{
    const std::vector<std::string>* ids = GetConfigDataByType(roleType);
    return ids ? ids->at(static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(ids->size())))) : "";
}

void TDRoleTable::ClearExtend()
{
    m_TypeListDic.Clear();
}

void TDRoleTable::CompleteRowHead(std::string_view key, IDataStreamReader& row)
{
    // The kind is read from the raw row, as this hook is given no record.
    m_TypeListDic.Add(row.ReadCurRowInt("Type"), std::string(key));
}

} // namespace Brell
