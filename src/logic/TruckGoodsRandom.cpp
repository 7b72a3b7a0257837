/*
 * Builds a random truck order from a price budget, on member lists that each call of RandomGoods
 * fills anew. Goods of the active buildings are collected, those too expensive dropped, the rest
 * weighted, some drawn into the order list, and the budget spent on these. The weights run
 * parallel to the goods list and the unit counts to the order list, so an index means the same
 * good in both lists of a pair.
 */
#include "logic/TruckGoodsRandom.h"

#include "engine/core/Random.h"
#include "logic/Numbers.h"
#include "logic/YardLinks.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brell {

using namespace DruneEngine;

namespace {

// Units that each round adds to one good.
constexpr std::int64_t UNITS_PER_ROUND = 5;

int RandomIndex(std::size_t size)
{
    return Engine::Random::Range(0, static_cast<int>(size));
}

// With a single good, every round but the last few takes five units, so a large budget needs no loop round for each:
// those rounds are taken at once, leaving at least three rounds' worth for the loop to finish exactly.
std::int64_t SkipWholeRounds(std::int64_t budget, std::int64_t price, std::int64_t& units)
{
    // With a budget of 1000 and a price of 10 a round costs 50, so 20 - 3 = 17 rounds are skipped:
    // 85 units are booked and 150 is left, from which the loop makes the last 15 units.
    const std::int64_t roundCost = UNITS_PER_ROUND * price;
    const std::int64_t skipped = budget / roundCost - 3;
    if (skipped <= 0)
        return budget;
    units += skipped * UNITS_PER_ROUND;
    return budget - skipped * roundCost;
}

} // namespace

VarList TruckGoodsRandom::RandomGoods(std::int64_t budget, int kinds)
{
    UpdateShipGoods();
    // Must come before the weighting, which adds one weight for each good still listed.
    RemoveInvalidGoods(budget);
    UpdateShipWeight();
    RandomOrderList(kinds);
    RandomGoodsNums(budget);
    VarList pairs;
    for (std::size_t i = 0; i < m_OrderList.size(); ++i) {
        if (m_OrderNumList[i] > 0)
            pairs << m_OrderList[i]->configID()
                  << static_cast<std::int32_t>(
                         std::min<std::int64_t>(m_OrderNumList[i], std::numeric_limits<std::int32_t>::max()));
    }
    return pairs;
}

void TruckGoodsRandom::UpdateShipGoods()
{
    m_GoodsList.clear();
    m_GoodsNumDict.clear();
    if (!m_BuildingModule)
        return;
    for (const ObjectID building : m_BuildingModule->GetActiveBuildings()) {
        const TDBuilding* row = TDBuildingTable::GetData(BuildingUIDOf(building));
        if (!row || row->outStoreItem().empty())
            continue;
        const TDItem* item = TDItemTable::GetData(row->outStoreItem());
        // A good without a positive price could never fill a budget.
        if (!item || !item->isShip() || item->price() <= 0)
            continue;
        // Buildings with the same product share one entry: the good is listed once and their
        // stocks are added up.
        const auto [entry, isNew] = m_GoodsNumDict.try_emplace(item->configID(), 0);
        if (isNew)
            m_GoodsList.push_back(item);
        entry->second += m_BuildingModule->GetOutputItemNum(building);
    }
}

void TruckGoodsRandom::RemoveInvalidGoods(std::int64_t budget)
{
    std::erase_if(m_GoodsList, [&](const TDItem* item) { return item->price() > budget; });
}

void TruckGoodsRandom::UpdateShipWeight()
{
    const std::int64_t extra = TDConstTable::QueryInt(ConstType::TrunkShopTypeValue, 0);
    m_WeightList.clear();
    m_TotalWeight = 0;
    for (const TDItem* item : m_GoodsList) {
        const auto found = m_GoodsNumDict.find(item->configID());
        const std::int64_t weight = (found == m_GoodsNumDict.end() ? 0 : found->second) + extra;
        m_WeightList.push_back(weight);
        m_TotalWeight += weight;
    }
}

void TruckGoodsRandom::RandomOrderList(int kinds)
{
    m_OrderList.clear();
    const std::size_t wanted = std::min<std::size_t>(std::max(kinds, 0), m_GoodsList.size());
    while (m_OrderList.size() < wanted) {
        const int index = RandomSelectGood();
        m_OrderList.push_back(m_GoodsList[index]);
        m_GoodsList.erase(m_GoodsList.begin() + index);
        // The drawn good leaves both lists and the total together, so it is not drawn twice and
        // the next draw sees matching weights.
        m_TotalWeight -= m_WeightList[index];
        m_WeightList.erase(m_WeightList.begin() + index);
    }
}

// Walks the running sum of weights until it passes the drawn number: with weights 3, 0 and 5, a
// draw of 2 gives index 0 and a draw of 3 gives index 2. With a total of 0 no sum passes, and the
// last good is taken.
int TruckGoodsRandom::RandomSelectGood() const
{
    const int total = static_cast<int>(std::clamp<std::int64_t>(m_TotalWeight, 0, std::numeric_limits<int>::max()));
    const std::int64_t r = total > 0 ? Engine::Random::Range(0, total) : 0;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < m_WeightList.size(); ++i) {
        sum += m_WeightList[i];
        if (r < sum)
            return static_cast<int>(i);
    }
    return static_cast<int>(m_WeightList.size()) - 1;
}

void TruckGoodsRandom::RandomGoodsNums(std::int64_t budget)
{
    m_OrderNumList.assign(m_OrderList.size(), 0);
    if (m_OrderList.empty() || budget <= 0)
        return;
    // Every good costs at least 1, and each round but the last takes five units' worth: the loop ends.
    for (std::size_t round = 0;; ++round) {
        // The first pass serves the drawn goods in order, so each gets a share while the budget
        // lasts; later rounds pick at random.
        const std::size_t index =
            round < m_OrderList.size() ? round : static_cast<std::size_t>(RandomIndex(m_OrderList.size()));
        const std::int64_t price = m_OrderList[index]->price();
        if (m_OrderList.size() == 1)
            budget = SkipWholeRounds(budget, price, m_OrderNumList[index]);
        const float units = static_cast<float>(budget) / static_cast<float>(price);
        if (units > UNITS_PER_ROUND) {
            m_OrderNumList[index] += UNITS_PER_ROUND;
            budget -= UNITS_PER_ROUND * price;
            if (budget < 1)
                return;
        } else {
            // Rounded up, so an order can cost slightly more than the budget: 10 left at a price
            // of 4 gives 3 units.
            m_OrderNumList[index] += Numbers::ToInt64(std::ceil(units));
            return;
        }
    }
}

} // namespace Brell
