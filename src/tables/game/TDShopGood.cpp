/*
 * Lists product ids as a whole, by shop section and by kind, and works out a good's reward number.
 * The three lists are filled together from each row and must be cleared together.
 */
#include "tables/game/TDShopGood.h"

#include "foundation/values/ParamReader.h"
#include "tables/game/TDConst.h"

namespace Brell {
namespace {

// The default text is handed to the constant table's query, and only the leading number of the
// result is used: "20;3;300" gives 20.
int FirstNumberOf(ConstType type, std::string_view defaultText)
{
    return ParamReader(TDConstTable::QueryString(type, defaultText)).ReadInt();
}

} // namespace

int TDShopGood::rewardParamValue() const
{
    // The column is a plain int, so a number that matches no free kind, even one outside the enum,
    // ends in the default branch and uses the row's own column.
    switch (static_cast<IAPType>(iAPType())) {
    case IAPType::FreeGems: return FirstNumberOf(ConstType::DailyFreeGems, "20;3;300");
    case IAPType::FreeCoins: return FirstNumberOf(ConstType::DailyFreeCoins, "20;3;300");
    case IAPType::FreeCash: return FirstNumberOf(ConstType::DailyFreeCash, "50;3;300");
    default: return rewardParam();
    }
}

const std::vector<std::string>* TDShopGoodTable::GetIdListByGroupId(int groupId)
{
    return self().m_GroupId_IdListMap.Find(groupId);
}

const std::vector<std::string>* TDShopGoodTable::GetIdListByIAP(IAPType type)
{
    return self().m_IAP_ProduceListMap.Find(static_cast<int>(type));
}

void TDShopGoodTable::ClearExtend()
{
    m_IDList.clear();
    m_GroupId_IdListMap.Clear();
    m_IAP_ProduceListMap.Clear();
}

void TDShopGoodTable::CompleteRowHead(std::string_view key, IDataStreamReader& row)
{
    // A key that comes a second time keeps its first place in this list.
    if (std::ranges::find(m_IDList, key) == m_IDList.end())
        m_IDList.emplace_back(key);
    m_GroupId_IdListMap.Add(row.ReadCurRowInt("GroupId"), std::string(key));
    m_IAP_ProduceListMap.Add(row.ReadCurRowInt("IAPType"), std::string(key));
}

} // namespace Brell
