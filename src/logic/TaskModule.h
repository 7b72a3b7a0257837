#pragma once

#include "engine/core/Math.h"
#include "foundation/ItemGroup.h"
#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"
#include "tables/game/TDTask.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class EngineerModule;
class ICurrencyAccount;
class IBuildingQueries;
class PubModule;
class RoleModule;
class TaskProcessor;

// What a task is doing: running, its target reached, its reward claimed.
enum class TaskState { Executing, Completed, Received };

// The one linear chain of tasks that guides the player, in the task table's order. The current task, its state and
// its progress live on the main player; the processor of the task's kind watches the game for it.
class TaskModule final : public DruneEngine::ILogicModule {
public:
    TaskModule();
    ~TaskModule() override;

    // The main player's task values; 0 without a main player.
    int GetTaskId() const;
    int GetTaskState() const;
    int GetTaskProgress() const;

    // The current task's text; empty without its row or processor.
    std::string GetText();
    // False without a processor; both outputs are zeroed first.
    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset);
    // Why the place of the last GetNavigatePos is not the task's own, in the player's language; empty when it is.
    std::string GetNavigateHint() const;
    // The upgrade line of that building that the running task asks to raise; 0 when it asks for none there.
    int GetGuidedUpgradeType(int buildingUid);
    // The engineer whose next level the running task asks for and whose pieces pay for it; empty when there is none.
    std::string GetGuidedEngineer();

    // Pays the current task's reward and starts the next. The page offers it only while the task is Completed.
    void ReceiveReward();
    // Makes the task current from its beginning.
    void StartTask(int taskID);

    // The guide finger of the task page: shown for the first two tasks of the chain, when they start and complete.
    bool IsShowFinger() const { return m_IsShowFinger; }
    void CloseFinger() { m_IsShowFinger = false; }
    void OnTaskComplete() { m_IsShowFinger = m_NeedGuideFinger; }

    // What the processors read.
    RoleModule* roleModule() const { return m_RoleModule; }
    EngineerModule* engineerModule() const { return m_EngineerModule; }
    PubModule* pubModule() const { return m_PubModule; }
    IBuildingQueries* buildings() const { return m_Buildings; }

protected:
    void OnInit() override;

private:
    // Whether a price (none when unknown) asks for more coins or gems than the purse holds.
    bool IsShortOfEarnings(const std::optional<std::vector<ItemGroup>>& cost) const;

    // One processor for each kind, entered under it.
    void InitProcessors();
    void OnSceneReady(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void CheckLoadedTask();
    void TryInitTask();
    void ContinueTask(int taskID);
    void StartNextTask(int taskID);
    void StartProcessor(int taskID);
    void FinishAllProcessor();
    void UpdateGuideFinger(int taskID);
    void GetTaskReward(int taskID);
    TaskProcessor* GetProcessor();

    std::map<TaskType, std::unique_ptr<TaskProcessor>> m_Processors;
    bool m_NeedGuideFinger = false;
    bool m_IsShowFinger = false;
    std::string m_NavigateHint;

    ICurrencyAccount* m_Currency = nullptr;
    RoleModule* m_RoleModule = nullptr;
    EngineerModule* m_EngineerModule = nullptr;
    PubModule* m_PubModule = nullptr;
    IBuildingQueries* m_Buildings = nullptr;
};

} // namespace Brell
