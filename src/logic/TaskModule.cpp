/*
 * Moves the player through the task table row by row, with the task's id, state and progress
 * stored as properties of the main player. When the scene is ready, TryInitTask repairs the loaded
 * values and then resumes the task, starts the next one or begins the chain. StartTask writes the
 * values and ContinueTask sets the matching processor to work; ReceiveReward pays and moves on.
 * The processor is looked up from the stored id on each use, so that id has to be written before a
 * processor is asked for.
 */
#include "logic/TaskModule.h"

#include "base/Format.h"
#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/LogicLinks.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "logic/TaskProcessor.h"
#include "logic/YardGuide.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDLanguage.h"

#include <algorithm>
#include <cstdlib>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view TASK_ID = "TaskID";
constexpr std::string_view TASK_STATE = "TaskState";
constexpr std::string_view TASK_PROGRESS = "TaskProgress";

// The task's place in the chain; -1 when it is not in the table.
int PositionInChain(int taskID)
{
    // The place is the row's index, not its id: with rows 10, 20 and 30, task 20 is at 1.
    const std::vector<const TDTask*> rows = TDTaskTable::dataList();
    const auto found = std::ranges::find_if(rows, [&](const TDTask* row) { return row->iD() == taskID; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

} // namespace

TaskModule::TaskModule() = default;
TaskModule::~TaskModule() = default;

void TaskModule::OnInit()
{
    m_Currency = FindModuleOf<ICurrencyAccount>(*m_Kernel);
    m_RoleModule = m_Kernel->GetModule<RoleModule>();
    m_EngineerModule = m_Kernel->GetModule<EngineerModule>();
    m_PubModule = m_Kernel->GetModule<PubModule>();
    m_Buildings = FindModuleOf<IBuildingQueries>(*m_Kernel);
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnSceneReady, {this, &TaskModule::OnSceneReady});
    // Comes after the lookups above, so a processor that asks this module for its neighbours while
    // being made finds them filled in.
    InitProcessors();
}

void TaskModule::InitProcessors()
{
    for (auto& [type, processor] : MakeTaskProcessors(*m_Kernel, *this))
        m_Processors.emplace(type, std::move(processor));
}

int TaskModule::GetTaskId() const
{
    return m_Kernel->GetInt(m_Kernel->GetMainPlayer(), TASK_ID);
}

int TaskModule::GetTaskState() const
{
    return m_Kernel->GetInt(m_Kernel->GetMainPlayer(), TASK_STATE);
}

int TaskModule::GetTaskProgress() const
{
    return m_Kernel->GetInt(m_Kernel->GetMainPlayer(), TASK_PROGRESS);
}

std::string TaskModule::GetText()
{
    TaskProcessor* processor = GetProcessor();
    return processor ? processor->GetText() : std::string();
}

// An unknown price counts as short, and so does a missing purse when coins or gems are asked for.
// With 50 coins, a price of 80 is short and a price of 50 is not.
bool TaskModule::IsShortOfEarnings(const std::optional<std::vector<ItemGroup>>& cost) const
{
    // Coins and gems are what the bays and the mint pay out; a price in cash alone never waits for them.
    if (!cost)
        return true;
    const auto* purse = m_Kernel->GetModule<DataBaseModule>();
    return std::ranges::any_of(*cost, [&](const ItemGroup& part) {
        return (part.itemID == "ItemCoins" || part.itemID == "ItemGems") &&
               (!purse || purse->GetCurrencyCount(part.itemID) < part.count);
    });
}

bool TaskModule::GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset)
{
    position = Engine::Vec3(0);
    screenOffset = Engine::Vec3(0);
    m_NavigateHint.clear();
    TaskProcessor* processor = GetProcessor();
    if (!processor)
        return false;
    // A step that costs money starts where money waits to be picked up: what the trucks paid at their bays and what
    // the coin mint made.
    const TDTask* task = TDTaskTable::GetData(GetTaskId());
    const int kind = task ? task->type() : 0;
    // The comparison relies on the numeric order of TaskType: kinds below BuildingUnlock skip the
    // detour to the money. NextCost is asked last, only for a running task of a fitting kind. If
    // Earnings finds no place, the task's own place is used.
    if (GetTaskState() == static_cast<int>(TaskState::Executing) &&
        kind >= static_cast<int>(TaskType::BuildingUnlock) && IsShortOfEarnings(processor->NextCost())) {
        if (const std::optional<GuideSpot> money = YardGuide::Earnings(*m_Kernel)) {
            position = money->position;
            m_NavigateHint = money->hint;
            return true;
        }
    }
    // Clears what an earlier call left in the processor, so that the hint copied below belongs to
    // this search.
    processor->ClearNavigateHint();
    const bool found = processor->GetNavigatePos(position, screenOffset);
    m_NavigateHint = processor->navigateHint();
    return found;
}

int TaskModule::GetGuidedUpgradeType(int buildingUid)
{
    TaskProcessor* processor = GetProcessor();
    if (!processor || GetTaskState() != static_cast<int>(TaskState::Executing))
        return 0;
    return processor->GuidedUpgradeType(buildingUid);
}

std::string TaskModule::GetGuidedEngineer()
{
    TaskProcessor* processor = GetProcessor();
    if (!processor || GetTaskState() != static_cast<int>(TaskState::Executing))
        return {};
    return processor->GuidedEngineer();
}

std::string TaskModule::GetNavigateHint() const
{
    return m_NavigateHint;
}

void TaskModule::OnSceneReady(ObjectID, ObjectID, const IVarList&)
{
    TryInitTask();
}

// A task, state or progress that no play gives is brought to the nearest one that play can give, so that the chain
// never waits on a task that does not exist. A task table without rows cannot tell: the package is damaged.
void TaskModule::CheckLoadedTask()
{
    const ObjectID player = m_Kernel->GetMainPlayer();
    const int taskID = GetTaskId();
    if (taskID < 0) {
        // No task has an id below 0: the chain starts again from its first task, as in a new game.
        Debugger::LogErrorF("[TaskModule:Load]the save is at task {0}, which no play gives; the chain starts again.",
                            taskID);
        m_Kernel->SetInt(player, TASK_ID, 0);
        return;
    }
    // State and progress need no repair for id 0, nor for a negative id reset above: TryInitTask
    // then starts the first row, and StartTask overwrites both.
    if (taskID == 0)
        return;
    const std::vector<const TDTask*> rows = TDTaskTable::dataList();
    if (rows.empty()) {
        PackageFaults::Report(Base::Format("the task table has no rows, and the save is at task {0}", taskID));
        return;
    }
    if (!TDTaskTable::GetData(taskID, false)) {
        const auto distance = [taskID](const TDTask* row) {
            // Widened before subtracting, since the difference of two int values may not fit in an
            // int.
            return std::abs(static_cast<std::int64_t>(row->iD()) - taskID);
        };
        // On a tie the lower id wins: a save at 25 between rows 20 and 30 goes to 20. The check
        // for empty rows above is what makes it valid to dereference the result.
        const TDTask* nearest = *std::ranges::min_element(rows, [&](const TDTask* a, const TDTask* b) {
            return distance(a) != distance(b) ? distance(a) < distance(b) : a->iD() < b->iD();
        });
        Debugger::LogErrorF("[TaskModule:Load]the save is at task {0}, which the task table lacks; the nearest, {1}, "
                            "goes on.",
                            taskID, nearest->iD());
        m_Kernel->SetInt(player, TASK_ID, nearest->iD());
    }
    const int state = GetTaskState();
    // Relies on the declared order of TaskState, 0 to 2: a stored 7 becomes Received and a stored
    // -3 becomes Executing.
    const int nearestState =
        std::clamp(state, static_cast<int>(TaskState::Executing), static_cast<int>(TaskState::Received));
    if (nearestState != state) {
        Debugger::LogErrorF("[TaskModule:Load]the save has the task state {0}, which no play gives; it is {1} now.",
                            state, nearestState);
        m_Kernel->SetInt(player, TASK_STATE, nearestState);
    }
    if (const int progress = GetTaskProgress(); progress < 0) {
        Debugger::LogErrorF("[TaskModule:Load]the save has the task progress {0}, which no play gives; it is 0 now.",
                            progress);
        m_Kernel->SetInt(player, TASK_PROGRESS, 0);
    }
}

void TaskModule::TryInitTask()
{
    FinishAllProcessor();
    CheckLoadedTask();
    const int taskID = GetTaskId();
    if (taskID > 0) {
        // A claimed task is not run again; the chain goes on after it. If it was the last row,
        // StartNextTask sends OnTaskEnd again each time the scene gets ready.
        if (GetTaskState() == static_cast<int>(TaskState::Received))
            StartNextTask(taskID);
        else
            ContinueTask(taskID);
        return;
    }
    const std::vector<const TDTask*> rows = TDTaskTable::dataList();
    if (!rows.empty())
        StartTask(rows.front()->iD());
}

void TaskModule::StartTask(int taskID)
{
    const ObjectID player = m_Kernel->GetMainPlayer();
    // All three values are written before ContinueTask, because GetProcessor finds the processor
    // through the stored id and not through the argument.
    m_Kernel->SetInt(player, TASK_ID, taskID);
    m_Kernel->SetInt(player, TASK_STATE, static_cast<int>(TaskState::Executing));
    m_Kernel->SetInt(player, TASK_PROGRESS, 0);
    ContinueTask(taskID);
}

// Leaves state and progress as they are, so it serves a resumed task as well as a fresh one.
// OnTaskStart goes out last, when the processor and the finger flags are already set for this
// task.
void TaskModule::ContinueTask(int taskID)
{
    StartProcessor(taskID);
    UpdateGuideFinger(taskID);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnTaskStart, VarList{taskID});
}

void TaskModule::StartProcessor(int taskID)
{
    FinishAllProcessor();
    const TDTask* row = TDTaskTable::GetData(taskID);
    if (!row)
        return;
    // The processor comes from the stored id but the row from the argument, so callers have to
    // pass the current task.
    if (TaskProcessor* processor = GetProcessor())
        processor->Start(*row);
}

TaskProcessor* TaskModule::GetProcessor()
{
    const TDTask* row = TDTaskTable::GetData(GetTaskId());
    if (!row)
        return nullptr;
    const auto found = m_Processors.find(static_cast<TaskType>(row->type()));
    return found == m_Processors.end() ? nullptr : found->second.get();
}

// Calls Finish on processors that were not started too, and twice in a row when TryInitTask leads
// on to StartProcessor, so Finish has to allow for both.
void TaskModule::FinishAllProcessor()
{
    for (auto& [type, processor] : m_Processors)
        processor->Finish();
}

void TaskModule::UpdateGuideFinger(int taskID)
{
    // Positions 0 and 1 get the finger; position 2 and later do not.
    m_NeedGuideFinger = PositionInChain(taskID) < 2;
    m_IsShowFinger = m_NeedGuideFinger;
}

void TaskModule::ReceiveReward()
{
    const int taskID = GetTaskId();
    GetTaskReward(taskID);
    // Stored before moving on, because after the last row no StartTask overwrites it: the state
    // then stays Received, and a later load does not run the task again. The id was read first, as
    // StartNextTask changes the stored one.
    m_Kernel->SetInt(m_Kernel->GetMainPlayer(), TASK_STATE, static_cast<int>(TaskState::Received));
    StartNextTask(taskID);
}

void TaskModule::GetTaskReward(int taskID)
{
    const TDTask* row = TDTaskTable::GetData(taskID);
    // A task without a reward pays nothing and shows no message, and the chain still goes on.
    if (!row || !row->rewardItem())
        return;
    const ItemGroup& reward = *row->rewardItem();
    if (m_Currency)
        m_Currency->AddCurrency(reward.itemID, reward.count, "TaskReward");
    if (IGameUI* ui = LogicLinks::Get().ui)
        ui->ShowGetItem(TDLanguageTable::Get("MSG_TaskReward_GetTips"), reward.itemID, reward.count);
}

void TaskModule::StartNextTask(int taskID)
{
    const std::vector<const TDTask*> rows = TDTaskTable::dataList();
    // With three rows, position 1 leads to row 2, and position 2 gives 3, which ends the chain. An
    // id that the table lacks has position -1 and leads to row 0.
    const int next = PositionInChain(taskID) + 1;
    if (next < static_cast<int>(rows.size()))
        StartTask(rows[next]->iD());
    else
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnTaskEnd);
}

} // namespace Brell
