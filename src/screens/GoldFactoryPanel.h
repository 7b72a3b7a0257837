/*
 * Declares a panel whose data flows one way: from the tables and the building module into the
 * cached row and list, and from there into the controls held by handle.
 */
#pragma once

#include "screens/ScreenDeclarations.h"
#include "tables/game/PropHelper.h"

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class TDBuilding;
class TDBuildingUpgrade;

// The coins factory's upgrade screen: one level for all its upgrade types, one price, and a row per type with its
// value now and at the next level.
class GoldFactoryPanel final : public AbstractPanel {
public:
    static void Describe(Engine::Fields<GoldFactoryPanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

private:
    using ObjectID = DruneEngine::ObjectID;

    void OnBuildingUpgradeInfoRecChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args);
    void OnUnlockBtnEvent();
    void OnCloseBtnEvent() { CloseSelf(); }

    void RefreshAll();
    void GetUpgradeData();
    void RefreshBasicInfo();
    void RefreshPropRoot();
    void RefreshBtnState();
    void OnPropCell(Engine::Node& cell, const PropData& data, bool hasNext);
    ObjectID factory() const;

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Label> m_CusLvTips;
    Base::Handle<Engine::Node> m_Arrow;
    Base::Handle<Engine::Label> m_NextLvTips;
    Base::Handle<Engine::Node> m_PropRoot;
    Base::Handle<Engine::Node> m_PropCell;
    Base::Handle<Engine::Button> m_UnlockBtn;
    Base::Handle<Engine::Image> m_UnlockCostIcon;
    Base::Handle<Engine::Label> m_UnlockCostValue;
    Base::Handle<Engine::Node> m_CannotUpgrade;
    Base::Handle<Engine::Node> m_Line;
    Base::Handle<Engine::Node> m_Tips;

    BuildingModule* m_BuildingModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    std::vector<int> m_UpgradeTypeList;
    // Rebuilt by RefreshPropRoot; the cell callback indexes into it, so its order is the order of
    // the rows on screen.
    std::vector<PropData> m_PropDataList;
    // Table row of the building, set anew in OnOpen; null when the table has none, which closes
    // the panel.
    const TDBuilding* m_BuildingData = nullptr;
    // Row of the current level, which also holds the price of the next one; GetUpgradeData
    // replaces it.
    const TDBuildingUpgrade* m_UpgradeData = nullptr;
    bool m_ValueIsScale = false;
};

} // namespace Brell
