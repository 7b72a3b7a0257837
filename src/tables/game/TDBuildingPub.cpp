/*
 * Picks the price, pieces and chance that fit a recruit card, and works out the progress within a
 * pub level.
 */
#include "tables/game/TDBuildingPub.h"

namespace Brell {
namespace {

constexpr int Blue = static_cast<int>(EngineerQualityType::Blue);
constexpr int Purple = static_cast<int>(EngineerQualityType::Purple);
constexpr int Golden = static_cast<int>(EngineerQualityType::Golden);

} // namespace

// Counts 0, 1 and 2 select the first, second and third price; any other count falls back to the
// first.
ItemGroup TDBuildingPub::GetRecruitCost(int recruitCount) const
{
    return Helper::ToItemGroup(recruitCount == 2   ? recruitCost3()
                               : recruitCount == 1 ? recruitCost2()
                                                   : recruitCost1());
}

int TDBuildingPub::GetPieceCountByQuality(int quality) const
{
    return quality == Golden ? pieceNum3() : quality == Purple ? pieceNum2() : pieceNum1();
}

int TDBuildingPub::GetProbabilityByQuality(int quality) const
{
    return quality == Golden ? probability3() : quality == Purple ? probability2() : probability1();
}

void TDBuildingPub::Reset()
{
    m_UpgradeCostData = Helper::ToItemGroup(lvupCost());
    // The whole list is replaced, so a repeated Reset adds no duplicates.
    m_ProbabilityDataList = {{Blue, probability1()}, {Purple, probability2()}, {Golden, probability3()}};
}

// The recruitTimes column is a running total over the levels. If the previous level has 10 and
// this one 30, a total of 17 gives an offset of 7 out of 20. A total below the previous level's
// gives 0, and without a previous row counting starts from zero.
void TDBuildingPubTable::GetExpByCntAndLv(int pubLv, int totalCount, int& offsetExp, int& totalExp)
{
    offsetExp = totalExp = 0;
    const TDBuildingPub* current = GetDataByPubLv(pubLv);
    if (!current)
        return;
    const TDBuildingPub* previous = GetDataByPubLv(pubLv - 1);
    offsetExp = previous ? std::max(totalCount - previous->recruitTimes(), 0) : totalCount;
    totalExp = current->recruitTimes() - (previous ? previous->recruitTimes() : 0);
}

} // namespace Brell
