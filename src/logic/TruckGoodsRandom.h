#pragma once

#include "kernel/values/VarList.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

class IBuildingQueries;
struct TDItem;

// Turns a truck's price budget into goods that the yard makes now: candidates are the shippable products of the
// activated buildings within the budget, weighted by how many of them wait in the product stores; each chosen good
// gets five units in turn until the rest of the budget is worth at most five units of one of them.
class TruckGoodsRandom {
public:
    explicit TruckGoodsRandom(IBuildingQueries* buildingModule) : m_BuildingModule(buildingModule) {}

    // Pairs of (item id, units) in order; empty for a budget of 0 or less or when nothing fits.
    DruneEngine::VarList RandomGoods(std::int64_t budget, int kinds);

private:
    void UpdateShipGoods();
    void RemoveInvalidGoods(std::int64_t budget);
    void UpdateShipWeight();
    void RandomOrderList(int kinds);
    int RandomSelectGood() const;
    void RandomGoodsNums(std::int64_t budget);

    IBuildingQueries* m_BuildingModule = nullptr;
    std::vector<const TDItem*> m_GoodsList;
    std::map<std::string, int, std::less<>> m_GoodsNumDict;
    std::int64_t m_TotalWeight = 0;
    std::vector<std::int64_t> m_WeightList;
    std::vector<const TDItem*> m_OrderList;
    std::vector<std::int64_t> m_OrderNumList;
};

} // namespace Brell
