/*
 * Shows one engineer's current upgrade step and raises it by one step for pieces and currency.
 * OnOpen resolves the role and its upgrade row, and every redraw then works from that held row. A
 * click on the upgrade button changes only the modules; the panel follows through the commands it
 * listens to. A level change swaps the held row and redraws everything, a currency change redraws
 * only the buttons, and piece or workplace changes redraw everything with the same row.
 */
#include "screens/EngineerUpgradePanel.h"

#include "base/Log.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/HelperExtend.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/Numbers.h"
#include "logic/RoleModule.h"
#include "screens/EngineerIcon.h"
#include "screens/UpgradePropRow.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

#include <algorithm>

namespace Brell {

namespace {

constexpr std::string_view NextValueColor = "#48D76A";

// A float price cut toward zero, within the range of the amounts.
std::int64_t WholePrice(float price)
{
    // Zero, negative and NaN prices all fail the comparison and become 0, so the conversion only
    // sees positive values.
    return price > 0 ? Numbers::ToInt64(price) : 0;
}

// Takes the text by value so that callers can hand over a temporary, and skips labels that the
// layout left unset.
void SetText(const Base::Handle<Engine::Label>& label, std::string text)
{
    if (label)
        label->SetText(std::move(text));
}

} // namespace

void EngineerUpgradePanel::Describe(Engine::Fields<EngineerUpgradePanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &EngineerUpgradePanel::m_CloseBtn)
        .Add("m_PaintIcon", &EngineerUpgradePanel::m_PaintIcon)
        .Add("m_UpgradeBtn", &EngineerUpgradePanel::m_UpgradeBtn)
        .Add("m_BuyCostIcon", &EngineerUpgradePanel::m_BuyCostIcon)
        .Add("m_BuyCostText", &EngineerUpgradePanel::m_BuyCostText)
        .Add("m_CannotUpgradeFlag", &EngineerUpgradePanel::m_CannotUpgradeFlag)
        .Add("m_GoToBtn", &EngineerUpgradePanel::m_GoToBtn)
        .Add("m_EngineerIconRoot", &EngineerUpgradePanel::m_EngineerIconRoot)
        .Add("m_EngineerName", &EngineerUpgradePanel::m_EngineerName)
        .Add("m_NameLine", &EngineerUpgradePanel::m_NameLine)
        .Add("m_EngineerType", &EngineerUpgradePanel::m_EngineerType)
        .Add("m_EngineerTypeName", &EngineerUpgradePanel::m_EngineerTypeName)
        .Add("m_LvContent", &EngineerUpgradePanel::m_LvContent)
        .Add("m_OwnCountSlider", &EngineerUpgradePanel::m_OwnCountSlider)
        .Add("m_SlideMaxLength", &EngineerUpgradePanel::m_SlideMaxLength)
        .Add("m_OwnCountTxt", &EngineerUpgradePanel::m_OwnCountTxt)
        .Add("m_PropRoot", &EngineerUpgradePanel::m_PropRoot)
        .Add("m_PropCell", &EngineerUpgradePanel::m_PropCell)
        .Add("m_SpecialPropRoot", &EngineerUpgradePanel::m_SpecialPropRoot)
        .Add("m_SpecialPropDes", &EngineerUpgradePanel::m_SpecialPropDes)
        .Add("m_ActiveSpecialPropFlag", &EngineerUpgradePanel::m_ActiveSpecialPropFlag)
        .Add("m_UnActiveSpecialpropFlag", &EngineerUpgradePanel::m_UnActiveSpecialpropFlag)
        .Add("m_ActiveSpecialPropColor", &EngineerUpgradePanel::m_ActiveSpecialPropColor)
        .Add("m_UnActiveSpecialPropColor", &EngineerUpgradePanel::m_UnActiveSpecialPropColor);
}

// Runs before any engineer is known, so it only wires the buttons and fetches the modules. Without
// a kernel the module pointers stay null, and OnOpen then refuses to show anything.
void EngineerUpgradePanel::OnPageCreate()
{
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &EngineerUpgradePanel::CloseSelf});
    if (m_UpgradeBtn)
        m_UpgradeBtn->onClick().Add({this, &EngineerUpgradePanel::OnBuyBtnEvent});
    if (m_GoToBtn)
        m_GoToBtn->onClick().Add({this, &EngineerUpgradePanel::OnGoToBtnEvent});
    if (DruneEngine::IKernel* const k = kernel()) {
        m_EngineerModule = k->GetModule<EngineerModule>();
        m_DataBaseModule = k->GetModule<DataBaseModule>();
        m_RoleModule = k->GetModule<RoleModule>();
    }
}

void EngineerUpgradePanel::OnOpen(ArgSpan args)
{
    // Anything other than exactly one argument counts as an empty id, which ends in the error
    // branch below.
    const std::string roleID = args.size() == 1 ? Helper::QueryStringArgs(args, 0) : std::string();
    m_RoleData = roleID.empty() ? nullptr : TDRoleTable::GetData(roleID, false);
    // CurrentRow reads m_RoleData, so the role must be looked up first. It returns null for an
    // unknown role, which makes the check below cover both lookups.
    m_RoleUpgradeData = m_RoleModule && m_EngineerModule && m_DataBaseModule ? CurrentRow() : nullptr;
    if (!m_RoleData || !m_RoleUpgradeData) {
        Base::Log::Error("[EngineerUpgradePanel:OnOpen]no engineer to show for \"{}\"", roleID);
        CloseSelf();
        return;
    }
    // Subscribing only after the check means that a refused opening leaves no handlers behind, and
    // that the handlers start out with both rows set.
    AddDynamicCommand(CommandID::EngineerWorkBuildingChanged, {this, &EngineerUpgradePanel::OnRefreshAll});
    AddDynamicCommand(CommandID::OnEngineerPieceCountChanged, {this, &EngineerUpgradePanel::OnRefreshAll});
    AddDynamicCommand(CommandID::OnRoleLevelChanged, {this, &EngineerUpgradePanel::OnRoleLevelChanged});
    AddDynamicCommand(CommandID::OnCurrencyChanged, {this, &EngineerUpgradePanel::OnCurrencyChanged});
    RefreshAll();
}

const TDRoleUpgrade* EngineerUpgradePanel::CurrentRow() const
{
    if (!m_RoleData || !m_RoleModule)
        return nullptr;
    // Asks the role module for the level at each call, so it can already be ahead of
    // m_RoleUpgradeData. OnRoleLevelChanged relies on that difference to notice a step, and
    // OnBuyBtnEvent to price the right one.
    return TDRoleUpgradeTable::GetData(m_RoleData->upgradeGroupId(),
                                       std::max(m_RoleModule->GetLevel(m_RoleData->configID()), 1));
}

const TDRoleUpgrade* EngineerUpgradePanel::RowAt(int key) const
{
    // The group comes from the held row, so neighbouring steps are always looked up in the same
    // upgrade group. A null result for the following key is how the panel recognises the top step.
    return m_RoleUpgradeData ? TDRoleUpgradeTable::GetData(m_RoleUpgradeData->groupID(), key) : nullptr;
}

int EngineerUpgradePanel::UsablePieces() const
{
    // Both counts start at 0 because GetCanUseChipNum fills them by reference; without a module or
    // a role the answer is therefore 0. The total is required by the call but not used here.
    int usable = 0;
    int total = 0;
    if (m_RoleModule && m_RoleData)
        m_RoleModule->GetCanUseChipNum(m_RoleData->configID(), usable, total);
    return usable;
}

// Redraws from the held row and does not look up the level again. A caller that knows of a new
// level must replace m_RoleUpgradeData first, as OnRoleLevelChanged does.
void EngineerUpgradePanel::RefreshAll()
{
    RefreshBasicInfo();
    RefreshPropRoot();
    RefreshSpecialPropRoot();
    RefreshBtnState();
}

void EngineerUpgradePanel::OnRefreshAll(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshAll();
}

void EngineerUpgradePanel::OnCurrencyChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    // A balance affects nothing but whether the step can be paid for, so the effect rows and the
    // engineer card are left alone.
    RefreshBtnState();
}

void EngineerUpgradePanel::OnRoleLevelChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The command is heard for whichever role changed; the first argument is compared so that
    // another engineer's step does not redraw this panel.
    if (!m_RoleData || args.GetString(0) != m_RoleData->configID())
        return;
    const TDRoleUpgrade* const row = CurrentRow();
    // An unchanged row means there is nothing new to show, and returning here also keeps the value
    // labels from pulsing without cause.
    if (!row || row == m_RoleUpgradeData)
        return;
    m_RoleUpgradeData = row;
    // The flag is raised only around this one redraw. RefreshPropRoot reads it to pulse the
    // values, so redraws from the other commands stay still.
    m_ValueIsSacle = true;
    RefreshAll();
    m_ValueIsSacle = false;
}

void EngineerUpgradePanel::RefreshBasicInfo()
{
    if (!m_RoleData || !m_RoleUpgradeData)
        return;
    const TDRole& role = *m_RoleData;
    const TDRoleUpgrade& held = *m_RoleUpgradeData;
    if (EngineerIcon* const card = EngineerIcon::GetOrAllocate(m_EngineerIconRoot.get())) {
        card->SetInfo(role.configID());
        // The panel has its own level label and piece count, so the card shows neither.
        card->SetShowLv(false);
        card->SetShowPiece(false);
    }
    SetSprite(m_PaintIcon.get(), role.rolePic());
    SetText(m_EngineerName, HelperExtend::ToLanguage(role.roleName()));
    if (m_NameLine)
        m_NameLine->SetColor(EngineerHelper::GetQualityColor(role.managerQuality()));
    SetSprite(m_EngineerType.get(), EngineerHelper::GetEngineerTypeIcon(role.managerType()));
    SetText(m_EngineerTypeName, EngineerHelper::GetEngineerTypeName(role.managerType()));
    SetText(m_LvContent, std::to_string(held.step()));

    const bool hasNext = RowAt(held.level() + 1) != nullptr;
    const int usable = UsablePieces();
    const int need = held.costChip();
    // The bar is full at the top step, and a need of 0 gives an empty bar instead of a division by
    // zero. With 15 usable pieces of 20 needed the fraction is 0.75; with 30 of 20 it is 1.5,
    // which the clamp below cuts to 1.
    const float fraction = !hasNext ? 1.0f : need != 0 ? static_cast<float>(usable) / static_cast<float>(need) : 0.0f;
    if (m_OwnCountSlider)
        m_OwnCountSlider->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                                    std::clamp(fraction, 0.0f, 1.0f) * m_SlideMaxLength);
    // At the top the count is set against the last need there was.
    const TDRoleUpgrade* const previous = hasNext ? nullptr : RowAt(held.level() - 1);
    // With 7 pieces left at the top and a previous row that cost 20, the text reads 7/20. A group
    // with a single row has no previous one and shows a need of 0. Unlike the bar, the text is not
    // clamped, so 30/20 can appear.
    const int shownNeed = hasNext ? need : previous ? previous->costChip() : 0;
    SetText(m_OwnCountTxt, HelperExtend::SafeFormat("{0}/{1}", usable, shownNeed));
}

void EngineerUpgradePanel::RefreshPropRoot()
{
    if (!m_RoleUpgradeData)
        return;
    const TDRoleUpgrade* const next = RowAt(m_RoleUpgradeData->step() + 1);
    const bool isReachMax = next == nullptr;
    // At the top an empty string stands in for the next step's effects, so the list is built from
    // the current ones alone.
    PropHelper::GetPropAddInfo(m_RoleUpgradeData->props(), next ? std::string_view(next->props()) : std::string_view(),
                               m_PropDataList);
    // The cells are filled from a local copy, so they do not depend on the member list staying
    // unchanged while the callback runs.
    const std::vector<PropData> entries = m_PropDataList;
    const bool pulse = m_ValueIsSacle;
    const Engine::Color nextColor = EngineerHelper::ParseHtmlColor(NextValueColor);
    UIHelper::RefreshCell(
        m_PropRoot.get(), m_PropCell.get(), static_cast<int>(entries.size()), [&](Engine::Node& cell, int index) {
            const PropData& entry = entries[static_cast<std::size_t>(index)];
            const std::optional<UpgradePropLabels> labels = ShowUpgradeProp(*this, cell, entry, isReachMax, nextColor);
            // A row whose labels could not be filled is left without touching its arrow or pulsing
            // it.
            if (!labels)
                return;
            Helper::SafeSetActive(cell.Find("Arrow"), !isReachMax);
            if (pulse) {
                UIHelper::ScaleUI(labels->current ? &labels->current->node() : nullptr, Engine::Vec3(1));
                UIHelper::ScaleUI(labels->next ? &labels->next->node() : nullptr, Engine::Vec3(1));
            }
        });
}

void EngineerUpgradePanel::RefreshSpecialPropRoot()
{
    if (!m_RoleData || !m_RoleUpgradeData)
        return;
    const int group = m_RoleData->effectGroupID();
    // The effect is looked up by step, and an engineer without one at this step has the whole
    // block hidden.
    const TDRoleSpecialEffect* const effect = TDRoleSpecialEffectTable::GetData(group, m_RoleUpgradeData->step());
    Helper::SafeSetActive(m_SpecialPropRoot, effect != nullptr);
    if (!effect)
        return;
    std::string text = effect->GetPropDes();
    if (const std::vector<int>* const levels = TDRoleSpecialEffectTable::GetAllLvData(group)) {
        // Takes the first listed level above the effect's own, so the list must be ascending for
        // this to be the nearest improvement. With levels 1, 5 and 10 and an effect of level 5,
        // the extra line names 10; at level 10 no line is added.
        const auto later = std::ranges::find_if(*levels, [&](int level) { return level > effect->level(); });
        if (later != levels->end())
            text += "\n" + HelperExtend::ToLanguageF("UI_EngineerUpgradePanel_SpecialUpgradeDes", *later);
    }
    const int building = m_EngineerModule ? m_EngineerModule->GetEngineerWorkingBuilding(m_RoleData->configID()) : 0;
    // Building 0 means that the engineer works nowhere, so the effect is inactive without being
    // asked. Otherwise the effect itself decides whether it applies to that building.
    const bool active = building != 0 && effect->IsActiveEffect(building);
    Helper::SafeSetActive(m_ActiveSpecialPropFlag, active);
    Helper::SafeSetActive(m_UnActiveSpecialpropFlag, !active);
    if (m_SpecialPropDes) {
        m_SpecialPropDes->SetText(std::move(text));
        m_SpecialPropDes->SetColor(active ? m_ActiveSpecialPropColor : m_UnActiveSpecialPropColor);
    }
}

void EngineerUpgradePanel::RefreshBtnState()
{
    if (!m_RoleUpgradeData || !m_DataBaseModule)
        return;
    const TDRoleUpgrade& held = *m_RoleUpgradeData;
    const bool hasNext = RowAt(held.step() + 1) != nullptr;
    Helper::SafeSetActive(m_UpgradeBtn, hasNext);
    const int usable = UsablePieces();
    const bool enoughPieces = usable >= held.costChip();
    const bool ok = hasNext && enoughPieces &&
                    held.costMoneyValue() <= static_cast<float>(m_DataBaseModule->GetCurrencyCount(held.costMoney()));
    // The flag also shows at the top step, because ok requires a next row.
    Helper::SafeSetActive(m_CannotUpgradeFlag, !ok);
    // Only the button's image is switched off; the button itself stays active, so a click can
    // still reach OnBuyBtnEvent and bring up its message.
    if (Engine::Image* const face = m_UpgradeBtn ? m_UpgradeBtn->node().GetComponent<Engine::Image>() : nullptr)
        face->SetEnabled(ok);
    // Offered only for missing pieces. With 12 of 20 pieces it appears; with 20 of 20 and too
    // little currency it does not.
    Helper::SafeSetActive(m_GoToBtn, hasNext && !enoughPieces);
    // There is no price at the top, so the cost icon and text are left as they were.
    if (!hasNext)
        return;
    const std::string& currency = held.costMoney();
    if (const TDItem* const item = currency.empty() ? nullptr : TDItemTable::GetData(currency, false)) {
        SetSprite(m_BuyCostIcon.get(), item->icon());
        SetText(m_BuyCostText, LongToShortHelper::Long2ShortStr(WholePrice(held.costMoneyValue()), true, "",
                                                                LongToShortHelper::ShortType::ShortLine));
    }
}

void EngineerUpgradePanel::OnBuyBtnEvent()
{
    if (!m_RoleData || !m_RoleModule || !m_DataBaseModule)
        return;
    // Read the engineer's row afresh: what is charged is the price of the step that is raised, and nothing at the top.
    const TDRoleUpgrade* const row = CurrentRow();
    if (!row || !TDRoleUpgradeTable::GetData(row->groupID(), row->step() + 1))
        return;
    // Everything needed later is copied out now, because the calls below can change the panel's
    // state or close it.
    const std::string roleID = m_RoleData->configID();
    const std::string currency = row->costMoney();
    const float price = row->costMoneyValue();
    const int pieces = row->costChip();
    const int nextStep = row->step() + 1;
    if (price > static_cast<float>(m_DataBaseModule->GetCurrencyCount(currency))) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_NotEnoughUpgrade"));
        return;
    }
    // Missing pieces end the click without a message; RefreshBtnState already shows the go-to
    // button for that case.
    if (UsablePieces() < pieces)
        return;
    // Each of these broadcasts at once, and this panel redraws, or may close, inside them.
    RoleModule* const roles = m_RoleModule;
    // Currency goes first because its result can stop the purchase; on failure neither the pieces
    // nor the step have been touched. From here on only locals are used.
    if (!m_DataBaseModule->UseCurrency(currency, WholePrice(price), "Normal"))
        return;
    roles->UseChipNum(roleID, pieces);
    roles->SetStep(roleID, nextStep);
}

void EngineerUpgradePanel::OnGoToBtnEvent()
{
    // The recruit panel is not opened once IsAllEngineerFull reports true.
    if (m_EngineerModule && m_EngineerModule->IsAllEngineerFull(true))
        return;
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::RecruitPanel);
}

} // namespace Brell
