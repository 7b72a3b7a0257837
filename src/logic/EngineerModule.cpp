/*
 * Records which engineer works at which building and keeps a character in the world for each
 * assignment. AssignEngineerToBuilding writes the world's record and broadcasts the change; this
 * module listens to that broadcast itself and lets RefreshEngineerInfo create, replace or remove
 * the character. A building that becomes ready takes the same path, so characters follow from the
 * record and are not tracked separately. Ownership, bonus and maximum level are worked out on
 * request from the role module, the piece record and the tables.
 */
#include "logic/EngineerModule.h"

#include "kernel/IKernel.h"
#include "logic/LogicLinks.h"
#include "logic/RoleModule.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"

#include <algorithm>
#include <tuple>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view ENGINEER_SCRIPT = "EngineerNpc";
constexpr float CHARACTER_HEIGHT = 0.05f;

// The id is computed from the UID, so a character is found without a stored link: building 12 has
// the engineer with ident 12 and serial 10000. It also means a building can have one such
// character at a time.
ObjectID EngineerObjectOf(int buildingUID)
{
    return ObjectID(static_cast<std::uint32_t>(buildingUID), EngineerDefine::ENGINEER_SERIAL);
}

} // namespace

void EngineerModule::OnInit()
{
    m_RoleModule = m_Kernel->GetModule<RoleModule>();
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    KernelExtend::AddCommandHook(*m_Kernel, "StaticBuilding", CommandID::OnStaticObjectReady,
                                 {this, &EngineerModule::OnStaticObjectReady});
    KernelExtend::AddCommandHook(*m_Kernel, ENGINEER_SCRIPT, CommandID::OnAvatarGenerate,
                                 {this, &EngineerModule::OnAvatarGenerate});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::EngineerWorkBuildingChanged,
                                    {this, &EngineerModule::OnWorkBuildingChanged});
}

std::string EngineerModule::GetBuildingWorkEngineer(int buildingUID)
{
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), EngineerDefine::ENGINEER_WORK_REC);
    if (!record)
        return {};
    const int row = record->FindInt(EngineerDefine::BuildingUID, buildingUID);
    // A recalled building still has its row, with an empty role, so it gives the same answer as
    // one without a row.
    return row < 0 ? std::string() : record->GetString(row, EngineerDefine::RoleID);
}

int EngineerModule::GetEngineerWorkingBuilding(std::string_view roleID)
{
    // Recalled rows hold an empty role id, so searching for an empty id would find a building
    // where nobody works.
    if (roleID.empty())
        return 0;
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), EngineerDefine::ENGINEER_WORK_REC);
    if (!record)
        return 0;
    const int row = record->FindString(EngineerDefine::RoleID, roleID);
    return row < 0 ? 0 : record->GetInt(row, EngineerDefine::BuildingUID);
}

bool EngineerModule::AssignEngineerToBuilding(int buildingUID, std::string_view roleID)
{
    const auto& types = EngineerDefine::ENGINEER_WORK_REC_TYPE;
    const RecordPtr record = m_Kernel->AddRecord(m_Kernel->GetWorld(), EngineerDefine::ENGINEER_WORK_REC,
                                                 std::vector<VarType>(types.begin(), types.end()));
    std::string previous;
    if (record) {
        bool matched = false;
        for (int row = 0; row < record->rowCount(); ++row) {
            if (record->GetInt(row, EngineerDefine::BuildingUID) == buildingUID) {
                // The former role has to be read before the next line overwrites it, since the
                // broadcast reports it.
                previous = record->GetString(row, EngineerDefine::RoleID);
                record->SetString(row, EngineerDefine::RoleID, roleID);
                matched = true;
            }
        }
        // The values follow ENGINEER_WORK_REC_COL, role first and building second, the reverse of
        // this method's parameters.
        if (!matched)
            record->AddRow(VarList{roleID, buildingUID});
    }
    // Sent after the record is written, because OnWorkBuildingChanged reads the new role back from
    // it. The UID must stay the first argument, and the broadcast goes out even when the role is
    // the same as before.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::EngineerWorkBuildingChanged,
                                 VarList{buildingUID, previous, roleID});
    return true;
}

bool EngineerModule::HasOwnEngineer(std::string_view roleID) const
{
    int usable = 0;
    int total = 0;
    if (m_RoleModule)
        m_RoleModule->GetCanUseChipNum(roleID, usable, total);
    // Ownership rests on the total, not on the usable number. Without a role module the total
    // stays 0 and nobody is owned.
    return total > 0;
}

void EngineerModule::GetAllOwnEngineer(std::vector<std::string>& roleIDs) const
{
    roleIDs.clear();
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), RoleDefine::CHIP_REC);
    if (!record)
        return;
    for (int row = 0; row < record->rowCount(); ++row) {
        std::string role = record->GetString(row, RoleDefine::ChipRoleID);
        // A row in the piece record is not enough; the role must also have a total above 0.
        if (HasOwnEngineer(role))
            roleIDs.push_back(std::move(role));
    }
}

float EngineerModule::GetAllMoneyOutputBouns() const
{
    if (!m_RoleModule)
        return 0;
    const std::string mainRole = m_Kernel->GetString(m_Kernel->GetMainPlayer(), ObjectPropName::ConfigID);
    // Bonuses add up and do not multiply: 500 from the main player and 250 from one role give 750,
    // which is 7.5 percent.
    float bonus = m_RoleModule->GetPropInfo(mainRole, PropType::AllMoneyOutputBouns, false);
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), RoleDefine::CHIP_REC);
    // The record is tested in the loop condition, so without one the main player's bonus is still
    // returned.
    for (int row = 0; record && row < record->rowCount(); ++row)
        bonus += m_RoleModule->GetPropInfo(record->GetString(row, RoleDefine::ChipRoleID),
                                           PropType::AllMoneyOutputBouns, false);
    return bonus;
}

bool EngineerModule::IsAllEngineerFull(bool showMessage)
{
    const std::vector<std::string>* engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer);
    // The empty list needs its own test, because all_of is true for an empty range and would
    // report everybody as full.
    if (!engineers || engineers->empty() || !m_RoleModule)
        return false;
    const auto isAtMaximum = [&](const std::string& roleID) {
        const TDRole* role = TDRoleTable::GetData(roleID);
        // A role is at its maximum when its upgrade group has no row for the next level: at level
        // 5 the lookup is for level 6. A role without a table row counts as not full.
        return role && !TDRoleUpgradeTable::GetData(role->upgradeGroupId(), m_RoleModule->GetLevel(roleID) + 1);
    };
    const bool full = std::ranges::all_of(*engineers, isAtMaximum);
    if (full && showMessage) {
        if (IGameUI* ui = LogicLinks::Get().ui)
            ui->ShowMessage(TDLanguageTable::Get("MSG_EngineerIsAllFull"));
    }
    return full;
}

void EngineerModule::OnStaticObjectReady(ObjectID self, ObjectID, const IVarList&)
{
    RefreshEngineerInfo(BuildingUIDOf(self));
}

void EngineerModule::OnWorkBuildingChanged(ObjectID, ObjectID, const IVarList& args)
{
    RefreshEngineerInfo(args.GetInt32(0));
}

void EngineerModule::RefreshEngineerInfo(int buildingUID)
{
    const ObjectID engineer = EngineerObjectOf(buildingUID);
    const std::string role = GetBuildingWorkEngineer(buildingUID);
    // No engineer is assigned, either after a recall or because there never was one, so a
    // character left over is removed.
    if (role.empty()) {
        if (m_Kernel->Exists(engineer))
            m_Kernel->Destroy(engineer);
        return;
    }
    if (m_Kernel->Exists(engineer)) {
        // The right character is already there; keeping it spares it from being rebuilt and put
        // back at the building on each refresh.
        if (m_Kernel->GetString(engineer, ObjectPropName::ConfigID) == role)
            return;
        // The new character takes the same object id, so the old one must be gone before
        // CreateObject.
        m_Kernel->Destroy(engineer);
    }
    const ObjectID building = BuildingObjectOf(buildingUID);
    // A zero id means the creation failed, and there is no object to set properties on.
    if (m_Kernel->CreateObject(engineer, ENGINEER_SCRIPT, role, VarList::empty(), {}, ',', '|').isZero())
        return;
    m_Kernel->SetObjectID(engineer, "Owner", building);
    const float speed = m_BuildingModule ? m_BuildingModule->GetFixedMoveSpeed(building) : 0.0f;
    // The floor of 1 keeps the character able to move when the building gives a lower speed or the
    // building module is absent.
    m_Kernel->SetFloat(engineer, ObjectPropName::MoveSpeed, std::max(1.0f, speed));
    const Engine::Vec3 position =
        m_Kernel->Exists(building) ? KernelExtend::GetPosition(*m_Kernel, building) : Engine::Vec3(0);
    // Only x and z come from the building; the height is the fixed one, whatever the building's
    // own y. Without a building object the place is the origin.
    m_Kernel->PlaceTo(engineer, position.x, CHARACTER_HEIGHT, position.z, 0);
}

void EngineerModule::OnAvatarGenerate(ObjectID self, ObjectID, const IVarList&)
{
    AttachWorldBehaviour(*m_Kernel, self, WorldBehaviour::Engineer);
}

namespace EngineerHelper {

std::string GetEngineerTypeName(int type)
{
    // The number becomes part of the text key: type 2 looks up UI_EngineerTypeName_2.
    return HelperExtend::ToLanguage("UI_EngineerTypeName_" + std::to_string(type));
}

std::string_view GetEngineerTypeIcon(int type)
{
    switch (type) {
    case 1: return "ui_role_icon_liliang";
    case 2: return "ui_role_icon_minjie";
    case 3: return "ui_role_icon_zhili";
    default: return {};
    }
}

std::string_view GetEngineerQualityIcon(int quality)
{
    // Numbers outside the three named qualities fall to the white frame. GetQualityColor uses the
    // same cases, so a new quality has to be added to both.
    switch (static_cast<EngineerQualityType>(quality)) {
    case EngineerQualityType::Blue: return "ui_role_bg_frame_blue";
    case EngineerQualityType::Purple: return "ui_role_bg_frame_purple";
    case EngineerQualityType::Golden: return "ui_role_bg_frame_golden";
    default: return "ui_role_bg_frame_white";
    }
}

Engine::Color GetQualityColor(int quality)
{
    switch (static_cast<EngineerQualityType>(quality)) {
    case EngineerQualityType::Blue: return ParseHtmlColor("#4e84ff");
    case EngineerQualityType::Purple: return ParseHtmlColor("#d06ffe");
    case EngineerQualityType::Golden: return ParseHtmlColor("#ffac29");
    default: return ParseHtmlColor("#c9d1e2");
    }
}

Engine::Color ParseHtmlColor(std::string_view text)
{
    return Engine::Color::FromHex(text).value_or(Engine::Color::White);
}

void CommonSort(std::vector<std::string>& roleIDs, RoleModule& roles)
{
    // Ordered by the key, whose last part is the id, so that only equal ids compare equal.
    const auto keyOf = [&](const std::string& roleID) {
        const TDRole* role = TDRoleTable::GetData(roleID);
        // The lambda's two returns must have the same tuple type, hence the three zeros. As false
        // sorts before true, roles without a row come first.
        if (!role)
            return std::make_tuple(false, 0, 0, 0);
        // Quality and level are negated to sort high values first under an ascending comparison:
        // level 10 becomes -10 and stands before -2.
        return std::make_tuple(true, -role->managerQuality(), role->managerType(), -roles.GetLevel(roleID));
    };
    std::ranges::sort(roleIDs, [&](const std::string& a, const std::string& b) {
        // The keys are built anew for each comparison, so levels must not change while the sort
        // runs. Tying the id by reference avoids copying the strings.
        return std::tuple_cat(keyOf(a), std::tie(a)) < std::tuple_cat(keyOf(b), std::tie(b));
    });
}

} // namespace EngineerHelper

} // namespace Brell
