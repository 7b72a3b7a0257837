#pragma once

#include "engine/core/Color.h"
#include "screens/ScreenDeclarations.h"
#include "tables/game/PropHelper.h"

namespace Brell {

class TDBuilding;
struct TDRole;

// The engineer of one building: the one working there with its effects and special effect and a way to recall it,
// and the owned engineers of the building's type who work nowhere, each with an assign button. Opened with the
// building's UID.
class EngineerSelectPanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<EngineerSelectPanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void RefreshAll();

    const std::vector<std::string>& candidates() const { return m_EngineerUIDList; }

private:
    void OnRefreshAll(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void EngineerWorkBuildingChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void RefreshReginEngineerRoot();
    void RefreshSelectProp();
    void RefreshOtherEngineer();
    void OnSelectRecallBtnEvent();

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Label> m_BuildingName;
    Base::Handle<Engine::Button> m_SelectRecallBtn;
    Base::Handle<Engine::Node> m_SelectEmptyRoot;
    Base::Handle<Engine::Node> m_SelectReginRoot;
    Base::Handle<Engine::Node> m_SelectPropRoot;
    Base::Handle<Engine::Node> m_SelectPropCell;
    Base::Handle<Engine::Node> m_SelectSpecialEffectRoot;
    Base::Handle<Engine::Node> m_SelectSpecialActiveFlag;
    Base::Handle<Engine::Node> m_SelectSpecialUnActiveFlag;
    Base::Handle<Engine::Label> m_SelectSpecialDes;
    Engine::Color m_SelectSpecialActiveColor;
    Engine::Color m_SelectSpecialUnActiveColor;
    Base::Handle<Engine::Node> m_EngineerRoot;
    Base::Handle<Engine::Node> m_EngineerCell;
    Base::Handle<Engine::Node> m_PageRoot;
    // Optional: the line shown instead of an empty candidate list.
    Base::Handle<Engine::Node> m_EngineerEmptyTips;

    EngineerModule* m_EngineerModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    BuildingModule* m_BuildingModule = nullptr;
    const TDBuilding* m_BuildingData = nullptr;
    std::string m_WorkingBuildingUID;
    std::vector<PropData> m_PropDataList;
    std::vector<std::string> m_EngineerUIDList;
};

// One owned engineer who could work in the building: its card, effects and special effect, and the assign button.
class EngineerSelectCell final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<EngineerSelectCell>& fields);

    // An id without a role row leaves the row as it was.
    void SetInfo(int buildingUID, std::string_view engineerUID);
    void RefreshAll();

protected:
    void OnCreate() override;

private:
    bool TryGetModules();
    void RefreshPropRoot();
    void RefreshSpecialDesRoot();
    void OnAssignBtnEvent();

    Base::Handle<Engine::Node> m_HeadIcon;
    Base::Handle<Engine::Node> m_PropRoot;
    Base::Handle<Engine::Node> m_PropCell;
    Base::Handle<Engine::Node> m_SpecialEffectRoot;
    Base::Handle<Engine::Node> m_SpecialActiveFlag;
    Base::Handle<Engine::Node> m_SpecialUnActiveFlag;
    Base::Handle<Engine::Label> m_SpecialDes;
    Engine::Color m_DesActiveColor;
    Engine::Color m_DesUnActiveColor;
    Base::Handle<Engine::Button> m_AssignBtn;
    Base::Handle<Engine::Node> m_UnOwnMask;

    EngineerModule* m_EngineerModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    const TDRole* m_RoleData = nullptr;
    const TDBuilding* m_BuildingData = nullptr;
    std::vector<PropData> m_PropDataList;
};

// Fills an effect row's "PropIcon", "PropTitle" and "PropValue"; false when the effect has no property row.
bool ShowEngineerProp(DruneBehaviour& owner, Engine::Node& row, const PropData& prop);

} // namespace Brell
