#pragma once

#include "engine/core/Runtime.h"
#include "foundation/flow/CompositeNodes.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/modules/ILogicModule.h"
#include "shell/res/ResLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brell {

// Creates the kernel's scene object and names its engine scene.
class SceneModule final : public DruneEngine::ILogicModule {
public:
    static constexpr std::string_view SceneName = "World2";
    static constexpr int ProtoID = 1;
    static constexpr int SceneID = 1;

    // Destroys the present scene object first; the new one's entry starts a scene switch.
    void CreateScene();

protected:
    void OnInit() override;

private:
    void OnSceneCreated(DruneEngine::ObjectID self, DruneEngine::ObjectID, const DruneEngine::IVarList&);
};

namespace SceneLoadNode {

// One scene switch.
struct Context {
    int protoID = 0;
    int lastProtoID = 0;
    std::string sceneName;
    std::string lastSceneName;
    std::string engineSceneName;
    ResLoader* sceneLoader = nullptr;
    // Set when the engine scene could not be loaded: the save is then left as it is, and saving stays off.
    bool engineSceneFailed = false;
    // Held until the loading screen's closing wait, which runs at the usual frame rate.
    std::optional<Engine::Runtime::BusyFrames> busyFrames;
    // Held while the bar stands still behind the loading screen, from the engine scene's arrival to the closing wait.
    std::optional<Engine::Runtime::HeldPictures> heldPictures;
};

// Steps that the switch itself does not take, for freeing memory between scenes. Each is done at once.

// Destroys every cached panel, releases the scene's bundle and every loaded resource that nobody holds.
WorkNodePtr MakeForceClearNode(DruneEngine::IKernel* kernel, std::shared_ptr<Context> context);
// Hands the heap's free pages back to the system. Assets need no unloading of their own: each is freed with its last
// holder.
WorkNodePtr MakeGCNode(DruneEngine::IKernel* kernel, std::shared_ptr<Context> context);

} // namespace SceneLoadNode

// Runs one scene switch at a time, as the sequence "SceneLoad" of twelve steps behind the loading screen. A request
// while a switch runs waits, and a later request replaces a waiting one.
class SceneLoadModule final : public DruneEngine::ILogicModule {
public:
    static constexpr std::string_view EmptySceneName = "Null";

    SceneLoadModule() : ILogicModule(DruneEngine::ModuleStep::Update) {}

    // Null when the scene object does not exist.
    std::shared_ptr<SceneLoadNode::Context> BuildContext();
    void StartLoadSequence();
    bool isSwitching() const { return m_LoadSequence != nullptr; }

    int lastProtoID() const { return m_LastProtoID; }
    const std::string& lastSceneName() const { return m_LastSceneName; }

protected:
    void OnInit() override;
    void OnUpdate() override;
    void OnReset() override;

private:
    void OnSceneEntry(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&);

    ResLoader m_Loader;
    int m_LastProtoID = 0;
    std::string m_LastSceneName;
    std::shared_ptr<SceneLoadNode::Context> m_LoadingContext;
    std::shared_ptr<SceneLoadNode::Context> m_WaitContext;
    std::shared_ptr<SequenceNode> m_LoadSequence;
};

} // namespace Brell
