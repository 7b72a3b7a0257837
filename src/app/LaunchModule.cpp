/*
 * Runs the launch, and the reload after a reset, as a tree of work nodes. Launch and OnReset each
 * build a sequence, keep it as the root and start it; OnUpdate polls the root, ends it once it is
 * done and sends OnLaunchFinished. A node does its work in OnStart and reports through isDone, and
 * the loading nodes of the launch count a missing module as done, so the sequence goes on without
 * it.
 */
#include "app/LaunchModule.h"

#include "app/GameLauncher.h"
#include "app/SDKModule.h"
#include "app/SceneLoadModule.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/flow/CompositeNodes.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResourceMgr.h"
#include "tables/core/TableMgr.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"

namespace Brell {

using DruneEngine::IKernel;

void AppInitModule::Init()
{
    Engine::Runtime::SetTargetFrameRate(TargetFrameRate);
    Engine::Runtime::SetKeepScreenAwake(true);
}

void AppInitModule::OpenCGPanel()
{
    // One panel at a time: a second call does nothing while the first panel exists.
    if (m_ShellCGShowPanel.get())
        return;
    if (auto* panel = LoadPanel<ShellCGShowPanel>(CGPanelPath))
        m_ShellCGShowPanel = panel->node();
}

void AppInitModule::CloseCGPanel()
{
    if (Engine::Node* panel = m_ShellCGShowPanel.get())
        panel->Destroy();
    m_ShellCGShowPanel = nullptr;
}

// Returns null when the template cannot be loaded. Without a UI root the panel is still made, but
// has no parent.
Engine::Node* AppInitModule::InstantiatePanel(std::string_view path)
{
    const auto prefab = Engine::Resources::Load<Engine::Template>(path);
    if (!prefab)
        return nullptr;
    const UIRoot* root = UIModule::S().uiRoot();
    Engine::Node& panel = prefab->Instantiate(root ? root->panelRoot() : nullptr);
    if (auto* rect = panel.GetComponent<Engine::RectTransform>()) {
        // Overrides the offset and size delta saved in the template, so the panel's anchors alone
        // decide its place and size.
        rect->SetAnchoredPosition(Engine::Vec2(0));
        rect->SetSizeDelta(Engine::Vec2(0));
    }
    return &panel;
}

namespace {

class AppInitNode final : public WorkNode {
public:
    explicit AppInitNode(IKernel* kernel)
        : WorkNode(kernel, "AppInitNode"), m_AppInitModule(kernel->GetModule<AppInitModule>())
    {}
    // Nothing to wait for: the set-up and the panel are complete when OnStart returns.
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        if (!m_AppInitModule)
            return;
        m_AppInitModule->Init();
        m_AppInitModule->OpenCGPanel();
    }

    AppInitModule* m_AppInitModule;
};

class TableLoadNode final : public WorkNode {
public:
    explicit TableLoadNode(IKernel* kernel)
        : WorkNode(kernel, "TableLoadNode"), m_TableMgr(kernel->GetModule<TableMgr>())
    {}
    // The splash step ends only when this node and its parallel neighbour are both done, so the
    // SDK step starts with the tables read.
    bool isDone() override { return !m_TableMgr || !m_TableMgr->isLoading(); }

private:
    void OnStart() override
    {
        if (!m_TableMgr)
            return;
        m_TableMgr->PreRead();
        m_TableMgr->DelayRead();
    }

    TableMgr* m_TableMgr;
};

class SplashGlobalResLoadNode final : public WorkNode {
public:
    explicit SplashGlobalResLoadNode(IKernel* kernel)
        : WorkNode(kernel, "SplashGlobalResLoadNode"), m_GlobalResMgrModule(kernel->GetModule<GlobalResMgrModule>())
    {}
    bool isDone() override
    {
        // Waits for the splash stage alone; the other stages do not hold the launch here.
        return !m_GlobalResMgrModule || m_GlobalResMgrModule->IsLoaded(GlobalResLoadStage::InSplash);
    }

private:
    void OnStart() override
    {
        if (m_GlobalResMgrModule)
            m_GlobalResMgrModule->Load(GlobalResLoadStage::InSplash);
    }

    GlobalResMgrModule* m_GlobalResMgrModule;
};

class SDKInitNode final : public WorkNode {
public:
    explicit SDKInitNode(IKernel* kernel) : WorkNode(kernel, "SDKInitNode"), m_SDKModule(kernel->GetModule<SDKModule>())
    {}
    // The scene step comes next in the sequence, so no scene is created before the SDK module
    // reports that it is ready.
    bool isDone() override { return !m_SDKModule || m_SDKModule->isInited(); }

private:
    void OnStart() override
    {
        if (m_SDKModule)
            m_SDKModule->InitSDK();
    }

    SDKModule* m_SDKModule;
};

class CreateSceneNode final : public WorkNode {
public:
    explicit CreateSceneNode(IKernel* kernel) : WorkNode(kernel, "CreateSceneNode") {}
    // The node only asks for the scene and does not wait for it. The launch can therefore finish
    // while a scene is still switching, which is why GameLinks::Update checks both.
    bool isDone() override { return true; }

private:
    void OnStart() override
    {
        if (auto* scene = m_Kernel->GetModule<SceneModule>())
            scene->CreateScene();
    }
};

// Drops the loaded resources and tables and reads them again, spread over frames by a coroutine.
// The node is done when the coroutine sets the flag.
class ReloadResNode final : public WorkNode {
public:
    explicit ReloadResNode(IKernel* kernel)
        : WorkNode(kernel, "ReloadResNode"), m_GlobalResMgrModule(kernel->GetModule<GlobalResMgrModule>())
    {}
    bool isDone() override { return m_IsReloadResFinish; }

private:
    void OnStart() override
    {
        GameLauncher::ReloadLogicClasses();
        m_ReloadResCoroutine = KernelExtend::StartCoroutineGlobal(Reload(Base::Handle<WorkNode>(this)));
    }
    void OnEnd() override
    {
        // The coroutine sets the flag one frame before its own end, so it can still be waiting
        // when the finished node is ended.
        if (m_ReloadResCoroutine.isRunning()) {
            KernelExtend::StopCoroutineGlobal(m_ReloadResCoroutine);
            m_ReloadResCoroutine = {};
        }
    }

    // The node may be dropped while this runs: it reaches the node only through the handle.
    static Engine::Routine Reload(Base::Handle<WorkNode> handle)
    {
        auto node = [&handle] { return static_cast<ReloadResNode*>(handle.get()); };
        // Copied into a local while the node is known to exist, so the later steps need no node.
        GlobalResMgrModule* global = node()->m_GlobalResMgrModule;
        for (const GlobalResLoadStage stage :
             {GlobalResLoadStage::InSplash, GlobalResLoadStage::BeforeLogin, GlobalResLoadStage::BeforeSceneReady}) {
            if (global)
                global->Clean(stage);
        }
        // Loads in progress must end before the release, or resources would be dropped while a
        // load still works on them.
        while (ResLoadMgr::S().isLoading())
            co_await Engine::NextFrame{};
        ResLoadMgr::S().ReleaseAll();
        ResourceMgr::S().ReleaseAll();
        // The tables start reading here and run beside the splash resources; the wait for them
        // comes further down.
        TableMgr::S().PreRead();
        if (global) {
            global->Load(GlobalResLoadStage::InSplash);
            while (!global->IsLoaded(GlobalResLoadStage::InSplash))
                co_await Engine::NextFrame{};
            // Started but not waited for: the node can be done while this stage is still loading.
            global->Load(GlobalResLoadStage::BeforeLogin);
        }
        while (TableMgr::S().isLoading())
            co_await Engine::NextFrame{};
        // The delayed tables follow only after the first read is over.
        TableMgr::S().DelayRead();
        // The node is asked for again after the waits, since it may be gone by now; then there is
        // no flag to set.
        if (ReloadResNode* self = node())
            self->m_IsReloadResFinish = true;
        co_await Engine::NextFrame{};
    }

    GlobalResMgrModule* m_GlobalResMgrModule;
    Engine::RoutineHandle m_ReloadResCoroutine;
    bool m_IsReloadResFinish = false;
};

} // namespace

void LaunchModule::Launch()
{
    // Tables and splash resources do not depend on each other here, so they load side by side, and
    // the step takes as long as the slower one.
    auto splash =
        std::make_shared<ParallelNode>(m_Kernel, "Splash",
                                       std::vector<WorkNodePtr>{std::make_shared<TableLoadNode>(m_Kernel),
                                                                std::make_shared<SplashGlobalResLoadNode>(m_Kernel)});
    m_RootNode = std::make_shared<SequenceNode>(
        m_Kernel, "LaunchNode",
        std::vector<WorkNodePtr>{std::make_shared<AppInitNode>(m_Kernel), splash,
                                 std::make_shared<SDKInitNode>(m_Kernel), std::make_shared<CreateSceneNode>(m_Kernel)});
    m_BusyFrames.emplace();
    // The local copy keeps the tree alive while Start runs, even if a node's work leads to
    // m_RootNode being replaced.
    const WorkNodePtr root = m_RootNode;
    root->Start();
}

void LaunchModule::OnReset()
{
    // The reload must come before the scene, which would otherwise be created from resources about
    // to be released.
    m_RootNode = std::make_shared<SequenceNode>(m_Kernel, "OnResetNode",
                                                std::vector<WorkNodePtr>{std::make_shared<ReloadResNode>(m_Kernel),
                                                                         std::make_shared<CreateSceneNode>(m_Kernel)});
    m_BusyFrames.emplace();
    const WorkNodePtr root = m_RootNode;
    root->Start();
}

void LaunchModule::OnUpdate()
{
    // End may set off a new launch or reset that replaces m_RootNode. The copy keeps the old tree
    // alive through that call and serves for the comparison below.
    const WorkNodePtr root = m_RootNode;
    if (!root || !root->isDone())
        return;
    root->End();
    // If End has put a new tree in place, that tree and its busy frames must stay; only our own
    // are cleared.
    if (m_RootNode == root) {
        m_RootNode.reset();
        m_BusyFrames.reset();
    }
    // Sent after the clearing, so a listener can start a new run without having it wiped here.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnLaunchFinished);
}

} // namespace Brell
