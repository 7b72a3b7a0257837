#pragma once

#include "engine/scene/Component.h"
#include "kernel/hooks/LogicClassData.h"

#include <cstdint>
#include <vector>

namespace DruneEngine {
class GameWorld;
}

namespace Brell {

// The one engine component through which the engine enters the game. It lives on a node of the first scene, survives
// every scene load, and owns the kernel world for the run: it builds the module list, starts the world and the launch,
// drives the world with the engine's steps, turns pause and resume into background and foreground, and closes the
// world when it is destroyed. Its state is class-wide, so that any code can read it.
class GameLauncher final : public Engine::Component {
public:
    static void Describe(Engine::Fields<GameLauncher>&) {}

    // Null before the start-up and after the close.
    static DruneEngine::GameWorld* gameWorld();
    // While false, no step reaches the world.
    static bool isPlaying();
    static void SetPlaying(bool playing);
    static bool isPaused();
    // When not 0, the late step reaches the world only on frames whose number is a multiple of it.
    static int skipFrameCount();
    static void SetSkipFrameCount(int count);

    // The second of the wall clock seeds both random generators.
    static void InitRandomSeed();
    // Hands classes the kernel does not know yet to it; nothing without a world.
    static void ReloadLogicClasses();

private:
    void OnAwake() override;
    void OnDestroy() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    static void InitGameWorld();
    static void InitRender();
    static void InitTweens();
    static void CloseGameWorld();
    static void HandlePause(bool paused);
    void ToggleFreeze();
};

} // namespace Brell
