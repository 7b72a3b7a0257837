/*
 * Fills a panel from a building's object id and lets each of its upgrade types be raised from
 * there. OnPageCreate has to run first, since OnOpen needs the modules it fetches to turn the
 * object into its table row, subscribe to star and engineer changes, and draw. RefreshBuildingInfo
 * hands each upgrade type to a BuildingUpgradeCell, which from then on listens for commands
 * itself. The levels belong to BuildingModule; a cell only holds a pointer to the table row of the
 * level it last saw. A raise therefore changes the module first, and the cell moves to the new row
 * when it next looks the level up.
 */
#include "screens/BuildingUpgradePanel.h"

#include "base/Log.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/TaskModule.h"
#include "screens/AdReadiness.h"
#include "screens/EngineerIcon.h"
#include "screens/PubState.h"
#include "screens/RewardAds.h"
#include "tables/game/PropHelper.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

#include <algorithm>

namespace Brell {

namespace {

using DruneEngine::ObjectID;

// The upgrade row of the building's current level of that type, looked up afresh.
const TDBuildingUpgrade* CurrentRow(const BuildingModule& buildings, ObjectID building, int group, int type)
{
    // Null when the table has no row for this group, type and level, so callers test the result
    // before they keep it.
    return TDBuildingUpgradeTable::GetData(group, type,
                                           buildings.GetUpgradeTypeLevel(building, static_cast<PropType>(type)));
}

// Raises the type one level above the building's current one, when the table has that level. True when raised.
bool DoUpgradeTypeLv(BuildingModule& buildings, ObjectID building, int group, int type)
{
    const int level = buildings.GetUpgradeTypeLevel(building, static_cast<PropType>(type));
    // With rows up to level 5, a building at level 4 goes to 5. A further call finds no row 6 and
    // returns false with the level untouched.
    if (!TDBuildingUpgradeTable::GetData(group, type, level + 1))
        return false;
    // The argument is the level to reach, not a step of one.
    return buildings.AddUpgradeTypeLevel(building, static_cast<PropType>(type), level + 1);
}

// An empty or unknown item id gives an empty name instead of a failed lookup, so a row without a
// price can still be drawn.
std::string CurrencyIcon(std::string_view itemID)
{
    const TDItem* const item = itemID.empty() ? nullptr : TDItemTable::GetData(itemID, false);
    return item ? std::string(item->icon()) : std::string();
}

} // namespace

// The panel

void BuildingUpgradePanel::Describe(Engine::Fields<BuildingUpgradePanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_BgCloseBtn", &BuildingUpgradePanel::m_BgCloseBtn)
        .Add("m_CloseBtn", &BuildingUpgradePanel::m_CloseBtn)
        .Add("m_BuildingIcon", &BuildingUpgradePanel::m_BuildingIcon)
        .Add("m_BuildingName", &BuildingUpgradePanel::m_BuildingName)
        .Add("m_StarRoot", &BuildingUpgradePanel::m_StarRoot)
        .Add("m_StarCell", &BuildingUpgradePanel::m_StarCell)
        .Add("m_UpgradeStarBtn", &BuildingUpgradePanel::m_UpgradeStarBtn)
        .Add("m_EngineerRoot", &BuildingUpgradePanel::m_EngineerRoot)
        .Add("m_EngineerEmptyBtn", &BuildingUpgradePanel::m_EngineerEmptyBtn)
        .Add("m_ManagerReignRoot", &BuildingUpgradePanel::m_ManagerReignRoot)
        .Add("m_ManagerTypeIcon", &BuildingUpgradePanel::m_ManagerTypeIcon)
        .Add("m_UpgradeRoot", &BuildingUpgradePanel::m_UpgradeRoot)
        .Add("m_UpgradeCell", &BuildingUpgradePanel::m_UpgradeCell);
}

// Click handlers are added here and not in OnOpen, where every further open would add another set
// and one tap would then act several times.
void BuildingUpgradePanel::OnPageCreate()
{
    for (const Base::Handle<Engine::Button>& close : {m_BgCloseBtn, m_CloseBtn}) {
        if (close)
            close->onClick().Add({this, &BuildingUpgradePanel::CloseSelf});
    }
    if (m_UpgradeStarBtn)
        m_UpgradeStarBtn->onClick().Add({this, &BuildingUpgradePanel::OnUpgradeStarBtnEvent});
    if (m_EngineerEmptyBtn)
        m_EngineerEmptyBtn->onClick().Add({this, &BuildingUpgradePanel::ClickEngineerRoot});
    if (DruneEngine::IKernel* const k = kernel()) {
        m_BuildingModule = k->GetModule<BuildingModule>();
        m_EngineerModule = k->GetModule<EngineerModule>();
    }
}

// Accepts exactly one argument, the id of an existing object whose building id has a table row. On
// anything else it logs, closes the panel and leaves before a member is set or a command
// subscribed.
void BuildingUpgradePanel::OnOpen(ArgSpan args)
{
    DruneEngine::IKernel* const k = kernel();
    const ObjectID building = args.size() == 1 ? Helper::QueryStructArgs<ObjectID>(args, 0) : ObjectID();
    const TDBuilding* const row = k && m_BuildingModule && k->Exists(building)
                                      ? TDBuildingTable::GetData(BuildingModule::GetBuildingId(building), false)
                                      : nullptr;
    if (!row) {
        Base::Log::Error("The BuildingUpgradePanel input parameters is invalid.");
        CloseSelf();
        return;
    }
    // Both members must be set before RefreshAll, because the refresh methods read them and return
    // early or draw nothing useful without them.
    m_CusObj = building;
    m_BuildingData = row;
    AddDynamicCommand(CommandID::OnBuildingStarLevelChanged, {this, &BuildingUpgradePanel::OnBuildingStarLevelChanged});
    AddDynamicCommand(CommandID::EngineerWorkBuildingChanged,
                      {this, &BuildingUpgradePanel::OnEngineerWorkBuildingChanged});
    RefreshAll();
}

void BuildingUpgradePanel::RefreshAll()
{
    RefreshBuildingInfo();
    RefreshEngineerRoot();
}

int BuildingUpgradePanel::CurrentStar() const
{
    DruneEngine::IKernel* const k = kernel();
    return k ? k->GetInt(m_CusObj, BuildingDefine::STAR_LEVEL) : 0;
}

// Zero while no building is held. As the star button needs CurrentStar() < TopStar(), a top of 0
// also keeps that button hidden.
int BuildingUpgradePanel::TopStar() const
{
    return m_BuildingData ? TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(m_BuildingData->starUpgradeID()) : 0;
}

void BuildingUpgradePanel::RefreshBuildingInfo()
{
    if (!m_BuildingData || !m_BuildingModule)
        return;
    SetSprite(m_BuildingIcon.get(), m_BuildingModule->GetIcon(m_CusObj));
    if (m_BuildingName)
        m_BuildingName->SetText(m_BuildingModule->GetName(m_CusObj));

    const int star = CurrentStar();
    const int topStar = TopStar();
    // With a top of 3 and a current star of 1, three cells are laid out, only index 0 shows its
    // "Star" node, and the upgrade button is visible. At 3 of 3 all are lit and the button goes
    // away.
    Helper::SafeSetActive(m_StarRoot, topStar != 0);
    Helper::SafeSetActive(m_UpgradeStarBtn, star < topStar);
    UIHelper::RefreshCell(m_StarRoot.get(), m_StarCell.get(), topStar, [star](Engine::Node& cell, int index) {
        Helper::SafeSetActive(cell.Find("Star"), index < star);
    });

    TDBuildingUpgradeTable::GetUpgradeTypeData(m_BuildingData->lvUpgradeID(), m_UpgradeTypeDataList);
    // The reordering below works on a copy, so m_UpgradeTypeDataList keeps the order the table
    // gave.
    std::vector<int> types = m_UpgradeTypeDataList;
    // The line that the running task asks to raise comes first, where the player sees it without scrolling.
    DruneEngine::IKernel* const k = kernel();
    if (TaskModule* const tasks = k ? k->GetModule<TaskModule>() : nullptr) {
        // Moves just the guided type to the front and keeps the others in order: {4, 7, 9} with 9
        // guided becomes {9, 4, 7}. When the guided type is not in the list, find returns end and
        // the rotation must be skipped, as guided + 1 would then lie past the end.
        const auto guided = std::ranges::find(types, tasks->GetGuidedUpgradeType(m_BuildingData->uID()));
        if (guided != types.end())
            std::rotate(types.begin(), guided, guided + 1);
    }
    const ObjectID building = m_CusObj;
    // The list is captured by reference and is local to this method, so the callback is valid only
    // during this call.
    UIHelper::RefreshCell(m_UpgradeRoot.get(), m_UpgradeCell.get(), static_cast<int>(types.size()),
                          [&types, building](Engine::Node& cell, int index) {
                              if (BuildingUpgradeCell* const row = cell.GetComponent<BuildingUpgradeCell>())
                                  row->SetInfo(building, types[static_cast<std::size_t>(index)]);
                          });
}

// Has three outcomes: the whole slot is hidden while the pub is not activated, the empty button is
// shown when no engineer works here, or the engineer's card is shown. The button and the card root
// take opposite conditions, so they are not visible together.
void BuildingUpgradePanel::RefreshEngineerRoot()
{
    if (!m_BuildingData || !m_BuildingModule)
        return;
    const bool pubActive = IsDeliciousnessActivated(kernel(), m_BuildingModule);
    Helper::SafeSetActive(m_EngineerRoot, pubActive);
    if (!pubActive)
        return;
    const std::string roleID = m_EngineerModule ? m_EngineerModule->GetBuildingWorkEngineer(m_BuildingData->uID()) : "";
    Helper::SafeSetActive(m_EngineerEmptyBtn, roleID.empty());
    Helper::SafeSetActive(m_ManagerReignRoot, !roleID.empty());
    // Set before the early return below, so the engineer type this building accepts is updated for
    // an empty slot too.
    SetSprite(m_ManagerTypeIcon.get(), EngineerHelper::GetEngineerTypeIcon(m_BuildingData->limitEngineerTyps()));
    if (roleID.empty())
        return;
    EngineerIcon* const card = EngineerIcon::GetOrAllocate(m_ManagerReignRoot.get());
    if (!card)
        return;
    card->SetInfo(roleID);
    card->SetShowType(false);
    card->SetShowPiece(false);
    card->SetShowBuildingIcon(false);
    // A tap on the card opens the engineer choice, not the engineer's own upgrade panel.
    const Base::Handle<BuildingUpgradePanel> self(this);
    // The callback keeps a handle and tests it at the time of the tap, because the card's click
    // may come when the panel is no longer there.
    card->SetOnClick([self](Engine::Node&) {
        if (self)
            self->ClickEngineerRoot();
    });
}

// A star change redraws the whole building part, upgrade rows included, whichever object sent the
// command.
void BuildingUpgradePanel::OnBuildingStarLevelChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshBuildingInfo();
}

void BuildingUpgradePanel::OnEngineerWorkBuildingChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshEngineerRoot();
}

// Passes the building's table id as a 32-bit integer, whereas the star panel below is given the
// object id. The two are not interchangeable.
void BuildingUpgradePanel::ClickEngineerRoot()
{
    if (m_BuildingData && uiModule())
        uiModule()->OpenPanel(UIID::EngineerSelectPanel, {Arg(static_cast<std::int32_t>(m_BuildingData->uID()))});
}

void BuildingUpgradePanel::OnUpgradeStarBtnEvent()
{
    // Repeats the condition that shows the button, with the values of this moment, so a tap on a
    // button drawn earlier opens nothing once the top star is reached.
    if (m_BuildingData && uiModule() && CurrentStar() < TopStar())
        uiModule()->OpenPanel(UIID::StarUpgradePanel, {Arg(m_CusObj)});
}

// A row

void BuildingUpgradeCell::Describe(Engine::Fields<BuildingUpgradeCell>& fields)
{
    fields.Add("m_LvTxt", &BuildingUpgradeCell::m_LvTxt)
        .Add("m_Icon", &BuildingUpgradeCell::m_Icon)
        .Add("m_TypeName", &BuildingUpgradeCell::m_TypeName)
        .Add("m_UpgradeInfoRoot", &BuildingUpgradeCell::m_UpgradeInfoRoot)
        .Add("m_CusValue", &BuildingUpgradeCell::m_CusValue)
        .Add("m_PropIcon", &BuildingUpgradeCell::m_PropIcon)
        .Add("m_NextInfo", &BuildingUpgradeCell::m_NextInfo)
        .Add("m_MaxInfo", &BuildingUpgradeCell::m_MaxInfo)
        .Add("m_PlayAdvBtn", &BuildingUpgradeCell::m_PlayAdvBtn)
        .Add("m_UpgradeBtn", &BuildingUpgradeCell::m_UpgradeBtn)
        .Add("m_CannotEnoughFlag", &BuildingUpgradeCell::m_CannotEnoughFlag)
        .Add("m_CostIcon", &BuildingUpgradeCell::m_CostIcon)
        .Add("m_CostValue", &BuildingUpgradeCell::m_CostValue)
        .Add("m_MaxTips", &BuildingUpgradeCell::m_MaxTips);
}

void BuildingUpgradeCell::OnCreate()
{
    if (m_PlayAdvBtn)
        m_PlayAdvBtn->onClick().Add({this, &BuildingUpgradeCell::OnPlayAdvBtnEvent});
    if (m_UpgradeBtn)
        m_UpgradeBtn->onClick().Add({this, &BuildingUpgradeCell::OnUpgradeBtnEvent});
}

// Pairs with OnDisable, which drops the subscriptions again; without that, each enable would add
// to them. Currency and ad changes only redraw the row, while a level change goes through a
// handler of its own that first swaps the table row.
void BuildingUpgradeCell::OnEnable()
{
    AddDynamicCommand(CommandID::OnCurrencyChanged, {this, &BuildingUpgradeCell::OnRefreshCommand});
    AddDynamicCommand(CommandID::OnAdsStateChanged, {this, &BuildingUpgradeCell::OnRefreshCommand});
    AddDynamicCommand(CommandID::OnBuildingUpgradeInfoRecChanged,
                      {this, &BuildingUpgradeCell::OnBuildingUpgradeInfoRecChanged});
}

void BuildingUpgradeCell::OnDisable()
{
    ClearDynamicCommand();
}

// Caches both modules and reports true only when both are present. A failed fetch is tried again
// on the next call, so callers may use either pointer unchecked after a true result.
bool BuildingUpgradeCell::TryGetData()
{
    if (m_BuildingModule && m_DataBaseModule)
        return true;
    DruneEngine::IKernel* const k = kernel();
    if (!k)
        return false;
    m_BuildingModule = k->GetModule<BuildingModule>();
    m_DataBaseModule = k->GetModule<DataBaseModule>();
    return m_BuildingModule && m_DataBaseModule;
}

// Binds the cell to one building and type, and may be called again on the same cell with another
// type. The group comes from the building's row; without such a row group 0 is looked up.
void BuildingUpgradeCell::SetInfo(ObjectID objectId, int type)
{
    DruneEngine::IKernel* const k = kernel();
    if (!k || !k->Exists(objectId) || !TryGetData())
        return;
    m_CusObject = objectId;
    const int uid = BuildingModule::GetBuildingId(objectId);
    const TDBuilding* const building = TDBuildingTable::GetData(uid, false);
    const TDBuildingUpgrade* const row =
        CurrentRow(*m_BuildingModule, objectId, building ? building->lvUpgradeID() : 0, type);
    if (!row) {
        Base::Log::Error("type{} in building{} do not exit", type, uid);
        // With the pointer cleared, later commands and taps on this cell return at their first
        // test instead of acting on the type it held before.
        m_UpgradeData = nullptr;
        node().SetActive(false);
        return;
    }
    // Brings back a cell that an earlier call hid for want of a row.
    node().SetActive(true);
    m_UpgradeData = row;
    RefreshBuildingBaseInfo();
}

void BuildingUpgradeCell::RefreshAll()
{
    RefreshBuildingBaseInfo();
}

bool BuildingUpgradeCell::TakeCurrentRow()
{
    if (!m_UpgradeData || !TryGetData())
        return false;
    const TDBuildingUpgrade* const row =
        CurrentRow(*m_BuildingModule, m_CusObject, m_UpgradeData->groupID(), m_UpgradeData->upgradeType());
    // Rows are compared by address, which relies on the table returning the same object for the
    // same level. When nothing is found, the row already held stays in place.
    if (!row || row == m_UpgradeData)
        return false;
    m_UpgradeData = row;
    return true;
}

void BuildingUpgradeCell::OnRefreshCommand(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshBuildingBaseInfo();
}

// The command does not say here which type was raised, so each row checks its own level. Rows that
// did not move stop at the test, and only the raised one redraws with the scale effect.
void BuildingUpgradeCell::OnBuildingUpgradeInfoRecChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    if (!TakeCurrentRow())
        return;
    // The flag is up for this single redraw; left on, every currency or ad change would play the
    // effect as well.
    m_ValueIsSacle = true;
    RefreshBuildingBaseInfo();
    m_ValueIsSacle = false;
}

// Draws from the row already held and does not look up the level, so a caller that expects a new
// level must take the new row first. The TryGetData test also covers the unchecked use of
// m_DataBaseModule further down.
void BuildingUpgradeCell::RefreshBuildingBaseInfo()
{
    if (!m_UpgradeData || !TryGetData())
        return;
    const TDBuildingUpgrade& d = *m_UpgradeData;
    const int type = d.upgradeType();
    if (m_LvTxt)
        m_LvTxt->SetText(HelperExtend::ToLanguageF("UI_BuildingUpgradePanel_UpgradeTypeLevelTips", d.upgradeLevel()));
    const TDProp* const prop = TDPropTable::GetData(type, false);
    if (prop) {
        SetSprite(m_Icon.get(), prop->upgradePropIcon());
        if (m_TypeName)
            m_TypeName->SetText(HelperExtend::ToLanguage(prop->propName()));
    }

    // At the highest level of this group and type, the now-and-next part gives way to the single
    // final value and the maximum hint.
    const bool isMax = TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(d.groupID(), type) == d.upgradeLevel();
    Helper::SafeSetActive(m_UpgradeInfoRoot, !isMax);
    Helper::SafeSetActive(m_MaxInfo, isMax);
    Helper::SafeSetActive(m_MaxTips, isMax);
    if (m_MaxInfo)
        m_MaxInfo->SetText(PropHelper::GetShowValue(type, d.param()));

    const ItemGroup& cost = d.costData();
    const TDBuildingUpgrade* const next = TDBuildingUpgradeTable::GetData(d.groupID(), type, d.upgradeLevel() + 1);
    // At the top there is no next row, so this test also guards the dereference of next.
    if (!isMax && next) {
        if (m_CusValue)
            m_CusValue->SetText(PropHelper::GetShowValue(type, d.param()));
        if (m_NextInfo)
            m_NextInfo->SetText(PropHelper::GetShowValue(type, next->param()));
        if (prop)
            SetSprite(m_PropIcon.get(), prop->propIcon());
        if (m_ValueIsSacle) {
            UIHelper::ScaleUI(m_CusValue ? &m_CusValue->node() : nullptr, Engine::Vec3(1));
            UIHelper::ScaleUI(m_NextInfo ? &m_NextInfo->node() : nullptr, Engine::Vec3(1));
        }
    }

    // Holding exactly the price is enough: 100 of 100 is not short, 99 of 100 is.
    const bool isShort = m_DataBaseModule->GetCurrencyCount(cost.itemID) < cost.count;
    const bool ad = AdReadiness::IsRewardReady() && d.adUpdate();
    // With 80 held and a price of 100, a ready ad on a row that allows ads shows only the ad
    // button. Without the ad, the upgrade button stays visible together with the not-enough mark.
    // With 100 held, only the upgrade button shows, and at the maximum level none of the three
    // does.
    Helper::SafeSetActive(m_PlayAdvBtn, isShort && !isMax && ad);
    Helper::SafeSetActive(m_UpgradeBtn, !isMax && !(ad && isShort));
    Helper::SafeSetActive(m_CannotEnoughFlag, isShort && !ad && !isMax);
    SetSprite(m_CostIcon.get(), CurrencyIcon(cost.itemID));
    if (m_CostValue)
        m_CostValue->SetText(
            LongToShortHelper::Long2ShortStr(cost.count, true, "", LongToShortHelper::ShortType::ShortLine));
}

void BuildingUpgradeCell::OnUpgradeBtnEvent()
{
    // A second tap may come before the level change has reached this row: take the current level's row first, so
    // that the price shown and charged is that of the level raised, and a row at the top charges nothing.
    if (!m_UpgradeData || !TryGetData())
        return;
    if (TakeCurrentRow())
        RefreshBuildingBaseInfo();
    // Bound only after TakeCurrentRow, which may have pointed m_UpgradeData at another row.
    const TDBuildingUpgrade& d = *m_UpgradeData;
    if (!TDBuildingUpgradeTable::GetData(d.groupID(), d.upgradeType(), d.upgradeLevel() + 1))
        return;
    const ItemGroup cost = d.costData();
    // Reachable because the button stays visible when currency is short and no ad is on offer; the
    // tap then gives a message and spends nothing.
    if (m_DataBaseModule->GetCurrencyCount(cost.itemID) < cost.count) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_NotEnoughUpgrade"));
        return;
    }
    // Everything the raise needs is copied before the spend, since a listener may rebind this cell
    // to another building or type. After UseCurrency no member should be read.
    const ObjectID building = m_CusObject;
    const int group = d.groupID();
    const int type = d.upgradeType();
    BuildingModule* const buildings = m_BuildingModule;
    // The spend broadcasts at once, and its listeners may redraw or close this row.
    m_DataBaseModule->UseCurrency(cost.itemID, cost.count, "Normal");
    DoUpgradeTypeLv(*buildings, building, group, type);
}

void BuildingUpgradeCell::OnPlayAdvBtnEvent()
{
    if (!m_UpgradeData || !TryGetData())
        return;
    // The grant may come late, after the panel has closed or the level has moved: it raises from the level of then.
    BuildingModule* const buildings = m_BuildingModule;
    // The callback holds copies and the module pointer but not this cell, so it does not depend on
    // the row still existing. It does need BuildingModule to be alive when it runs.
    const ObjectID building = m_CusObject;
    const int group = m_UpgradeData->groupID();
    const int type = m_UpgradeData->upgradeType();
    RewardAds::Play("BuildingUpgrade",
                    [buildings, building, group, type](bool) { DoUpgradeTypeLv(*buildings, building, group, type); });
}

} // namespace Brell
