#pragma once

#include "engine/core/Color.h"
#include "screens/ScreenDeclarations.h"
#include "tables/game/PropHelper.h"

namespace Engine {
class RectTransform;
}

namespace Brell {

struct TDRole;
struct TDRoleUpgrade;

// Raises one engineer by one step, for pieces of that engineer and an amount of one currency: the engineer, its
// pieces toward the step, its effects now and after, and its special effect with the level at which it improves
// next. When pieces are missing it offers the way to the recruit panel. Opened with the engineer's role id.
class EngineerUpgradePanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<EngineerUpgradePanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void RefreshAll();

private:
    void OnRefreshAll(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnRoleLevelChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnCurrencyChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void RefreshBasicInfo();
    void RefreshPropRoot();
    void RefreshSpecialPropRoot();
    void RefreshBtnState();
    void OnBuyBtnEvent();
    void OnGoToBtnEvent();
    // The row of the engineer's level now, a level below 1 counting as 1; null without one.
    const TDRoleUpgrade* CurrentRow() const;
    // The held row's group at that key; null when there is none.
    const TDRoleUpgrade* RowAt(int key) const;
    int UsablePieces() const;

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Image> m_PaintIcon;
    Base::Handle<Engine::Button> m_UpgradeBtn;
    Base::Handle<Engine::Image> m_BuyCostIcon;
    Base::Handle<Engine::Label> m_BuyCostText;
    Base::Handle<Engine::Node> m_CannotUpgradeFlag;
    Base::Handle<Engine::Button> m_GoToBtn;
    Base::Handle<Engine::Node> m_EngineerIconRoot;
    Base::Handle<Engine::Label> m_EngineerName;
    Base::Handle<Engine::Image> m_NameLine;
    Base::Handle<Engine::Image> m_EngineerType;
    Base::Handle<Engine::Label> m_EngineerTypeName;
    Base::Handle<Engine::Label> m_LvContent;
    Base::Handle<Engine::RectTransform> m_OwnCountSlider;
    float m_SlideMaxLength = 0;
    Base::Handle<Engine::Label> m_OwnCountTxt;
    Base::Handle<Engine::Node> m_PropRoot;
    Base::Handle<Engine::Node> m_PropCell;
    Base::Handle<Engine::Node> m_SpecialPropRoot;
    Base::Handle<Engine::Label> m_SpecialPropDes;
    Base::Handle<Engine::Node> m_ActiveSpecialPropFlag;
    Base::Handle<Engine::Node> m_UnActiveSpecialpropFlag;
    Engine::Color m_ActiveSpecialPropColor;
    Engine::Color m_UnActiveSpecialPropColor;

    EngineerModule* m_EngineerModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    const TDRole* m_RoleData = nullptr;
    const TDRoleUpgrade* m_RoleUpgradeData = nullptr;
    std::vector<PropData> m_PropDataList;
    bool m_ValueIsSacle = false;
};

} // namespace Brell
