/*
 * Runs the cash box as a loop of two heartbeats on the scene. Scene creation starts the cool-down;
 * when it fires and there is a reward to give, the bag is loaded, placed near the player and given
 * a stay timer. The end of that timer, or a call to CloseRafflePanel, clears the bag and starts
 * the next cool-down. Destroying the scene clears up without starting another.
 */
#include "logic/RaffleModule.h"

#include "engine/core/Random.h"
#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "logic/Numbers.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"

#include <glm/trigonometric.hpp>

namespace Brell {

using namespace DruneEngine;

void RaffleModule::OnInit()
{
    m_Kernel->RegisterHeartBeat(m_CashBoxTimerHeartBeat, {this, &RaffleModule::OnCashBoxTimerHeartBeat});
    m_Kernel->RegisterHeartBeat(m_CashBoxDurationTimer, {this, &RaffleModule::OnCashBoxDurationTimer});
    m_Kernel->AddEventHook("scene", LogicEvent::OnCreate, {this, &RaffleModule::OnSceneCreate});
    m_Kernel->AddEventHook("scene", LogicEvent::OnDestroy, {this, &RaffleModule::OnSceneDestroy});
}

void RaffleModule::isShowBaffleEntrance(bool show)
{
    // Written before the broadcast, so a listener that reads the flag gets the new value.
    m_IsShowBaffleEntrance = show;
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRaffleRewardShowStateChanged);
}

// With 200 cash per period and the fallback of 50 periods, the reward is 10000. The multiplication
// saturates, so huge incomes do not wrap around.
std::int64_t RaffleModule::GetRaffleBaseReward() const
{
    return Numbers::SaturatingMul(m_Kernel->GetInt64(m_Kernel->GetWorld(), "EachStageOutputCash"),
                                  TDConstTable::QueryInt(ConstType::CashBoxTimes, 50));
}

void RaffleModule::OnSceneCreate(ObjectID, ObjectID, const IVarList&)
{
    AddCashBoxRefreshHeartBeat();
}

// Broadcasts even when no bag was out, and leaves the cool-down to the next OnSceneCreate.
void RaffleModule::OnSceneDestroy(ObjectID, ObjectID, const IVarList&)
{
    isShowBaffleEntrance(false);
    ClearBoxCash();
}

void RaffleModule::AddCashBoxRefreshHeartBeat()
{
    const ObjectID scene = m_Kernel->GetScene();
    // Removed before it is added again, because CloseRafflePanel can be called while a cool-down
    // is already running.
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, scene, m_CashBoxTimerHeartBeat);
    // Read at each cool-down, since the tables load after the modules start.
    ParamReader range(TDConstTable::QueryString(ConstType::CashBoxCD, "45;75"));
    const float minimum = static_cast<float>(range.ReadInt());
    const float maximum = static_cast<float>(range.ReadInt());
    m_Kernel->AddHeartBeat(scene, m_CashBoxTimerHeartBeat, Engine::Random::Range(minimum, maximum + 1));
}

void RaffleModule::OnCashBoxTimerHeartBeat(ObjectID self, float)
{
    // No automatic income yet means a bag worth nothing, so a new cool-down is drawn instead.
    if (GetRaffleBaseReward() == 0) {
        AddCashBoxRefreshHeartBeat();
        return;
    }
    // The cool-down stays off while the bag loads and lies there; CloseRafflePanel sets the next
    // one.
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, self, m_CashBoxTimerHeartBeat);
    IYardWorld* world = YardLinks::Get().world;
    if (!world)
        return;
    // The load may finish after this module's scene is gone; it then finds no scene to place the bag in.
    world->LoadCashBox(m_BoxResName, [this, scene = m_Kernel->GetScene()](bool loaded) {
        if (m_Kernel->GetScene() == scene && m_Kernel->Exists(scene))
            OnMoneyBoxLoad(loaded);
    });
}

void RaffleModule::OnMoneyBoxLoad(bool loaded)
{
    if (!loaded) {
        Debugger::LogError("[RaffleModule:OnMoneyBoxLoad] can not load res '" + m_BoxResName + "'");
        return;
    }
    // A random direction in whole degrees. Sine and cosine put the bag one unit from the origin on
    // the ground plane: 90 degrees gives an offset of about (1, 0, 0).
    const float angle = glm::radians(static_cast<float>(Engine::Random::Range(0, 361)));
    const ObjectID player = m_Kernel->GetMainPlayer();
    // Without a main player the bag is placed around the world origin.
    const Engine::Vec3 origin =
        m_Kernel->Exists(player) ? KernelExtend::GetPosition(*m_Kernel, player) : Engine::Vec3(0);
    YardLinks::Get().world->PlaceCashBox(origin + Engine::Vec3(std::sin(angle), 0, std::cos(angle)));
    m_IsBoxOut = true;
    isShowBaffleEntrance(true);
    const ObjectID scene = m_Kernel->GetScene();
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, scene, m_CashBoxDurationTimer);
    // The last argument, 1, makes the beat fire once.
    m_Kernel->AddCountBeat(scene, m_CashBoxDurationTimer,
                           static_cast<float>(TDConstTable::QueryInt(ConstType::CashBoxDurationTime, 60)), 1);
}

void RaffleModule::OnCashBoxDurationTimer(ObjectID, float)
{
    CloseRafflePanel();
}

// Shared by the stay timer and by callers that end the turn early. The old bag and its timer go
// first, so nothing from this turn can cut the next one short.
void RaffleModule::CloseRafflePanel()
{
    isShowBaffleEntrance(false);
    ClearBoxCash();
    AddCashBoxRefreshHeartBeat();
}

void RaffleModule::ClearBoxCash()
{
    // The flag makes a repeated call harmless: the bag is destroyed once, while the timer is
    // removed either way.
    if (m_IsBoxOut) {
        m_IsBoxOut = false;
        if (IYardWorld* world = YardLinks::Get().world)
            world->DestroyCashBox();
    }
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, m_Kernel->GetScene(), m_CashBoxDurationTimer);
}

} // namespace Brell
