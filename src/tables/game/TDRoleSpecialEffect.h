#pragma once

#include "tables/core/Indexes.h"
#include "tables/core/Table.h"

namespace Brell {

// An engineer's special effect from one level on.
class TDRoleSpecialEffect : public TableRecord {
public:
    Column<int> sID{this, "SID"};
    Column<int> groupID{this, "GroupID"};
    Column<int> level{this, "Level"};
    Column<std::string> buildingId{this, "BuildingId"};
    Column<std::string> props{this, "Props"};
    Column<std::string> des{this, "Des"};

    // The description in the current language, with the effect's values put in.
    std::string GetPropDes() const;
    bool IsActiveEffect(int buildingConfig) const;

    void Reset() override;

private:
    // Made on first use, when the effect table is sure to be loaded.
    mutable std::optional<std::vector<std::string>> m_PropValueList;
    std::vector<int> m_ActiveBuildingList;
};

class TDRoleSpecialEffectTable : public Table<TDRoleSpecialEffectTable, TDRoleSpecialEffect, int> {
public:
    static constexpr std::string_view FileName = "role_special_effect";

    TDRoleSpecialEffectTable() : Table("TDRoleSpecialEffect", Records::OnFirstLookup) {}

    using Table::GetData;
    // The row of the highest listed level that is not above this one.
    static const TDRoleSpecialEffect* GetData(int groupId, int level);
    // In file order until the group's first GetData, and ascending from then on; null for an unknown group.
    static const std::vector<int>* GetAllLvData(int groupId) { return self().m_LevelsOfGroup.Find(groupId); }

    static std::int64_t GetGroupIDAndLevelKey(int groupId, int level) { return CompositeKey(groupId, level); }

private:
    void ClearExtend() override;
    void CompleteRowHead(int key, IDataStreamReader& row) override;

    RowIndex m_RowOfLevel;
    ListIndex<int> m_LevelsOfGroup;
};

} // namespace Brell
