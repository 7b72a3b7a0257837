/*
 * Runs a kernel world inside the engine for tests. StartWorld builds the world and puts a
 * component on a node, and that component passes each engine step on to the world. StopWorld
 * undoes this in a fixed order, as the world works with modules and a local system it does not
 * own.
 */
#include "shell/support/ShellWorld.h"

#include "engine/assets/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"

namespace Testing {

using namespace DruneEngine;

namespace {

class InitModule final : public ILogicModule {
public:
    explicit InitModule(std::function<void()> init) : m_Init(std::move(init)) {}

private:
    void OnInit() override { m_Init(); }

    std::function<void()> m_Init;
};

// Turns the engine's steps into the kernel's, as the launcher does.
class KernelDriver final : public Engine::Component {
public:
    GameWorld* world = nullptr;

private:
    void OnFixedUpdate() override
    {
        if (world)
            world->FixedUpdate();
    }
    void OnUpdate() override
    {
        if (world)
            world->Update();
    }
    void OnLateUpdate() override
    {
        if (world)
            world->LateUpdate();
    }
};

} // namespace

ShellWorld::~ShellWorld()
{
    // Needed even though the members free themselves: m_World is declared first and would be
    // destroyed last, after the modules it uses.
    StopWorld();
}

void ShellWorld::StartWorld(std::vector<ILogicModule*> modules, std::function<void()> init)
{
    if (init) {
        m_InitModule = std::make_unique<InitModule>(std::move(init));
        // In front of the others, so that its OnInit runs before theirs.
        modules.insert(modules.begin(), m_InitModule.get());
    }
    m_World = std::make_unique<GameWorld>();
    m_LocalSystem = std::make_unique<Brell::LocalSystem>(&m_World->kernel());
    m_World->Start(m_Classes, modules, *m_LocalSystem, m_SceneMap);
    m_World->kernel().CreateScene(1, 1);

    Engine::Node& driver = Engine::Node::Create("KernelDriver");
    // Without this a scene change would destroy the node, and the world would get no more steps.
    driver.KeepAcrossScenes();
    driver.AddComponent<KernelDriver>().world = m_World.get();
    m_Driver = driver;
}

void ShellWorld::StopWorld()
{
    // Makes a second call harmless, as when a test stops the world and the destructor follows.
    if (!m_World)
        return;
    if (Engine::Node* driver = m_Driver.get()) {
        // Cut before the world is freed, so that a late step of the component finds null and does
        // nothing.
        driver->GetComponent<KernelDriver>()->world = nullptr;
        driver->Destroy();
    }
    // Closed while its modules and the local system still exist; they are freed only after the
    // world.
    m_World->Close();
    m_World.reset();
    m_LocalSystem.reset();
    m_InitModule.reset();
    m_Modules.clear();
}

void ShellWorld::LoadEmptyScene()
{
    Engine::Resources::Provide("Scenes/Null", std::make_shared<Engine::Scene>());
    const auto loading = Engine::Scenes::LoadAsync("Null");
    ASSERT_NE(loading, nullptr);
    RunUntil([&] { return loading->isDone(); });
    RunFrames();
    ASSERT_EQ(Engine::Scenes::currentName(), "Null");
}

ObjectID ShellWorld::Spawn(ObjectID id, Engine::Vec3 position, std::string_view script)
{
    const ObjectID created = kernel().CreateObject(id, script);
    kernel().PlaceTo(created, position.x, position.y, position.z, 0);
    return created;
}

} // namespace Testing
