/*
 * Drives two labels that float over buildings in the world: a head label with the name and the
 * coin factory's fill bar, and a bubble with an icon and two hint flags. Each is pointed at a
 * building by SetInfo or Refresh, which stores the building, looks up its table row and sets the
 * offset. After that, dynamic commands registered in OnEnable trigger updates from the stored
 * state. Modules are fetched from the kernel when first needed and cached, and a missing row or
 * module leaves the flags hidden.
 */
#include "screens/BuildingLabels.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDRole.h"

#include <algorithm>

namespace Brell {

namespace {

// Matches the table row's script name against the three homeland kinds; a null row counts as not
// homeland. The head label shows a name only for these, and the bubble never offers them an
// engineer.
bool IsHomelandBuilding(const TDBuilding* row)
{
    if (!row)
        return false;
    const std::string_view script = row->script();
    return script == "Home" || script == "Deliciousness" || script == "CoinsFactory";
}

} // namespace

// The head label

void BuildingHeadUI::Describe(Engine::Fields<BuildingHeadUI>& fields)
{
    fields.Inherit<WorldUIBindPos>()
        .Add("m_BuildingName", &BuildingHeadUI::m_BuildingName)
        .Add("m_CoinRoot", &BuildingHeadUI::m_CoinRoot)
        .Add("m_FullCoinRoot", &BuildingHeadUI::m_FullCoinRoot)
        .Add("m_ProcessCoinRoot", &BuildingHeadUI::m_ProcessCoinRoot)
        .Add("m_FillValue", &BuildingHeadUI::m_FillValue)
        .Add("m_FillMaxLength", &BuildingHeadUI::m_FillMaxLength);
}

void BuildingHeadUI::OnEnable()
{
    AddDynamicCommand(CommandID::OnCoinsFactoryPropChanged, {this, &BuildingHeadUI::OnCoinsFactoryPropChanged});
    AddDynamicCommand(CommandID::OnLanguageTableSwitchFinish, {this, &BuildingHeadUI::OnLanguageTableSwitchFinish});
}

// For a building that no longer exists it returns before changing anything, so the label keeps its
// former content and visibility. Otherwise it can be called repeatedly for the same building.
void BuildingHeadUI::SetInfo(ObjectID building)
{
    DruneEngine::IKernel* const k = kernel();
    if (!k || !k->Exists(building))
        return;
    node().SetActive(true);
    if (!m_BuildingModule)
        m_BuildingModule = k->GetModule<BuildingModule>();
    m_BuildingObj = building;
    m_BuildingId = BuildingModule::GetBuildingId(building);
    const TDBuilding* const row = TDBuildingTable::GetData(m_BuildingId, false);
    // Sits 0.1 below the table's icon offset, while the upgrade bubble uses the offset as it
    // stands. Without a row the offset is zero.
    SetWorldOffset(row ? Engine::Vec3(row->iconOffset()) + Engine::Vec3(0, -0.1f, 0) : Engine::Vec3(0));
    // Other buildings get an empty text, which also clears a name left from the building shown
    // before.
    if (m_BuildingName)
        m_BuildingName->SetText(row && IsHomelandBuilding(row) ? HelperExtend::ToLanguage(row->buildingName())
                                                               : std::string());
    const bool isFactory = row && row->script() == "CoinsFactory";
    Helper::SafeSetActive(m_CoinRoot, isFactory);
    if (isFactory)
        RefreshCoinRoot();
}

void BuildingHeadUI::OnCoinsFactoryPropChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The first argument is the object whose property changed. It is compared with the coin
    // factory and not with this label's own building, so the coin parts are refreshed whichever
    // building is shown.
    if (m_BuildingModule && args.GetObject(0) == m_BuildingModule->coinFactoryObj())
        RefreshCoinRoot();
}

void BuildingHeadUI::OnLanguageTableSwitchFinish(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    // Running the whole setup again translates the name into the new language; it also sets the
    // node active again.
    SetInfo(m_BuildingObj);
}

// Reads the amounts from the module's coin factory, not from m_BuildingObj.
void BuildingHeadUI::RefreshCoinRoot()
{
    DruneEngine::IKernel* const k = kernel();
    if (!k || !m_BuildingModule)
        return;
    const ObjectID factory = m_BuildingModule->coinFactoryObj();
    const std::int64_t current = k->GetInt64(factory, "CurCoinOutput");
    const std::int64_t limit = k->GetInt64(factory, "CoinOutputLimit");
    // Exactly one of the two roots is active: the full one when the output equals the limit, the
    // progress one otherwise.
    Helper::SafeSetActive(m_FullCoinRoot, current == limit);
    Helper::SafeSetActive(m_ProcessCoinRoot, current != limit);
    // A zero limit would divide by zero, so it counts as an empty bar. The clamp keeps the bar
    // within its frame: 250 of 1000 gives 0.25, and with m_FillMaxLength at 80 the height becomes
    // 20.
    const float fraction =
        limit == 0 ? 0.0f : std::clamp(static_cast<float>(current) / static_cast<float>(limit), 0.0f, 1.0f);
    // Only the height follows the fraction; the width is kept.
    if (auto* const rect = m_FillValue ? m_FillValue->GetComponent<Engine::RectTransform>() : nullptr)
        rect->SetSizeDelta({rect->sizeDelta().x, fraction * m_FillMaxLength});
}

// The upgrade bubble

void UpgradeDesc::Describe(Engine::Fields<UpgradeDesc>& fields)
{
    fields.Inherit<WorldUIBindPos>()
        .Add("m_Button", &UpgradeDesc::m_Button)
        .Add("m_Icon", &UpgradeDesc::m_Icon)
        .Add("m_UpgradeFlag", &UpgradeDesc::m_UpgradeFlag)
        .Add("m_CanAssignFlag", &UpgradeDesc::m_CanAssignFlag);
}

void UpgradeDesc::OnStart()
{
    // The listener is added once and reads m_BuildingObj at the moment of the click, so it follows
    // later Refresh calls without being added again.
    if (m_Button)
        m_Button->onClick().Add([this] {
            if (DruneEngine::IKernel* const k = kernel())
                KernelExtend::CommandDynamic(*k, CommandID::OnClickUpgradeBtn, DruneEngine::VarList{m_BuildingObj});
        });
}

void UpgradeDesc::OnEnable()
{
    AddDynamicCommand(CommandID::OnBuildingWorkEngineerChanged, {this, &UpgradeDesc::OnEngineerChanged});
    AddDynamicCommand(CommandID::OnEngineerPieceCountChanged, {this, &UpgradeDesc::OnEngineerChanged});
    AddDynamicCommand(CommandID::OnCurrencyChanged, {this, &UpgradeDesc::OnUpgradeChanged});
    AddDynamicCommand(CommandID::OnBuildingUpgradeInfoRecChanged, {this, &UpgradeDesc::OnUpgradeChanged});
}

// The building fields and modules must be in place before the icon and flags, which read them.
// Every call also plays PopIn; RefreshBuildingState updates the flags alone.
void UpgradeDesc::Refresh(ObjectID buildingObj, int buildingId)
{
    m_BuildingObj = buildingObj;
    m_BuildingId = buildingId;
    m_BuildingData = TDBuildingTable::GetData(buildingId, false);
    SetWorldOffset(m_BuildingData ? Engine::Vec3(m_BuildingData->iconOffset()) : Engine::Vec3(0));
    FetchModules();
    SetSprite(m_Icon.get(), m_BuildingModule ? m_BuildingModule->GetIcon(buildingObj) : std::string());
    PopIn();
    RefreshAssignEngineerFlag();
    RefreshUpgradeFlag();
}

void UpgradeDesc::RefreshBuildingState()
{
    RefreshAssignEngineerFlag();
    RefreshUpgradeFlag();
}

// Each module is looked up only while its pointer is null, so one that was not available yet is
// tried again on the next Refresh.
void UpgradeDesc::FetchModules()
{
    DruneEngine::IKernel* const k = kernel();
    if (!k)
        return;
    if (!m_EngineerModule)
        m_EngineerModule = k->GetModule<EngineerModule>();
    if (!m_BuildingModule)
        m_BuildingModule = k->GetModule<BuildingModule>();
    if (!m_DataBaseModule)
        m_DataBaseModule = k->GetModule<DataBaseModule>();
}

void UpgradeDesc::RefreshAssignEngineerFlag()
{
    // Hidden first, so that the early return below leaves no flag from the previous building.
    Helper::SafeSetActive(m_CanAssignFlag, false);
    if (!m_BuildingData || !m_EngineerModule)
        return;
    // Rebuilt from scratch on each call, otherwise engineers who have since been assigned would
    // stay in the list.
    m_EngineerUIDList.clear();
    if (const std::vector<std::string>* const engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer)) {
        for (const std::string& roleID : *engineers) {
            const TDRole* const role = TDRoleTable::GetData(roleID, false);
            // A candidate must be of the type this building accepts, be owned, and have 0 as
            // working building, which means not assigned anywhere.
            if (role && m_BuildingData->limitEngineerTyps() == role->managerType() &&
                m_EngineerModule->HasOwnEngineer(roleID) && m_EngineerModule->GetEngineerWorkingBuilding(roleID) == 0)
                m_EngineerUIDList.push_back(roleID);
        }
    }
    // Shown only when the building has no engineer yet, at least one candidate was found and it is
    // not a homeland building. If the role table has no engineers, the list stays empty and the
    // flag stays off.
    Helper::SafeSetActive(m_CanAssignFlag, m_EngineerModule->GetBuildingWorkEngineer(m_BuildingId).empty() &&
                                               !m_EngineerUIDList.empty() && !IsHomelandBuilding(m_BuildingData));
}

void UpgradeDesc::RefreshUpgradeFlag()
{
    // Starts hidden, so the flag stays off unless the loop finds an upgrade that can be paid for.
    Helper::SafeSetActive(m_UpgradeFlag, false);
    if (!m_BuildingData || !m_BuildingModule || !m_DataBaseModule)
        return;
    const int group = m_BuildingData->lvUpgradeID();
    m_UpgradeTypeDataList.clear();
    TDBuildingUpgradeTable::GetUpgradeTypeData(group, m_UpgradeTypeDataList);
    for (const int type : m_UpgradeTypeDataList) {
        const int level = m_BuildingModule->GetUpgradeTypeLevel(m_BuildingObj, static_cast<PropType>(type));
        // The row of the current level holds the price of the next step. A type without such a row
        // is skipped, and the others are still tried.
        const TDBuildingUpgrade* const row = TDBuildingUpgradeTable::GetData(group, type, level);
        if (!row)
            continue;
        const ItemGroup& cost = row->costData();
        // Having exactly the price is enough: 500 in stock lights the flag for a cost of 500,
        // while 499 does not. A type at its maximum level never counts, whatever the stock.
        if (level < TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(group, type) &&
            m_DataBaseModule->GetCurrencyCount(cost.itemID) >= cost.count) {
            Helper::SafeSetActive(m_UpgradeFlag, true);
            // One affordable type settles the flag, so the remaining types need no check.
            return;
        }
    }
}

} // namespace Brell
