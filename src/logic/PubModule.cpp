/*
 * Keeps the pub's state on the pub object itself: level, recruit counts and refresh time as
 * properties, the candidates in a record. OnInit registers the property hooks by name, and
 * OnPubCreate clamps the loaded level and then attaches those hooks once the pub is activated.
 * From then on the setters just write a property, and the attached hooks turn the change into a
 * dynamic command. The candidate record is made on the first read of a slot: ReloadEngineerData
 * builds pools of engineers by quality and then draws from them slot by slot. The pools and the
 * list of skipped qualities are members shared by the steps of one redraw, so the pools must be
 * rebuilt before the first draw.
 */
#include "logic/PubModule.h"

#include "engine/core/Random.h"
#include "logic/RoleModule.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

namespace {

// These strings tie two steps together: OnInit registers a handler under the name, and SetUpPub
// attaches the same name to a property of the pub. Both must use the same text, or a change finds
// no handler.
constexpr std::string_view VALID_COUNT_HOOK = "RecruitModule::OnPubValidRecruitCountChanged";
constexpr std::string_view TOTAL_COUNT_HOOK = "RecruitModule::OnPubTotalRecruitCountChanged";
constexpr std::string_view REFRESH_TIME_HOOK = "RecruitModule::OnPubAutoRecruitTimeChanged";
// The fallback handed to the constant query, in seconds: 300 is five minutes.
constexpr int DEFAULT_REFRESH_SECONDS = 300;

// SetUpPub runs again on each of its trigger events, so the hook is looked up first. A second
// attachment could broadcast one change twice.
void AttachOnce(IKernel& kernel, ObjectID objID, ObjectPropName prop, std::string_view hook)
{
    if (!kernel.FindPropHook(objID, NameOf(prop), hook))
        kernel.AddPropHook(objID, NameOf(prop), hook);
}

void WriteRefreshTime(IKernel& kernel, ObjectID pubID)
{
    // Held in 64 bits so that the conversion to milliseconds is done in 64 bits too: 300 seconds
    // become 300000, added to the client time stamp.
    const std::int64_t seconds = TDConstTable::QueryInt(ConstType::PubRecruitRefreshTime, DEFAULT_REFRESH_SECONDS);
    kernel.SetInt64(pubID, ObjectPropName::PubRefreshTimer, KernelExtend::GetClientTimeStamp() + seconds * 1000);
}

} // namespace

// The handlers are registered here, before a pub event can make SetUpPub attach them by name.
// Either module pointer may stay null, so the code that follows these pointers tests them first.
void PubModule::OnInit()
{
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_RoleModule = m_Kernel->GetModule<RoleModule>();
    m_Kernel->RegisterPropHook(VALID_COUNT_HOOK, {this, &PubModule::OnValidRecruitCountChanged});
    m_Kernel->RegisterPropHook(TOTAL_COUNT_HOOK, {this, &PubModule::OnTotalRecruitCountChanged});
    m_Kernel->RegisterPropHook(REFRESH_TIME_HOOK, {this, &PubModule::OnAutoRecruitTimeChanged});
    m_Kernel->AddEventHook(BuildingScript::Pub, LogicEvent::OnCreate, {this, &PubModule::OnPubCreate});
    // The pub may read as hidden at its creation, while the buildings before it are still missing; it is set up
    // again once it is ready, and when it is unlocked.
    KernelExtend::AddCommandHook(*m_Kernel, BuildingScript::Pub, CommandID::OnStaticObjectReady,
                                 {this, &PubModule::OnPubCreate});
    KernelExtend::AddCommandHook(*m_Kernel, BuildingScript::Pub, CommandID::OnBuildingUnlock,
                                 {this, &PubModule::OnPubCreate});
    // This command is not bound to the pub's script, so OnStarLevelChanged has to sort out which
    // building it is about.
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnBuildingStarLevelChanged,
                                    {this, &PubModule::OnStarLevelChanged});
}

// Asked anew on each call and not cached. Without the building module the id is zero, which
// OnStarLevelChanged has to rule out.
ObjectID PubModule::pub() const
{
    return m_BuildingModule ? m_BuildingModule->deliciousnessObj() : ObjectID();
}

// Runs on creation, on ready and on unlock, so both steps must bear repetition. The level is
// corrected first, and even for a pub that is not activated yet, because SetUpPub may return
// early.
void PubModule::OnPubCreate(ObjectID self, ObjectID, const IVarList&)
{
    CheckLoadedLv(self);
    SetUpPub(self);
}

// The pub is raised only to a level that has a row: a saved level beyond the highest is that one, with an error line.
void PubModule::CheckLoadedLv(ObjectID pubID)
{
    const int level = m_Kernel->GetInt(pubID, ObjectPropName::StarLevel);
    // A highest level of 0 or less means there is no row to clamp to; the saved level is then left
    // alone instead of being lowered to 0.
    const int highest = TDBuildingPubTable::GetMaxPubLv();
    if (highest <= 0 || level <= highest)
        return;
    Debugger::LogErrorF("[PubModule:Load]the pub was saved at level {0}, which its table does not have (1 to {1}); it "
                        "is at level {1} now.",
                        level, highest);
    m_Kernel->SetInt(pubID, ObjectPropName::StarLevel, highest);
}

// Does nothing until the pub is activated; a later trigger event completes the work.
void PubModule::SetUpPub(ObjectID pubID)
{
    if (!m_BuildingModule || !m_BuildingModule->IsActivated(pubID))
        return;
    // The hook goes on before the timer is first written, so that this first write can be
    // announced as well.
    AttachOnce(*m_Kernel, pubID, ObjectPropName::PubRefreshTimer, REFRESH_TIME_HOOK);
    // 0 stands for a timer that was never set. A saved time is kept, even one already past, so
    // loading does not restart the wait.
    if (m_Kernel->GetInt64(pubID, ObjectPropName::PubRefreshTimer) == 0)
        WriteRefreshTime(*m_Kernel, pubID);
    AttachOnce(*m_Kernel, pubID, ObjectPropName::PubValidRecruitCount, VALID_COUNT_HOOK);
    AttachOnce(*m_Kernel, pubID, ObjectPropName::PubTotalRecruitCount, TOTAL_COUNT_HOOK);
}

void PubModule::OnStarLevelChanged(ObjectID, ObjectID, const IVarList& args)
{
    const ObjectID pubID = pub();
    // The zero test matters: without it, a missing pub would match a command whose first argument
    // is a zero id.
    if (!pubID.isZero() && args.GetObject(0) == pubID)
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPubLvChanged);
}

void PubModule::OnValidRecruitCountChanged(ObjectID, std::string_view, const Var&)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPubValidRecruitCountChanged);
}

// Sends the difference and not the new total: going from 12 to 15 sends 3. The property already
// holds the new value here, and the old one comes in as the argument.
void PubModule::OnTotalRecruitCountChanged(ObjectID self, std::string_view, const Var& old)
{
    const int change = m_Kernel->GetInt(self, ObjectPropName::PubTotalRecruitCount) - old.intValue();
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPubTotalRecruitCountChanged, VarList{change});
}

void PubModule::OnAutoRecruitTimeChanged(ObjectID, std::string_view, const Var&)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPubAutoRecruitTimeChanged);
}

int PubModule::GetLv() const
{
    return std::max(1, m_Kernel->GetInt(pub(), ObjectPropName::StarLevel));
}

// Builds on GetLv and not on the raw property, so a stored 0, which reads as level 1, becomes 2.
// The write does not look for a table row; AddRecruitCount and GetRoleRandomData handle a level
// without one.
void PubModule::AddLv()
{
    m_Kernel->SetInt(pub(), ObjectPropName::StarLevel, GetLv() + 1);
}

int PubModule::GetMultiple() const
{
    return std::max(1, m_Kernel->GetInt(pub(), ObjectPropName::PubMultiple));
}

void PubModule::SetMultiple(int multiple)
{
    m_Kernel->SetInt(pub(), ObjectPropName::PubMultiple, multiple);
}

int PubModule::GetValidRecruitCount() const
{
    return m_Kernel->GetInt(pub(), ObjectPropName::PubValidRecruitCount);
}

int PubModule::GetTotalRecruitCount() const
{
    return m_Kernel->GetInt(pub(), ObjectPropName::PubTotalRecruitCount);
}

// With progress 8 of target 10 and a multiple of 5, the valid count rises by min(5, 2) = 2 and the
// total by 5. Once progress has reached the target, the valid count is not written, so its hook
// has nothing to report.
void PubModule::AddRecruitCount()
{
    const ObjectID pubID = pub();
    const int multiple = GetMultiple();
    const int valid = GetValidRecruitCount();
    const int level = GetLv();
    if (TDBuildingPubTable::GetDataByPubLv(level)) {
        int progress = 0;
        int target = 0;
        TDBuildingPubTable::GetExpByCntAndLv(level, valid, progress, target);
        if (progress < target)
            m_Kernel->SetInt(pubID, ObjectPropName::PubValidRecruitCount,
                             valid + std::min(multiple, target - progress));
    } else {
        Debugger::LogWarningF("[PubModule:AddRecruitCount] no pub row for level {0}; the valid count stays.", level);
    }
    // Outside the branch on purpose: the total also grows when the level is full or has no row.
    m_Kernel->SetInt(pubID, ObjectPropName::PubTotalRecruitCount, GetTotalRecruitCount() + multiple);
}

std::int64_t PubModule::GetRecruitRefreshTime() const
{
    return m_Kernel->GetInt64(pub(), ObjectPropName::PubRefreshTimer);
}

void PubModule::SetRecruitRefrehTimer()
{
    WriteRefreshTime(*m_Kernel, pub());
}

std::string PubModule::GetRecruitRoleData(int slot)
{
    RecordPtr record = m_Kernel->FindRecord(pub(), RecruitDefine::RECRUIT_INFO_REC);
    if (!record)
        record = CreateRecruitRec();
    return record ? record->GetString(slot, RecruitDefine::RoleID) : std::string();
}

bool PubModule::IsGotRecruitRole(int slot)
{
    RecordPtr record = m_Kernel->FindRecord(pub(), RecruitDefine::RECRUIT_INFO_REC);
    if (!record)
        record = CreateRecruitRec();
    return record && record->GetInt(slot, RecruitDefine::IsGot) == 1;
}

// Unlike the two readers above, this never creates the record: without a drawn candidate there is
// nothing to take. A slot out of range or already taken returns before the broadcast.
void PubModule::SetGetRecruitRole(int slot)
{
    const RecordPtr record = m_Kernel->FindRecord(pub(), RecruitDefine::RECRUIT_INFO_REC);
    if (!record || slot < 0 || slot >= record->rowCount() || record->GetInt(slot, RecruitDefine::IsGot) == 1)
        return;
    record->SetInt(slot, RecruitDefine::IsGot, 1);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPubInfoRecLateChaned);
}

int PubModule::GetRecruitCount() const
{
    const RecordPtr record = m_Kernel->FindRecord(pub(), RecruitDefine::RECRUIT_INFO_REC);
    if (!record)
        return 0;
    int taken = 0;
    for (int row = 0; row < record->rowCount(); ++row)
        taken += record->GetInt(row, RecruitDefine::IsGot) == 1 ? 1 : 0;
    return taken;
}

// The record must be added before the reload, which looks it up by name and returns at once when
// it is not there.
RecordPtr PubModule::CreateRecruitRec()
{
    const auto& types = RecruitDefine::RECRUIT_INFO_REC_TYPE;
    RecordPtr record =
        m_Kernel->AddRecord(pub(), RecruitDefine::RECRUIT_INFO_REC, std::vector<VarType>(types.begin(), types.end()));
    ReloadEngineerData();
    return record;
}

void PubModule::ReloadEngineerData()
{
    const RecordPtr record = m_Kernel->FindRecord(pub(), RecruitDefine::RECRUIT_INFO_REC);
    if (!record)
        return;
    // Cleared before drawing, since the fallback in GetRoleRandomData reads the last row and would
    // otherwise bring back an old candidate.
    record->Clear();
    // Built once per redraw and not once per slot: each draw removes its engineer from the pool,
    // which keeps the next slots from drawing the same one while others remain.
    GetRandomCardinality();
    for (int slot = 0; slot < RecruitDefine::RecruitPeopleCount; ++slot) {
        const std::string roleID = GetRoleRandomData();
        // An empty id adds no row, so the record can hold fewer rows than there are slots.
        if (!roleID.empty())
            record->AddRow(VarList{roleID, 0});
    }
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPubInfoRecLateChaned);
}

void PubModule::GetRandomCardinality()
{
    m_EngineerConfigMap.clear();
    const std::vector<std::string>* engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer);
    if (!engineers || !m_RoleModule)
        return;
    for (const std::string& roleID : *engineers) {
        const TDRole* role = TDRoleTable::GetData(roleID);
        if (!role)
            continue;
        // The entry is made before the upgrade check, so a quality can end up with an empty pool.
        // The draw treats that like a missing one.
        std::vector<std::string>& pool = m_EngineerConfigMap[role->managerQuality()];
        if (TDRoleUpgradeTable::GetData(role->upgradeGroupId(), m_RoleModule->GetLevel(roleID) + 1))
            pool.push_back(roleID);
    }
}

std::string PubModule::GetRoleRandomData()
{
    const TDBuildingPub* row = TDBuildingPubTable::GetDataByPubLv(GetLv());
    if (!row)
        return {};
    const auto poolOf = [&](int quality) -> std::vector<std::string>* {
        const auto found = m_EngineerConfigMap.find(quality);
        return found == m_EngineerConfigMap.end() || found->second.empty() ? nullptr : &found->second;
    };
    // Qualities without an engineer left are noted and their weights kept out of the total. With
    // weights 70, 25 and 5 and nobody left in the third, the total is 95.
    m_AllGetQuality.clear();
    int total = 0;
    for (const RecruitProbaData& data : row->probabilityDataList()) {
        if (poolOf(data.quality))
            total += data.probability;
        else
            m_AllGetQuality.push_back(data.quality);
    }
    // With nothing left to draw, the last candidate is repeated. If one engineer is available in
    // all, slot 0 draws it and slots 1 and 2 show it again.
    if (total <= 0) {
        const RecordPtr record = m_Kernel->FindRecord(pub(), RecruitDefine::RECRUIT_INFO_REC);
        return record && record->rowCount() > 0 ? record->GetString(record->rowCount() - 1, RecruitDefine::RoleID)
                                                : std::string();
    }
    const int r = Engine::Random::Range(0, total);
    int sum = 0;
    for (const RecruitProbaData& data : row->probabilityDataList()) {
        // Must skip the same qualities as the first pass, or the running sum would no longer match
        // the total.
        if (std::ranges::find(m_AllGetQuality, data.quality) != m_AllGetQuality.end())
            continue;
        sum += data.probability;
        // Takes the first quality whose running sum exceeds r. With weights 70 and 25, r = 80
        // passes 70 and stops at 95, so the second quality is chosen.
        if (r >= sum)
            continue;
        std::vector<std::string>* pool = poolOf(data.quality);
        if (!pool)
            break;
        const int index = Engine::Random::Range(0, static_cast<int>(pool->size()));
        // Moved out before the erase, which destroys the element.
        std::string chosen = std::move((*pool)[index]);
        pool->erase(pool->begin() + index);
        return chosen;
    }
    return {};
}

} // namespace Brell
