#pragma once

#include "engine/core/Math.h"
#include "foundation/CommandID.h"
#include "foundation/ItemGroup.h"
#include "kernel/hooks/CallBacks.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDTask.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace DruneEngine {
class IKernel;
class IVarList;
} // namespace DruneEngine

namespace Brell {

class TaskModule;

// A target that is one whole number: a count, a level or a building UID. Text that is no integer reads 0.
struct TaskTargetValue final : ITaskTarget {
    int value = 0;
    void Parse(std::string_view target) override;
};

// Watches the game for one kind of task while a task of that kind is current and running: listens to the commands
// that move it, writes the progress onto the main player, and completes it when the target is reached. One processor
// per kind, reused for every task of it.
class TaskProcessor {
public:
    TaskProcessor(DruneEngine::IKernel& kernel, TaskModule& taskModule) : m_Kernel(kernel), m_TaskModule(taskModule) {}
    virtual ~TaskProcessor() = default;
    TaskProcessor(const TaskProcessor&) = delete;
    TaskProcessor& operator=(const TaskProcessor&) = delete;

    // Records the row; only a running task is then watched and checked.
    void Start(const TDTask& row);
    void Finish() { ClearCommandList(); }

    // The task text with its values put in; empty when the kind has none.
    virtual std::string GetText() = 0;
    // Where the player should go, and how far the page's pointer is lifted on screen. Both zero, and false, when the
    // kind has no place.
    virtual bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset);
    // Why the last place given is not the task's own (fetch the goods first, the bag is full), in the player's
    // language; empty when it is the task's own.
    const std::string& navigateHint() const { return m_NavigateHint; }
    // The upgrade line of that building that the task asks to raise; 0 when it asks for none there.
    virtual int GuidedUpgradeType(int /*buildingUid*/) { return 0; }
    // What the task's next step costs; none when the kind does not tell.
    virtual std::optional<std::vector<ItemGroup>> NextCost() { return std::nullopt; }
    // The engineer whose next level the task asks for and whose pieces pay for it; empty when there is none.
    virtual std::string GuidedEngineer() { return {}; }
    void ClearNavigateHint() { m_NavigateHint.clear(); }

    // Progress is never reported above the maximum.
    void GetTaskProgress(int& progress, int& max);

protected:
    virtual void OnExecuting() = 0;
    virtual void CheckComplete() = 0;
    virtual int GetMaxProgress() = 0;

    void AddDynamicCommand(CommandID command, DruneEngine::LogicEventCallBack cb);
    void ClearCommandList();

    // Lowered to the maximum; a change is broadcast and then checked.
    void SetProgress(int progress);
    void AddProgress(int delta);
    void CheckCompleteByProgress();
    void CompleteTask();

    // The row's text with {0} the progress, {1} the goal, and the `extra` values after them; empty without a row.
    template <class... Extra>
    std::string GetTextByProgress(const Extra&... extra)
    {
        const TDTask* task = row();
        if (!task)
            return {};
        int progress = 0;
        int max = 0;
        GetTaskProgress(progress, max);
        return TDLanguageTable::GetFormat(task->text(), progress, max, extra...);
    }
    bool GetBuildingNavPos(DruneEngine::ObjectID building, Engine::Vec3& position, Engine::Vec3& screenOffset);
    bool GetPubNavPos(Engine::Vec3& position, Engine::Vec3& screenOffset);
    // The price of the building's next level of that upgrade line; none without a row.
    std::optional<std::vector<ItemGroup>> UpgradeCost(int buildingUid, int upgradeType);
    // The price of one hire at the pub's level of now; none without a row.
    std::optional<std::vector<ItemGroup>> HireCost();
    bool GetHomeNavPos(Engine::Vec3& position, Engine::Vec3& screenOffset);

    int taskProgress() const;
    // The row of the task being processed, looked up again on each call; null without one.
    const TDTask* row() const;
    template <class T>
    const T* target() const
    {
        const TDTask* task = row();
        return task ? task->GetTarget<T>() : nullptr;
    }

    DruneEngine::IKernel& m_Kernel;
    TaskModule& m_TaskModule;
    std::string m_NavigateHint;

private:
    int m_TaskID = 0;
    std::vector<std::pair<CommandID, DruneEngine::LogicEventCallBack>> m_CommandList;
};

// Makes the processor of each of the eleven kinds, in kind order.
std::vector<std::pair<TaskType, std::unique_ptr<TaskProcessor>>> MakeTaskProcessors(DruneEngine::IKernel& kernel,
                                                                                    TaskModule& taskModule);

} // namespace Brell
