/*
 * Lets the player put an engineer to work in one building or recall the one working there. The
 * building uid comes in as the panel's only argument; the upper part shows the current engineer,
 * and the list below shows the free, owned engineers of the type the building accepts. Buttons
 * only call AssignEngineerToBuilding and draw nothing themselves. The screen follows through the
 * EngineerWorkBuildingChanged command, which redraws both parts. Each candidate row is an
 * EngineerSelectCell that holds its own role and building and draws itself with the same helpers
 * as the panel.
 */
#include "screens/EngineerSelectPanel.h"

#include "base/Log.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "screens/EngineerIcon.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"

#include <algorithm>

namespace Brell {

namespace {

// The current engineer's block has at least this many property rows, filled or not.
constexpr int LeastWorkingProps = 2;

// An empty id and an id without a row both give null, so callers handle "no engineer" with one
// test.
const TDRole* RoleOf(std::string_view roleID)
{
    return roleID.empty() ? nullptr : TDRoleTable::GetData(roleID, false);
}

// The special effect of the engineer's level; null without an effect group or a row.
const TDRoleSpecialEffect* SpecialEffectOf(const TDRole& role, RoleModule& roles)
{
    if (role.effectGroupID() == 0)
        return nullptr;
    return TDRoleSpecialEffectTable::GetData(role.effectGroupID(), roles.GetLevel(role.configID()));
}

// Shared by the panel and the candidate rows. Exactly one of the two flags is on, and the
// description takes the matching colour, so an effect that does not work in this building is still
// readable but marked as inactive.
void ShowSpecialEffect(const TDRoleSpecialEffect& effect, int buildingUID, Engine::Node* activeFlag,
                       Engine::Node* inactiveFlag, Engine::Label* description, Engine::Color activeColor,
                       Engine::Color inactiveColor)
{
    const bool active = effect.IsActiveEffect(buildingUID);
    Helper::SafeSetActive(activeFlag, active);
    Helper::SafeSetActive(inactiveFlag, !active);
    if (description) {
        description->SetText(effect.GetPropDes());
        description->SetColor(active ? activeColor : inactiveColor);
    }
}

} // namespace

// Fills a row through its children's names, so the template must keep PropIcon, PropTitle and
// PropValue; a missing label is skipped. A property without a table row returns false before
// anything is changed, which leaves old content in a reused row. The candidate rows use the result
// to hide such a row.
bool ShowEngineerProp(DruneBehaviour& owner, Engine::Node& row, const PropData& prop)
{
    const TDProp* const data = TDPropTable::GetData(prop.propId, false);
    if (!data)
        return false;
    owner.SetSprite(UIHelper::Find<Engine::Image>(&row, "PropIcon"), data->propIcon());
    if (Engine::Label* const title = UIHelper::Find<Engine::Label>(&row, "PropTitle"))
        title->SetText(HelperExtend::ToLanguage(data->propName()));
    if (Engine::Label* const value = UIHelper::Find<Engine::Label>(&row, "PropValue"))
        value->SetText(PropHelper::GetShowValue(prop.propId, prop.curValue));
    return true;
}

// The panel

void EngineerSelectPanel::Describe(Engine::Fields<EngineerSelectPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &EngineerSelectPanel::m_CloseBtn)
        .Add("m_BuildingName", &EngineerSelectPanel::m_BuildingName)
        .Add("m_SelectRecallBtn", &EngineerSelectPanel::m_SelectRecallBtn)
        .Add("m_SelectEmptyRoot", &EngineerSelectPanel::m_SelectEmptyRoot)
        .Add("m_SelectReginRoot", &EngineerSelectPanel::m_SelectReginRoot)
        .Add("m_SelectPropRoot", &EngineerSelectPanel::m_SelectPropRoot)
        .Add("m_SelectPropCell", &EngineerSelectPanel::m_SelectPropCell)
        .Add("m_SelectSpecialEffectRoot", &EngineerSelectPanel::m_SelectSpecialEffectRoot)
        .Add("m_SelectSpecialActiveFlag", &EngineerSelectPanel::m_SelectSpecialActiveFlag)
        .Add("m_SelectSpecialUnActiveFlag", &EngineerSelectPanel::m_SelectSpecialUnActiveFlag)
        .Add("m_SelectSpecialDes", &EngineerSelectPanel::m_SelectSpecialDes)
        .Add("m_SelectSpecialActiveColor", &EngineerSelectPanel::m_SelectSpecialActiveColor)
        .Add("m_SelectSpecialUnActiveColor", &EngineerSelectPanel::m_SelectSpecialUnActiveColor)
        .Add("m_EngineerRoot", &EngineerSelectPanel::m_EngineerRoot)
        .Add("m_EngineerCell", &EngineerSelectPanel::m_EngineerCell)
        .Add("m_PageRoot", &EngineerSelectPanel::m_PageRoot)
        .Add("m_EngineerEmptyTips", &EngineerSelectPanel::m_EngineerEmptyTips);
}

void EngineerSelectPanel::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel()) {
        m_EngineerModule = k->GetModule<EngineerModule>();
        m_BuildingModule = k->GetModule<BuildingModule>();
        m_RoleModule = k->GetModule<RoleModule>();
    }
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &EngineerSelectPanel::CloseSelf});
    if (m_SelectRecallBtn)
        m_SelectRecallBtn->onClick().Add({this, &EngineerSelectPanel::OnSelectRecallBtnEvent});
}

void EngineerSelectPanel::OnOpen(ArgSpan args)
{
    // Exactly one argument is accepted, and it has to name a building that has a table row.
    const TDBuilding* const row =
        args.size() == 1 ? TDBuildingTable::GetData(Helper::QueryIntArgs(args, 0, 0), false) : nullptr;
    if (!row || !m_EngineerModule || !m_RoleModule) {
        Base::Log::Error("The EngineerSelectPanel input parameters is invalid.");
        // Closing happens before the building is stored, the currency page attached or a command
        // subscribed, so a rejected opening leaves none of these behind.
        CloseSelf();
        return;
    }
    m_BuildingData = row;
    RefreshAll();
    AttachPage(UIID::CurrencyPage, m_PageRoot.get());
    // These subscriptions keep the panel current: an assignment or a recall shows up here only
    // through the first of them.
    AddDynamicCommand(CommandID::EngineerWorkBuildingChanged,
                      {this, &EngineerSelectPanel::EngineerWorkBuildingChanged});
    AddDynamicCommand(CommandID::OnEngineerPieceCountChanged, {this, &EngineerSelectPanel::OnRefreshAll});
}

void EngineerSelectPanel::OnRefreshAll(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshAll();
}

void EngineerSelectPanel::RefreshAll()
{
    if (!m_BuildingData)
        return;
    if (m_BuildingName)
        m_BuildingName->SetText(HelperExtend::ToLanguage(m_BuildingData->buildingName()));
    // The order matters. This call stores the current engineer's id, and the candidate list then
    // leaves that id out; swapped, the list would compare with the engineer of the previous
    // redraw.
    RefreshReginEngineerRoot();
    RefreshOtherEngineer();
}

void EngineerSelectPanel::EngineerWorkBuildingChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The message appears only when a third value is present and not empty. The redraw below
    // happens in either case. The count is tested first so that the value is not read from a
    // shorter list.
    if (args.count() > 2 && !args.GetString(2).empty())
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_EngineerSelectPanel_AssignSuccessd"));
    RefreshAll();
}

void EngineerSelectPanel::RefreshReginEngineerRoot()
{
    if (!m_BuildingData || !m_EngineerModule || !m_RoleModule)
        return;
    const int building = m_BuildingData->uID();
    // In spite of its name, this member holds the id of the engineer working in the building, and
    // it is used as a role id below.
    m_WorkingBuildingUID = m_EngineerModule->GetBuildingWorkEngineer(building);
    // Runs before the check for a role so that the property rows are also brought up to date when
    // nobody works here any more.
    RefreshSelectProp();
    const TDRole* const role = RoleOf(m_WorkingBuildingUID);
    // The recall button and the engineer block appear together, and the empty block takes their
    // place when there is no role.
    Helper::SafeSetActive(m_SelectRecallBtn, role != nullptr);
    Helper::SafeSetActive(m_SelectReginRoot, role != nullptr);
    Helper::SafeSetActive(m_SelectEmptyRoot, role == nullptr);
    // Without an engineer nothing special shows, wherever the template has put the block.
    Helper::SafeSetActive(m_SelectSpecialEffectRoot, role && role->effectGroupID() != 0);
    if (!role)
        return;
    if (EngineerIcon* const card = EngineerIcon::GetOrAllocate(m_SelectReginRoot.get())) {
        card->SetInfo(m_WorkingBuildingUID);
        // The part switches come after SetInfo, which would otherwise turn both parts on again.
        card->SetShowPiece(false);
        card->SetShowBuildingIcon(false);
    }
    const TDRoleSpecialEffect* const effect = SpecialEffectOf(*role, *m_RoleModule);
    if (!effect)
        return;
    ShowSpecialEffect(*effect, building, m_SelectSpecialActiveFlag.get(), m_SelectSpecialUnActiveFlag.get(),
                      m_SelectSpecialDes.get(), m_SelectSpecialActiveColor, m_SelectSpecialUnActiveColor);
}

void EngineerSelectPanel::RefreshSelectProp()
{
    if (!m_RoleModule)
        return;
    m_RoleModule->GetPropList(m_WorkingBuildingUID, m_PropDataList);
    // The callback indexes a local copy, so a redraw started while the cells are being filled
    // cannot change the list under it.
    const std::vector<PropData> props = m_PropDataList;
    // One property still gives two rows, the second of them blank; three properties give three
    // rows, and none gives two blank ones.
    const int rows = std::max(LeastWorkingProps, static_cast<int>(props.size()));
    UIHelper::RefreshCell(m_SelectPropRoot.get(), m_SelectPropCell.get(), rows,
                          [this, &props](Engine::Node& row, int i) {
                              const bool exists = i < static_cast<int>(props.size());
                              // Only the children of a spare row are hidden. The row itself stays,
                              // which keeps its place in the block. They are switched on again for
                              // a row that has a property, since rows are reused.
                              for (std::string_view child : {"PropIcon", "PropTitle", "PropValue"})
                                  Helper::SafeSetActive(row.Find(child), exists);
                              if (exists)
                                  ShowEngineerProp(*this, row, props[static_cast<std::size_t>(i)]);
                          });
}

void EngineerSelectPanel::RefreshOtherEngineer()
{
    if (!m_BuildingData || !m_EngineerModule || !m_RoleModule)
        return;
    m_EngineerUIDList.clear();
    if (const std::vector<std::string>* const engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer)) {
        for (const std::string& id : *engineers) {
            const TDRole* const role = RoleOf(id);
            // A candidate must match the type the building accepts, must not be the engineer
            // already here, must be owned and must have no workplace, which the module reports as
            // 0. An engineer busy in another building is therefore not offered and has to be
            // recalled there first.
            if (role && role->managerType() == m_BuildingData->limitEngineerTyps() && id != m_WorkingBuildingUID &&
                m_EngineerModule->HasOwnEngineer(id) && m_EngineerModule->GetEngineerWorkingBuilding(id) == 0)
                m_EngineerUIDList.push_back(id);
        }
    }
    EngineerHelper::CommonSort(m_EngineerUIDList, *m_RoleModule);
    // Sorted first, then copied, so the cells follow the sorted order and keep valid indexes even
    // if a nested redraw refills the member.
    const std::vector<std::string> ids = m_EngineerUIDList;
    const int building = m_BuildingData->uID();
    UIHelper::RefreshCell(m_EngineerRoot.get(), m_EngineerCell.get(), static_cast<int>(ids.size()),
                          [&ids, building](Engine::Node& cell, int index) {
                              if (EngineerSelectCell* const row = cell.GetComponent<EngineerSelectCell>())
                                  row->SetInfo(building, ids[static_cast<std::size_t>(index)]);
                          });
    // Set on every redraw, because the list may become empty or fill up again while the panel is
    // open.
    Helper::SafeSetActive(m_EngineerEmptyTips, ids.empty());
}

void EngineerSelectPanel::OnSelectRecallBtnEvent()
{
    // Nothing is redrawn here; the panel waits for the change command, as it does after an
    // assignment from a candidate row.
    if (m_BuildingData && m_EngineerModule)
        m_EngineerModule->AssignEngineerToBuilding(m_BuildingData->uID(), "");
}

// A candidate row

void EngineerSelectCell::Describe(Engine::Fields<EngineerSelectCell>& fields)
{
    fields.Add("m_HeadIcon", &EngineerSelectCell::m_HeadIcon)
        .Add("m_PropRoot", &EngineerSelectCell::m_PropRoot)
        .Add("m_PropCell", &EngineerSelectCell::m_PropCell)
        .Add("m_SpecialEffectRoot", &EngineerSelectCell::m_SpecialEffectRoot)
        .Add("m_SpecialActiveFlag", &EngineerSelectCell::m_SpecialActiveFlag)
        .Add("m_SpecialUnActiveFlag", &EngineerSelectCell::m_SpecialUnActiveFlag)
        .Add("m_SpecialDes", &EngineerSelectCell::m_SpecialDes)
        .Add("m_DesActiveColor", &EngineerSelectCell::m_DesActiveColor)
        .Add("m_DesUnActiveColor", &EngineerSelectCell::m_DesUnActiveColor)
        .Add("m_AssignBtn", &EngineerSelectCell::m_AssignBtn)
        .Add("m_UnOwnMask", &EngineerSelectCell::m_UnOwnMask);
}

void EngineerSelectCell::OnCreate()
{
    if (m_AssignBtn)
        m_AssignBtn->onClick().Add({this, &EngineerSelectCell::OnAssignBtnEvent});
}

bool EngineerSelectCell::TryGetModules()
{
    // The pointers are cached once both are found; until then each call asks the kernel again.
    if (m_EngineerModule && m_RoleModule)
        return true;
    DruneEngine::IKernel* const k = kernel();
    if (!k)
        return false;
    m_EngineerModule = k->GetModule<EngineerModule>();
    m_RoleModule = k->GetModule<RoleModule>();
    return m_EngineerModule && m_RoleModule;
}

void EngineerSelectCell::SetInfo(int buildingUID, std::string_view engineerUID)
{
    // Without the modules or a role row the cell returns early and keeps what it showed before.
    if (!TryGetModules())
        return;
    const TDRole* const role = RoleOf(engineerUID);
    if (!role)
        return;
    m_RoleData = role;
    // Drawing starts only when the building row is found too, because the effect block is judged
    // against that building.
    if (const TDBuilding* const building = TDBuildingTable::GetData(buildingUID, false)) {
        m_BuildingData = building;
        RefreshAll();
    }
}

void EngineerSelectCell::RefreshAll()
{
    if (!m_RoleData || !TryGetModules())
        return;
    const std::string id = m_RoleData->configID();
    if (EngineerIcon* const card = EngineerIcon::GetOrAllocate(m_HeadIcon.get())) {
        card->SetInfo(id);
        // Only the pieces are switched off, after SetInfo has turned everything on; level, type
        // and work building keep their normal display.
        card->SetShowPiece(false);
    }
    RefreshPropRoot();
    RefreshSpecialDesRoot();
    const bool owned = m_EngineerModule->HasOwnEngineer(id);
    // Mask and assign button exclude each other. The panel lists owned engineers only, so its rows
    // show the button.
    Helper::SafeSetActive(m_UnOwnMask, !owned);
    Helper::SafeSetActive(m_AssignBtn, owned);
}

void EngineerSelectCell::RefreshPropRoot()
{
    if (!m_RoleData || !m_RoleModule)
        return;
    m_RoleModule->GetPropList(m_RoleData->configID(), m_PropDataList);
    const std::vector<PropData> props = m_PropDataList;
    UIHelper::RefreshCell(m_PropRoot.get(), m_PropCell.get(), static_cast<int>(props.size()),
                          [this, &props](Engine::Node& row, int i) {
                              // Here the number of rows equals the number of properties, with no
                              // minimum as in the panel. A property without a table row hides its
                              // row: three properties, one of them unknown, leave two visible
                              // rows. Setting the state both ways also brings back a reused row
                              // that was hidden before.
                              row.SetActive(ShowEngineerProp(*this, row, props[static_cast<std::size_t>(i)]));
                          });
}

void EngineerSelectCell::RefreshSpecialDesRoot()
{
    if (!m_RoleData || !m_BuildingData || !m_RoleModule)
        return;
    const TDRoleSpecialEffect* const effect = SpecialEffectOf(*m_RoleData, *m_RoleModule);
    // The block depends on the effect row itself, so it is hidden both for a role without an
    // effect group and for a level that has no row in its group.
    Helper::SafeSetActive(m_SpecialEffectRoot, effect != nullptr);
    if (effect)
        ShowSpecialEffect(*effect, m_BuildingData->uID(), m_SpecialActiveFlag.get(), m_SpecialUnActiveFlag.get(),
                          m_SpecialDes.get(), m_DesActiveColor, m_DesUnActiveColor);
}

void EngineerSelectCell::OnAssignBtnEvent()
{
    if (!m_RoleData || !m_BuildingData || !m_EngineerModule)
        return;
    // The assignment redraws the panel, which may reuse this row for another engineer.
    EngineerModule* const engineers = m_EngineerModule;
    // Building and id are read into locals before the call, and no member is used after it.
    const int building = m_BuildingData->uID();
    const std::string id = m_RoleData->configID();
    engineers->AssignEngineerToBuilding(building, id);
}

} // namespace Brell
