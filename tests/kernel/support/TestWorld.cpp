/*
 * Runs a whole kernel world without a real engine behind it. Start hands the world its classes,
 * modules and fakes and then creates a scene, Spawn puts objects into the world, and Frame moves
 * the clock and takes the world through one round of updates. Start has to come first.
 */
#include "kernel/support/TestWorld.h"

namespace Testing {

using namespace DruneEngine;

namespace {

class FakeBody final : public ILocalGameObject {
public:
    ILocalGameObject* parent() const override { return m_Parent; }
    void SetParent(ILocalGameObject* parent) override { m_Parent = parent; }
    std::string name() const override { return m_Name; }
    void SetName(std::string_view name) override { m_Name = name; }
    float posX() const override { return m_Pos.x; }
    float posY() const override { return m_Pos.y; }
    float posZ() const override { return m_Pos.z; }
    // The new position comes without a direction, so the old one is carried over.
    void SetPostion(float x, float y, float z) override { m_Pos = {x, y, z, m_Pos.orient}; }
    float orient() const override { return m_Pos.orient; }
    void SetOrient(float degrees) override { m_Pos.orient = degrees; }
    float scale() const override { return m_Scale; }
    void SetScale(float scale) override { m_Scale = scale; }
    ObjectID objectId() const override { return m_Id; }
    void SetObjectId(ObjectID id) override { m_Id = id; }
    // Does nothing, because the body belongs to whoever holds the pointer from CreateGameObject.
    void DestroySelf() override {}

private:
    ILocalGameObject* m_Parent = nullptr;
    std::string m_Name;
    OuterPost m_Pos;
    float m_Scale = 1;
    ObjectID m_Id;
};

class InitModule final : public ILogicModule {
public:
    explicit InitModule(std::function<void()> init) : m_Init(std::move(init)) {}

private:
    void OnInit() override { m_Init(); }

    std::function<void()> m_Init;
};

} // namespace

std::unique_ptr<ILocalGameObject> FakeLocalSystem::CreateGameObject(ObjectID, std::string_view script)
{
    auto body = std::make_unique<FakeBody>();
    // The body is named after its script; the object id isn't used here and stays at its default
    // until SetObjectId.
    body->SetName(script);
    return body;
}

void TestWorld::Start(std::function<void()> init, std::vector<ILogicModule*> modules)
{
    // Calling an empty std::function throws, so no module is made without a function.
    if (init) {
        initModule = std::make_unique<InitModule>(std::move(init));
        // Put in front so that its OnInit comes before that of the given modules. The list holds
        // plain pointers; initModule keeps the object alive.
        modules.insert(modules.begin(), initModule.get());
    }
    world.Start(classes, modules, localSystem, sceneMap);
    kernel.CreateScene(1, 1);
}

void TestWorld::Frame(float deltaTime)
{
    localSystem.deltaTime = deltaTime;
    // Moved before the updates, so that all three steps see the same time: 0.25 in the first frame
    // by default.
    localSystem.time += deltaTime;
    world.FixedUpdate();
    world.Update();
    world.LateUpdate();
}

ObjectID TestWorld::Spawn(ObjectID id, std::string_view script)
{
    const ObjectID created = kernel.CreateObject(id, script);
    // Uses the id that CreateObject returned, which callers should use too, rather than the one
    // they asked for.
    kernel.PlaceTo(created, 0, 0, 0, 0);
    return created;
}

} // namespace Testing
