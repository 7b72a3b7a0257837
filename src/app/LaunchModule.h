#pragma once

#include "base/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "foundation/flow/WorkNode.h"
#include "kernel/modules/ILogicModule.h"
#include "shell/ShellCGShowPanel.h"

#include <optional>
#include <string_view>

namespace Brell {

// The application's settings at start-up, and the start-up picture.
class AppInitModule final : public DruneEngine::ILogicModule {
public:
    static constexpr std::string_view CGPanelPath = "LaunchShell/ShellCGShowPanel";
    static constexpr int TargetFrameRate = 60;

    // 60 frames a second, the screen kept awake.
    void Init();
    // Once; a missing template leaves nothing shown.
    void OpenCGPanel();
    void CloseCGPanel();
    bool isCGPanelShown() const { return m_ShellCGShowPanel.get() != nullptr; }

    // A copy of the built-in template at `path` under the panel root, stretched over its anchors; its component T,
    // or null when the template or the component is missing.
    template <class T>
    T* LoadPanel(std::string_view path)
    {
        Engine::Node* panel = InstantiatePanel(path);
        return panel ? panel->GetComponent<T>() : nullptr;
    }

private:
    static Engine::Node* InstantiatePanel(std::string_view path);

    Base::Handle<Engine::Node> m_ShellCGShowPanel;
};

// Runs the start-up pipeline, and the reload pipeline after a reset, and announces OnLaunchFinished when either ends.
//
//     LaunchNode:   AppInitNode, Splash (TableLoadNode | SplashGlobalResLoadNode), SDKInitNode, CreateSceneNode
//     OnResetNode:  ReloadResNode, CreateSceneNode
class LaunchModule final : public DruneEngine::ILogicModule {
public:
    LaunchModule() : ILogicModule(DruneEngine::ModuleStep::Update) {}

    // Called once by the launcher; the first node starts within the call.
    void Launch();
    bool isRunning() const { return m_RootNode != nullptr; }

protected:
    void OnReset() override;
    void OnUpdate() override;

private:
    WorkNodePtr m_RootNode;
    // Held while the launch runs: its steps go at the pace of frames, and a picture of the splash a few times a second
    // is enough.
    std::optional<Engine::Runtime::BusyFrames> m_BusyFrames;
};

} // namespace Brell
