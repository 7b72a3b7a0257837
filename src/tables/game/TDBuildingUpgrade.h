#pragma once

#include "foundation/ItemGroup.h"
#include "tables/core/Indexes.h"
#include "tables/core/Table.h"

namespace Brell {

// A level that one of a building's upgrades must have reached before the next star.
struct BuildingStarLimitData {
    int limitType = 0;
    int limitLv = 0;
};

// One level of one effect of a building, with the price of leaving it.
class TDBuildingUpgrade : public TableRecord {
public:
    Column<int> uID{this, "UID"};
    Column<int> groupID{this, "GroupID"};
    Column<int> upgradeType{this, "UpgradeType"};
    Column<int> upgradeLevel{this, "UpgradeLevel"};
    Column<float> param{this, "Param"};
    Column<std::string> upgradeCost{this, "UpgradeCost"};
    Column<std::string> upgradeLim{this, "UpgradeLim"};
    Column<bool> adUpdate{this, "AdUpdate"};

    const ItemGroup& costData() const { return m_CostData; }
    const std::vector<BuildingStarLimitData>& starLimitDataList() const { return m_StarLimitDataList; }

    void Reset() override;

private:
    ItemGroup m_CostData;
    std::vector<BuildingStarLimitData> m_StarLimitDataList;
};

class TDBuildingUpgradeTable : public Table<TDBuildingUpgradeTable, TDBuildingUpgrade, int> {
public:
    static constexpr std::string_view FileName = "building_upgrade";

    TDBuildingUpgradeTable() : Table("TDBuildingUpgrade", Records::OnFirstLookup) {}

    using Table::GetData;
    static const TDBuildingUpgrade* GetData(int groupID, int type, int level);
    // Replaces the list's content by the group's effects, in file order.
    static void GetUpgradeTypeData(int groupID, std::vector<int>& dataList);
    // 0 for what the table lacks.
    static int GetUpgradeTypeMaxLevel(int groupID, int type);
    static int GetUpgradeStarMaxLevel(int groupID);

    // Levels stay below 1000.
    static std::int64_t GetUIDAndTypeAndLevelKey(std::int64_t groupID, std::int64_t type, std::int64_t level)
    {
        return CompositeKey(groupID, type * 1000 + level);
    }
    static std::int64_t GetUIDAndType(std::int64_t groupID, std::int64_t type) { return CompositeKey(groupID, type); }

private:
    void ClearExtend() override;
    void CompleteRowHead(int key, IDataStreamReader& row) override;

    ListIndex<int> m_TypesOfGroup;
    RowIndex m_RowOfLevel;
    std::unordered_map<std::int64_t, int> m_MaxLevelOfType;
};

} // namespace Brell
