#pragma once

#include "tables/core/Indexes.h"
#include "tables/core/Table.h"

namespace Brell {

// One step of a role's growth. Several steps make up a level.
struct TDRoleUpgrade : TableRecord {
    Column<int> uID{this, "UID"};
    Column<int> groupID{this, "GroupID"};
    Column<int> step{this, "Step"};
    Column<int> level{this, "Level"};
    Column<std::string> props{this, "Props"};
    Column<int> costChip{this, "CostChip"};
    Column<std::string> costMoney{this, "CostMoney"};
    Column<float> costMoneyValue{this, "CostMoneyValue"};
    Column<bool> adUpdate{this, "AdUpdate"};
};

class TDRoleUpgradeTable : public Table<TDRoleUpgradeTable, TDRoleUpgrade, int> {
public:
    static constexpr std::string_view FileName = "role_upgrade";

    TDRoleUpgradeTable() : Table("TDRoleUpgrade", Records::OnFirstLookup) {}

    using Table::GetData;
    // Steps count from 1, and a lower one reads the first. Null past the last.
    static const TDRoleUpgrade* GetData(int groupId, int step);
    // The steps of a level, in file order; null when it has none.
    static const std::vector<int>* GetAllLevelData(int groupId, int level);

    static std::int64_t GetComplextKey(int data1, int data2) { return CompositeKey(data1, data2); }

private:
    void ClearExtend() override;
    void CompleteRowHead(int key, IDataStreamReader& row) override;

    RowIndex m_RowOfStep;
    ListIndex<int> m_StepsOfLevel;
};

} // namespace Brell
