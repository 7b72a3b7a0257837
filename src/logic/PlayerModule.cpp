/*
 * Creates the main player after the save is loaded, keeps its stats current and steers its riding
 * state. Hooks and heartbeats are registered by name in OnInit and attached to the player object
 * when it enters. Riding runs through broadcasts: ownership or trial changes send OnRoleRideOn or
 * OnRoleRideOff, whose handlers set IsDriving, and the hook on that property announces the result.
 * Ownership and the remembered position are stored on the world object, while the end of the trial
 * is stored on the player.
 */
#include "logic/PlayerModule.h"

#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/Numbers.h"
#include "logic/RoleModule.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/Define.h"
#include "tables/game/TDConst.h"

#include <algorithm>
#include <limits>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view MAIN_PLAYER_SCRIPT = "MainPlayer";
// These names tie each callback registered in OnInit to the later call that attaches it to the
// player, so both sides must use the same constant.
constexpr std::string_view RIDE_STATE_HOOK = "PlayerModule:OnRoleRideStateChanged";
constexpr std::string_view PROBATION_HOOK = "PlayerModule:OnProbationRideTimePropChanged";
constexpr std::string_view POSITION_BEAT = "PlayerModule:TrySaveMainPlayerPosition";
constexpr std::string_view PROBATION_BEAT = "PlayerModule:OnProbationRideTimeHB";
constexpr float POSITION_BEAT_SECONDS = 3;
constexpr float PROBATION_BEAT_SECONDS = 5;
constexpr float START_HEIGHT = 0.05f;
// Moves shorter than this are not remembered.
constexpr float REMEMBERED_STEP = 0.1f;

// Holds the end of the trial as a timestamp on the scale of GetClientTimeStamp, not as a remaining
// duration.
constexpr std::string_view PROBATION_RIDE_TIME = "ProbationRideTime";
constexpr std::string_view POS_X = "MainPlayerPosX";
constexpr std::string_view POS_Z = "MainPlayerPosZ";
constexpr std::string_view IS_OWNING_VEHICLES = "IsOwningVehicles";

// The id is fixed, so the same value serves to test whether the player exists and to find its
// saved text.
const ObjectID MAIN_PLAYER_ID(Define::MAIN_PLAYER_IDENT_ID, 1);

} // namespace

void PlayerModule::OnInit()
{
    m_SaveDataModule = FindModuleOf<ISavedObjects>(*m_Kernel);
    m_RoleModule = m_Kernel->GetModule<RoleModule>();
    m_Kernel->RegisterPropHook(RIDE_STATE_HOOK, {this, &PlayerModule::OnRoleRideStateChanged});
    m_Kernel->RegisterPropHook(PROBATION_HOOK, {this, &PlayerModule::OnProbationRideTimePropChanged});
    m_Kernel->RegisterHeartBeat(POSITION_BEAT, {this, &PlayerModule::TrySaveMainPlayerPosition});
    m_Kernel->RegisterHeartBeat(PROBATION_BEAT, {this, &PlayerModule::OnProbationRideTimeHB});
    KernelExtend::AddCommandHook(*m_Kernel, MAIN_PLAYER_SCRIPT, CommandID::OnAvatarGenerate,
                                 {this, &PlayerModule::OnAvatarGenerate});
    m_Kernel->AddEventHook(MAIN_PLAYER_SCRIPT, LogicEvent::OnEntry, {this, &PlayerModule::OnMainPlayerEntry});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::LoadSaveDataFinish,
                                    {this, &PlayerModule::OnLoadSaveDataFinish});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleLevelChanged,
                                    {this, &PlayerModule::OnRoleLevelChanged});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleRideOn, {this, &PlayerModule::OnRoleRideOn});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleRideOff, {this, &PlayerModule::OnRoleRideOff});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnIsOwningVehiclesPropChanged,
                                    {this, &PlayerModule::OnIsOwningVehiclesChanged});
}

bool PlayerModule::IsHasCar() const
{
    // An owned vehicle counts even without a main player; the trial needs one. The comparison is
    // strict, so the trial no longer counts once the clock equals the end time.
    if (m_Kernel->GetInt(m_Kernel->GetWorld(), IS_OWNING_VEHICLES) > 0)
        return true;
    const ObjectID player = m_Kernel->GetMainPlayer();
    return m_Kernel->Exists(player) &&
           KernelExtend::GetClientTimeStamp() < m_Kernel->GetInt64(player, PROBATION_RIDE_TIME);
}

void PlayerModule::OnLoadSaveDataFinish(ObjectID, ObjectID, const IVarList&)
{
    // An existing player is not created or moved again; only its stats are recomputed.
    if (!m_Kernel->Exists(MAIN_PLAYER_ID))
        CreateMainPlayer();
    RefreshPlayerInfo();
}

void PlayerModule::CreateMainPlayer()
{
    const std::string config = TDConstTable::QueryString(ConstType::MainPlayerConfigID, "MainPlayer_001");
    ParamReader reader(TDConstTable::QueryString(ConstType::MainPlayerInitPos, "87,0.05,290,180"));
    float x = reader.ReadFloat();
    // Read only to step over the height field, since START_HEIGHT is used instead. The default
    // "87,0.05,290,180" gives x 87, z 290 and orientation 180.
    reader.ReadFloat();
    float z = reader.ReadFloat();
    const float orient = reader.ReadFloat();
    const ObjectID world = m_Kernel->GetWorld();
    const float savedX = m_Kernel->GetFloat(world, POS_X);
    const float savedZ = m_Kernel->GetFloat(world, POS_Z);
    // Only (0, 0) means that no position is remembered: a saved (0, 12) replaces the table's
    // start, because one non-zero coordinate is enough.
    if (savedX != 0 || savedZ != 0) {
        x = savedX;
        z = savedZ;
    }
    const std::string saved = m_SaveDataModule ? m_SaveDataModule->GetSerializeInfo(MAIN_PLAYER_ID) : std::string();
    if (m_Kernel->CreateObject(MAIN_PLAYER_ID, MAIN_PLAYER_SCRIPT, config, VarList::empty(), saved, ',', '|').isZero())
        return;
    m_Kernel->PlaceTo(MAIN_PLAYER_ID, x, START_HEIGHT, z, orient);
    Debugger::LogInfoF("[PlayerModule:CreateMainPlayer]the main player starts at ({0}, {1}).", x, z);
    // Sent after creation because the handler needs an existing player; it leaves a player without
    // a vehicle on foot.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleRideOn);
}

void PlayerModule::RefreshPlayerInfo()
{
    const ObjectID player = m_Kernel->GetMainPlayer();
    if (!m_Kernel->Exists(player))
        return;
    const std::string role = m_Kernel->GetString(player, ObjectPropName::ConfigID);
    const auto effect = [&](PropType type) {
        return m_RoleModule ? m_RoleModule->GetPropInfo(role, type, false) : 0.0f;
    };
    const int vehicleSlots = IsHasCar() ? TDConstTable::QueryInt(ConstType::VehiclesAddBagNum, 15) : 0;
    // Added in 64 bits because the role's share may already be saturated at the int maximum. A bag
    // of 20 with 15 vehicle slots gives 35; without a role module and on foot, the sum of 0 is
    // raised to 1.
    const std::int64_t slots = std::int64_t{Numbers::ToInt32(effect(PropType::BagCapacity))} + vehicleSlots;
    m_Kernel->SetInt(player, ObjectPropName::BagMaxCapacity,
                     static_cast<int>(std::clamp<std::int64_t>(slots, 1, std::numeric_limits<int>::max())));
    m_Kernel->SetFloat(player, ObjectPropName::MoveSpeed,
                       std::max(1.0f, TDConstTable::QueryFloat(ConstType::MainPlayerMoveSpeed, 3.5f)));
    // The bonus is in ten-thousandths: damage 10 with a bonus of 5000 gives 15. Without a role
    // module the result is 0, which the next line lifts to 1.
    const float attack = effect(PropType::Damage) * (effect(PropType::DamageBouns) / 10000.0f + 1.0f);
    m_Kernel->SetFloat(player, ObjectPropName::Attack, std::max(1.0f, attack));
}

void PlayerModule::OnMainPlayerEntry(ObjectID self, ObjectID, const IVarList&)
{
    m_Kernel->AddPropHook(self, NameOf(ObjectPropName::IsDriving), RIDE_STATE_HOOK);
    KernelExtend::SafeAddHeartBeat(*m_Kernel, self, POSITION_BEAT, POSITION_BEAT_SECONDS);
    m_Kernel->AddPropHook(self, PROBATION_RIDE_TIME, PROBATION_HOOK);
}

void PlayerModule::OnAvatarGenerate(ObjectID self, ObjectID, const IVarList&)
{
    AttachWorldBehaviour(*m_Kernel, self, WorldBehaviour::MainPlayer);
}

void PlayerModule::OnRoleLevelChanged(ObjectID, ObjectID, const IVarList& args)
{
    const ObjectID player = m_Kernel->GetMainPlayer();
    // The first argument is the id of the role whose level changed; other roles do not affect the
    // player's stats.
    if (m_Kernel->Exists(player) && args.GetString(0) == m_Kernel->GetString(player, ObjectPropName::ConfigID))
        RefreshPlayerInfo();
}

void PlayerModule::OnRoleRideOn(ObjectID, ObjectID, const IVarList&)
{
    const ObjectID player = m_Kernel->GetMainPlayer();
    // Requests to ride are broadcast without checking for a vehicle, so this test is what keeps a
    // player without one on foot.
    if (m_Kernel->Exists(player) && IsHasCar())
        m_Kernel->SetBool(player, ObjectPropName::IsDriving, true);
}

void PlayerModule::OnRoleRideOff(ObjectID, ObjectID, const IVarList&)
{
    const ObjectID player = m_Kernel->GetMainPlayer();
    if (m_Kernel->Exists(player))
        m_Kernel->SetBool(player, ObjectPropName::IsDriving, false);
}

void PlayerModule::OnIsOwningVehiclesChanged(ObjectID, ObjectID, const IVarList& args)
{
    // Only gaining the vehicle mounts the player, but the refresh runs either way because the bag
    // size depends on IsHasCar.
    if (args.GetBool(0))
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleRideOn);
    RefreshPlayerInfo();
}

void PlayerModule::OnRoleRideStateChanged(ObjectID self, std::string_view, const Var&)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleRideStateChanged, VarList{self});
}

void PlayerModule::OnProbationRideTimePropChanged(ObjectID self, std::string_view, const Var&)
{
    // The beat that watches for the end starts with each change of the trial time. The ride
    // request below has no effect if the new time has already passed and no vehicle is owned.
    KernelExtend::SafeAddHeartBeat(*m_Kernel, self, PROBATION_BEAT, PROBATION_BEAT_SECONDS);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnProbationRideTimePropChanged);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleRideOn);
}

void PlayerModule::TrySaveMainPlayerPosition(ObjectID self, float)
{
    const ObjectID world = m_Kernel->GetWorld();
    const Engine::Vec3 position = KernelExtend::GetPosition(*m_Kernel, self);
    const float dx = position.x - m_Kernel->GetFloat(world, POS_X);
    const float dz = position.z - m_Kernel->GetFloat(world, POS_Z);
    // Compares squared lengths, so no root is needed: a move of 0.06 by 0.07 gives 0.0085, within
    // 0.01, and is skipped. The distance is taken from the last remembered point, so small steps
    // add up until they are stored.
    if (dx * dx + dz * dz <= REMEMBERED_STEP * REMEMBERED_STEP)
        return;
    m_Kernel->SetFloat(world, POS_X, position.x);
    m_Kernel->SetFloat(world, POS_Z, position.z);
}

void PlayerModule::OnProbationRideTimeHB(ObjectID self, float)
{
    // Checked once per beat, so the player may stay mounted for some seconds after the trial has
    // ended.
    if (m_Kernel->GetInt64(self, PROBATION_RIDE_TIME) >= KernelExtend::GetClientTimeStamp())
        return;
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, self, PROBATION_BEAT);
    // A vehicle acquired during the trial keeps the player riding; the beat is already removed, as
    // there is nothing left to watch.
    if (IsHasCar())
        return;
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleRideOff);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnProbationRideTimePropChanged);
}

} // namespace Brell
