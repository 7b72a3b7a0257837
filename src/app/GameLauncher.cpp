#include "app/GameLauncher.h"

#include "app/AnalyticsLink.h"
#include "app/GameLinks.h"
#include "app/LaunchModule.h"
#include "app/LogicClasses.h"
#include "app/ModuleList.h"
#include "base/Statics.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/files/FileMgr.h"
#include "foundation/math/RandomHelper.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/LocalPurchaseStore.h"
#include "logic/LogicLinks.h"
#include "net/GameNetwork.h"
#include "shell/KernelExtend.h"
#include "shell/LocalSystem.h"
#include "shell/SceneMap.h"
#include "shell/diag/BackProjection.h"
#include "shell/res/ResPath.h"
#include "tables/core/TableMgr.h"

#include <chrono>

namespace Brell {

using DruneEngine::GameWorld;

namespace {

// Declared so that the world goes first, then its host, then the modules it was given.
struct LauncherState {
    std::unique_ptr<ModuleList> modules;
    std::unique_ptr<SceneMap> sceneMap;
    std::unique_ptr<LocalSystem> localSystem;
    std::unique_ptr<GameWorld> world;
    std::unique_ptr<GameLinks> links;
    CustomRender::BackProjection backProjection;
    LocalPurchaseStore purchaseStore;
    AnalyticsLink analytics;
    bool isPlaying = true;
    bool isPaused = false;
    int skipFrameCount = 0;
};

constinit Base::Static<LauncherState> s_State;

} // namespace

GameWorld* GameLauncher::gameWorld()
{
    return s_State->world.get();
}

bool GameLauncher::isPlaying()
{
    return s_State->isPlaying;
}

void GameLauncher::SetPlaying(bool playing)
{
    s_State->isPlaying = playing;
}

bool GameLauncher::isPaused()
{
    return s_State->isPaused;
}

int GameLauncher::skipFrameCount()
{
    return s_State->skipFrameCount;
}

void GameLauncher::SetSkipFrameCount(int count)
{
    s_State->skipFrameCount = count;
}

void GameLauncher::InitRandomSeed()
{
    const auto now = Engine::Time::now() + Engine::Time::zoneOffset();
    const auto second = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() % 60;
    const auto seed = static_cast<std::int32_t>(second);
    RandomHelper::SetSeed(seed);
    Engine::Random::Seed(seed);
}

void GameLauncher::ReloadLogicClasses()
{
    if (GameWorld* world = gameWorld())
        world->kernel().AddLogicClasses(LogicClasses::CollectLogicClass());
}

void GameLauncher::OnAwake()
{
    node().KeepAcrossScenes();
    if (gameWorld()) {
        DruneEngine::Debugger::LogError("[GameLauncher]a second launcher was made; it does nothing.");
        return;
    }
    InitRandomSeed();
    ResPath::InitStatic();
    FileMgr::S().InitStreamingAssetPath();
    InitGameWorld();
    InitRender();
    InitTweens();
    if (GameWorld* world = gameWorld()) {
        if (auto* launch = world->kernel().GetModule<LaunchModule>())
            launch->Launch();
    }
}

void GameLauncher::InitGameWorld()
{
    LauncherState& state = *s_State;
    TableMgr::S().SetServices({.startCoroutineGlobal = &KernelExtend::StartCoroutineGlobal, .languagePrefix = {}});
    state.modules = std::make_unique<ModuleList>();
    const std::vector<DruneEngine::LogicClassData> classes = LogicClasses::CollectLogicClass();
    state.world = std::make_unique<GameWorld>();
    // The game needs no server: the session stays idle, connecting nowhere until asked.
    state.world->SetServerLink(std::make_unique<DruneEngine::GameNetwork>(*state.world));
    state.localSystem = std::make_unique<LocalSystem>(&state.world->kernel());
    state.sceneMap = std::make_unique<SceneMap>();
    state.links = std::make_unique<GameLinks>(state.world->kernel());
    state.links->Install(state.purchaseStore, state.analytics);
    state.world->Start(classes, state.modules->modules(), *state.localSystem, *state.sceneMap);
    state.links->ConnectSave();
}

void GameLauncher::InitRender()
{
    s_State->backProjection.Create();
}

void GameLauncher::InitTweens()
{
    Engine::Tweens::SetDefaultEase(Engine::Ease::Linear);
}

void GameLauncher::OnDestroy()
{
    CloseGameWorld();
}

void GameLauncher::OnQuit()
{
    s_State->isPlaying = false;
}

void GameLauncher::CloseGameWorld()
{
    LauncherState& state = *s_State;
    if (!state.world)
        return;
    state.world->Close();
    state.links.reset();
    state.world.reset();
    state.localSystem.reset();
    state.sceneMap.reset();
    state.modules.reset();
}

void GameLauncher::OnFixedUpdate()
{
    if (GameWorld* world = gameWorld(); world && isPlaying())
        world->FixedUpdate();
}

void GameLauncher::OnUpdate()
{
    using Engine::Key;
    namespace Input = Engine::Input;
    if (Input::IsHeld(Key::I) && Input::IsHeld(Key::O) && Input::WentDown(Key::P))
        ToggleFreeze();
    if (GameWorld* world = gameWorld(); world && isPlaying())
        world->Update();
    if (s_State->links)
        s_State->links->Update();
}

void GameLauncher::OnLateUpdate()
{
    GameWorld* world = gameWorld();
    if (!world || !isPlaying())
        return;
    const int skip = skipFrameCount();
    if (skip != 0 && Engine::Time::frameCount() % skip != 0)
        return;
    world->LateUpdate();
}

void GameLauncher::OnPause(bool paused)
{
    HandlePause(paused);
}

void GameLauncher::ToggleFreeze()
{
    LauncherState& state = *s_State;
    const bool freeze = !state.isPaused;
    state.isPlaying = !freeze;
    Engine::Time::SetTimeScale(freeze ? 0.0f : 1.0f);
    HandlePause(freeze);
}

void GameLauncher::HandlePause(bool paused)
{
    LauncherState& state = *s_State;
    state.isPaused = paused;
    if (!state.world)
        return;
    if (paused)
        state.world->Background();
    else
        state.world->Foreground();
}

} // namespace Brell
