/*
 * Shows what a building gains from its next star, what that star requires and what it costs, and
 * buys it. OnOpen resolves the building and its table data, then RefreshAll reads the star level
 * from the kernel and redraws everything from it. Changes of the ads state or of this building's
 * star lead back to RefreshAll. The upgrade button doesn't redraw anything itself: it writes the
 * new star to the kernel, and the resulting command updates the panel, or closes it at the highest
 * star.
 */
#include "screens/StarUpgradePanel.h"

#include "base/Log.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "tables/game/PropHelper.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"

#include <string>

namespace Brell {

void StarUpgradePanel::Describe(Engine::Fields<StarUpgradePanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &StarUpgradePanel::m_CloseBtn)
        .Add("m_CurrencyRoot", &StarUpgradePanel::m_CurrencyRoot)
        .Add("m_CusStarIcon", &StarUpgradePanel::m_CusStarIcon)
        .Add("m_CusStarRoot", &StarUpgradePanel::m_CusStarRoot)
        .Add("m_NextStarIcon", &StarUpgradePanel::m_NextStarIcon)
        .Add("m_NextStarRoot", &StarUpgradePanel::m_NextStarRoot)
        .Add("m_UpgradeDesRoot", &StarUpgradePanel::m_UpgradeDesRoot)
        .Add("m_LimitRoot", &StarUpgradePanel::m_LimitRoot)
        .Add("m_LimitCell", &StarUpgradePanel::m_LimitCell)
        .Add("m_CostIcon", &StarUpgradePanel::m_CostIcon)
        .Add("m_CostValue", &StarUpgradePanel::m_CostValue)
        .Add("m_UpgradeBtn", &StarUpgradePanel::m_UpgradeBtn)
        .Add("m_CannotUpgradeFlag", &StarUpgradePanel::m_CannotUpgradeFlag);
}

void StarUpgradePanel::OnPageCreate()
{
    // Without a kernel both modules stay null; the methods that use them check for that.
    if (DruneEngine::IKernel* const k = kernel()) {
        m_DataBaseModule = k->GetModule<DataBaseModule>();
        m_BuildingModule = k->GetModule<BuildingModule>();
    }
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &StarUpgradePanel::CloseSelf});
    if (m_UpgradeBtn)
        m_UpgradeBtn->onClick().Add({this, &StarUpgradePanel::OnUpgradeBtnEvent});
}

void StarUpgradePanel::OnOpen(ArgSpan args)
{
    DruneEngine::IKernel* const k = kernel();
    // Exactly one argument is taken as the building. With any other count a default id goes to the
    // existence check below.
    const ObjectID building = args.size() == 1 ? Helper::QueryStructArgs<ObjectID>(args, 0) : ObjectID();
    if (!k || !k->Exists(building))
        return;
    m_BuildingObj = building;
    const int uid = BuildingModule::GetBuildingId(building);
    m_BuildingData = TDBuildingTable::GetData(uid, false);
    if (!m_BuildingData) {
        Base::Log::Error("The {} input parameters({}) is invalid.", "StarUpgradePanel", uid);
        CloseSelf();
        return;
    }
    m_CusStar = k->GetInt(building, BuildingDefine::STAR_LEVEL);
    m_MaxStar = TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(m_BuildingData->starUpgradeID());
    if (m_CusStar >= m_MaxStar)
        return;
    // Subscribed only once the building, its data and its star limits are set, as the handlers
    // redraw from them.
    AddDynamicCommand(CommandID::OnAdsStateChanged, {this, &StarUpgradePanel::OnAdsStateChanged});
    AddDynamicCommand(CommandID::OnBuildingStarLevelChanged, {this, &StarUpgradePanel::OnBuildingStarLevelChanged});
    AttachPage(UIID::CurrencyPage, m_CurrencyRoot.get());
    RefreshAll();
}

void StarUpgradePanel::OnAdsStateChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshAll();
}

void StarUpgradePanel::OnBuildingStarLevelChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The command can concern another building; the first argument tells which one changed.
    if (args.GetObject(0) != m_BuildingObj)
        return;
    // Set just for this redraw, so the values pulse when the star has changed but not when the ads
    // state has.
    m_ValueIsScale = true;
    RefreshAll();
    m_ValueIsScale = false;
}

// The row that holds the limits and the price of the next star: the building's upgrade group,
// firstType() and the current star. Callers must expect null, both without building data and when
// the table has no such row.
const TDBuildingUpgrade* StarUpgradePanel::CurrentStep() const
{
    return m_BuildingData ? TDBuildingUpgradeTable::GetData(m_BuildingData->starUpgradeID(), firstType(), m_CusStar)
                          : nullptr;
}

void StarUpgradePanel::RefreshAll()
{
    DruneEngine::IKernel* const k = kernel();
    if (!k || !m_BuildingData)
        return;
    // The kernel holds the true star level; m_CusStar is a copy renewed on each redraw, and the
    // methods below rely on it.
    m_CusStar = k->GetInt(m_BuildingObj, BuildingDefine::STAR_LEVEL);
    // At the highest star there is no next step to show. With a maximum of 5, the panel at star 4
    // shows 4 and 5; buying writes 5, and the redraw that follows ends here.
    if (m_CusStar >= m_MaxStar) {
        CloseSelf();
        return;
    }
    // Must come before RefreshUpgradeDes, which makes one cell per type in this list.
    TDBuildingUpgradeTable::GetUpgradeTypeData(m_BuildingData->starUpgradeID(), m_TypeDataList);
    SetSprite(m_CusStarIcon.get(), m_BuildingData->GetBuildingStarIcon(m_CusStar));
    // One cell per star: at star 3 this row has three and the next one four.
    UIHelper::RefreshCell(m_CusStarRoot.get(), m_CusStar, {});
    SetSprite(m_NextStarIcon.get(), m_BuildingData->GetBuildingStarIcon(m_CusStar + 1));
    UIHelper::RefreshCell(m_NextStarRoot.get(), m_CusStar + 1, {});
    RefreshUpgradeDes();

    const TDBuildingUpgrade* const step = CurrentStep();
    if (!step)
        return;
    RefreshLimitRoot(*step);
    const ItemGroup& cost = step->costData();
    // An empty id is not looked up; the icon then gets an empty sprite name.
    const TDItem* const item = cost.itemID.empty() ? nullptr : TDItemTable::GetData(cost.itemID, false);
    SetSprite(m_CostIcon.get(), item ? std::string(item->icon()) : std::string());
    if (m_CostValue)
        m_CostValue->SetText(std::to_string(cost.count));
    // A balance equal to the price is enough. Only the price counts here: unmet limits show in
    // their own cells and are tested when the button is pressed.
    const bool affordable = m_DataBaseModule && m_DataBaseModule->GetCurrencyCount(cost.itemID) >= cost.count;
    Helper::SafeSetActive(m_CannotUpgradeFlag, !affordable);
    if (Engine::Image* const face = m_UpgradeBtn ? m_UpgradeBtn->node().GetComponent<Engine::Image>() : nullptr)
        face->SetEnabled(affordable);
}

void StarUpgradePanel::RefreshUpgradeDes()
{
    if (!m_BuildingData)
        return;
    const int group = m_BuildingData->starUpgradeID();
    // The cells work from local copies of the list, the star and the pulse flag, so one redraw
    // stays consistent even if the members change during it.
    const std::vector<int> types = m_TypeDataList;
    const int star = m_CusStar;
    const bool pulse = m_ValueIsScale;
    UIHelper::RefreshCell(m_UpgradeDesRoot.get(), static_cast<int>(types.size()), [&](Engine::Node& cell, int index) {
        const int type = types[static_cast<std::size_t>(index)];
        const TDBuildingUpgrade* const current = TDBuildingUpgradeTable::GetData(group, type, star);
        const TDBuildingUpgrade* const next = TDBuildingUpgradeTable::GetData(group, type, star + 1);
        // The upgrade type doubles as the id of the property whose icon and name the cell shows.
        const TDProp* const prop = TDPropTable::GetData(type, false);
        // A cell compares two rows, such as star 3 and star 4, so it needs both; if either or the
        // property is missing, the cell is hidden.
        if (!current || !next || !prop) {
            cell.SetActive(false);
            return;
        }
        // Shows the cell again in case an earlier redraw hid it.
        cell.SetActive(true);
        SetSprite(UIHelper::Find<Engine::Image>(&cell, "PropIcon"), prop->propIcon());
        if (Engine::Label* const name = UIHelper::Find<Engine::Label>(&cell, "PropName"))
            name->SetText(HelperExtend::ToLanguage(prop->propName()));
        Engine::Label* const cus = UIHelper::Find<Engine::Label>(&cell, "CusValue");
        Engine::Label* const nextValue = UIHelper::Find<Engine::Label>(&cell, "NextValue");
        if (cus)
            cus->SetText(PropHelper::GetShowValue(prop->iD(), current->param()));
        if (nextValue)
            nextValue->SetText(PropHelper::GetShowValue(prop->iD(), next->param()));
        if (pulse) {
            UIHelper::ScaleUI(cus ? &cus->node() : nullptr, Engine::Vec3(1));
            UIHelper::ScaleUI(nextValue ? &nextValue->node() : nullptr, Engine::Vec3(1));
        }
    });
}

// One cell per limit of the step, each with the level to reach and a mark for whether the building
// has reached it. The comparison must agree with IsReachLimit, or the marks would contradict what
// the button does.
void StarUpgradePanel::RefreshLimitRoot(const TDBuildingUpgrade& cusStarData)
{
    if (!m_BuildingModule || !m_BuildingData)
        return;
    const std::vector<BuildingStarLimitData>& limits = cusStarData.starLimitDataList();
    UIHelper::RefreshCell(
        m_LimitRoot.get(), m_LimitCell.get(), static_cast<int>(limits.size()), [&](Engine::Node& cell, int index) {
            const BuildingStarLimitData& limit = limits[static_cast<std::size_t>(index)];
            const int reached =
                m_BuildingModule->GetUpgradeTypeLevel(m_BuildingObj, static_cast<PropType>(limit.limitType));
            if (const TDProp* const prop = TDPropTable::GetData(limit.limitType, false)) {
                if (Engine::Label* const des = UIHelper::Find<Engine::Label>(&cell, "Des"))
                    des->SetText(HelperExtend::ToLanguageF("UI_StarUpgradePanel_UpgradeTypeDes",
                                                           HelperExtend::ToLanguage(prop->propName()), limit.limitLv));
            }
            // The two tests are opposites, so one flag is on and the other off: for a limit of 10,
            // level 10 is complete and level 9 is not.
            Helper::SafeSetActive(cell.Find("CompleteBg/CompleteFlag"), reached >= limit.limitLv);
            Helper::SafeSetActive(cell.Find("CompleteBg/UnCompleteFlag"), reached < limit.limitLv);
        });
}

// True when the building meets each limit of the current step; the first unmet one ends the
// search. A step without limits counts as reached, while a missing row or module counts as not
// reached.
bool StarUpgradePanel::IsReachLimit() const
{
    const TDBuildingUpgrade* const step = CurrentStep();
    if (!step || !m_BuildingModule)
        return false;
    for (const BuildingStarLimitData& limit : step->starLimitDataList()) {
        if (m_BuildingModule->GetUpgradeTypeLevel(m_BuildingObj, static_cast<PropType>(limit.limitType)) <
            limit.limitLv)
            return false;
    }
    return true;
}

// Tests in a fixed order: the highest star, then the limits, then the price. A player short of
// both levels and currency is therefore told about the levels only.
void StarUpgradePanel::OnUpgradeBtnEvent()
{
    DruneEngine::IKernel* const k = kernel();
    // Keeps the write below from raising the star past the maximum.
    if (!k || m_CusStar >= m_MaxStar)
        return;
    if (!IsReachLimit()) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_StarUpgradePanel_LimitCondiNotEnough"));
        return;
    }
    const TDBuildingUpgrade* const step = CurrentStep();
    if (!step || !m_DataBaseModule)
        return;
    if (m_DataBaseModule->GetCurrencyCount(step->costData().itemID) < step->costData().count) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_NotEnoughUpgrade"));
        return;
    }
    // The star's write redraws this panel at once, which moves the current star and may close the panel: what the
    // price needs is copied first.
    const ItemGroup cost = step->costData();
    // Held in a local for the same reason as the price: after the write the panel may be closed,
    // so its members are not read again.
    DataBaseModule* const currencies = m_DataBaseModule;
    // The balance has already been checked above, so the star is raised first and the price is
    // taken right after it.
    k->SetInt(m_BuildingObj, BuildingDefine::STAR_LEVEL, m_CusStar + 1);
    currencies->UseCurrency(cost.itemID, cost.count, "Normal");
}

} // namespace Brell
