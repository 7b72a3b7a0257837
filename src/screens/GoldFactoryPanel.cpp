/*
 * Drives an upgrade screen on which the factory's upgrade types share one level and one price.
 * OnOpen loads the building's table row and its list of upgrade types, then RefreshAll runs.
 * GetUpgradeData has to go first there, because it stores the row of the current level in
 * m_UpgradeData and the other refresh steps draw the level, the property rows and the button from
 * it. A tap on the unlock button pays and raises the levels but does not redraw by itself. The
 * redraw comes with the building-upgrade command, which also sets off the scaling of the values.
 */
#include "screens/GoldFactoryPanel.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/LongToShortHelper.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"

namespace Brell {

namespace {

// Text colour of the new value while a next level exists; at the top level that label takes the
// current value's colour instead.
constexpr std::string_view NextLevelColor = "#48D76A";

} // namespace

void GoldFactoryPanel::Describe(Engine::Fields<GoldFactoryPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &GoldFactoryPanel::m_CloseBtn)
        .Add("m_CusLvTips", &GoldFactoryPanel::m_CusLvTips)
        .Add("m_Arrow", &GoldFactoryPanel::m_Arrow)
        .Add("m_NextLvTips", &GoldFactoryPanel::m_NextLvTips)
        .Add("m_PropRoot", &GoldFactoryPanel::m_PropRoot)
        .Add("m_PropCell", &GoldFactoryPanel::m_PropCell)
        .Add("m_UnlockBtn", &GoldFactoryPanel::m_UnlockBtn)
        .Add("m_UnlockCostIcon", &GoldFactoryPanel::m_UnlockCostIcon)
        .Add("m_UnlockCostValue", &GoldFactoryPanel::m_UnlockCostValue)
        .Add("m_CannotUpgrade", &GoldFactoryPanel::m_CannotUpgrade)
        .Add("m_Line", &GoldFactoryPanel::m_Line)
        .Add("m_Tips", &GoldFactoryPanel::m_Tips);
}

void GoldFactoryPanel::OnPageCreate()
{
    // Without a kernel both module pointers stay null, and OnOpen then closes the panel before
    // anything is drawn.
    if (DruneEngine::IKernel* const k = kernel()) {
        m_BuildingModule = k->GetModule<BuildingModule>();
        m_DataBaseModule = k->GetModule<DataBaseModule>();
    }
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &GoldFactoryPanel::OnCloseBtnEvent});
    if (m_UnlockBtn)
        m_UnlockBtn->onClick().Add({this, &GoldFactoryPanel::OnUnlockBtnEvent});
}

GoldFactoryPanel::ObjectID GoldFactoryPanel::factory() const
{
    return m_BuildingModule ? m_BuildingModule->coinFactoryObj() : ObjectID();
}

void GoldFactoryPanel::OnOpen(ArgSpan)
{
    m_BuildingData = TDBuildingTable::GetData(BuildingModule::GetBuildingId(factory()), false);
    // Closing here also skips the subscription and the first refresh, so nothing is drawn from a
    // missing table row.
    if (!m_BuildingData || !m_BuildingModule || !m_DataBaseModule) {
        CloseSelf();
        return;
    }
    // Emptied first, so that types from an earlier opening cannot stay in the list.
    m_UpgradeTypeList.clear();
    TDBuildingUpgradeTable::GetUpgradeTypeData(m_BuildingData->lvUpgradeID(), m_UpgradeTypeList);
    AddDynamicCommand(CommandID::OnBuildingUpgradeInfoRecChanged,
                      {this, &GoldFactoryPanel::OnBuildingUpgradeInfoRecChanged});
    RefreshAll();
}

void GoldFactoryPanel::OnBuildingUpgradeInfoRecChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The first argument is the building that changed; a change to a building other than the one
    // shown is ignored.
    if (!m_BuildingData || BuildingModule::GetBuildingId(args.GetObject(0)) != m_BuildingData->uID())
        return;
    // Raised only around this refresh, so that OnPropCell scales the values after a level change
    // but not when the panel opens. It works for cells filled before RefreshAll returns.
    m_ValueIsScale = true;
    RefreshAll();
    m_ValueIsScale = false;
}

void GoldFactoryPanel::RefreshAll()
{
    GetUpgradeData();
    RefreshBasicInfo();
    RefreshPropRoot();
    RefreshBtnState();
}

void GoldFactoryPanel::GetUpgradeData()
{
    if (!m_BuildingData || !m_BuildingModule)
        return;
    const int group = m_BuildingData->lvUpgradeID();
    // Takes the first type that can speak for the whole upgrade: one whose current row carries a
    // price, or one with no next row. With rows 1 to 10, a type at level 4 is chosen if row 4 has
    // a cost and passed over if that cost is empty; at level 10 it is chosen either way, since
    // there is no row 11.
    for (const int type : m_UpgradeTypeList) {
        const int level = m_BuildingModule->GetUpgradeTypeLevel(factory(), static_cast<PropType>(type));
        const TDBuildingUpgrade* const current = TDBuildingUpgradeTable::GetData(group, type, level);
        const TDBuildingUpgrade* const next = TDBuildingUpgradeTable::GetData(group, type, level + 1);
        if (!next || (current && !current->upgradeCost().empty())) {
            m_UpgradeData = current;
            return;
        }
    }
}

void GoldFactoryPanel::RefreshBasicInfo()
{
    if (!m_UpgradeData)
        return;
    const int level = m_UpgradeData->upgradeLevel();
    const TDBuildingUpgrade* const next =
        TDBuildingUpgradeTable::GetData(m_UpgradeData->groupID(), m_UpgradeData->upgradeType(), level + 1);
    if (m_CusLvTips)
        m_CusLvTips->SetText(std::to_string(level));
    // At level 4 with a row 5 the panel reads 4, arrow, 5. At the top level, say 10, the arrow and
    // the current label are hidden and the next label alone shows 10.
    Helper::SafeSetActive(m_Arrow, next != nullptr);
    Helper::SafeSetActive(m_CusLvTips, next != nullptr);
    if (m_NextLvTips)
        m_NextLvTips->SetText(std::to_string(next ? static_cast<int>(next->upgradeLevel()) : level));
}

void GoldFactoryPanel::RefreshPropRoot()
{
    m_PropDataList.clear();
    if (!m_UpgradeData || !m_BuildingData)
        return;
    const int group = m_BuildingData->lvUpgradeID();
    const int level = m_UpgradeData->upgradeLevel();
    bool hasNext = TDBuildingUpgradeTable::GetData(group, m_UpgradeData->upgradeType(), level + 1) != nullptr;
    // Each type is looked up at the level of m_UpgradeData, not at its own level. A type without a
    // row at that level gets no cell.
    for (const int type : m_UpgradeTypeList) {
        const TDBuildingUpgrade* const current = TDBuildingUpgradeTable::GetData(group, type, level);
        if (!current)
            continue;
        const TDBuildingUpgrade* const next = TDBuildingUpgradeTable::GetData(group, type, level + 1);
        // A missing next row is stored as 0; OnPropCell is told by hasNext not to show that 0 as a
        // value.
        m_PropDataList.push_back({type, current->param(), next ? static_cast<float>(next->param()) : 0.0f});
        hasNext = next != nullptr;
    }
    UIHelper::RefreshCell(m_PropRoot.get(), m_PropCell.get(), static_cast<int>(m_PropDataList.size()),
                          [this, hasNext](Engine::Node& cell, int index) {
                              OnPropCell(cell, m_PropDataList[static_cast<std::size_t>(index)], hasNext);
                          });
}

// Fills one row. With values 2 and 3 it shows 2, the arrow and 3 in the highlight colour. With
// equal values the arrow and the new value are hidden and only the current one stays. At the top
// level the current label is hidden, and the new label shows the current value in its place.
void GoldFactoryPanel::OnPropCell(Engine::Node& cell, const PropData& data, bool hasNext)
{
    const TDProp* const prop = TDPropTable::GetData(data.propId, false);
    if (!prop)
        return;
    SetSprite(UIHelper::Find<Engine::Image>(&cell, "PropIcon"), prop->propIcon());
    if (auto* const title = UIHelper::Find<Engine::Label>(&cell, "PropTitle"))
        title->SetText(HelperExtend::ToLanguage(prop->propName()));
    auto* const current = UIHelper::Find<Engine::Label>(&cell, "CusValue");
    if (current) {
        current->SetText(PropHelper::GetShowValue(data.propId, data.curValue));
        current->node().SetActive(hasNext);
    }
    // At the top level the next value is 0, so a current value above 0 still counts as a change;
    // that keeps the new label visible there to carry the final value.
    const bool changes =
        data.propId >= 1 && data.curValue != data.nextPropValue && !(data.curValue == 0 && data.nextPropValue == 0);
    Helper::SafeSetActive(cell.Find("Arrow"), hasNext && changes);
    auto* const next = UIHelper::Find<Engine::Label>(&cell, "NewValue");
    if (next) {
        next->node().SetActive(changes);
        if (changes) {
            next->SetColor(hasNext ? EngineerHelper::ParseHtmlColor(NextLevelColor)
                                   : (current ? current->color() : next->color()));
            next->SetText(PropHelper::GetShowValue(data.propId, hasNext ? data.nextPropValue : data.curValue));
        }
    }
    if (m_ValueIsScale) {
        if (current)
            UIHelper::ScaleUI(&current->node(), Engine::Vec3(1));
        if (next)
            UIHelper::ScaleUI(&next->node(), Engine::Vec3(1));
    }
}

void GoldFactoryPanel::RefreshBtnState()
{
    if (!m_UpgradeData || !m_DataBaseModule)
        return;
    const TDBuildingUpgrade* const next = TDBuildingUpgradeTable::GetData(
        m_UpgradeData->groupID(), m_UpgradeData->upgradeType(), m_UpgradeData->upgradeLevel() + 1);
    Helper::SafeSetActive(m_Tips, next != nullptr);
    Helper::SafeSetActive(m_Line, next != nullptr);
    Helper::SafeSetActive(m_UnlockBtn, next != nullptr);
    const ItemGroup& cost = m_UpgradeData->costData();
    // Needs a next level as well as the money, so the top level counts as not affordable and shows
    // the grey face too. Holding exactly the price is enough.
    const bool affordable = next && m_DataBaseModule->GetCurrencyCount(cost.itemID) >= cost.count;
    Helper::SafeSetActive(m_CannotUpgrade, !affordable);
    // The grey face's own words say the top level; while a price lies over it, they would only peek out under it.
    if (m_CannotUpgrade) {
        for (Engine::Node& child : m_CannotUpgrade->children())
            child.SetActive(next == nullptr);
    }
    // Only the button's image is switched off when the price cannot be met; its node stays active
    // as long as there is a next level.
    if (auto* const image = m_UnlockBtn ? m_UnlockBtn->node().GetComponent<Engine::Image>() : nullptr)
        image->SetEnabled(affordable);
    SetSprite(m_UnlockCostIcon.get(), TDItemTable::GetItemIcon(cost.itemID));
    if (m_UnlockCostValue)
        m_UnlockCostValue->SetText(LongToShortHelper::Long2ShortStr(cost.count));
}

void GoldFactoryPanel::OnUnlockBtnEvent()
{
    // Read again at the tap: a second tap before the level change has been announced must not pay twice.
    GetUpgradeData();
    if (!m_UpgradeData || !m_BuildingModule || !m_DataBaseModule)
        return;
    // The price stands in the row of the level being left: going from 4 to 5 costs what row 4
    // says, and row 5 only has to exist.
    const int group = m_UpgradeData->groupID();
    const int nextLevel = m_UpgradeData->upgradeLevel() + 1;
    if (!TDBuildingUpgradeTable::GetData(group, m_UpgradeData->upgradeType(), nextLevel))
        return;
    // Copied, so that the price checked is the price paid even if a refresh moves m_UpgradeData
    // on.
    const ItemGroup cost = m_UpgradeData->costData();
    if (m_DataBaseModule->GetCurrencyCount(cost.itemID) < cost.count) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_NotEnoughUpgrade"));
        return;
    }
    // Payment comes before the levels: if it is refused, no type is raised.
    if (!m_DataBaseModule->UseCurrency(cost.itemID, cost.count, "Normal"))
        return;
    const ObjectID building = factory();
    // Building, types and target level are held in locals, so a refresh during the loop cannot
    // change what the remaining types receive. Each call passes the level to reach, such as 5 when
    // leaving 4, not a step of 1.
    const std::vector<int> types = m_UpgradeTypeList;
    for (const int type : types)
        m_BuildingModule->AddUpgradeTypeLevel(building, static_cast<PropType>(type), nextLevel);
}

} // namespace Brell
