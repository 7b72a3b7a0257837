#pragma once

#include "engine/scene/Routine.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/modules/ILogicModule.h"
#include "shell/res/IGlobalResModule.h"

#include <array>
#include <vector>

namespace Brell {

// Runs the global resource stages over every module that takes part (IGlobalResModule), in module order: each
// module's part starts once the modules it depends on have completed theirs. One stage at a time; the launch and
// scene-switch pipelines poll IsLoaded. Creating the scene object starts BeforeSceneReady.
class GlobalResMgrModule final : public DruneEngine::ILogicModule {
public:
    GlobalResMgrModule() : ILogicModule(DruneEngine::ModuleStep::Update) {}

    // Refused with a warning while another stage is being worked on.
    void Load(GlobalResLoadStage stage);
    // Every module has started the stage and completed it. Completing the stage being worked on ends the work.
    bool IsLoaded(GlobalResLoadStage stage);
    // Stops the stage's work and lets every module release its part.
    void Clean(GlobalResLoadStage stage);

    bool isWorking() const { return m_IsWorking; }
    GlobalResLoadStage stage() const { return m_Stage; }
    bool isResReloaded = false;

protected:
    void OnInit() override;
    void OnUpdate() override;
    void OnReset() override { Clean(GlobalResLoadStage::BeforeSceneReady); }
    void OnClose() override { StopRoutine(); }

private:
    struct GlobalResModuleItem {
        IGlobalResModule* module;
        std::array<std::vector<IGlobalResModule*>, GlobalResLoadStageCount> dependModules;
        std::array<bool, GlobalResLoadStageCount> stageStarted{};
        std::array<bool, GlobalResLoadStageCount> stageFinished{};
    };

    static std::size_t Index(GlobalResLoadStage stage) { return static_cast<std::size_t>(stage); }
    static bool IsStage(GlobalResLoadStage stage) { return Index(stage) < GlobalResLoadStageCount; }
    Engine::Routine StartLocalGlobalRes(GlobalResLoadStage stage);
    void ClearFlags(GlobalResLoadStage stage);
    void StopRoutine();
    void OnSceneCreate(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&);

    std::vector<GlobalResModuleItem> m_GlobalResModuleItems;
    GlobalResLoadStage m_Stage = GlobalResLoadStage::Max;
    bool m_IsWorking = false;
    Engine::RoutineHandle m_StartLocalGlobalResInCoroutine;
};

} // namespace Brell
