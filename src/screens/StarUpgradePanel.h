#pragma once

#include "screens/ScreenDeclarations.h"

namespace Brell {

class TDBuilding;
class TDBuildingUpgrade;

// Raises a production building's star level by one: the stars now and next, the effects that change, the upgrade
// levels that the step needs, and its price. Opened with the building's object id; closes itself at the top star.
class StarUpgradePanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<StarUpgradePanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void RefreshAll();
    // Every condition of the current star step is met; false without a step.
    bool IsReachLimit() const;
    void RefreshLimitRoot(const TDBuildingUpgrade& cusStarData);
    void RefreshUpgradeDes();

private:
    void OnAdsStateChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingStarLevelChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnUpgradeBtnEvent();
    // The star step of the current star: a row of the star group's first type.
    const TDBuildingUpgrade* CurrentStep() const;
    int firstType() const { return m_TypeDataList.empty() ? 0 : m_TypeDataList.front(); }

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Node> m_CurrencyRoot;
    Base::Handle<Engine::Image> m_CusStarIcon;
    Base::Handle<Engine::Node> m_CusStarRoot;
    Base::Handle<Engine::Image> m_NextStarIcon;
    Base::Handle<Engine::Node> m_NextStarRoot;
    Base::Handle<Engine::Node> m_UpgradeDesRoot;
    Base::Handle<Engine::Node> m_LimitRoot;
    Base::Handle<Engine::Node> m_LimitCell;
    Base::Handle<Engine::Image> m_CostIcon;
    Base::Handle<Engine::Label> m_CostValue;
    Base::Handle<Engine::Button> m_UpgradeBtn;
    Base::Handle<Engine::Node> m_CannotUpgradeFlag;

    BuildingModule* m_BuildingModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    ObjectID m_BuildingObj;
    const TDBuilding* m_BuildingData = nullptr;
    std::vector<int> m_TypeDataList;
    int m_CusStar = 0;
    int m_MaxStar = 0;
    bool m_ValueIsScale = false;
};

} // namespace Brell
