/*
 * Stores each role's upgrade step and each engineer's pieces in two records on the world, and
 * works everything else out from the tables on request. A step leads to an upgrade row, and that
 * row gives the level and the normal effects; the level in turn selects the special effects.
 * Nothing derived is cached, so a new step shows in the next read. Successful writes to steps and
 * pieces broadcast a dynamic command after the record has changed.
 */
#include "logic/RoleModule.h"

#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"

namespace Brell {

using namespace DruneEngine;

namespace {

// Turns the fixed column array into the vector that AddRecord takes.
template <std::size_t N>
std::vector<VarType> ColumnsOf(const std::array<VarType, N>& types)
{
    return {types.begin(), types.end()};
}

// Null when the role's group has no row for the step; callers must test it.
const TDRoleUpgrade* UpgradeRowOf(const TDRole& role, int step)
{
    return TDRoleUpgradeTable::GetData(role.upgradeGroupId(), step);
}

} // namespace

// Appends without clearing, so a caller that reuses a list empties it first. "1004,5;1005,12.5;7"
// adds two entries and drops the 7, since a lone token cannot form a pair.
void ParsePropList(std::string_view props, std::vector<PropData>& list)
{
    ParamReader reader(props);
    if (reader.Count() < 2)
        return;
    while (reader.remainCount() >= 2) {
        PropData data;
        data.propId = reader.ReadInt();
        data.curValue = reader.ReadFloat();
        list.push_back(data);
    }
}

void RoleModule::OnInit()
{
    m_Kernel->AddEventHook("world", LogicEvent::OnCreate, {this, &RoleModule::OnWorldCreate});
    m_Kernel->RegisterRecLateHook("RoleModule:OnRoleChipRecLateChanged", {this, &RoleModule::OnRoleChipRecLateChanged});
}

// The hook belongs to the world object, so it can be attached only once that exists.
void RoleModule::OnWorldCreate(ObjectID self, ObjectID, const IVarList&)
{
    m_Kernel->AddRecLateHook(self, RoleDefine::CHIP_REC, "RoleModule:OnRoleChipRecLateChanged");
}

void RoleModule::OnRoleChipRecLateChanged(ObjectID, std::string_view)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleChipRecLateChanged);
}

int RoleModule::GetStep(std::string_view roleID) const
{
    if (roleID.empty())
        return 0;
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), RoleDefine::ROLE_LEVEL_REC);
    if (!record)
        return 0;
    const int row = record->FindString(RoleDefine::RoleID, roleID);
    // A role without a row has never had its step set and reads as 0.
    return row < 0 ? 0 : record->GetInt(row, RoleDefine::Step);
}

int RoleModule::LevelOf(std::string_view roleID) const
{
    if (roleID.empty())
        return 0;
    const TDRole* role = TDRoleTable::GetData(roleID);
    if (!role)
        return 0;
    // Step and level are separate numbers: the step picks the row, and the row names the level.
    const TDRoleUpgrade* upgrade = UpgradeRowOf(*role, GetStep(roleID));
    return upgrade ? upgrade->level() : 0;
}

bool RoleModule::SetStep(std::string_view roleID, int step)
{
    if (roleID.empty())
        return false;
    // Also used when the record exists already; the loop below relies on getting the existing rows
    // back.
    const RecordPtr record = m_Kernel->AddRecord(m_Kernel->GetWorld(), RoleDefine::ROLE_LEVEL_REC,
                                                 ColumnsOf(RoleDefine::ROLE_LEVEL_REC_TYPE));
    if (!record)
        return false;
    int oldStep = 0;
    bool matched = false;
    // Does not stop at the first match, so repeated rows of a role all receive the new step. The
    // old step sent is that of the last match, or 0 for a role set for the first time.
    for (int row = 0; row < record->rowCount(); ++row) {
        if (record->GetString(row, RoleDefine::RoleID) == roleID) {
            oldStep = record->GetInt(row, RoleDefine::Step);
            record->SetInt(row, RoleDefine::Step, step);
            matched = true;
        }
    }
    if (!matched)
        record->AddRow(VarList{roleID, step});
    // Sent on each successful call, even when the step is the same as before. Moving from 3 to 4
    // sends the role, 3 and 4.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleLevelChanged, VarList{roleID, oldStep, step});
    return true;
}

void RoleModule::GetCanUseChipNum(std::string_view roleID, int& usable, int& total) const
{
    // Zeroed first, so each early return leaves defined values in both outputs.
    usable = 0;
    total = 0;
    if (roleID.empty())
        return;
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), RoleDefine::CHIP_REC);
    if (!record)
        return;
    for (int row = record->rowCount() - 1; row >= 0; --row) {
        if (record->GetString(row, RoleDefine::ChipRoleID) == roleID) {
            usable = record->GetInt(row, RoleDefine::Usable);
            total = record->GetInt(row, RoleDefine::Total);
            return;
        }
    }
}

bool RoleModule::AddChipNum(std::string_view roleID, int count)
{
    if (roleID.empty())
        return false;
    const RecordPtr record =
        m_Kernel->AddRecord(m_Kernel->GetWorld(), RoleDefine::CHIP_REC, ColumnsOf(RoleDefine::CHIP_REC_TYPE));
    if (!record)
        return false;
    bool matched = false;
    for (int row = 0; row < record->rowCount(); ++row) {
        if (record->GetString(row, RoleDefine::ChipRoleID) == roleID) {
            record->SetInt(row, RoleDefine::Usable, record->GetInt(row, RoleDefine::Usable) + count);
            record->SetInt(row, RoleDefine::Total, record->GetInt(row, RoleDefine::Total) + count);
            matched = true;
        }
    }
    // The first pieces count as usable and as total alike: 10 pieces give a row of 10 and 10.
    if (!matched)
        record->AddRow(VarList{roleID, count, count});
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnEngineerPieceCountChanged, VarList{roleID});
    return matched;
}

bool RoleModule::UseChipNum(std::string_view roleID, int count)
{
    if (count < 0 || roleID.empty())
        return false;
    if (count == 0)
        return true;
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), RoleDefine::CHIP_REC);
    int usable = 0;
    int total = 0;
    // Leaves 0 usable when the role has no row, so the check below also covers an unknown role
    // before its row is looked up.
    GetCanUseChipNum(roleID, usable, total);
    if (!record || usable < count)
        return false;
    const int row = record->FindString(RoleDefine::ChipRoleID, roleID);
    // Only the usable count goes down; the total keeps what was ever received. Using 5 of 8 usable
    // pieces with a total of 20 leaves 3 and 20.
    record->SetInt(row, RoleDefine::Usable, record->GetInt(row, RoleDefine::Usable) - count);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnEngineerPieceCountChanged, VarList{roleID});
    return true;
}

void RoleModule::GetPropList(std::string_view roleID, std::vector<PropData>& list) const
{
    list.clear();
    const TDRole* role = TDRoleTable::GetData(roleID);
    if (!role)
        return;
    if (const TDRoleUpgrade* upgrade = UpgradeRowOf(*role, GetStep(roleID)))
        ParsePropList(upgrade->props(), list);
}

void RoleModule::GetSpecialPropList(std::string_view roleID, std::vector<PropData>& list) const
{
    list.clear();
    const TDRole* role = TDRoleTable::GetData(roleID);
    if (!role || role->effectGroupID() <= 0)
        return;
    // Looked up by level and not by step, so a step that keeps the level keeps the special effects
    // as well.
    if (const TDRoleSpecialEffect* effect = TDRoleSpecialEffectTable::GetData(role->effectGroupID(), LevelOf(roleID)))
        ParsePropList(effect->props(), list);
}

float RoleModule::GetPropInfo(std::string_view roleID, PropType type, bool isAddSpecialProp)
{
    // Reads the member list as it stands at the call, so it must run after each refill. Entries
    // with the same id add up: 5 and 2.5 make 7.5.
    const auto sumOf = [&] {
        float sum = 0;
        for (const PropData& data : m_TempPropList) {
            if (data.propId == static_cast<int>(type))
                sum += data.curValue;
        }
        return sum;
    };
    GetPropList(roleID, m_TempPropList);
    float sum = sumOf();
    if (isAddSpecialProp) {
        // Clears and refills the same scratch list, which is why the normal sum is taken
        // beforehand. A normal 7.5 and a special 10 return 17.5.
        GetSpecialPropList(roleID, m_TempPropList);
        sum += sumOf();
    }
    return sum;
}

} // namespace Brell
