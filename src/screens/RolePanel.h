#pragma once

#include "screens/ScreenDeclarations.h"
#include "tables/game/PropHelper.h"

namespace Brell {

struct TDRole;
struct TDRoleUpgrade;

// Levels up the player's own role one step at a time: the role, its level and the steps through it, the effects
// now and after the next step, and the buy and ad buttons. Opened without arguments from the home's bubble.
class RolePanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<RolePanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void RefreshAll();

private:
    void OnRefreshAll(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnCurrencyChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void RefreshBasicInfo();
    void RefreshPropRoot();
    void RefreshBtnState();
    void OnUpgradeBtnEvent();
    void OnPlayAdsBtnEvent();
    // The row of the step after the held one; null at the top step or without a held row.
    const TDRoleUpgrade* NextStep() const;

    Base::Handle<Engine::Button> m_ReturnBtn;
    Base::Handle<Engine::Image> m_RoleIcon;
    Base::Handle<Engine::Label> m_RoleName;
    Base::Handle<Engine::Label> m_LvContent;
    Base::Handle<Engine::Label> m_StepValue;
    Base::Handle<Engine::Node> m_StepFlagRoot;
    Base::Handle<Engine::Node> m_StepFlagCell;
    Base::Handle<Engine::Node> m_PropRoot;
    Base::Handle<Engine::Node> m_PropCell;
    Base::Handle<Engine::Button> m_UpgradeBtn;
    Base::Handle<Engine::Image> m_UpgradeCostIcon;
    Base::Handle<Engine::Label> m_UpgradeCostValue;
    Base::Handle<Engine::Label> m_UpgradeBtnTxt;
    Base::Handle<Engine::Node> m_CannotUpgradeFalg;
    Base::Handle<Engine::Button> m_PlayAdsBtn;
    Base::Handle<Engine::Label> m_StrengthTips;

    RoleModule* m_RoleModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    const TDRole* m_RoleData = nullptr;
    const TDRoleUpgrade* m_UpgradeData = nullptr;
    std::vector<int> m_AllStepDataList;
    std::vector<PropData> m_PropDataList;
    bool m_ValueIsScale = false;
};

} // namespace Brell
