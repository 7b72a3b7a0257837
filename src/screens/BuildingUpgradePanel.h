#pragma once

#include "screens/ScreenDeclarations.h"

namespace Brell {

class TDBuilding;
class TDBuildingUpgrade;

// The levels of one production building: one row per upgrade type, its stars with the way to the star upgrade, and
// the engineer slot with the way to the engineer choice. Opened with the building's object id.
class BuildingUpgradePanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<BuildingUpgradePanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void RefreshAll();

private:
    void RefreshBuildingInfo();
    void RefreshEngineerRoot();
    void OnBuildingStarLevelChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnEngineerWorkBuildingChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void ClickEngineerRoot();
    void OnUpgradeStarBtnEvent();
    int CurrentStar() const;
    int TopStar() const;

    Base::Handle<Engine::Button> m_BgCloseBtn;
    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Image> m_BuildingIcon;
    Base::Handle<Engine::Label> m_BuildingName;
    Base::Handle<Engine::Node> m_StarRoot;
    Base::Handle<Engine::Node> m_StarCell;
    Base::Handle<Engine::Button> m_UpgradeStarBtn;
    Base::Handle<Engine::Node> m_EngineerRoot;
    Base::Handle<Engine::Button> m_EngineerEmptyBtn;
    Base::Handle<Engine::Node> m_ManagerReignRoot;
    Base::Handle<Engine::Image> m_ManagerTypeIcon;
    Base::Handle<Engine::Node> m_UpgradeRoot;
    Base::Handle<Engine::Node> m_UpgradeCell;

    BuildingModule* m_BuildingModule = nullptr;
    EngineerModule* m_EngineerModule = nullptr;
    ObjectID m_CusObj;
    const TDBuilding* m_BuildingData = nullptr;
    std::vector<int> m_UpgradeTypeDataList;
};

// One upgrade type of a building: its level, the effect now and at the next level, and the price, paid in currency
// or with a rewarded ad. A row that holds no upgrade row ignores commands and taps.
class BuildingUpgradeCell final : public DruneBehaviour {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<BuildingUpgradeCell>& fields);

    void SetInfo(ObjectID objectId, int type);
    void RefreshAll();

    const TDBuildingUpgrade* upgradeData() const { return m_UpgradeData; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool TryGetData();
    // Takes the row of the building's current level; true when it differs from the one held.
    bool TakeCurrentRow();
    void RefreshBuildingBaseInfo();
    void OnRefreshCommand(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingUpgradeInfoRecChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnUpgradeBtnEvent();
    void OnPlayAdvBtnEvent();

    Base::Handle<Engine::Label> m_LvTxt;
    Base::Handle<Engine::Image> m_Icon;
    Base::Handle<Engine::Label> m_TypeName;
    Base::Handle<Engine::Node> m_UpgradeInfoRoot;
    Base::Handle<Engine::Label> m_CusValue;
    Base::Handle<Engine::Image> m_PropIcon;
    Base::Handle<Engine::Label> m_NextInfo;
    Base::Handle<Engine::Label> m_MaxInfo;
    Base::Handle<Engine::Button> m_PlayAdvBtn;
    Base::Handle<Engine::Button> m_UpgradeBtn;
    Base::Handle<Engine::Node> m_CannotEnoughFlag;
    Base::Handle<Engine::Image> m_CostIcon;
    Base::Handle<Engine::Label> m_CostValue;
    Base::Handle<Engine::Node> m_MaxTips;

    BuildingModule* m_BuildingModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    const TDBuildingUpgrade* m_UpgradeData = nullptr;
    ObjectID m_CusObject;
    bool m_ValueIsSacle = false;
};

} // namespace Brell
