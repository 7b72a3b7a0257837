#pragma once

#include "engine/support/EngineTest.h"
#include "kernel/GameWorld.h"
#include "shell/LocalSystem.h"
#include "shell/SceneMap.h"

#include <functional>
#include <memory>
#include <vector>

namespace Testing {

// The engine with a kernel world on the real binding, driven by the engine's frames as the launcher drives it.
class ShellWorld : public EngineTest {
protected:
    ~ShellWorld() override;

    // Starts the world with the classes below and creates a scene. `init` runs where hooks may be registered, before
    // the modules' OnInit.
    void StartWorld(std::vector<DruneEngine::ILogicModule*> modules = {}, std::function<void()> init = {});
    // Closes and frees the world, as the launcher does when it is destroyed.
    void StopWorld();

    // Creates an object of class "Thing" and places it.
    DruneEngine::ObjectID Spawn(DruneEngine::ObjectID id, Engine::Vec3 position = Engine::Vec3(0),
                                std::string_view script = "Thing");

    // Loads an empty scene named "Null", as the scene switch does first.
    void LoadEmptyScene();

    // A module that lives as long as the test.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        auto module = std::make_unique<T>(std::forward<Args>(args)...);
        T* made = module.get();
        m_Modules.push_back(std::move(module));
        return made;
    }

    DruneEngine::IKernel& kernel() const { return m_World->kernel(); }
    Brell::LocalSystem& localSystem() const { return *m_LocalSystem; }

    std::vector<DruneEngine::LogicClassData> m_Classes{{"world", ""}, {"scene", ""}, {"Thing", ""}};

private:
    std::unique_ptr<DruneEngine::GameWorld> m_World;
    std::unique_ptr<Brell::LocalSystem> m_LocalSystem;
    Brell::SceneMap m_SceneMap;
    std::unique_ptr<DruneEngine::ILogicModule> m_InitModule;
    std::vector<std::unique_ptr<DruneEngine::ILogicModule>> m_Modules;
    Base::Handle<Engine::Node> m_Driver;
};

} // namespace Testing
