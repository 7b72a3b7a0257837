/*
 * Shows the main player's role with its current upgrade step and lets the player raise it by one
 * step, for currency or for a watched ad. Opening resolves the role row, and a refresh then finds
 * the held upgrade row, from which the effect list and the buttons are drawn. The tap handlers
 * write nothing to the screen themselves: they change the step in the role module, and the level
 * and currency commands bring the redraw. Because those commands may arrive late, the handlers
 * look the step up again and do not rely on the held row.
 */
#include "screens/RolePanel.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/HelperExtend.h"
#include "foundation/text/LongToShortHelper.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "screens/AdReadiness.h"
#include "screens/RewardAds.h"
#include "screens/UpgradePropRow.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brell {

namespace {

constexpr std::string_view NextValueColor = "#48D76A";

// A float price cut toward zero, within the range of the amounts.
std::int64_t WholePrice(float price)
{
    // Written as a negated test so that NaN, for which each comparison is false, also ends as 0
    // together with zero and negative prices.
    if (!(price > 0))
        return 0;
    // The largest int64 rounds up to 2^63 as a float, which no longer fits when cast back. Half of
    // it, 2^62, is exact as a float and converts without overflow.
    constexpr auto top = static_cast<float>(std::numeric_limits<std::int64_t>::max()) / 2;
    // The cap comes before the cast, since casting a float beyond the integer range is undefined.
    // A price of 12.9 becomes 12.
    return static_cast<std::int64_t>(std::trunc(std::min(price, top)));
}

} // namespace

void RolePanel::Describe(Engine::Fields<RolePanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_ReturnBtn", &RolePanel::m_ReturnBtn)
        .Add("m_RoleIcon", &RolePanel::m_RoleIcon)
        .Add("m_RoleName", &RolePanel::m_RoleName)
        .Add("m_LvContent", &RolePanel::m_LvContent)
        .Add("m_StepValue", &RolePanel::m_StepValue)
        .Add("m_StepFlagRoot", &RolePanel::m_StepFlagRoot)
        .Add("m_StepFlagCell", &RolePanel::m_StepFlagCell)
        .Add("m_PropRoot", &RolePanel::m_PropRoot)
        .Add("m_PropCell", &RolePanel::m_PropCell)
        .Add("m_UpgradeBtn", &RolePanel::m_UpgradeBtn)
        .Add("m_UpgradeCostIcon", &RolePanel::m_UpgradeCostIcon)
        .Add("m_UpgradeCostValue", &RolePanel::m_UpgradeCostValue)
        .Add("m_UpgradeBtnTxt", &RolePanel::m_UpgradeBtnTxt)
        .Add("m_CannotUpgradeFalg", &RolePanel::m_CannotUpgradeFalg)
        .Add("m_PlayAdsBtn", &RolePanel::m_PlayAdsBtn)
        .Add("m_StrengthTips", &RolePanel::m_StrengthTips);
}

// The modules are fetched once for the life of the page. They stay null without a kernel, and
// OnOpen then closes the panel. Each control is optional: a missing button just gets no listener.
void RolePanel::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel()) {
        m_RoleModule = k->GetModule<RoleModule>();
        m_DataBaseModule = k->GetModule<DataBaseModule>();
    }
    if (m_ReturnBtn)
        m_ReturnBtn->onClick().Add({this, &RolePanel::CloseSelf});
    if (m_UpgradeBtn)
        m_UpgradeBtn->onClick().Add({this, &RolePanel::OnUpgradeBtnEvent});
    if (m_PlayAdsBtn)
        m_PlayAdsBtn->onClick().Add({this, &RolePanel::OnPlayAdsBtnEvent});
}

// Needs OnPageCreate to have run, as it tests the modules fetched there. The role comes from the
// main player's ConfigID property, so an empty property or an id without a row closes the panel
// before anything is drawn.
void RolePanel::OnOpen(ArgSpan)
{
    AddDynamicCommand(CommandID::OnRoleLevelChanged, {this, &RolePanel::OnRefreshAll});
    AddDynamicCommand(CommandID::OnCurrencyChanged, {this, &RolePanel::OnCurrencyChanged});
    DruneEngine::IKernel* const k = kernel();
    const std::string configID = k ? k->GetString(k->GetMainPlayer(), "ConfigID") : std::string();
    m_RoleData = configID.empty() ? nullptr : TDRoleTable::GetData(configID, false);
    if (!m_RoleData || !m_RoleModule || !m_DataBaseModule) {
        CloseSelf();
        return;
    }
    RefreshAll();
}

// The order matters. RefreshBasicInfo sets m_UpgradeData and m_AllStepDataList, and the other two
// read them; called first, they would draw the step before the change.
void RolePanel::RefreshAll()
{
    RefreshBasicInfo();
    RefreshPropRoot();
    RefreshBtnState();
}

// Argument 0 of the command is compared with the shown role's id, so a change to another role
// leaves this panel alone.
void RolePanel::OnRefreshAll(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    if (!m_RoleData || args.GetString(0) != m_RoleData->configID())
        return;
    // The flag is up only during this refresh. RefreshPropRoot reads it to make values pulse after
    // a step change, while the plain refresh of OnOpen draws them still.
    m_ValueIsScale = true;
    RefreshAll();
    m_ValueIsScale = false;
}

// The role's step has not moved, so only the price check and the buttons are redone, against the
// row already held.
void RolePanel::OnCurrencyChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshBtnState();
}

// Steps are numbered through the whole group, not anew for each level: from step 15 this looks up
// 16 even when 16 belongs to the next level.
const TDRoleUpgrade* RolePanel::NextStep() const
{
    return m_UpgradeData ? TDRoleUpgradeTable::GetData(m_UpgradeData->groupID(), m_UpgradeData->step() + 1) : nullptr;
}

void RolePanel::RefreshBasicInfo()
{
    if (!m_RoleData || !m_RoleModule)
        return;
    SetSprite(m_RoleIcon.get(), m_RoleData->roleIcon());
    if (m_RoleName)
        m_RoleName->SetText(HelperExtend::ToLanguage(m_RoleData->roleName()));
    const std::string roleID = m_RoleData->configID();
    // A role with no step or level yet counts as being at 1, so a stored 0 still finds the first
    // row. The two tap handlers use the same floor for the step and must stay in line with it.
    const int step = std::max(m_RoleModule->GetStep(roleID), 1);
    const int level = std::max(m_RoleModule->GetLevel(roleID), 1);
    if (m_LvContent)
        m_LvContent->SetText(std::to_string(level));
    const int group = m_RoleData->upgradeGroupId();
    // Replaced even when no row is found. The null then makes NextStep, RefreshPropRoot and
    // RefreshBtnState stop early, so their parts keep what they showed.
    m_UpgradeData = TDRoleUpgradeTable::GetData(group, step);
    if (!m_UpgradeData)
        return;
    const std::vector<int>* steps = TDRoleUpgradeTable::GetAllLevelData(group, level);
    // The old list has to go as well, because RefreshBtnState would otherwise compare the new step
    // with the last step of another level. The flags are cut to none.
    if (!steps || steps->empty()) {
        m_AllStepDataList.clear();
        UIHelper::RefreshCell(m_StepFlagRoot.get(), m_StepFlagCell.get(), 0, {});
        return;
    }
    // The list holds the step numbers of this level in rising order. With steps 11 to 15 and the
    // role at 13, done is 2, the text reads "2/4" and two of four flags are filled.
    int done = step - steps->front();
    if (!NextStep()) {
        // At the top step the bar of the previous level is shown full.
        const std::vector<int>* previous = TDRoleUpgradeTable::GetAllLevelData(group, level - 1);
        // With five steps in the previous level, done becomes 4 and the text "4/4". If there is no
        // such level, the list and count of the current one stand.
        if (previous && !previous->empty()) {
            steps = previous;
            done = static_cast<int>(previous->size()) - 1;
        }
    }
    // At the top step this holds the previous level's steps, not the role's own. RefreshBtnState
    // does not read it then, since it returns earlier when there is no next step.
    m_AllStepDataList = *steps;
    // The bar counts the moves between steps, so a level of five steps has four flags. A level
    // with a single step shows "0/0" and no flag.
    const int count = static_cast<int>(m_AllStepDataList.size());
    if (m_StepValue)
        m_StepValue->SetText(HelperExtend::SafeFormat("{0}/{1}", done, count - 1));
    UIHelper::RefreshCell(m_StepFlagRoot.get(), m_StepFlagCell.get(), count - 1, [done](Engine::Node& cell, int index) {
        Helper::SafeSetActive(cell.Find("Fill"), index < done);
    });
}

// Pairs the effects of the held row with those of the next one. At the top step the second side is
// an empty string, and isReachMax tells the cells that there is nothing to compare with.
void RolePanel::RefreshPropRoot()
{
    if (!m_UpgradeData)
        return;
    const TDRoleUpgrade* const next = NextStep();
    const bool isReachMax = next == nullptr;
    PropHelper::GetPropAddInfo(m_UpgradeData->props(), next ? std::string_view(next->props()) : std::string_view(),
                               m_PropDataList);
    // Working on a copy keeps the entry references valid even if m_PropDataList is filled again
    // while the cells are being set up.
    const std::vector<PropData> entries = m_PropDataList;
    const bool pulse = m_ValueIsScale;
    const Engine::Color nextColor = EngineerHelper::ParseHtmlColor(NextValueColor);
    UIHelper::RefreshCell(
        m_PropRoot.get(), m_PropCell.get(), static_cast<int>(entries.size()), [&](Engine::Node& cell, int index) {
            const PropData& entry = entries[static_cast<std::size_t>(index)];
            const std::optional<UpgradePropLabels> labels = ShowUpgradeProp(*this, cell, entry, isReachMax, nextColor);
            if (!labels)
                return;
            Helper::SafeSetActive(cell.Find("Arrow"), !isReachMax && !entry.isInvalid());
            // Only entries that the next step will change are pulsed: one going from 10 to 12
            // moves, one staying at 10 does not. Either label may be missing, hence the null
            // checks.
            if (pulse && entry.nextPropValue != entry.curValue) {
                UIHelper::ScaleUI(labels->current ? &labels->current->node() : nullptr, Engine::Vec3(1));
                UIHelper::ScaleUI(labels->next ? &labels->next->node() : nullptr, Engine::Vec3(1));
            }
        });
}

void RolePanel::RefreshBtnState()
{
    // Without the current row there is nothing to buy; the buttons keep what they showed.
    if (!m_UpgradeData || !m_DataBaseModule)
        return;
    const bool hasNext = NextStep() != nullptr;
    // A first setting from hasNext alone, which is final at the top step: both buttons hidden, the
    // tips shown. Below the top, the lines after the price check set all three again.
    Helper::SafeSetActive(m_UpgradeBtn, hasNext);
    Helper::SafeSetActive(m_PlayAdsBtn, hasNext);
    Helper::SafeSetActive(m_StrengthTips, !hasNext);
    if (m_StrengthTips)
        m_StrengthTips->SetText(
            HelperExtend::ToLanguage(hasNext ? "UI_RolePanel_StrengthenTips" : "UI_RolePanel_MaxTips"));
    if (!hasNext)
        return;
    const std::string currency = m_UpgradeData->costMoney();
    const float price = m_UpgradeData->costMoneyValue();
    // A balance equal to the price is enough: at a price of 100, 99 is short and 100 is not.
    const bool isShort = price > static_cast<float>(m_DataBaseModule->GetCurrencyCount(currency));
    const bool ad = AdReadiness::IsRewardReady() && m_UpgradeData->adUpdate();
    // These two conditions are opposites, so exactly one button shows. With a price of 100 and a
    // balance of 40, the ad button shows if the row allows ads and one is ready, otherwise the buy
    // button does. With a balance of 150 the buy button shows either way.
    Helper::SafeSetActive(m_PlayAdsBtn, ad && isShort);
    Helper::SafeSetActive(m_UpgradeBtn, !ad || !isShort);
    Helper::SafeSetActive(m_CannotUpgradeFalg, isShort);
    // Only the button's image is switched off, not its click listener. OnUpgradeBtnEvent checks
    // the price itself and answers a short balance with a message.
    if (Engine::Image* const face = m_UpgradeBtn ? m_UpgradeBtn->node().GetComponent<Engine::Image>() : nullptr)
        face->SetEnabled(!isShort);
    // Without a step list the step counts as not the last.
    const bool isLastStep = !m_AllStepDataList.empty() && m_UpgradeData->step() == m_AllStepDataList.back();
    // After the last step of a level the next one opens a new level, so the caption differs there.
    // In a level with steps 11 to 15 that is the case at 15.
    if (m_UpgradeBtnTxt)
        m_UpgradeBtnTxt->SetText(
            HelperExtend::ToLanguage(isLastStep ? "UI_RolePanel_UpgradeBtnTxt" : "UI_RolePanel_StrengthBtnTxt"));
    // Overrides the hiding done above for a role that can still rise: the tips stay up on ordinary
    // steps and go on the last step of a level.
    Helper::SafeSetActive(m_StrengthTips, !isLastStep);
    // With no currency named, or no item row for it, the icon and the price keep their previous
    // content.
    if (const TDItem* const item = currency.empty() ? nullptr : TDItemTable::GetData(currency, false)) {
        SetSprite(m_UpgradeCostIcon.get(), item->icon());
        if (m_UpgradeCostValue)
            m_UpgradeCostValue->SetText(
                LongToShortHelper::Long2ShortStr(WholePrice(price), true, "", LongToShortHelper::ShortType::ShortLine));
    }
}

void RolePanel::OnUpgradeBtnEvent()
{
    if (!m_RoleData || !m_RoleModule || !m_DataBaseModule)
        return;
    // Read the role's step afresh: a tap may come before this panel has heard of the last step change.
    const std::string roleID = m_RoleData->configID();
    const TDRoleUpgrade* const row =
        TDRoleUpgradeTable::GetData(m_RoleData->upgradeGroupId(), std::max(m_RoleModule->GetStep(roleID), 1));
    // Checked before paying, so that a role already at the top is not charged for a step that does
    // not exist.
    if (!row || !TDRoleUpgradeTable::GetData(row->groupID(), row->step() + 1))
        return;
    const float price = row->costMoneyValue();
    if (price > static_cast<float>(m_DataBaseModule->GetCurrencyCount(row->costMoney()))) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_NotEnoughUpgrade"));
        return;
    }
    // Everything needed after the payment is held in locals, because spending can set off commands
    // that run this panel's handlers before UseCurrency returns.
    const int nextStep = row->step() + 1;
    RoleModule* const roles = m_RoleModule;
    // The step rises only if the payment reports success. The amount is the whole part of the
    // price, the same number the button shows in short form.
    if (m_DataBaseModule->UseCurrency(row->costMoney(), WholePrice(price), "Normal"))
        roles->SetStep(roleID, nextStep);
}

// Plays the ad without checking the price or the readiness again. No failure callback is passed,
// so a failed ad changes nothing here.
void RolePanel::OnPlayAdsBtnEvent()
{
    if (!m_RoleData || !m_RoleModule)
        return;
    // The grant may come late or twice: each raises one step from the step of then, never past the top.
    RoleModule* const roles = m_RoleModule;
    const std::string roleID = m_RoleData->configID();
    const int group = m_RoleData->upgradeGroupId();
    // The callback captures the module, the id and the group by value and not this panel, so a
    // grant can arrive after the panel has closed. Two grants starting from step 4 lead to 5 and
    // then 6.
    RewardAds::Play("RolePanelUpgrade", [roles, roleID, group](bool) {
        const int step = std::max(roles->GetStep(roleID), 1);
        if (TDRoleUpgradeTable::GetData(group, step + 1))
            roles->SetStep(roleID, step + 1);
    });
}

} // namespace Brell
