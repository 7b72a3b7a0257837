#pragma once

#include "base/Handle.h"
#include "kernel/values/ObjectID.h"
#include "ui/AbstractPage.h"

namespace DruneEngine {
class IVarList;
}

namespace Engine {
class Button;
class CanvasGroup;
class Node;
} // namespace Engine

namespace Brell {

class BuildingModule;
class EngineerModule;
class RoleModule;
class ShopModule;

// The heads-up display of the yard: the feature buttons, the currency bar, the truck-order cards and the task line.
// It hides itself while a full-screen feature panel is open.
class MainPanel final : public AbstractPanel {
public:
    static void Describe(Engine::Fields<MainPanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void OnClose() override;

    // Attaches or detaches the debug page. Nothing in the game calls it.
    void ShowDebugInfo(bool isShow);

    bool isHudShown() const;

private:
    using ObjectID = DruneEngine::ObjectID;

    void OnSettingBtnEvent();
    void OnRaffleBtnEvent();
    void OnShopBtnEvent();
    void OnEngineerBtnEvent();
    void OnPubBtnEvent();
    void OnFirstRechargeBtnEvent();

    void OnRaffleRewardShowStateChanged(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnTaskStart(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnRoleRideStateChanged(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnIAPPurchasedInfoRecLastChanged(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnBuildingUnlock(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnEngineerPieceCountChanged(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnPanelOpen(ObjectID, ObjectID, const DruneEngine::IVarList& args);
    void OnPanelClose(ObjectID, ObjectID, const DruneEngine::IVarList& args);

    void RefreshAll();
    void RefreshRaffleReward();
    void CheckAttachTaskPage();
    void RefreshRideState();
    void RefreshSkipAdsBtn();
    void RefreshPubBtnState();
    void RefreshEngineerState();
    // The joystick's panel with it.
    void SetHudShown(bool shown);
    // Whether a panel that hides the HUD has opened and still runs.
    bool IsHidingPanelOpen() const;

    Base::Handle<Engine::Node> m_PageRoot;
    Base::Handle<Engine::CanvasGroup> m_CanvasGroup;
    Base::Handle<Engine::Button> m_SettingBtn;
    Base::Handle<Engine::Button> m_RaffleBtn;
    Base::Handle<Engine::Button> m_ShopBtn;
    Base::Handle<Engine::Button> m_EngineerBtn;
    Base::Handle<Engine::Node> m_EngineerRP;
    Base::Handle<Engine::Button> m_PubBtn;
    Base::Handle<Engine::Button> m_FirstRechargeBtn;
    Base::Handle<Engine::Button> m_SkipAdsBtn;
    Base::Handle<Engine::Node> m_TaskRoot;

    BuildingModule* m_BuildingModule = nullptr;
    ShopModule* m_ShopModule = nullptr;
    EngineerModule* m_EngineerModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
};

} // namespace Brell
