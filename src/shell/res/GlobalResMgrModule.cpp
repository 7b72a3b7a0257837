/*
 * Gathers the participating modules and their dependencies for each stage at init, then runs a
 * stage through a coroutine that starts a module's part once its dependencies report loaded. The
 * coroutine only starts parts; completion is found by polling IsLoaded, which OnUpdate does while
 * a stage is being worked on. They share the started flags, the current stage and the working
 * flag.
 */
#include "shell/res/GlobalResMgrModule.h"

#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"

#include <algorithm>

namespace Brell {

using DruneEngine::Debugger;

void GlobalResMgrModule::OnInit()
{
    m_Kernel->AddEventHook("scene", DruneEngine::LogicEvent::OnCreate, {this, &GlobalResMgrModule::OnSceneCreate});
    for (DruneEngine::ILogicModule* module : m_Kernel->GetAllModule()) {
        auto* participant = dynamic_cast<IGlobalResModule*>(module);
        if (!participant)
            continue;
        GlobalResModuleItem item{participant};
        for (std::size_t stage = 0; stage < GlobalResLoadStageCount; ++stage)
            item.dependModules[stage] = participant->OnCollectDepends(static_cast<GlobalResLoadStage>(stage));
        m_GlobalResModuleItems.push_back(std::move(item));
    }
}

void GlobalResMgrModule::Load(GlobalResLoadStage stage)
{
    if (!IsStage(stage)) {
        Debugger::LogWarningF("GlobalResMgrModule cannot load stage {0}", NameOf(stage));
        return;
    }
    if (m_IsWorking) {
        Debugger::LogWarningF("GlobalResMgrModule is working, cur stage: {0}, request stage: {1}", NameOf(m_Stage),
                              NameOf(stage));
        return;
    }
    m_Stage = stage;
    m_IsWorking = true;
    m_StartLocalGlobalResInCoroutine = KernelExtend::StartCoroutineGlobal(StartLocalGlobalRes(stage));
}

Engine::Routine GlobalResMgrModule::StartLocalGlobalRes(GlobalResLoadStage stage)
{
    const std::size_t index = Index(stage);
    ClearFlags(stage);
    std::size_t started = 0;
    while (started < m_GlobalResModuleItems.size()) {
        // A module without dependencies starts in the first pass. If A is loaded as soon as it
        // starts, a later B that depends on it starts in the same pass; otherwise B waits for
        // another frame.
        for (GlobalResModuleItem& item : m_GlobalResModuleItems) {
            if (item.stageStarted[index])
                continue;
            const bool ready = std::ranges::all_of(
                item.dependModules[index], [stage](IGlobalResModule* depend) { return depend->IsLoaded(stage); });
            if (!ready)
                continue;
            item.stageStarted[index] = true;
            ++started;
            item.module->OnStartLoad(stage);
        }
        // Gives the started loads a frame to progress before the dependencies are asked again.
        co_await Engine::NextFrame{};
    }
}

bool GlobalResMgrModule::IsLoaded(GlobalResLoadStage stage)
{
    if (!IsStage(stage))
        return false;
    const std::size_t index = Index(stage);
    for (GlobalResModuleItem& item : m_GlobalResModuleItems) {
        // The started flag comes first, so a module that still reports loaded from earlier does
        // not count before its part has been started again. Without participants the stage counts
        // as loaded.
        if (!item.stageStarted[index] || !item.module->IsLoaded(stage))
            return false;
        item.stageFinished[index] = true;
    }
    // Asking about another stage leaves the one being worked on alone.
    if (stage == m_Stage) {
        m_IsWorking = false;
        StopRoutine();
    }
    return true;
}

void GlobalResMgrModule::Clean(GlobalResLoadStage stage)
{
    if (!IsStage(stage))
        return;
    // Must come before the flags are cleared, or the routine would take the modules as not started
    // and start them again.
    StopRoutine();
    m_Stage = stage;
    m_IsWorking = false;
    ClearFlags(stage);
    for (GlobalResModuleItem& item : m_GlobalResModuleItems)
        item.module->OnClean(stage);
}

void GlobalResMgrModule::OnUpdate()
{
    if (!m_IsWorking || !IsLoaded(m_Stage))
        return;
    Debugger::LogInfoF("[GlobalResMgrModule:OnUpdate] stage {0} is already loaded.", NameOf(m_Stage));
    if (m_Stage == GlobalResLoadStage::BeforeLogin)
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnGlobalResBeforeLoginLoadFinish);
}

void GlobalResMgrModule::ClearFlags(GlobalResLoadStage stage)
{
    for (GlobalResModuleItem& item : m_GlobalResModuleItems) {
        item.stageStarted[Index(stage)] = false;
        item.stageFinished[Index(stage)] = false;
    }
}

void GlobalResMgrModule::StopRoutine()
{
    // The stored handle is emptied in the same step, so a later call does not pass on the old one.
    KernelExtend::StopCoroutineGlobal(std::exchange(m_StartLocalGlobalResInCoroutine, {}));
}

void GlobalResMgrModule::OnSceneCreate(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&)
{
    const std::size_t index = Index(GlobalResLoadStage::BeforeSceneReady);
    // When every module has already started the stage, creating the scene does not load it again.
    if (std::ranges::any_of(m_GlobalResModuleItems, [index](const auto& item) { return !item.stageStarted[index]; }))
        Load(GlobalResLoadStage::BeforeSceneReady);
}

} // namespace Brell
