/*
 * Pays currency for each building on a repeating heartbeat, and a lump sum for the time spent
 * away. Building events and commands first copy the count and bonus of a building into its
 * properties, and a second step adds these up over the active buildings into one stage total on
 * the world object. Heartbeats read the per-building properties, while the offline reward
 * multiplies the stage total, so the properties must be refreshed before the total and the total
 * before any offline payout. When the scene is ready, the offline reward is either shown in a
 * panel or paid directly.
 */
#include "logic/CashAutoOutputModule.h"

#include "kernel/IKernel.h"
#include "logic/EngineerModule.h"
#include "logic/LogicLinks.h"
#include "logic/Numbers.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

namespace {

// These names tie a callback registered in OnInit to the places that later attach, find or remove
// it, so both sides must use the same constant.
constexpr std::string_view CASH_BEAT = "CashAutoOutputModule:OnAutoOutputCashHeartBeat";
constexpr std::string_view STAGE_CASH_HOOK = "CashAutoOutputModule:OnEachStageOutputCashPropChanged";

constexpr std::string_view MONEY_OUTPUT_COUNT = "MoneyOutputCount";
constexpr std::string_view MONEY_OUTPUT_BOUNS = "MoneyOutputBouns";
constexpr std::string_view ALL_MONEY_OUTPUT_BOUNS = "AllMoneyOutputBouns";
constexpr std::string_view EACH_STAGE_OUTPUT_CASH = "EachStageOutputCash";
// Both timestamps are in milliseconds; GetOfflineRewardValue divides their difference by 1000 to
// get seconds.
constexpr std::string_view LAST_OFFLINE_TIMESTAMP = "LastOfflineTimestamp";
constexpr std::string_view ONLINE_TIMESTAMP = "OnlineTimestamp";
constexpr std::string_view CASH = "ItemCash";

// Bonuses are counted in ten-thousandths: in the stage total, 2500 adds a quarter to a building's
// count.
constexpr std::int64_t BONUS_UNIT = 10000;

// Shared by the heartbeat and the offline calculation, so that one period means the same length of
// time in both.
float PayPeriodSeconds()
{
    return TDConstTable::QueryFloat(ConstType::OutputCashIntervalTime, 5);
}

} // namespace

void CashAutoOutputModule::OnInit()
{
    // A lookup may find nothing, so the methods using these three pointers test them first.
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_DataBaseModule = FindModuleOf<ICurrencyAccount>(*m_Kernel);
    m_EngineerModule = m_Kernel->GetModule<EngineerModule>();
    m_Kernel->RegisterHeartBeat(CASH_BEAT, {this, &CashAutoOutputModule::OnAutoOutputCashHeartBeat});
    // This only makes the callback known by name; OnSceneReady attaches it to the world property.
    m_Kernel->RegisterPropHook(STAGE_CASH_HOOK, {this, &CashAutoOutputModule::OnEachStageOutputCashPropChanged});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnSceneReady, {this, &CashAutoOutputModule::OnSceneReady});
    m_Kernel->AddEventHook("Building", LogicEvent::OnEntry, {this, &CashAutoOutputModule::OnBuildingEntry});
    m_Kernel->AddEventHook("Building", LogicEvent::OnLeave, {this, &CashAutoOutputModule::OnBuildingLeave});
    // These commands concern a single building, so only that one is recalculated before the total;
    // the role and engineer hooks below recalculate every active building.
    for (const CommandID command :
         {CommandID::OnBuildingWorkEngineerChanged, CommandID::OnBuildingUpgradeInfoRecChanged,
          CommandID::OnBuildingStarLevelChanged, CommandID::OnBuildingUnlock})
        KernelExtend::AddCommandHook(*m_Kernel, "Building", command, {this, &CashAutoOutputModule::OnBuildingChanged});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleChipRecLateChanged,
                                    {this, &CashAutoOutputModule::OnAllChanged});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleLevelChanged,
                                    {this, &CashAutoOutputModule::OnAllChanged});
    m_Kernel->AddEventHook("EngineerNpc", LogicEvent::OnCreate, {this, &CashAutoOutputModule::OnAllChanged});
    m_Kernel->AddEventHook("EngineerNpc", LogicEvent::OnLeave, {this, &CashAutoOutputModule::OnAllChanged});
}

std::int64_t CashAutoOutputModule::GetEachStageOutputCash() const
{
    return m_Kernel->GetInt64(m_Kernel->GetWorld(), EACH_STAGE_OUTPUT_CASH);
}

// Without the building module the properties keep their former values.
void CashAutoOutputModule::RefreshCashInfo(ObjectID building)
{
    if (!m_BuildingModule)
        return;
    m_Kernel->SetInt64(building, MONEY_OUTPUT_COUNT,
                       Numbers::ToInt64(m_BuildingModule->GetAdditiveInfo(building, PropType::MoneyOutputCount)));
    m_Kernel->SetInt64(building, MONEY_OUTPUT_BOUNS,
                       Numbers::ToInt64(m_BuildingModule->GetAdditiveInfo(building, PropType::MoneyOutputBouns)));
}

void CashAutoOutputModule::RefreshCashInfoAll()
{
    if (!m_BuildingModule)
        return;
    for (const ObjectID building : m_BuildingModule->GetActiveBuildings())
        RefreshCashInfo(building);
}

// Relies on the per-building properties being current, since it reads them and does not query the
// building module for effects. With a shared bonus of 2000, a building bonus of 3000 and a count
// of 100, that building adds (5000 / 10000 + 1) * 100 = 150.
void CashAutoOutputModule::RefreshEachStageOutputCash()
{
    const ObjectID world = m_Kernel->GetWorld();
    const std::int64_t all = Numbers::ToInt64(m_EngineerModule ? m_EngineerModule->GetAllMoneyOutputBouns() : 0.0f);
    m_Kernel->SetInt64(world, ALL_MONEY_OUTPUT_BOUNS, all);
    float sum = 0;
    if (m_BuildingModule) {
        for (const ObjectID building : m_BuildingModule->GetActiveBuildings()) {
            const std::int64_t count = m_Kernel->GetInt64(building, MONEY_OUTPUT_COUNT);
            if (count <= 0)
                continue;
            const float bonus = static_cast<float>(all + m_Kernel->GetInt64(building, MONEY_OUTPUT_BOUNS));
            sum += (bonus / static_cast<float>(BONUS_UNIT) + 1.0f) * static_cast<float>(count);
        }
    }
    // Converted once after the loop, so fractions from several buildings can still add up to whole
    // units.
    m_Kernel->SetInt64(world, EACH_STAGE_OUTPUT_CASH, Numbers::ToInt64(sum));
}

void CashAutoOutputModule::OnBuildingEntry(ObjectID self, ObjectID, const IVarList&)
{
    RefreshCashInfo(self);
    // Removing any earlier beat first keeps a building that enters again from being paid twice per
    // period.
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, self, CASH_BEAT);
    m_Kernel->AddHeartBeat(self, CASH_BEAT, PayPeriodSeconds());
}

void CashAutoOutputModule::OnBuildingLeave(ObjectID self, ObjectID, const IVarList&)
{
    KernelExtend::SafeRemoveHeartBeat(*m_Kernel, self, CASH_BEAT);
}

void CashAutoOutputModule::OnBuildingChanged(ObjectID self, ObjectID, const IVarList&)
{
    RefreshCashInfo(self);
    RefreshEachStageOutputCash();
}

void CashAutoOutputModule::OnAllChanged(ObjectID, ObjectID, const IVarList&)
{
    RefreshCashInfoAll();
    RefreshEachStageOutputCash();
}

// Reads the stored properties on every beat, so a refreshed count or bonus takes effect at the
// next payout without restarting the beat. A building with no count stays on the beat but earns
// nothing.
void CashAutoOutputModule::OnAutoOutputCashHeartBeat(ObjectID self, float)
{
    const std::int64_t count = m_Kernel->GetInt64(self, MONEY_OUTPUT_COUNT);
    if (count <= 0)
        return;
    const std::int64_t bonus = Numbers::SaturatingAdd(m_Kernel->GetInt64(m_Kernel->GetWorld(), ALL_MONEY_OUTPUT_BOUNS),
                                                      m_Kernel->GetInt64(self, MONEY_OUTPUT_BOUNS));
    const std::int64_t amount = Numbers::SaturatingMul(count, bonus / BONUS_UNIT + 1);
    if (m_DataBaseModule)
        m_DataBaseModule->AddCurrency(CASH, amount, "Normal");
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPlayAutoOutputCashAnim, VarList{self, amount});
}

void CashAutoOutputModule::OnEachStageOutputCashPropChanged(ObjectID, std::string_view, const Var&)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnEachStageOutputCashPropChanged);
}

void CashAutoOutputModule::OnSceneReady(ObjectID, ObjectID, const IVarList&)
{
    const ObjectID world = m_Kernel->GetWorld();
    // The lookup keeps a repeated scene-ready command from attaching the hook twice. Attaching
    // comes before the refresh below, so a change of the total made there is already announced.
    if (!m_Kernel->FindPropHook(world, EACH_STAGE_OUTPUT_CASH, STAGE_CASH_HOOK))
        m_Kernel->AddPropHook(world, EACH_STAGE_OUTPUT_CASH, STAGE_CASH_HOOK);
    TryOpenOfflineRewardPanel();
}

// Fills in the reward even when it returns false; the result only tells whether the absence was
// long enough for the panel. With a period of 5 s, a cap of 1500 and a threshold of 500, one hour
// away is 3600000 ms or 720 periods: the reward is 720 times the stage total and the result is
// true.
bool CashAutoOutputModule::GetOfflineRewardValue(std::int64_t& reward) const
{
    reward = 0;
    const ObjectID world = m_Kernel->GetWorld();
    const std::int64_t lastOffline = m_Kernel->GetInt64(world, LAST_OFFLINE_TIMESTAMP);
    if (lastOffline <= 0)
        return false;
    const std::int64_t away = Numbers::SaturatingAdd(m_Kernel->GetInt64(world, ONLINE_TIMESTAMP), -lastOffline);
    const float periods = static_cast<float>(away) / 1000.0f / PayPeriodSeconds();
    // A clock set back gives negative periods, which pay nothing; a period of 0 seconds gives NaN or infinity.
    const float counted =
        std::min(periods, static_cast<float>(TDConstTable::QueryInt(ConstType::IdleCashMaxTimes, 1500)));
    reward = Numbers::SaturatingMul(GetEachStageOutputCash(), std::max<std::int64_t>(Numbers::ToInt64(counted), 0));
    // Compares the uncapped number of periods, so the cap limits the payout but not the decision
    // to show the panel.
    return periods > static_cast<float>(TDConstTable::QueryInt(ConstType::IdleCashMinShowTimes, 500));
}

void CashAutoOutputModule::TryOpenOfflineRewardPanel()
{
    // The reward is a multiple of the stored stage total, so both refreshes must come first.
    RefreshCashInfoAll();
    RefreshEachStageOutputCash();
    std::int64_t reward = 0;
    if (GetOfflineRewardValue(reward)) {
        if (IGameUI* ui = LogicLinks::Get().ui)
            ui->OpenPanel(GamePanel::OfflineRewardPanel, VarList{reward});
    } else if (reward > 0) {
        // A short absence is paid at once, undoubled and without a panel.
        GetReward(false);
    }
}

void CashAutoOutputModule::GetReward(bool doubled)
{
    if (m_IsReceiveReward)
        return;
    // While this flag is set, further calls return early, so the same absence is not paid again.
    m_IsReceiveReward = true;
    std::int64_t reward = 0;
    // Worked out afresh from the world's properties instead of being passed in, so it follows the
    // stage total at the moment of claiming. The returned flag is not needed here.
    GetOfflineRewardValue(reward);
    if (reward > 0 && m_DataBaseModule)
        m_DataBaseModule->AddCurrency(CASH, doubled ? Numbers::SaturatingMul(reward, 2) : reward, "OfflineReward");
}

} // namespace Brell
