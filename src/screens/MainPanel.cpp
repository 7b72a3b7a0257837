/*
 * Runs the heads-up display: it wires the buttons on creation, attaches the pages it carries and
 * keeps what is visible in step with the game. OnOpen subscribes to the commands and refreshes
 * everything once; after that a command reruns only the refresh steps it concerns. Those steps
 * read the modules afresh and do not depend on each other, so they can be repeated in whatever
 * order. Showing or hiding the display as a whole goes through SetHudShown, driven by other panels
 * opening and closing.
 */
#include "screens/MainPanel.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/EngineerModule.h"
#include "logic/RaffleModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "logic/TaskModule.h"
#include "screens/PubState.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"
#include "ui/UIPanelActive.h"

#include <algorithm>

namespace Brell {

void MainPanel::Describe(Engine::Fields<MainPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_PageRoot", &MainPanel::m_PageRoot)
        .Add("m_CanvasGroup", &MainPanel::m_CanvasGroup)
        .Add("m_SettingBtn", &MainPanel::m_SettingBtn)
        .Add("m_RaffleBtn", &MainPanel::m_RaffleBtn)
        .Add("m_ShopBtn", &MainPanel::m_ShopBtn)
        .Add("m_EngineerBtn", &MainPanel::m_EngineerBtn)
        .Add("m_EngineerRP", &MainPanel::m_EngineerRP)
        .Add("m_PubBtn", &MainPanel::m_PubBtn)
        .Add("m_FirstRechargeBtn", &MainPanel::m_FirstRechargeBtn)
        .Add("m_SkipAdsBtn", &MainPanel::m_SkipAdsBtn)
        .Add("m_TaskRoot", &MainPanel::m_TaskRoot);
}

void MainPanel::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel()) {
        m_BuildingModule = k->GetModule<BuildingModule>();
        m_ShopModule = k->GetModule<ShopModule>();
        m_EngineerModule = k->GetModule<EngineerModule>();
        m_RoleModule = k->GetModule<RoleModule>();
    }
    // Skips a button whose handle is empty, so one missing from the layout does not stop the
    // others from being wired.
    const auto bind = [this](const Base::Handle<Engine::Button>& button, void (MainPanel::*handler)()) {
        if (button)
            button->onClick().Add([this, handler] { (this->*handler)(); });
    };
    bind(m_SettingBtn, &MainPanel::OnSettingBtnEvent);
    bind(m_RaffleBtn, &MainPanel::OnRaffleBtnEvent);
    bind(m_ShopBtn, &MainPanel::OnShopBtnEvent);
    bind(m_EngineerBtn, &MainPanel::OnEngineerBtnEvent);
    bind(m_PubBtn, &MainPanel::OnPubBtnEvent);
    bind(m_FirstRechargeBtn, &MainPanel::OnFirstRechargeBtnEvent);
    // Shares its handler with the first-recharge button: both open the shop.
    bind(m_SkipAdsBtn, &MainPanel::OnFirstRechargeBtnEvent);

    AttachPage(UIID::CurrencyPage, m_PageRoot.get());
    // Opened as a panel of its own rather than attached under m_PageRoot, which is why SetHudShown
    // has to switch it separately.
    OpenDependPanel(UIID::JoystickTouchPanel);
    AttachPage(UIID::TruckOrderPage, m_PageRoot.get());
}

void MainPanel::OnOpen(ArgSpan)
{
    using C = CommandID;
    AddDynamicCommand(C::OnRaffleRewardShowStateChanged, {this, &MainPanel::OnRaffleRewardShowStateChanged});
    AddDynamicCommand(C::OnTaskStart, {this, &MainPanel::OnTaskStart});
    AddDynamicCommand(C::OnRoleRideStateChanged, {this, &MainPanel::OnRoleRideStateChanged});
    AddDynamicCommand(C::OnIAPPurchasedInfoRecLastChanged, {this, &MainPanel::OnIAPPurchasedInfoRecLastChanged});
    AddDynamicCommand(C::OnBuildingUnlock, {this, &MainPanel::OnBuildingUnlock});
    AddDynamicCommand(C::OnEngineerPieceCountChanged, {this, &MainPanel::OnEngineerPieceCountChanged});
    AddDynamicCommand(C::OnPanelOpen, {this, &MainPanel::OnPanelOpen});
    AddDynamicCommand(C::OnPanelClose, {this, &MainPanel::OnPanelClose});
    // Sets the state in both directions, so reopening also clears a hidden state left from before.
    SetHudShown(!IsHidingPanelOpen());
    RefreshAll();
}

// Closing while the HUD is hidden would otherwise leave the joystick's panel invisible with
// nothing here to bring it back.
void MainPanel::OnClose()
{
    // The joystick's panel may outlive this one.
    if (UIModule* const ui = uiModule())
        ui->SetPanelVisible(UIID::JoystickTouchPanel, true);
}

bool MainPanel::IsHidingPanelOpen() const
{
    // A panel opened before this one (the welcome back at start) was announced before the HUD listened. One still
    // loading announces itself when it opens, and one whose opening fails never hides the HUD.
    const UIModule* const ui = uiModule();
    // Without a UI module the answer is false, which leaves the HUD shown.
    return ui && std::ranges::any_of(ui->runningActives(), [](const std::shared_ptr<UIPanelActive>& running) {
               return running->hasOpened() && UIHelper::IsInForbidOperatePanel(running->id());
           });
}

void MainPanel::ShowDebugInfo(bool isShow)
{
    if (isShow)
        AttachPage(UIID::DebugInfoPage, m_PageRoot.get());
    else
        DettachPage(UIID::DebugInfoPage);
}

// Reads the state back from the raycast flag, which SetHudShown sets together with the alpha, so
// no separate bool has to be kept in step. Without a canvas group the HUD cannot be hidden, and
// the answer is true.
bool MainPanel::isHudShown() const
{
    return !m_CanvasGroup || m_CanvasGroup->blocksRaycasts();
}

void MainPanel::OnSettingBtnEvent()
{
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::SettingPanel);
}

void MainPanel::OnRaffleBtnEvent()
{
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::RafflePanel);
}

void MainPanel::OnShopBtnEvent()
{
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::ShopPanel);
}

void MainPanel::OnEngineerBtnEvent()
{
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::EngineerPanel);
}

void MainPanel::OnPubBtnEvent()
{
    // When the module reports all engineers full, the tap does nothing. Without the module this
    // test is skipped and the panel opens.
    if (m_EngineerModule && m_EngineerModule->IsAllEngineerFull(true))
        return;
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::RecruitPanel);
}

void MainPanel::OnFirstRechargeBtnEvent()
{
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::ShopPanel);
}

void MainPanel::OnRaffleRewardShowStateChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshRaffleReward();
}

void MainPanel::OnTaskStart(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    CheckAttachTaskPage();
}

void MainPanel::OnRoleRideStateChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshRideState();
}

void MainPanel::OnIAPPurchasedInfoRecLastChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    // One command covers purchases in general, so both offers that a purchase can end are checked
    // again.
    RefreshSkipAdsBtn();
    RefreshRideState();
}

void MainPanel::OnBuildingUnlock(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    // The building may be the pub, whose activation decides whether the pub, shop, engineer,
    // first-recharge and skip-ads buttons appear.
    RefreshPubBtnState();
    RefreshRideState();
    RefreshSkipAdsBtn();
    RefreshEngineerState();
}

void MainPanel::OnEngineerPieceCountChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshEngineerState();
}

void MainPanel::OnPanelOpen(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The first argument is the panel's id. One listed panel is enough to hide the HUD, so the
    // running panels need not be searched here.
    if (UIHelper::IsInForbidOperatePanel(static_cast<UIID>(args.GetInt32(0))))
        SetHudShown(false);
}

// With two listed panels open, closing the upper one still finds the lower and keeps the HUD
// hidden; closing the second shows it. This needs the closing panel to be off the running list, or
// no longer counted as opened, when the command arrives.
void MainPanel::OnPanelClose(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // A screen closed over another (a star upgrade over its building's screen) leaves the HUD hidden under that one.
    if (UIHelper::IsInForbidOperatePanel(static_cast<UIID>(args.GetInt32(0))))
        SetHudShown(!IsHidingPanelOpen());
}

void MainPanel::SetHudShown(bool shown)
{
    // Without a canvas group the joystick's panel is left alone too, so the two cannot get out of
    // step.
    if (!m_CanvasGroup)
        return;
    m_CanvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
    // Switched along with the alpha, because a fully transparent button would otherwise still take
    // taps.
    m_CanvasGroup->SetBlocksRaycasts(shown);
    // The joystick is part of the HUD: its ring would show under the screen's dim.
    if (UIModule* const ui = uiModule())
        ui->SetPanelVisible(UIID::JoystickTouchPanel, shown);
}

void MainPanel::RefreshAll()
{
    RefreshRaffleReward();
    CheckAttachTaskPage();
    RefreshRideState();
    RefreshSkipAdsBtn();
    RefreshPubBtnState();
    RefreshEngineerState();
}

void MainPanel::RefreshRaffleReward()
{
    DruneEngine::IKernel* const k = kernel();
    const RaffleModule* const raffle = k ? k->GetModule<RaffleModule>() : nullptr;
    Helper::SafeSetActive(m_RaffleBtn, raffle && raffle->isShowBaffleEntrance());
}

void MainPanel::CheckAttachTaskPage()
{
    // Runs at opening and at each task start, so this keeps the page from being attached twice.
    if (IsPageAttached(UIID::TaskPage))
        return;
    DruneEngine::IKernel* const k = kernel();
    const TaskModule* const tasks = k ? k->GetModule<TaskModule>() : nullptr;
    // An id of 0 or below counts as no task.
    if (!tasks || tasks->GetTaskId() <= 0)
        return;
    if (tasks->GetTaskState() != static_cast<int>(TaskState::Received))
        AttachPage(UIID::TaskPage, m_TaskRoot.get());
}

// The offer shows only while the vehicle has not been bought and the pub is activated. Without the
// shop module it stays hidden. RefreshSkipAdsBtn follows the same pattern for ad removal.
void MainPanel::RefreshRideState()
{
    Helper::SafeSetActive(m_FirstRechargeBtn, m_ShopModule && !m_ShopModule->IsPurchasedVehicle() &&
                                                  IsDeliciousnessActivated(kernel(), m_BuildingModule));
}

void MainPanel::RefreshSkipAdsBtn()
{
    Helper::SafeSetActive(m_SkipAdsBtn, m_ShopModule && !m_ShopModule->IsPurchasedRemoveAd() &&
                                            IsDeliciousnessActivated(kernel(), m_BuildingModule));
}

void MainPanel::RefreshPubBtnState()
{
    const bool activated = IsDeliciousnessActivated(kernel(), m_BuildingModule);
    Helper::SafeSetActive(m_PubBtn, activated);
    Helper::SafeSetActive(m_ShopBtn, activated);
    Helper::SafeSetActive(m_EngineerBtn, activated);
}

// Lights the mark on the engineer button when at least one owned engineer can be upgraded, and
// stops searching at the first one found.
void MainPanel::RefreshEngineerState()
{
    bool canUpgrade = false;
    const std::vector<std::string>* const engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer);
    if (engineers && m_EngineerModule && m_RoleModule) {
        for (const std::string& roleID : *engineers) {
            const TDRole* const role = TDRoleTable::GetData(roleID);
            if (!role || !m_EngineerModule->HasOwnEngineer(roleID))
                continue;
            const int step = m_RoleModule->GetStep(roleID);
            int usable = 0;
            int total = 0;
            m_RoleModule->GetCanUseChipNum(roleID, usable, total);
            const TDRoleUpgrade* const current = TDRoleUpgradeTable::GetData(role->upgradeGroupId(), step);
            const TDRoleUpgrade* const next = TDRoleUpgradeTable::GetData(role->upgradeGroupId(), step + 1);
            // The price is in the row of the current step. At step 2 with a cost of 10, 10 usable
            // chips light the mark and 9 do not; without a row for step 3 the engineer is at the
            // top and chips no longer matter.
            if (current && next && usable >= current->costChip()) {
                canUpgrade = true;
                break;
            }
        }
    }
    Helper::SafeSetActive(m_EngineerRP, canUpgrade);
}

} // namespace Brell
