/*
 * Carries out a scene switch as a chain of steps. SceneModule replaces the kernel's scene object
 * and gives it a resource name; when that object is entered, SceneLoadModule copies its values
 * into a Context and starts the chain. The steps share the Context, which carries the scene
 * loader, the failure flag and the holds on frames and pictures from one step to a later one.
 * OnUpdate watches for the end of the chain, remembers the scene as the last one, and starts the
 * request that came in meanwhile, if there is one.
 */
#include "app/SceneLoadModule.h"

#include "app/CommonResHolderModule.h"
#include "app/LaunchModule.h"
#include "app/LoadingModule.h"
#include "base/Format.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Scenes.h"
#include "foundation/timing/ScheduleModule.h"
#include "kernel/IKernel.h"
#include "kernel/hooks/LogicEvent.h"
#include "kernel/log/Debugger.h"
#include "logic/SaveDataModule.h"
#include "logic/StaticObjectModule.h"
#include "shell/KernelExtend.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResPath.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"

#include <algorithm>
#include <set>

namespace Brell {

using DruneEngine::Debugger;
using DruneEngine::IKernel;
using DruneEngine::ObjectID;
using SceneLoadNode::Context;

// The name has to be on the scene object by the time it is entered, because BuildContext reads
// "Resource" then and uses it as the engine scene to load.
void SceneModule::OnInit()
{
    m_Kernel->AddEventHook("scene", DruneEngine::LogicEvent::OnCreate, {this, &SceneModule::OnSceneCreated});
}

void SceneModule::OnSceneCreated(ObjectID self, ObjectID, const DruneEngine::IVarList&)
{
    m_Kernel->SetString(self, "Resource", SceneName);
}

void SceneModule::CreateScene()
{
    const ObjectID scene = m_Kernel->GetScene();
    // The kernel's scene id may be zero or name an object that is gone, so both are tested. The
    // old scene goes before the new one is created.
    if (!scene.isZero() && m_Kernel->Exists(scene))
        m_Kernel->Destroy(scene);
    m_Kernel->CreateScene(ProtoID, SceneID);
}

namespace SceneLoadNode {

namespace {

// One step of a switch, named after its class in the log.
class BaseNode : public WorkNode {
public:
    BaseNode(IKernel* kernel, std::string name, std::shared_ptr<Context> context)
        : WorkNode(kernel, std::move(name)), m_Context(std::move(context))
    {}

protected:
    // Looked up at each call and null without a loading module; the two helpers below then do
    // nothing, and the switch runs without a bar.
    LoadingModule* loading() const { return m_Kernel->GetModule<LoadingModule>(); }
    void SetEnd(float end) const
    {
        if (LoadingModule* module = loading())
            module->SetEnd(end);
    }
    void SetProgress(float progress) const
    {
        if (LoadingModule* module = loading())
            module->SetProgress(progress);
    }
    void Broadcast(CommandID command) const { KernelExtend::CommandDynamic(*m_Kernel, command); }

    std::shared_ptr<Context> m_Context;
};

// PrepareNode turns it on and EndNode turns it off, so the two calls belong together.
void SetHardWork(IKernel& kernel, bool hardWork)
{
    if (auto* schedule = kernel.GetModule<ScheduleModule>())
        schedule->SetHardWork(hardWork);
}

class PrepareNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        SetHardWork(*m_Kernel, true);
        // The loading screen is asked for before the start-up picture is closed, so the picture is
        // not taken away ahead of its replacement.
        if (LoadingModule* module = loading())
            module->OpenLoading();
        if (auto* appInit = m_Kernel->GetModule<AppInitModule>())
            appInit->CloseCGPanel();
    }
};

// Waits for an engine scene load, reporting its progress.
class SceneOperationNode : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override
    {
        // Without an operation there is nothing to wait for, so a scene that could not be started
        // does not block the chain.
        if (!m_Operation)
            return true;
        // Reported before the test for the end, so that the last value of the operation still
        // reaches the bar.
        SetProgress(m_Operation->progress());
        return m_Operation->isDone();
    }

protected:
    std::shared_ptr<Engine::Operation> m_Operation;
};

class LoadNullNode final : public SceneOperationNode {
public:
    using SceneOperationNode::SceneOperationNode;

private:
    void OnStart() override
    {
        // After a fresh opening the stage is 0 to 1, so this narrows it to 0 to 0.1: a load that
        // is half done shows as 0.05.
        SetEnd(0.1f);
        m_Operation = Engine::Scenes::LoadAsync(SceneLoadModule::EmptySceneName);
    }
};

class LoadSceneResNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override
    {
        SetProgress(loader().progress());
        return loader().isFinish();
    }

private:
    // Needs a context with a loader, which BuildContext fills in. The loader belongs to the module
    // and not to the step, so the scene's bundle stays held after this step has ended.
    ResLoader& loader() const { return *m_Context->sceneLoader; }
    void OnStart() override
    {
        const std::string bundle = ResPath::GetBundlePath(m_Context->engineSceneName);
        if (bundle.empty()) {
            Debugger::LogWarningF("[SceneLoad]no bundle holds the scene \"{0}\".", m_Context->engineSceneName);
            // The list is emptied so that the entries of the scene before do not stay in it. The
            // switch goes on, and the next step finds out whether the engine can load the scene
            // without a bundle.
            loader().ReplaceResList({});
        } else {
            const std::string names[] = {bundle};
            loader().ReplaceResList(names);
        }
        loader().StartLoad();
        // The stage is now 0.1 to 0.5; a loader at 0.25 shows as 0.2.
        SetEnd(0.5f);
    }
    void OnEnd() override { SetProgress(1); }
};

class LoadEngineSceneNode final : public SceneOperationNode {
public:
    using SceneOperationNode::SceneOperationNode;

private:
    void OnStart() override
    {
        m_Operation = Engine::Scenes::LoadAsync(m_Context->engineSceneName);
        // The flag is all that later steps learn of the failure: isDone is true without an
        // operation, so the chain runs to its end and the loading screen still closes.
        // ClearArchiveNode reads the flag to keep the save from being written.
        if (!m_Operation) {
            m_Context->engineSceneFailed = true;
            Debugger::LogErrorF("[SceneLoad]the scene \"{0}\" cannot be loaded; the save is left as it is.",
                                m_Context->engineSceneName);
        }
        SetEnd(0.6f);
    }
    void OnEnd() override
    {
        if (auto* common = m_Kernel->GetModule<CommonResHolderModule>())
            common->WarmupShaders();
        SetProgress(1);
    }
};

class EngineSceneLoadedNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        // From here to the closing wait the bar stands still and only the world behind the loading screen changes,
        // so no picture is drawn: the first with the yard in it, which costs the most, falls into the wait.
        m_Context->heldPictures.emplace();
        // Sent after the hold is taken, so that what the listeners change in the world is already
        // covered by it. CloseLoadingNode lets the hold go.
        Broadcast(CommandID::OnEngineSceneLoaded);
    }
};

// Starts no load itself but waits until the global resources needed before the scene is ready are
// in. Without their module it is done at once.
class LoadGlobalResNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override
    {
        auto* global = m_Kernel->GetModule<GlobalResMgrModule>();
        return !global || global->IsLoaded(GlobalResLoadStage::BeforeSceneReady);
    }

private:
    void OnStart() override { SetEnd(0.65f); }
};

// Waits until both panels have opened. One that the UI refused, or has closed again, is logged and waited for no
// longer, so that it cannot hold the loading screen for ever.
class OpenNormalPanelNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override
    {
        const UIModule* ui = m_Kernel->GetModule<UIModule>();
        if (!ui)
            return true;
        // Both panels are asked before the results are combined. With the calls inside the &&, a
        // failure of the second would go unlogged for as long as the first is still opening.
        const bool world = IsSettled(*ui, UIID::WorldNormalUIPanel);
        const bool fly = IsSettled(*ui, UIID::FlyItemRewardPanel);
        return world && fly;
    }

private:
    void OnStart() override
    {
        // The same end as in the step before: the start moves up to 0.65 as well, so the stage has
        // no width and the bar stands still here.
        SetEnd(0.65f);
        if (UIModule* ui = m_Kernel->GetModule<UIModule>()) {
            ui->OpenPanel(UIID::WorldNormalUIPanel);
            ui->OpenTopPanel(UIID::FlyItemRewardPanel);
        }
    }

    // A running instance settles the panel. Open without an instance means that it is still on its
    // way, so the step waits. Neither of the two means that it will not come, and it counts as
    // settled too.
    bool IsSettled(const UIModule& ui, UIID panel)
    {
        if (ui.FindPanel(panel))
            return true;
        if (ui.IsOpened(panel))
            return false;
        if (m_Failed.insert(static_cast<int>(panel)).second)
            Debugger::LogErrorF("[SceneLoad]the panel {0} did not open; the switch goes on without it.",
                                UIIDName(panel));
        return true;
    }

    // The panels already logged. isDone is asked again and again, and insert reports true the
    // first time alone, so each failure is logged once.
    std::set<int> m_Failed;
};

// Load may finish later than OnStart, so the step polls isLoaded. The announcement waits for
// OnEnd, when the data is there for its listeners.
class LoadArchiveNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override
    {
        const SaveDataModule* save = m_Kernel->GetModule<SaveDataModule>();
        return !save || save->isLoaded();
    }

private:
    void OnStart() override
    {
        if (SaveDataModule* save = m_Kernel->GetModule<SaveDataModule>())
            save->Load();
    }
    void OnEnd() override
    {
        Broadcast(CommandID::LoadSaveDataFinish);
        SetEnd(0.7f);
    }
};

// Has its place between the loading of the save and ClearArchiveNode, which drops the loaded data;
// moved behind that step, the objects would be created without it.
class CreateStaticObjectNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        if (StaticObjectModule* statics = m_Kernel->GetModule<StaticObjectModule>())
            statics->CreateAllStaticObject();
    }
    void OnEnd() override
    {
        SetEnd(0.75f);
        Broadcast(CommandID::OnCreateAllStaticObjectFinish);
    }
};

// Drops the loaded save and lets saving begin, unless the scene failed: then no building exists, and writing the
// save now would lose them all.
class ClearArchiveNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        SaveDataModule* save = m_Kernel->GetModule<SaveDataModule>();
        if (!save)
            return;
        // The stop must be in place before ClearLoadInfo, since clearing is what lets saving
        // begin.
        if (m_Context->engineSceneFailed)
            save->StopSaving(Base::Format("the scene \"{0}\" did not load", m_Context->engineSceneName));
        save->ClearLoadInfo();
    }
    void OnEnd() override { SetEnd(0.8f); }
};

// Keeps the loading screen up for one to two seconds while the bar fills its last stage, which
// gives the first pictures of the new scene time to be drawn behind it.
class CloseLoadingNode final : public BaseNode {
public:
    static constexpr float MinWait = 1;
    static constexpr float MaxWait = 2;

    using BaseNode::BaseNode;
    bool isDone() override
    {
        const double now = Engine::Time::time();
        // The share of the wait that is left. With a wait of 1 that ends at 101, the time 100.25
        // leaves 0.75, so the progress is 0.25, and in the stage 0.8 to 1 the bar stands at 0.85.
        // The wait is at least MinWait, so the division is never by zero.
        const double left = (m_EndTime - now) / m_Total;
        SetProgress(left < 0 ? 1.0f : 1.0f - static_cast<float>(std::min(left, 1.0)));
        return now > m_EndTime;
    }

private:
    void OnStart() override
    {
        // Both holds end before the wait is timed, so that pictures are drawn during it.
        m_Context->heldPictures.reset();
        m_Context->busyFrames.reset();
        const LoadingModule* module = loading();
        // A module that asks for 0 gets 1, and one that asks for 5 gets 2.
        m_Total = std::clamp(module ? module->finishWaitTime() : MinWait, MinWait, MaxWait);
        m_EndTime = Engine::Time::time() + m_Total;
        SetEnd(1);
    }
    void OnEnd() override
    {
        if (LoadingModule* module = loading())
            module->CloseLoading();
    }

    double m_Total = MinWait;
    double m_EndTime = 0;
};

// Hands over to the game in a fixed order: the loading screen is told to close first, then
// OnSceneReady goes out, and the main panel is opened after the listeners have run.
class EndNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        SetHardWork(*m_Kernel, false);
        if (LoadingModule* module = loading())
            module->CloseLoading();
        Debugger::LogDebug("[Switch Info]client scene ready");
        Broadcast(CommandID::OnSceneReady);
        if (UIModule* ui = m_Kernel->GetModule<UIModule>())
            ui->OpenPanel(UIID::MainPanel);
        // What the load freed would otherwise stay resident for the whole game.
        Engine::Runtime::ReleaseFreeMemory();
    }
};

// Lets go of the cached panels and the scene's resources first and releases the unused ones last,
// because what those two still hold would count as used.
class ForceClearNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        if (UIModule* ui = m_Kernel->GetModule<UIModule>())
            ui->DestoryAllCachePanel();
        if (m_Context->sceneLoader)
            m_Context->sceneLoader->ReleaseAll();
        if (ResLoadMgr* resources = m_Kernel->GetModule<ResLoadMgr>())
            resources->ReleaseAllUnused();
    }
};

class GCNode final : public BaseNode {
public:
    using BaseNode::BaseNode;
    bool isDone() override { return true; }

private:
    void OnEnd() override { Engine::Runtime::ReleaseFreeMemory(); }
};

// Returns the base pointer, so that steps of different classes can stand in one vector whose
// element type is deduced from them.
template <class Node>
WorkNodePtr Make(IKernel* kernel, std::string_view name, const std::shared_ptr<Context>& context)
{
    return std::make_shared<Node>(kernel, std::string(name), context);
}

// The order carries rules. The scene's bundle comes before the scene, the save before the static
// objects made from it, and the clearing of the save after them. The pictures held in
// EngineSceneLoadedNode are released in CloseLoadingNode, so that step must stay behind it. The
// stage ends rise from 0.1 to 1 along the chain; a new step with an end below the present one
// would cut the running stage short instead of starting the next.
std::shared_ptr<SequenceNode> BuildSequence(IKernel* kernel, const std::shared_ptr<Context>& context)
{
    return std::make_shared<SequenceNode>(kernel, "SceneLoad",
                                          std::vector{
                                              Make<PrepareNode>(kernel, "PrepareNode", context),
                                              Make<LoadNullNode>(kernel, "LoadNullNode", context),
                                              Make<LoadSceneResNode>(kernel, "LoadSceneResNode", context),
                                              Make<LoadEngineSceneNode>(kernel, "LoadEngineSceneNode", context),
                                              Make<EngineSceneLoadedNode>(kernel, "EngineSceneLoadedNode", context),
                                              Make<LoadGlobalResNode>(kernel, "LoadGlobalResNode", context),
                                              Make<OpenNormalPanelNode>(kernel, "OpenNormalPanelNode", context),
                                              Make<LoadArchiveNode>(kernel, "LoadArchiveNode", context),
                                              Make<CreateStaticObjectNode>(kernel, "CreateStaticObjectNode", context),
                                              Make<ClearArchiveNode>(kernel, "ClearArchiveNode", context),
                                              Make<CloseLoadingNode>(kernel, "CloseLoadingNode", context),
                                              Make<EndNode>(kernel, "EndNode", context),
                                          });
}

} // namespace

// The context must not be null, as the step looks into it, but its loader may be.
WorkNodePtr MakeForceClearNode(IKernel* kernel, std::shared_ptr<Context> context)
{
    return Make<ForceClearNode>(kernel, "ForceClearNode", context);
}

WorkNodePtr MakeGCNode(IKernel* kernel, std::shared_ptr<Context> context)
{
    return Make<GCNode>(kernel, "GCNode", context);
}

} // namespace SceneLoadNode

void SceneLoadModule::OnInit()
{
    m_Kernel->AddEventHook("scene", DruneEngine::LogicEvent::OnEntry, {this, &SceneLoadModule::OnSceneEntry});
}

// A later entry replaces a request that is still waiting. If B and then C are entered while A
// loads, B is dropped and C runs after A.
void SceneLoadModule::OnSceneEntry(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    m_WaitContext = BuildContext();
    if (!m_LoadSequence)
        StartLoadSequence();
}

std::shared_ptr<Context> SceneLoadModule::BuildContext()
{
    const ObjectID scene = m_Kernel->GetScene();
    if (scene.isZero() || !m_Kernel->Exists(scene))
        return nullptr;
    // The values are copied, so the switch does not depend on the scene object any more once it
    // has begun. The loader is lent by the module and reused for each switch.
    auto context = std::make_shared<Context>();
    context->protoID = m_Kernel->GetInt(scene, "ProtoID");
    context->lastProtoID = m_LastProtoID;
    context->sceneName = m_Kernel->GetString(scene, "Resource");
    context->lastSceneName = m_LastSceneName;
    context->engineSceneName = context->sceneName;
    context->sceneLoader = &m_Loader;
    return context;
}

void SceneLoadModule::StartLoadSequence()
{
    if (m_LoadSequence || !m_WaitContext)
        return;
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnSceneSwitchStart);
    // The request is taken out of the waiting slot, so that OnUpdate does not start it a second
    // time when this switch ends.
    m_LoadingContext = std::exchange(m_WaitContext, nullptr);
    m_LoadingContext->busyFrames.emplace();
    m_LoadSequence = SceneLoadNode::BuildSequence(m_Kernel, m_LoadingContext);
    // A second reference keeps the sequence alive through Start, even if a step that runs inside
    // the call leads to OnReset, which drops the member.
    const std::shared_ptr<SequenceNode> sequence = m_LoadSequence;
    sequence->Start();
}

void SceneLoadModule::OnUpdate()
{
    // Held locally for the same reason: the listeners of OnSceneSwitchEnd and the steps' closing
    // work may reset the module while the sequence is in use.
    const std::shared_ptr<SequenceNode> sequence = m_LoadSequence;
    if (!sequence || !sequence->isDone())
        return;
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnSceneSwitchEnd);
    sequence->End();
    // Cleared only if it is still the sequence that has just ended, so that one started in the
    // meantime is kept.
    if (m_LoadSequence == sequence)
        m_LoadSequence.reset();
    if (m_LoadingContext) {
        m_LastProtoID = m_LoadingContext->protoID;
        m_LastSceneName = m_LoadingContext->sceneName;
        m_LoadingContext.reset();
    }
    // The waiting context was built while the switch before it was running, so its last scene was
    // out of date. If B was requested during A, this is where A becomes B's last scene.
    if (m_WaitContext) {
        m_WaitContext->lastProtoID = m_LastProtoID;
        m_WaitContext->lastSceneName = m_LastSceneName;
        StartLoadSequence();
    }
}

// Forgets the running switch, the waiting one and the last scene, so that the next entry starts as
// the first did. Dropping the members does not end a sequence that OnUpdate is working on, since
// its own reference lasts until it returns.
void SceneLoadModule::OnReset()
{
    m_Loader.ReleaseAll();
    m_LastProtoID = 0;
    m_LastSceneName.clear();
    m_WaitContext.reset();
    m_LoadSequence.reset();
    m_LoadingContext.reset();
}

} // namespace Brell
