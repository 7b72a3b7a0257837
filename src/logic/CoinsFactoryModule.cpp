/*
 * Fills the piles of the coins factories, beat by beat while the game runs and in one step for the
 * time away. The hooks set up in OnInit lead to Refresh, which copies a factory's effects into
 * properties of the factory object and restarts its beat when the interval has changed. The beat
 * and the offline step both read those properties and end in AddToPile, so a factory has to be
 * refreshed before either runs. The module itself keeps no numbers: pile, limit, interval and beat
 * count live on the factory, the two timestamps on the world.
 */
#include "logic/CoinsFactoryModule.h"

#include "kernel/IKernel.h"
#include "logic/Numbers.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"

#include <algorithm>
#include <limits>

namespace Brell {

using namespace DruneEngine;

namespace {

// OnInit registers the callbacks under these names, and a beat or hook is later attached to a
// factory by the same name, so both ends must use the same constant.
constexpr std::string_view COINS_BEAT = "CoinsFactoryModule:OutputCoinsHeartBeat";
constexpr std::string_view PILE_HOOK = "CoinsFactoryModule:OnCoinsFactoryPropChanged";

constexpr std::string_view COIN_OUTPUT_COUNT = "CoinOutputCount";
constexpr std::string_view COIN_OUTPUT_LIMIT = "CoinOutputLimit";
constexpr std::string_view COIN_OUTPUT_INTERVAL = "CoinOutputIntervalTime";
constexpr std::string_view CUR_COIN_OUTPUT = "CurCoinOutput";
constexpr std::string_view COIN_OUT_NUMBER_TIMES = "CoinOutNumberTimes";
constexpr std::string_view LAST_OFFLINE_TIMESTAMP = "LastOfflineTimestamp";
constexpr std::string_view ONLINE_TIMESTAMP = "OnlineTimestamp";

} // namespace

void CoinsFactoryModule::OnInit()
{
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_Kernel->RegisterHeartBeat(COINS_BEAT, {this, &CoinsFactoryModule::OutputCoinsHeartBeat});
    m_Kernel->RegisterPropHook(PILE_HOOK, {this, &CoinsFactoryModule::OnCoinsFactoryPropChanged});
    m_Kernel->AddEventHook(BuildingScript::CoinsFactory, LogicEvent::OnEntry,
                           {this, &CoinsFactoryModule::OnFactoryEntry});
    m_Kernel->AddEventHook(BuildingScript::CoinsFactory, LogicEvent::OnLeave,
                           {this, &CoinsFactoryModule::OnFactoryLeave});
    for (const CommandID command :
         {CommandID::OnBuildingWorkEngineerChanged, CommandID::OnBuildingUpgradeInfoRecChanged,
          CommandID::OnBuildingStarLevelChanged, CommandID::OnBuildingUnlock})
        KernelExtend::AddCommandHook(*m_Kernel, BuildingScript::CoinsFactory, command,
                                     {this, &CoinsFactoryModule::OnFactoryChanged});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnCreateAllStaticObjectFinish,
                                    {this, &CoinsFactoryModule::OnAllStaticObjectsCreated});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnSceneReady, {this, &CoinsFactoryModule::OnSceneReady});
}

void CoinsFactoryModule::OnFactoryEntry(ObjectID self, ObjectID, const IVarList&)
{
    // The numbers are written before the hooks are attached, so on a first entry writing the limit
    // does not pass through the pile hook.
    Refresh(self);
    for (const std::string_view prop : {CUR_COIN_OUTPUT, COIN_OUTPUT_LIMIT}) {
        // An object that enters again may still have its hooks; the check keeps the same one from
        // being added twice.
        if (!m_Kernel->FindPropHook(self, prop, PILE_HOOK))
            m_Kernel->AddPropHook(self, prop, PILE_HOOK);
    }
    AttachWorldBehaviour(*m_Kernel, self, WorldBehaviour::CoinsFactoryPile);
}

void CoinsFactoryModule::OnFactoryLeave(ObjectID self, ObjectID, const IVarList&)
{
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, self, COINS_BEAT);
}

void CoinsFactoryModule::OnFactoryChanged(ObjectID self, ObjectID, const IVarList&)
{
    Refresh(self);
}

void CoinsFactoryModule::OnAllStaticObjectsCreated(ObjectID, ObjectID, const IVarList&)
{
    if (!m_BuildingModule)
        return;
    // The loop walks the module's own list, so a change of the active buildings during Refresh
    // does not disturb it. OnSceneReady fills the same member, so neither loop may lead into the
    // other.
    m_TempList = m_BuildingModule->GetActiveBuildings();
    for (const ObjectID factory : m_TempList) {
        if (m_Kernel->GetScript(factory) == BuildingScript::CoinsFactory)
            Refresh(factory);
    }
}

void CoinsFactoryModule::OnSceneReady(ObjectID, ObjectID, const IVarList&)
{
    if (!m_BuildingModule)
        return;
    m_TempList = m_BuildingModule->GetActiveBuildings();
    for (const ObjectID factory : m_TempList) {
        if (m_Kernel->GetScript(factory) != BuildingScript::CoinsFactory)
            continue;
        // The offline step reads output, limit and interval from the properties that Refresh
        // writes. With a limit still at 0, AddToPile would cut the pile to 0.
        Refresh(factory);
        AddOfflineOutput(factory);
    }
}

void CoinsFactoryModule::Refresh(ObjectID factory)
{
    // Numbers come first, so that a beat started by the second call finds the current output and
    // limit.
    RefreshNumbers(factory);
    RefreshBeat(factory);
}

void CoinsFactoryModule::RefreshNumbers(ObjectID factory)
{
    if (!m_BuildingModule)
        return;
    m_Kernel->SetInt64(factory, COIN_OUTPUT_COUNT,
                       Numbers::ToInt64(m_BuildingModule->GetAdditiveInfo(factory, PropType::CoinOutputCount)));
    m_Kernel->SetInt64(factory, COIN_OUTPUT_LIMIT,
                       Numbers::ToInt64(m_BuildingModule->GetAdditiveInfo(factory, PropType::CoinOutputLimit)));
}

void CoinsFactoryModule::RefreshBeat(ObjectID factory)
{
    if (!m_BuildingModule)
        return;
    const float interval = m_BuildingModule->GetAdditiveInfo(factory, PropType::CoinOutputTimeInterval);
    // Written as a negation so that NaN is turned away together with 0 and negative values. An
    // interval equal to the stored one returns too: restarting the beat on each refresh would
    // throw away the part of the period already waited.
    if (!(interval > 0) || interval == m_Kernel->GetFloat(factory, COIN_OUTPUT_INTERVAL))
        return;
    m_Kernel->SetFloat(factory, COIN_OUTPUT_INTERVAL, interval);
    // The period is fixed when the beat is added, so a new interval needs the old beat removed
    // first.
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, factory, COINS_BEAT);
    m_Kernel->AddHeartBeat(factory, COINS_BEAT, interval);
}

void CoinsFactoryModule::AddToPile(ObjectID factory, float coins)
{
    const float limit = static_cast<float>(m_Kernel->GetInt64(factory, COIN_OUTPUT_LIMIT));
    const float pile = static_cast<float>(m_Kernel->GetInt64(factory, CUR_COIN_OUTPUT)) + coins;
    // With a limit of 100, a pile of 95 and 10 coins give 100. A pile of 120 left from a higher
    // limit also comes down to 100.
    m_Kernel->SetInt64(factory, CUR_COIN_OUTPUT, Numbers::ToInt64(std::min(limit, pile)));
}

void CoinsFactoryModule::OutputCoinsHeartBeat(ObjectID self, float)
{
    AddToPile(self, static_cast<float>(m_Kernel->GetInt64(self, COIN_OUTPUT_COUNT)));
    const int times = m_Kernel->GetInt(self, COIN_OUT_NUMBER_TIMES);
    // The count stays at the largest int, because one more increment would be signed overflow. It
    // also grows on beats that find the pile full.
    m_Kernel->SetInt(self, COIN_OUT_NUMBER_TIMES, times == std::numeric_limits<int>::max() ? times : times + 1);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnCoinOutNumberTimesChanged, VarList{self});
}

void CoinsFactoryModule::AddOfflineOutput(ObjectID factory)
{
    const ObjectID world = m_Kernel->GetWorld();
    // A value of 0 or less means there is no recorded time away, and nothing is added.
    const std::int64_t lastOffline = m_Kernel->GetInt64(world, LAST_OFFLINE_TIMESTAMP);
    const float interval = m_Kernel->GetFloat(factory, COIN_OUTPUT_INTERVAL);
    // A factory that never had a positive interval has no beats to make up.
    if (lastOffline <= 0 || !(interval > 0))
        return;
    // The stored time is positive here, so negating it cannot overflow.
    const std::int64_t away = Numbers::SaturatingAdd(m_Kernel->GetInt64(world, ONLINE_TIMESTAMP), -lastOffline);
    // The division by 1000 brings the time away to the unit of the interval: 60000 away with an
    // interval of 10 gives 6 beats.
    const float beats = static_cast<float>(away) / 1000.0f / interval;
    // An online time before the offline one gives negative beats, which count as none.
    const std::int32_t missed = Numbers::ToInt32(std::max(beats, 0.0f));
    // One sum for all missed beats ends at the same limit as adding them singly: 5 coins times 6
    // beats adds 30.
    AddToPile(factory, static_cast<float>(m_Kernel->GetInt64(factory, COIN_OUTPUT_COUNT)) * static_cast<float>(missed));
    const std::int32_t times = m_Kernel->GetInt(factory, COIN_OUT_NUMBER_TIMES);
    // The stack count saturates where a 32-bit count would wrap.
    const std::int64_t total = std::int64_t{times} + missed;
    m_Kernel->SetInt(
        factory, COIN_OUT_NUMBER_TIMES,
        static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
}

void CoinsFactoryModule::OnCoinsFactoryPropChanged(ObjectID self, std::string_view, const Var&)
{
    // Listeners learn which factory changed, but not whether it was the pile or the limit; they
    // have to read both from the object.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnCoinsFactoryPropChanged, VarList{self});
}

} // namespace Brell
