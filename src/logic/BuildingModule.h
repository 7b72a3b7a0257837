#pragma once

#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingDefine.h"
#include "tables/game/TDProp.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

class IEngineerInfo;
class IRoleInfo;
class TDBuilding;

// The rules of every building of the yard: the lists of those in the scene and of those activated, their state and
// unlock payments, their stores, their upgrade levels and star level, and the effect values that these and the
// assigned engineer give. Changes of a building's records and properties go out as broadcast commands.
class BuildingModule final : public DruneEngine::TLogicModule<BuildingModule> {
public:
    using ObjectID = DruneEngine::ObjectID;

    BuildingModule();

    // Lists and lookups. The lists hold buildings in the order they entered the scene; copy one before walking it
    // across calls that may unlock or remove buildings.

    const std::vector<ObjectID>& allBuildingList() const { return m_AllBuildingList; }
    const std::vector<ObjectID>& activeBuildingList() const { return m_AllActiveBuildingList; }
    ObjectID deliciousnessObj() const { return m_DeliciousnessObj; }
    ObjectID coinFactoryObj() const { return m_CoinFactoryObj; }

    static int GetBuildingId(ObjectID building) { return static_cast<int>(building.serial()); }
    // Whether or not it exists.
    static ObjectID GetBuildingObject(int uid);
    // The first building in the scene with that script; zero when none.
    ObjectID GetBuildingObject(std::string_view script) const;
    ObjectID GetBuildingObject(BuildingType type) const;
    // The one nearest to the main player; the first wins a tie.
    ObjectID FindNearestBuilding(std::string_view script) const;
    ObjectID FindNearestBuilding(BuildingType type) const;
    ObjectID GetObjByUID(int uid) const;
    ObjectID GetTradeCenter() const;
    // Activated parking spaces.
    int GetParkingSpaceCount() const;
    // Replaces the contents of `result` by the activated buildings with that script.
    void GetBuildingIDList(std::string_view script, std::vector<ObjectID>& result) const;

    // State and unlock

    BuildingStateEnum GetBuildingState(int uid);
    bool PreBuildingIsMeet(int uid);
    bool IsPreBuilding(int uid, int targetUID) const;
    bool ExistUnlockCondition(int uid) const;
    std::int32_t GetUnlockNeedCurrentValue(int uid, std::string_view itemID) const;
    // False only when the building object does not exist.
    bool AddUnlockNeedValue(int uid, std::string_view itemID, std::int32_t amount);

    // Stores. `record` is one of the three store records.

    // The product capacity for the output store, the material capacity for the others.
    int GetStoreCapacity(ObjectID building, std::string_view record) const;
    void GetSpaceInfo(ObjectID building, std::string_view record, int& current, int& maximum) const;
    std::string GetOutputItemId(ObjectID building) const;
    int GetOutputItemNum(ObjectID building) const;
    // A unit added hidden becomes visible by ShowItem, or by itself 10 s later.
    bool AddItem(ObjectID building, std::string_view record, std::string_view itemID, bool shown);
    bool ShowItem(ObjectID building, std::string_view record, std::string_view itemID);
    // Takes the oldest unit; with `checkShown` none while that one is hidden. Its cells, or nothing.
    std::optional<DruneEngine::VarList> RemoveLastItem(ObjectID building, std::string_view record, bool checkShown);

    // Upgrades, stars and effects. Levels start at 1.

    int GetUpgradeTypeLevel(ObjectID building, PropType type) const;
    // Sets that type's level; false above the table's highest level for the building's upgrade group.
    bool AddUpgradeTypeLevel(ObjectID building, PropType type, int level);
    // The contributions of an activated building's level and star level; 0 for any other.
    float GetUpgradeLevelParam(ObjectID building, PropType type);
    float GetUpgradeStarParam(ObjectID building, PropType type);
    // Level, star level and engineer together. Any id whose serial is a building UID will do.
    float GetAdditiveInfo(ObjectID object, PropType type);
    // Whether the engineer's special effect applies to the building.
    bool EffectIsValid(ObjectID building, std::string_view engineerRoleID);
    bool EffectIsValid(int buildingUID, std::string_view engineerRoleID);
    // At least 0.5.
    float GetFixedMoveSpeed(ObjectID building) const;
    std::string GetIcon(ObjectID building) const;
    std::string GetName(ObjectID building) const;

protected:
    void OnInit() override;
    void OnReset() override;

private:
    // What a building was loaded with, checked against its tables once it is created: a value that no play gives is
    // brought to the nearest one that play can give, with an error line, and a row that the save needs and the
    // package lacks is reported as damage to the package.
    void CheckLoadedState(ObjectID building);
    void CheckUpgradeGroups(int uid);
    void CheckUpgradeLevels(ObjectID building, const TDBuilding& row);
    void CheckStarLevel(ObjectID building, const TDBuilding& row);
    void CheckUnlockPaid(ObjectID building, const TDBuilding& row);
    void CheckStore(ObjectID building, std::string_view store);

    void OnSceneLeave(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnCreate(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnEntry(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnLeave(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingUnlock(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnClickUpgradeBtn(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnRoleLevelChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnEngineerWorkBuildingChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);

    void OnBuildingStoreRecLateChanged(ObjectID self, std::string_view record);
    void OnBuildingUpgradeInfoRecLateChanged(ObjectID self, std::string_view record);
    void OnUnlockNeedRecLateChanged(ObjectID self, std::string_view record);
    void OnBuildingStarLevelChanged(ObjectID self, std::string_view property, const DruneEngine::Var& old);

    BuildingStateEnum GetBuildingState(int uid, int depth);
    void RefreshActiveList();
    void SendWorkEngineerChanged(int uid);
    std::string ScriptOf(ObjectID building) const;

    IEngineerInfo* m_EngineerModule = nullptr;
    IRoleInfo* m_RoleModule = nullptr;

    std::vector<ObjectID> m_AllBuildingList;
    std::vector<ObjectID> m_AllActiveBuildingList;
    ObjectID m_DeliciousnessObj;
    ObjectID m_CoinFactoryObj;
    std::map<BuildingType, std::string_view> m_Type2Scripts;
};

} // namespace Brell
