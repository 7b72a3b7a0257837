/*
 * Answers what state the yard's buildings are in and changes their records: unlock payments,
 * stores and upgrade levels. State is worked out on demand from the building table, the payments
 * and the pre-building, and an unlock once found is remembered on the object. One list holds the
 * buildings that have entered; a second, rebuilt from it on entry, leave and unlock, holds the
 * activated ones. When a building is created, its loaded values are first checked against the
 * tables and then hooked. From there, changes to the hooked records and stars are passed on as
 * commands.
 */
#include "logic/BuildingModule.h"

#include "base/Format.h"
#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/LogicLinks.h"
#include "logic/ModuleLinks.h"
#include "shell/KernelExtend.h"
#include "tables/Define.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"

#include <algorithm>
#include <limits>

namespace Brell {

using namespace DruneEngine;

namespace {

// How long a unit added during its flight stays hidden at most.
constexpr std::int64_t HiddenMilliseconds = 10000;
// Lower limit for GetFixedMoveSpeed, and its answer for a building that is missing or has no table
// row.
constexpr float MinMoveSpeed = 0.5f;
// Far longer than any chain of pre-buildings in a yard; a longer one is a cycle.
constexpr int MaxPreBuildingChain = 1000;

// Each name is registered with its method in OnInit and attached to a building under the same name
// in OnCreate, so both places have to use these constants.
constexpr std::string_view StoreRecLateHook = "BuildingModule:OnBuildingStoreRecLateChanged";
constexpr std::string_view UpgradeInfoRecLateHook = "BuildingModule:OnBuildingUpgradeInfoRecLateChanged";
constexpr std::string_view StarLevelPropHook = "BuildingModule:OnBuildingStarLevelChanged";
constexpr std::string_view UnlockNeedRecLateHook = "BuildingModule:OnUnlockNeedRecLateChanged";

// Turns a fixed column list from BuildingDefine into the vector that AddRecord is given.
template <std::size_t N>
std::vector<VarType> Columns(const std::array<VarType, N>& types)
{
    return {types.begin(), types.end()};
}

std::int64_t Now()
{
    return KernelExtend::GetClientTimeStamp();
}

} // namespace

// The building kinds that can be looked up by type. A kind without an entry here yields the zero
// id from the lookups by BuildingType.
BuildingModule::BuildingModule()
    : m_Type2Scripts{{BuildingType::Home, BuildingScript::Home},
                     {BuildingType::TrashCan, BuildingScript::TrashCan},
                     {BuildingType::ForkliftFactory, BuildingScript::ForkliftFactory}}
{}

void BuildingModule::OnInit()
{
    // Either module may be absent. The methods that use them test for null and fall back: no
    // engineer bonus, or role level 1.
    m_EngineerModule = FindModuleOf<IEngineerInfo>(*m_Kernel);
    m_RoleModule = FindModuleOf<IRoleInfo>(*m_Kernel);

    IKernel& kernel = *m_Kernel;
    kernel.AddEventHook("scene", LogicEvent::OnLeave, {this, &BuildingModule::OnSceneLeave});
    kernel.AddEventHook("Building", LogicEvent::OnCreate, {this, &BuildingModule::OnCreate});
    kernel.AddEventHook("Building", LogicEvent::OnEntry, {this, &BuildingModule::OnEntry});
    kernel.AddEventHook("Building", LogicEvent::OnLeave, {this, &BuildingModule::OnLeave});

    kernel.RegisterRecLateHook(StoreRecLateHook, {this, &BuildingModule::OnBuildingStoreRecLateChanged});
    kernel.RegisterRecLateHook(UpgradeInfoRecLateHook, {this, &BuildingModule::OnBuildingUpgradeInfoRecLateChanged});
    kernel.RegisterPropHook(StarLevelPropHook, {this, &BuildingModule::OnBuildingStarLevelChanged});
    kernel.RegisterRecLateHook(UnlockNeedRecLateHook, {this, &BuildingModule::OnUnlockNeedRecLateChanged});

    KernelExtend::AddDynamicCommand(kernel, CommandID::OnBuildingUnlock, {this, &BuildingModule::OnBuildingUnlock});
    KernelExtend::AddDynamicCommand(kernel, CommandID::OnClickUpgradeBtn, {this, &BuildingModule::OnClickUpgradeBtn});
    KernelExtend::AddDynamicCommand(kernel, CommandID::OnRoleLevelChanged, {this, &BuildingModule::OnRoleLevelChanged});
    KernelExtend::AddDynamicCommand(kernel, CommandID::EngineerWorkBuildingChanged,
                                    {this, &BuildingModule::OnEngineerWorkBuildingChanged});
}

void BuildingModule::OnReset()
{
    m_AllBuildingList.clear();
    m_AllActiveBuildingList.clear();
}

// ---- Lists and lookups

ObjectID BuildingModule::GetBuildingObject(int uid)
{
    // Composes the id from the UID without a search, so UID 12 gives (3, 12) whether or not such a
    // building exists. Callers check Exists before they touch the object.
    return ObjectID(Define::STATIC_BUILDING_IDENT_ID, static_cast<std::uint32_t>(uid));
}

// The empty string for a missing object keeps a list entry whose object is gone from matching a
// named script.
std::string BuildingModule::ScriptOf(ObjectID building) const
{
    return m_Kernel->Exists(building) ? m_Kernel->GetScript(building) : std::string();
}

// Returns the first match in order of entry, activated or not; the zero id when there is none.
ObjectID BuildingModule::GetBuildingObject(std::string_view script) const
{
    const auto found =
        std::ranges::find_if(m_AllBuildingList, [&](ObjectID building) { return ScriptOf(building) == script; });
    return found == m_AllBuildingList.end() ? ObjectID::zero : *found;
}

ObjectID BuildingModule::GetBuildingObject(BuildingType type) const
{
    const auto script = m_Type2Scripts.find(type);
    return script == m_Type2Scripts.end() ? ObjectID::zero : GetBuildingObject(script->second);
}

ObjectID BuildingModule::FindNearestBuilding(std::string_view script) const
{
    const ObjectID player = m_Kernel->GetMainPlayer();
    // Without a main player the distances are measured from the origin.
    const Engine::Vec3 from = player.isZero() ? Engine::Vec3(0) : KernelExtend::GetPosition(*m_Kernel, player);
    ObjectID nearest;
    float nearestDistance = 0;
    for (const ObjectID building : m_AllBuildingList) {
        if (ScriptOf(building) != script)
            continue;
        const float distance = glm::distance(from, KernelExtend::GetPosition(*m_Kernel, building));
        // The first match is taken whatever its distance; after that only a strictly smaller one
        // replaces it. Distances 8, 5 and 5 give the second building, so a tie goes to the one
        // that entered earlier.
        if (nearest.isZero() || distance < nearestDistance) {
            nearest = building;
            nearestDistance = distance;
        }
    }
    return nearest;
}

ObjectID BuildingModule::FindNearestBuilding(BuildingType type) const
{
    const auto script = m_Type2Scripts.find(type);
    return script == m_Type2Scripts.end() ? ObjectID::zero : FindNearestBuilding(script->second);
}

// Finds the UID only among buildings that have entered, unlike GetBuildingObject(uid), which makes
// an id for whatever number it is given.
ObjectID BuildingModule::GetObjByUID(int uid) const
{
    const auto found = std::ranges::find_if(
        m_AllBuildingList, [uid](ObjectID building) { return building.serial() == static_cast<std::uint32_t>(uid); });
    return found == m_AllBuildingList.end() ? ObjectID::zero : *found;
}

ObjectID BuildingModule::GetTradeCenter() const
{
    return GetBuildingObject(BuildingScript::ForkliftFactory);
}

// Walks the activated list, so a parking space still locked or hidden does not count.
int BuildingModule::GetParkingSpaceCount() const
{
    return static_cast<int>(std::ranges::count_if(m_AllActiveBuildingList, [&](ObjectID building) {
        return ScriptOf(building) == BuildingScript::ParkingSpace;
    }));
}

// Replaces the content of result with the activated buildings of that script; the vector is
// emptied even when nothing matches.
void BuildingModule::GetBuildingIDList(std::string_view script, std::vector<ObjectID>& result) const
{
    result.clear();
    for (const ObjectID building : m_AllActiveBuildingList) {
        if (ScriptOf(building) == script)
            result.push_back(building);
    }
}

// ---- State and unlock

BuildingStateEnum BuildingModule::GetBuildingState(int uid)
{
    return GetBuildingState(uid, 0);
}

// Works backwards through the pre-buildings before it looks at the building's own costs. If C
// needs B and B needs A, asking for C first asks for B, which asks for A; an A that is merely
// locked makes both B and C hidden. The depth grows by one with each link and ends the recursion
// on a cycle.
BuildingStateEnum BuildingModule::GetBuildingState(int uid, int depth)
{
    const ObjectID building = GetBuildingObject(uid);
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    if (!row || !m_Kernel->Exists(building))
        return BuildingStateEnum::Hidden;
    // A pre-building UID of 0 or less means that the building depends on no other.
    if (row->preBuildingUID() > 0) {
        // The table's links should form chains; a cycle keeps every building on it hidden.
        if (depth > MaxPreBuildingChain) {
            Debugger::LogErrorF("[BuildingModule:GetBuildingState]the pre-buildings of {0} form a cycle.", uid);
            return BuildingStateEnum::Hidden;
        }
        // Tested before the remembered unlock, so even a building marked as unlocked reads as
        // hidden while its pre-building is not activated.
        if (GetBuildingState(row->preBuildingUID(), depth + 1) != BuildingStateEnum::Activated)
            return BuildingStateEnum::Hidden;
    }
    // Once the flag is set, the payments are no longer read.
    if (m_Kernel->GetBool(building, BuildingDefine::IS_UNLOCK))
        return BuildingStateEnum::Activated;
    // Each cost item has to be covered. With a cost of 50, a payment of 49 leaves the building
    // locked and 50 passes; an empty cost list passes at once.
    for (const ItemGroup& cost : row->costItemList()) {
        if (GetUnlockNeedCurrentValue(uid, cost.itemID) < cost.count)
            return BuildingStateEnum::Locked;
    }
    // A query that writes: the first call to find the costs paid stores the result, and property
    // hooks may run from here. That is why the methods relying on this one are not const.
    m_Kernel->SetBool(building, BuildingDefine::IS_UNLOCK, true);
    return BuildingStateEnum::Activated;
}

// True for a building without a pre-building, false for a UID without a table row. The building's
// own payments play no part.
bool BuildingModule::PreBuildingIsMeet(int uid)
{
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    if (!row)
        return false;
    return row->preBuildingUID() <= 0 || GetBuildingState(row->preBuildingUID()) == BuildingStateEnum::Activated;
}

bool BuildingModule::IsPreBuilding(int uid, int targetUID) const
{
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    return row && row->preBuildingUID() == targetUID;
}

bool BuildingModule::ExistUnlockCondition(int uid) const
{
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    return row && !row->costItemList().empty();
}

// A missing building, record or row for the item all read as nothing paid.
std::int32_t BuildingModule::GetUnlockNeedCurrentValue(int uid, std::string_view itemID) const
{
    const ObjectID building = GetBuildingObject(uid);
    if (!m_Kernel->Exists(building))
        return 0;
    const RecordPtr record = m_Kernel->FindRecord(building, BuildingDefine::UNLOCK_NEED_REC);
    if (!record)
        return 0;
    const int row = record->FindString(BuildingDefine::UnlockItemID, itemID);
    return row < 0 ? 0 : record->GetInt(row, BuildingDefine::CurCount);
}

// Adds to what has been paid and creates the record with the first payment. Paying does not itself
// set the unlock flag; the next GetBuildingState does that when it finds the costs covered.
bool BuildingModule::AddUnlockNeedValue(int uid, std::string_view itemID, std::int32_t amount)
{
    const ObjectID building = GetBuildingObject(uid);
    if (!m_Kernel->Exists(building))
        return false;
    const RecordPtr record =
        m_Kernel->AddRecord(building, BuildingDefine::UNLOCK_NEED_REC, Columns(BuildingDefine::UNLOCK_NEED_REC_TYPE));
    if (!record)
        return false;
    bool matched = false;
    for (int row = 0; row < record->rowCount(); ++row) {
        if (record->GetString(row, BuildingDefine::UnlockItemID) == itemID) {
            record->SetInt(row, BuildingDefine::CurCount, record->GetInt(row, BuildingDefine::CurCount) + amount);
            matched = true;
        }
    }
    // A new row is added only when no row has the item, which keeps the record at one row per
    // item. A first payment of 20 adds a row with 20, and a further 5 makes it 25.
    if (!matched)
        record->AddRow(VarList{itemID, amount});
    return true;
}

// ---- Stores

int BuildingModule::GetStoreCapacity(ObjectID building, std::string_view record) const
{
    const TDBuilding* row = TDBuildingTable::GetData(GetBuildingId(building));
    if (!row)
        return 0;
    // The output store has a capacity of its own. Other record names get the material capacity,
    // which applies to each input store separately.
    return record == BuildingDefine::OUT_STORE_REC ? row->storeCapacity() : row->materialStoreCapacity();
}

void BuildingModule::GetSpaceInfo(ObjectID building, std::string_view record, int& current, int& maximum) const
{
    // Both results are set first, so callers read 0 of 0 for an empty record name or a missing
    // building. A store not yet created reads as 0 of its full capacity.
    current = 0;
    maximum = 0;
    if (record.empty() || !m_Kernel->Exists(building))
        return;
    if (const RecordPtr store = m_Kernel->FindRecord(building, record))
        current = store->rowCount();
    maximum = GetStoreCapacity(building, record);
}

std::string BuildingModule::GetOutputItemId(ObjectID building) const
{
    const TDBuilding* row = TDBuildingTable::GetData(GetBuildingId(building));
    return row ? row->outStoreItem() : std::string();
}

// Counts rows, so units still hidden are included.
int BuildingModule::GetOutputItemNum(ObjectID building) const
{
    if (!m_Kernel->Exists(building))
        return 0;
    const RecordPtr store = m_Kernel->FindRecord(building, BuildingDefine::OUT_STORE_REC);
    return store ? store->rowCount() : 0;
}

bool BuildingModule::AddItem(ObjectID building, std::string_view record, std::string_view itemID, bool shown)
{
    if (record.empty() || itemID.empty() || !m_Kernel->Exists(building))
        return false;
    const RecordPtr store = m_Kernel->AddRecord(building, record, Columns(BuildingDefine::STORE_REC_TYPE));
    // Hidden units count too: with capacity 10, nine shown units and one in flight already refuse
    // the next. A capacity of 0, as for a building without a table row, refuses the first.
    if (!store || store->rowCount() >= GetStoreCapacity(building, record))
        return false;
    // The cell holds the time from which the unit is visible. At client time 5000 a shown unit
    // gets 5000 and a hidden one 15000.
    return store->AddRow(VarList{itemID, shown ? Now() : Now() + HiddenMilliseconds});
}

bool BuildingModule::ShowItem(ObjectID building, std::string_view record, std::string_view itemID)
{
    if (record.empty() || itemID.empty() || !m_Kernel->Exists(building))
        return false;
    const RecordPtr store = m_Kernel->FindRecord(building, record);
    if (!store)
        return false;
    const std::int64_t now = Now();
    // Searches from the oldest row and shows the first unit of the item whose time still lies
    // ahead. Once that time has passed by itself there is nothing to change, and the result is
    // false.
    for (int row = 0; row < store->rowCount(); ++row) {
        if (store->GetString(row, BuildingDefine::ItemID) == itemID &&
            store->GetInt64(row, BuildingDefine::IsShow) > now)
            return store->SetInt64(row, BuildingDefine::IsShow, now);
    }
    return false;
}

// Takes row 0, the oldest unit, since AddItem appends at the end: stores work first in, first out,
// while a carried bag is emptied from the top. The result holds the item id and the visibility
// time, or nothing if no row was removed.
std::optional<VarList> BuildingModule::RemoveLastItem(ObjectID building, std::string_view record, bool checkShown)
{
    if (record.empty() || !m_Kernel->Exists(building))
        return std::nullopt;
    const RecordPtr store = m_Kernel->FindRecord(building, record);
    if (!store || store->rowCount() == 0)
        return std::nullopt;
    // Only the front unit is examined. While it is hidden nothing is taken, even if newer units
    // behind it are already visible.
    if (checkShown && store->GetInt64(0, BuildingDefine::IsShow) > Now())
        return std::nullopt;
    // The cells are read before RemoveRow, because afterwards row 0 is the next unit or no longer
    // exists.
    VarList cells{store->GetString(0, BuildingDefine::ItemID), store->GetInt64(0, BuildingDefine::IsShow)};
    if (!store->RemoveRow(0))
        return std::nullopt;
    return cells;
}

// ---- Upgrades, stars and effects

int BuildingModule::GetUpgradeTypeLevel(ObjectID building, PropType type) const
{
    if (!m_Kernel->Exists(building))
        return 1;
    const RecordPtr record = m_Kernel->FindRecord(building, BuildingDefine::UPGRADE_INFO_REC);
    if (!record)
        return 1;
    const int row = record->FindInt(BuildingDefine::Type, static_cast<int>(type));
    // Level 1 is not stored, so a missing row means the starting level and not an error.
    return row < 0 ? 1 : record->GetInt(row, BuildingDefine::Level);
}

// Stores the given level as the new one and does not add to the old: a type at level 3 called with
// 4 is then at 4. The level is checked against the table before the record is made, so a refused
// upgrade leaves no empty record behind.
bool BuildingModule::AddUpgradeTypeLevel(ObjectID building, PropType type, int level)
{
    if (!m_Kernel->Exists(building))
        return false;
    const TDBuilding* row = TDBuildingTable::GetData(GetBuildingId(building));
    const int group = row ? row->lvUpgradeID() : 0;
    if (level > TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(group, static_cast<int>(type)))
        return false;
    const RecordPtr record =
        m_Kernel->AddRecord(building, BuildingDefine::UPGRADE_INFO_REC, Columns(BuildingDefine::UPGRADE_INFO_REC_TYPE));
    if (!record)
        return false;
    const int found = record->FindInt(BuildingDefine::Type, static_cast<int>(type));
    if (found >= 0)
        return record->SetInt(found, BuildingDefine::Level, level);
    return record->AddRow(VarList{static_cast<std::int32_t>(type), level});
}

// The level's effect value from the upgrade table. It is 0 while the building is not activated, so
// locked buildings contribute nothing, and also 0 when the table has no row for this type and
// level.
float BuildingModule::GetUpgradeLevelParam(ObjectID building, PropType type)
{
    const int uid = GetBuildingId(building);
    if (GetBuildingState(uid) != BuildingStateEnum::Activated)
        return 0;
    // Needs no null check: GetBuildingState reports Hidden for a UID without a table row, so an
    // activated building has one.
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    const TDBuildingUpgrade* upgrade = TDBuildingUpgradeTable::GetData(row->lvUpgradeID(), static_cast<int>(type),
                                                                       GetUpgradeTypeLevel(building, type));
    return upgrade ? upgrade->param() : 0;
}

// Works like GetUpgradeLevelParam, but with the star group and the StarLevel property, where 0
// stars is itself a level to look up.
float BuildingModule::GetUpgradeStarParam(ObjectID building, PropType type)
{
    const int uid = GetBuildingId(building);
    if (GetBuildingState(uid) != BuildingStateEnum::Activated)
        return 0;
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    const TDBuildingUpgrade* upgrade = TDBuildingUpgradeTable::GetData(
        row->starUpgradeID(), static_cast<int>(type), m_Kernel->GetInt(building, BuildingDefine::STAR_LEVEL));
    return upgrade ? upgrade->param() : 0;
}

// Adds up the star value, the level value and the share of the engineer working there. With 2 from
// stars, 3 from levels and 1.5 from the engineer the result is 6.5; without an engineer or a role
// module it is 5.
float BuildingModule::GetAdditiveInfo(ObjectID object, PropType type)
{
    const ObjectID building = GetBuildingObject(GetBuildingId(object));
    const float own = GetUpgradeStarParam(building, type) + GetUpgradeLevelParam(building, type);
    const std::string engineer =
        m_EngineerModule ? m_EngineerModule->GetBuildingWorkEngineer(GetBuildingId(object)) : std::string();
    if (engineer.empty() || !m_RoleModule)
        return own;
    // The role module is told whether the engineer's special effect applies to this building, so
    // that decision stays in EffectIsValid.
    return own + m_RoleModule->GetPropInfo(engineer, type, EffectIsValid(building, engineer));
}

bool BuildingModule::EffectIsValid(ObjectID building, std::string_view engineerRoleID)
{
    if (engineerRoleID.empty() || !m_Kernel->Exists(building))
        return false;
    return EffectIsValid(GetBuildingId(building), engineerRoleID);
}

// Whether the engineer's special effect, at the engineer's present level, covers this building.
// The role gives the effect group and the level selects the row in it; a missing row at either
// step means no effect.
bool BuildingModule::EffectIsValid(int buildingUID, std::string_view engineerRoleID)
{
    if (buildingUID <= 0 || engineerRoleID.empty())
        return false;
    const TDRole* role = TDRoleTable::GetData(engineerRoleID);
    if (!role)
        return false;
    const int level = m_RoleModule ? m_RoleModule->GetLevel(engineerRoleID) : 1;
    const TDRoleSpecialEffect* effect = TDRoleSpecialEffectTable::GetData(role->effectGroupID(), level);
    return effect && effect->IsActiveEffect(buildingUID);
}

float BuildingModule::GetFixedMoveSpeed(ObjectID building) const
{
    const TDBuilding* row = m_Kernel->Exists(building) ? TDBuildingTable::GetData(GetBuildingId(building)) : nullptr;
    // The table value is raised to the lower limit if need be: 0.2 gives 0.5, while 3 stays 3.
    return row ? std::max(static_cast<float>(row->workerMoveSpd()), MinMoveSpeed) : MinMoveSpeed;
}

std::string BuildingModule::GetIcon(ObjectID building) const
{
    const TDBuilding* row = TDBuildingTable::GetData(GetBuildingId(building));
    if (!row)
        return {};
    // With a star group the icon follows the present star level; otherwise the single icon of the
    // table row goes through the language lookup.
    if (row->starUpgradeID() != 0)
        return row->GetBuildingIcon(m_Kernel->GetInt(building, BuildingDefine::STAR_LEVEL));
    return HelperExtend::ToLanguage(row->buildingIcon());
}

std::string BuildingModule::GetName(ObjectID building) const
{
    const TDBuilding* row = TDBuildingTable::GetData(GetBuildingId(building));
    return row ? HelperExtend::ToLanguage(row->buildingName()) : std::string();
}

// ---- Hooks

void BuildingModule::OnSceneLeave(ObjectID, ObjectID, const IVarList&)
{
    // Clears both lists together, so that neither keeps ids from the scene being left.
    m_AllBuildingList.clear();
    m_AllActiveBuildingList.clear();
}

// ---- What a building loaded with

namespace {

// The records whose rows show that a building comes from a save. IsUnlock is not among them,
// because it is derived again after a load.
constexpr std::array<std::string_view, 5> LoadedRecords{BuildingDefine::UNLOCK_NEED_REC, BuildingDefine::IN_STORE_REC_1,
                                                        BuildingDefine::IN_STORE_REC_2, BuildingDefine::OUT_STORE_REC,
                                                        BuildingDefine::UPGRADE_INFO_REC};

// A record that exists but is empty counts as no data.
bool HasRows(IKernel& kernel, ObjectID building, std::string_view record)
{
    const RecordPtr found = kernel.FindRecord(building, record);
    return found && found->rowCount() > 0;
}

} // namespace

// Brings a loaded building within the limits of today's tables. The upgrade groups are checked for
// every building, a new one too; the remaining checks run only if stars or record rows show that
// it was saved. Faults in the tables are reported, while saved values out of range are corrected
// and logged.
void BuildingModule::CheckLoadedState(ObjectID building)
{
    const int uid = GetBuildingId(building);
    CheckUpgradeGroups(uid);
    const bool saved = m_Kernel->GetInt(building, BuildingDefine::STAR_LEVEL) != 0 ||
                       std::ranges::any_of(LoadedRecords, [&](std::string_view record) {
                           return HasRows(*m_Kernel, building, record);
                       });
    if (!saved)
        return;
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    // Without a table row there are no limits to check against, so the saved values stay as they
    // are.
    if (!row) {
        PackageFaults::Report(Base::Format("the building table has no row for the saved building {0}", uid));
        return;
    }
    CheckUpgradeLevels(building, *row);
    CheckStarLevel(building, *row);
    CheckUnlockPaid(building, *row);
    for (const std::string_view store :
         {BuildingDefine::IN_STORE_REC_1, BuildingDefine::IN_STORE_REC_2, BuildingDefine::OUT_STORE_REC})
        CheckStore(building, store);
}

// Every level of a building, the first one too, comes from its groups' rows: a group without rows is a table that lost
// them.
void BuildingModule::CheckUpgradeGroups(int uid)
{
    const TDBuilding* row = TDBuildingTable::GetData(uid);
    if (!row)
        return;
    std::vector<int> types;
    for (const int group : {row->lvUpgradeID(), row->starUpgradeID()}) {
        // A group of 0 or less means that the building has no upgrades of that kind, so missing
        // rows are no fault.
        if (group <= 0)
            continue;
        TDBuildingUpgradeTable::GetUpgradeTypeData(group, types);
        if (types.empty())
            PackageFaults::Report(
                Base::Format("the upgrade table has no rows of group {0}, which building {1} needs", group, uid));
    }
}

// Corrects each saved effect level into the range from 1 to the table's highest. With a highest
// level of 5, a saved 8 becomes 5 and a saved 0 becomes 1.
void BuildingModule::CheckUpgradeLevels(ObjectID building, const TDBuilding& row)
{
    const RecordPtr levels = m_Kernel->FindRecord(building, BuildingDefine::UPGRADE_INFO_REC);
    if (!levels)
        return;
    for (int line = 0; line < levels->rowCount(); ++line) {
        const int type = levels->GetInt(line, BuildingDefine::Type);
        const int level = levels->GetInt(line, BuildingDefine::Level);
        const int highest = TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(row.lvUpgradeID(), type);
        // Has to come before the clamp: std::clamp requires that the lower limit is not above the
        // upper, and a highest level of 0 would break that. The row stays as saved.
        if (highest <= 0) {
            PackageFaults::Report(Base::Format("the upgrade table has no level of effect {0} in group {1}, which the "
                                               "saved building {2} has",
                                               type, row.lvUpgradeID(), row.uID()));
            continue;
        }
        const int nearest = std::clamp(level, 1, highest);
        if (nearest == level)
            continue;
        Debugger::LogErrorF("[BuildingModule:Load]building {0} was saved at level {1} of effect {2}, which its table "
                            "does not have (1 to {3}); it is at level {4} now.",
                            row.uID(), level, type, highest, nearest);
        levels->SetInt(line, BuildingDefine::Level, nearest);
    }
}

void BuildingModule::CheckStarLevel(ObjectID building, const TDBuilding& row)
{
    // A building without a star group keeps what it was given: no table says what its stars may be.
    if (row.starUpgradeID() <= 0)
        return;
    const int stars = m_Kernel->GetInt(building, BuildingDefine::STAR_LEVEL);
    const int highest = TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(row.starUpgradeID());
    // The group has no star rows here. Zero stars agree with that and pass in silence; a saved
    // star is reported and kept.
    if (highest <= 0) {
        if (stars == 0)
            return;
        PackageFaults::Report(Base::Format("the upgrade table has no star of group {0}, which the saved building {1} "
                                           "has",
                                           row.starUpgradeID(), row.uID()));
        return;
    }
    // Stars start at 0 while effect levels start at 1. With at most 3 stars, a saved 5 becomes 3
    // and a saved -1 becomes 0.
    const int nearest = std::clamp(stars, 0, highest);
    if (nearest == stars)
        return;
    Debugger::LogErrorF("[BuildingModule:Load]building {0} was saved with {1} stars, which its table does not have (0 "
                        "to {2}); it has {3} now.",
                        row.uID(), stars, highest, nearest);
    m_Kernel->SetInt(building, BuildingDefine::STAR_LEVEL, nearest);
}

// Corrects the saved payments into the range from 0 to the price. For a price of 100, a saved 130
// becomes 100 and a saved -5 becomes 0. GetBuildingState needs the full price and no more, so
// cutting an excess does not lock a building again.
void BuildingModule::CheckUnlockPaid(ObjectID building, const TDBuilding& row)
{
    const RecordPtr paid = m_Kernel->FindRecord(building, BuildingDefine::UNLOCK_NEED_REC);
    if (!paid)
        return;
    for (int line = 0; line < paid->rowCount(); ++line) {
        const std::string item = paid->GetString(line, BuildingDefine::UnlockItemID);
        const int amount = paid->GetInt(line, BuildingDefine::CurCount);
        const auto cost = std::ranges::find(row.costItemList(), item, &ItemGroup::itemID);
        // An item that is no longer among the costs has no price to limit it, so the largest
        // 32-bit number stands in. Only a negative amount is then changed, to 0.
        const std::int64_t price =
            cost == row.costItemList().end() ? std::numeric_limits<std::int32_t>::max() : cost->count;
        const int nearest = static_cast<int>(std::clamp<std::int64_t>(amount, 0, price));
        if (nearest == amount)
            continue;
        Debugger::LogErrorF("[BuildingModule:Load]building {0} was saved with {1} {2} paid towards its unlock, which "
                            "no play pays (0 to {3}); {4} are paid now.",
                            row.uID(), amount, item, price, nearest);
        paid->SetInt(line, BuildingDefine::CurCount, nearest);
    }
}

void BuildingModule::CheckStore(ObjectID building, std::string_view store)
{
    const RecordPtr units = m_Kernel->FindRecord(building, store);
    const int capacity = GetStoreCapacity(building, store);
    // A capacity of 0 or less does not trim, so a store whose size the table does not give keeps
    // its units.
    if (!units || capacity <= 0 || units->rowCount() <= capacity)
        return;
    Debugger::LogErrorF("[BuildingModule:Load]building {0} was saved with {1} units in {2}, which holds {3}; the "
                        "newest beyond that are gone.",
                        GetBuildingId(building), units->rowCount(), store, capacity);
    // Removes from the end, where the newest units are, so the older ones keep their order and
    // their place at the front. With 13 units and capacity 10, rows 12, 11 and 10 go.
    while (units->rowCount() > capacity)
        units->RemoveRow(units->rowCount() - 1);
}

void BuildingModule::OnCreate(ObjectID self, ObjectID, const IVarList&)
{
    // Runs before the hooks below are attached, so they are added to values already brought within
    // the tables' limits.
    CheckLoadedState(self);
    for (const std::string_view store :
         {BuildingDefine::IN_STORE_REC_1, BuildingDefine::IN_STORE_REC_2, BuildingDefine::OUT_STORE_REC})
        m_Kernel->AddRecLateHook(self, store, StoreRecLateHook);
    m_Kernel->AddPropHook(self, BuildingDefine::STAR_LEVEL, StarLevelPropHook);
    m_Kernel->AddRecLateHook(self, BuildingDefine::UPGRADE_INFO_REC, UpgradeInfoRecLateHook);
    m_Kernel->AddRecLateHook(self, BuildingDefine::UNLOCK_NEED_REC, UnlockNeedRecLateHook);

    // The ids of these two buildings are remembered by script; if a second one is created, it
    // replaces the first.
    const std::string script = m_Kernel->GetScript(self);
    if (script == BuildingScript::Pub)
        m_DeliciousnessObj = self;
    else if (script == BuildingScript::CoinsFactory)
        m_CoinFactoryObj = self;
}

// The building joins the list before the refresh, since the refresh considers only buildings in
// that list.
void BuildingModule::OnEntry(ObjectID self, ObjectID, const IVarList&)
{
    m_AllBuildingList.push_back(self);
    RefreshActiveList();
}

// Taken out of the list first, so that the rebuilt active list cannot contain it.
void BuildingModule::OnLeave(ObjectID self, ObjectID, const IVarList&)
{
    std::erase(m_AllBuildingList, self);
    RefreshActiveList();
}

// Ignores which building was unlocked and rebuilds everything, because one unlock can activate
// others: a building without costs follows its pre-building at once.
void BuildingModule::OnBuildingUnlock(ObjectID, ObjectID, const IVarList&)
{
    RefreshActiveList();
}

// Builds the active list anew in order of entry. The order does not affect the states, as
// GetBuildingState follows the pre-buildings itself: a building that entered before its
// pre-building is still judged correctly.
void BuildingModule::RefreshActiveList()
{
    m_AllActiveBuildingList.clear();
    // GetBuildingState may run hooks; walk a copy.
    const std::vector<ObjectID> all = m_AllBuildingList;
    for (const ObjectID building : all) {
        if (GetBuildingState(GetBuildingId(building)) == BuildingStateEnum::Activated)
            m_AllActiveBuildingList.push_back(building);
    }
}

// Chooses the panel for the clicked building, passed as argument 0. The special scripts are tested
// before the upgrade group, so a building with one of them opens its own panel even if it also has
// upgrade levels.
void BuildingModule::OnClickUpgradeBtn(ObjectID, ObjectID, const IVarList& args)
{
    const ObjectID building = args.GetObject(0);
    const TDBuilding* row = TDBuildingTable::GetData(GetBuildingId(building));
    if (!row)
        return;
    IGameUI* ui = LogicLinks::Get().ui;
    const std::string& script = row->script();
    std::optional<GamePanel> panel;
    VarList panelArgs;
    if (script == BuildingScript::Pub) {
        // If the engineer module says that all engineers are full, no panel is chosen. The later
        // branches are not tried either, since the script has already matched.
        if (!m_EngineerModule || !m_EngineerModule->IsAllEngineerFull(true))
            panel = GamePanel::RecruitPanel;
    } else if (script == BuildingScript::Home) {
        panel = GamePanel::RolePanel;
    } else if (script == BuildingScript::CoinsFactory) {
        panel = GamePanel::GoldFactoryPanel;
    } else if (row->lvUpgradeID() != 0) {
        panel = GamePanel::BuildingUpgradePanel;
        // Only the upgrade panel receives the building as an argument; the others are opened with
        // none.
        panelArgs << building;
    }
    // With no panel chosen or no user interface linked, the click has no effect.
    if (panel && ui)
        ui->OpenPanel(*panel, panelArgs);
}

void BuildingModule::OnEngineerWorkBuildingChanged(ObjectID, ObjectID, const IVarList& args)
{
    // Argument 0 is the building's UID as a number, not an object id.
    SendWorkEngineerChanged(args.GetInt32(0));
}

void BuildingModule::OnRoleLevelChanged(ObjectID, ObjectID, const IVarList& args)
{
    const std::string& role = args.GetString(0);
    if (role.empty() || !m_EngineerModule)
        return;
    // A new role level can change what the engineer adds in GetAdditiveInfo, so the building where
    // the role works is announced as changed. SendWorkEngineerChanged drops the call if the UID is
    // not positive.
    SendWorkEngineerChanged(m_EngineerModule->GetEngineerWorkingBuilding(role));
}

void BuildingModule::SendWorkEngineerChanged(int uid)
{
    const ObjectID building = GetBuildingObject(uid);
    // A UID of 0 or less stands for no building. This test is needed as well as Exists, because
    // GetBuildingObject makes an id from whatever number it gets.
    if (uid <= 0 || !m_Kernel->Exists(building))
        return;
    // Sent twice: as a dynamic command that carries the building as its argument, and as a command
    // on the building object itself.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnBuildingWorkEngineerChanged, VarList{building});
    KernelExtend::Command(*m_Kernel, building, CommandID::OnBuildingWorkEngineerChanged);
}

void BuildingModule::OnBuildingStoreRecLateChanged(ObjectID self, std::string_view record)
{
    // Carries the record name too, because the three stores share this hook and a receiver could
    // not tell them apart otherwise. There is no command on the building itself.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnBuildingStoreRecLateChanged, VarList{self, record});
}

void BuildingModule::OnBuildingUpgradeInfoRecLateChanged(ObjectID self, std::string_view record)
{
    // The dynamic command goes out first with building and record, then the building's own command
    // without arguments.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnBuildingUpgradeInfoRecChanged, VarList{self, record});
    KernelExtend::Command(*m_Kernel, self, CommandID::OnBuildingUpgradeInfoRecChanged);
}

void BuildingModule::OnUnlockNeedRecLateChanged(ObjectID self, std::string_view)
{
    // Here the building's own command goes first and the dynamic one follows, the reverse of the
    // upgrade and star hooks.
    KernelExtend::Command(*m_Kernel, self, CommandID::OnUnlockNeedRecLateChanged);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnUnlockNeedRecLateChanged, VarList{self});
}

void BuildingModule::OnBuildingStarLevelChanged(ObjectID self, std::string_view, const Var&)
{
    // Receivers get the building but not the old star level; they read the present one from its
    // StarLevel property.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnBuildingStarLevelChanged, VarList{self});
    KernelExtend::Command(*m_Kernel, self, CommandID::OnBuildingStarLevelChanged);
}

} // namespace Brell
