#pragma once

#include "base/Handle.h"
#include "kernel/values/ObjectID.h"
#include "screens/WorldDesc.h"

#include <string>
#include <vector>

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class BuildingModule;
class DataBaseModule;
class EngineerModule;
class TDBuilding;

// The name over a home place (home, pub, coins factory); over the coins factory also how full its coin output is.
class BuildingHeadUI final : public WorldDescBase {
public:
    static constexpr std::string_view Key = "BuildingHeadUI";
    static void Describe(Engine::Fields<BuildingHeadUI>& fields);

    void SetInfo(DruneEngine::ObjectID building);
    DruneEngine::ObjectID buildingObj() const { return m_BuildingObj; }

private:
    using ObjectID = DruneEngine::ObjectID;

    void OnEnable() override;
    void OnDisable() override { ClearDynamicCommand(); }
    void OnCoinsFactoryPropChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args);
    void OnLanguageTableSwitchFinish(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void RefreshCoinRoot();

    Base::Handle<Engine::Label> m_BuildingName;
    Base::Handle<Engine::Node> m_CoinRoot;
    Base::Handle<Engine::Node> m_FullCoinRoot;
    Base::Handle<Engine::Node> m_ProcessCoinRoot;
    Base::Handle<Engine::Node> m_FillValue;
    float m_FillMaxLength = 100;
    ObjectID m_BuildingObj;
    int m_BuildingId = 0;
    BuildingModule* m_BuildingModule = nullptr;
};

// The bubble over a building while the player stands in its trigger: its icon, a mark when an upgrade is affordable
// and one when an idle engineer could work there. A tap asks for the building's upgrade screen.
class UpgradeDesc final : public PoppingDesc {
public:
    static constexpr std::string_view Key = "UpgradeDesc";
    static void Describe(Engine::Fields<UpgradeDesc>& fields);

    void Refresh(DruneEngine::ObjectID buildingObj, int buildingId);
    void RefreshBuildingState();

private:
    using ObjectID = DruneEngine::ObjectID;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override { ClearDynamicCommand(); }
    void OnEngineerChanged(ObjectID, ObjectID, const DruneEngine::IVarList&) { RefreshAssignEngineerFlag(); }
    void OnUpgradeChanged(ObjectID, ObjectID, const DruneEngine::IVarList&) { RefreshUpgradeFlag(); }
    void FetchModules();
    void RefreshAssignEngineerFlag();
    void RefreshUpgradeFlag();

    Base::Handle<Engine::Button> m_Button;
    Base::Handle<Engine::Image> m_Icon;
    Base::Handle<Engine::Node> m_UpgradeFlag;
    Base::Handle<Engine::Node> m_CanAssignFlag;
    ObjectID m_BuildingObj;
    int m_BuildingId = 0;
    const TDBuilding* m_BuildingData = nullptr;
    EngineerModule* m_EngineerModule = nullptr;
    BuildingModule* m_BuildingModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    std::vector<std::string> m_EngineerUIDList;
    std::vector<int> m_UpgradeTypeDataList;
};

} // namespace Brell
