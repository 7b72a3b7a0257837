/*
 * Describes the buildings, keyed by an integer id, with records made on first lookup. Some columns
 * hold text that packs several values: the star getters pick one entry at each call, while Reset
 * parses the unlock price once into a list kept in the record.
 */
#pragma once

#include "foundation/ItemGroup.h"
#include "tables/core/Table.h"

namespace Brell {

// A static building of the yard.
class TDBuilding : public TableRecord {
public:
    Column<int> uID{this, "UID"};
    Column<std::string> script{this, "Script"};
    // A list with one entry per star level, as are buildingIcon and starPrefabNames; read it
    // through the getter that takes a star level.
    Column<std::string> buildingStarIcon{this, "BuildingStarIcon"};
    Column<std::string> buildingIcon{this, "BuildingIcon"};
    // A key into the language table, not text to show; TDBuildingTable::GetName translates it.
    Column<std::string> buildingName{this, "BuildingName"};
    Column<std::string> inStoreItem1{this, "InStoreItem1"};
    Column<std::string> inStoreItem2{this, "InStoreItem2"};
    Column<std::string> outStoreItem{this, "OutStoreItem"};
    Column<std::string> starPrefabNames{this, "StarPrefabNames"};
    Column<glm::vec3> iconOffset{this, "IconOffset"};
    Column<int> preBuildingUID{this, "PreBuildingUID"};
    Column<int> lvUpgradeID{this, "LvUpgradeID"};
    Column<int> starUpgradeID{this, "StarUpgradeID"};
    Column<int> initStarLevel{this, "InitStarLevel"};
    Column<int> limitEngineerTyps{this, "LimitEngineerTyps"};
    Column<int> outItemCount{this, "OutItemCount"};
    Column<int> storeCapacity{this, "StoreCapacity"};
    Column<int> materialStoreCapacity{this, "MaterialStoreCapacity"};
    Column<int> workerMoveSpd{this, "WorkerMoveSpd"};
    // The raw form of costItemList.
    Column<std::string> unlockCost{this, "UnlockCost"};

    const std::vector<ItemGroup>& costItemList() const { return m_CostItemList; }

    // Stars count from 0; a level past the end of the list gives its last entry.
    std::string GetModePrefabName(int starLevel) const;
    std::string GetBuildingIcon(int starLevel) const;
    std::string GetBuildingStarIcon(int starLevel) const;

    // Derives the price list from unlockCost, so the columns must be filled before it runs.
    void Reset() override;

private:
    // Lives as long as the record, and costItemList hands out a reference to it.
    std::vector<ItemGroup> m_CostItemList;
};

class TDBuildingTable : public Table<TDBuildingTable, TDBuilding, int> {
public:
    static constexpr std::string_view FileName = "building";

    TDBuildingTable() : Table("TDBuilding", Records::OnFirstLookup) {}

    // In the current language; empty for an unknown building.
    static std::string GetName(int buildingId);
};

} // namespace Brell
