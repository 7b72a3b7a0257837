/*
 * Checks the life of objects and components in a running world: creation, placing, saving,
 * destruction and reuse. The fixture's callbacks note what was called and in which order, while
 * Probe and Mortal count what happens to components. Hooks and heartbeats are registered inside
 * the callback given to Start, since the kernel refuses them later. Many tests destroy something
 * and then call Frame, because what was destroyed becomes available for reuse only after a frame.
 * Several let a callback change the very list or object that is being processed.
 */
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/SceneFactory.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace DruneEngine {
namespace {

using testing::ElementsAre;

// The two IDs share their second number, so objects can be told apart only by both parts together.
constexpr ObjectID First{1, 7};
constexpr ObjectID Second{2, 7};

struct Probe : ComponentBase, ICacheAble {
    void OnUpdate() override
    {
        // Calls a copy, because the action may destroy this component's owner. Reset2Cache then
        // empties onUpdate while the action is still running.
        if (const auto action = onUpdate)
            action();
    }
    void Reset2Cache() override
    {
        onUpdate = {};
        // Not cleared with the rest, so it counts the resets of this component over all its
        // owners.
        ++resets;
    }

    std::function<void()> onUpdate;
    int resets = 0;
};

// Counts its disables and destructions; may destroy itself from OnDisable.
struct Mortal : ComponentBase {
    void OnDisable() override
    {
        ++disables;
        // Enters DestroySelf again while the first destruction is still under way.
        if (destroyOnDisable)
            DestroySelf();
    }
    void OnDestroy() override { ++destructions; }

    bool destroyOnDisable = false;
    int disables = 0;
    int destructions = 0;
};

class WorldTest : public testing::Test, public Testing::TestWorld {
protected:
    LogicEventCallBack Note(std::string text)
    {
        return [this, text](ObjectID, ObjectID, const IVarList&) { m_Trace.push_back(text); };
    }

    Testing::LogCapture m_Log;
    std::vector<std::string> m_Trace;
};

TEST_F(WorldTest, AnObjectIsCreatedPlacedSavedDestroyedAndRestored)
{
    // Has to be added before Start. A Truck also runs the hooks of its parent class Thing.
    classes.push_back({"Truck", "Thing"});
    Start([&] {
        // Registered first but called last on creation: the higher number puts it behind the Truck
        // hook, which uses the default.
        kernel.AddEventHook("Thing", LogicEvent::OnCreate, Note("late"), 5);
        kernel.AddEventHook("Truck", LogicEvent::OnCreate, Note("create"));
        kernel.AddEventHook("Thing", LogicEvent::OnLoadConfig, Note("config"));
        kernel.AddEventHook("Thing", LogicEvent::OnLoadArchive, Note("archive"));
        kernel.AddEventHook("Thing", LogicEvent::OnEntry, Note("entry"));
        kernel.AddEventHook("Thing", LogicEvent::OnLeave, Note("leave"));
        kernel.AddEventHook("Thing", LogicEvent::OnDestroy, Note("destroy"));
    });
    Spawn(First, "Truck");
    // Spawn has placed the object already, so a second placement is refused. It logs no error, as
    // the last check confirms.
    EXPECT_FALSE(kernel.PlaceTo(First, 1, 1, 1, 0));
    EXPECT_EQ(kernel.GetParent(First), kernel.GetScene());
    kernel.SetInt(First, "Level", 5);
    kernel.AddRecord(First, "bag", {VarType::String, VarType::Int32})->AddRow(VarList{"Board", 2});
    // A plain name saves a property, and one with a leading @ saves a record.
    const std::string saved = kernel.GetPropListSerialized(First, VarList{"Level", "@bag"});
    const Base::Handle<IGameObject> handle = kernel.Find(First);

    kernel.Destroy(First);
    EXPECT_THAT(m_Trace, ElementsAre("config", "archive", "create", "late", "entry", "leave", "destroy"));
    Frame();
    ASSERT_EQ(kernel.CreateObject(First, "Truck", "", VarList::empty(), saved), First);
    // The handle stays empty although an object with the same ID lives again, so a handle stands
    // for one life and not for an ID.
    EXPECT_FALSE(handle);
    EXPECT_EQ(kernel.GetInt(First, "Level"), 5);
    EXPECT_EQ(kernel.FindRecord(First, "bag")->GetInt(0, 1), 2);
    EXPECT_TRUE(m_Log.errors().empty());
}

TEST_F(WorldTest, BadRequestsAreRefusedWithAMessage)
{
    // The parent class does not exist. This is reported as a missing parent, and again when an
    // object of the class is asked for.
    classes.push_back({"Orphan", "Missing"});
    // The world's ID can be read during the init stage, before the world object is built.
    Start([&] { EXPECT_EQ(kernel.GetWorld(), ObjectID(0, 1)); });
    Spawn(First);
    EXPECT_TRUE(kernel.CreateObject(First, "Thing").isZero());
    EXPECT_TRUE(kernel.CreateObject(Second, "Orphan").isZero());
    // Reading a property of an object that does not exist logs a message and gives 0.
    EXPECT_EQ(kernel.GetInt(Second, "Level"), 0);
    EXPECT_FALSE(kernel.AddEventHook("Thing", LogicEvent::OnCreate, Note("")));
    EXPECT_TRUE(kernel.Exists(First));
    for (const char* text : {"missing parent: Orphan", "object already created.", "can't find creator Orphan",
                             "[Kernel:GetInt]can't find object.", "only in module init stage."})
        EXPECT_TRUE(m_Log.Contains(text)) << text;
}

TEST_F(WorldTest, SubscribersMayChangeTheListOrThrowDuringABroadcast)
{
    Start();
    // Kept in a variable because adding and removing must be given the same callback.
    const LogicEventCallBack removed = Note("removed");
    kernel.AddDynamicCommand(9, [&](ObjectID, ObjectID, const IVarList&) {
        m_Trace.push_back("first");
        // A subscriber added during a broadcast waits for the next one, where -1 puts it ahead of
        // "first".
        kernel.AddDynamicCommand(9, Note("added"), -1);
        kernel.RemoveDynamicCommand(9, removed);
        // The exception ends only this callback. "last" still runs in the same pass, while
        // "removed" is already gone and never runs.
        throw std::runtime_error("oops");
    });
    kernel.AddDynamicCommand(9, removed);
    kernel.AddDynamicCommand(9, Note("last"));
    kernel.CommandDynamic(9);
    kernel.CommandDynamic(9);
    EXPECT_THAT(m_Trace, ElementsAre("first", "last", "added", "first", "last"));
}

TEST_F(WorldTest, ACallbackThatReplacesItsOwnObjectEndsOnlyThatObjectsPass)
{
    // Puts a new object under the same ID, so looking the ID up again would not reveal that the
    // old object is gone. Whatever is noted as "stale" belongs to the old object and must not run.
    const auto replace = [&] {
        m_Trace.push_back("replace");
        kernel.Destroy(First);
        Spawn(First);
    };
    Start([&] {
        kernel.RegisterHeartBeat("replace", [&](ObjectID, float) { replace(); });
        kernel.RegisterHeartBeat("stale", [&](ObjectID, float) { m_Trace.push_back("stale"); });
        kernel.AddCommandHook("Thing", 1, [&](ObjectID, ObjectID, const IVarList&) { replace(); });
        kernel.AddCommandHook("Thing", 1, Note("stale"));
    });
    Spawn(First);
    // A bystander: its line after "replace" shows that the frame goes on with the other objects.
    kernel.AddComponent<Probe>(Spawn(Second))->onUpdate = [&] { m_Trace.push_back("other"); };

    kernel.AddComponent<Probe>(First)->onUpdate = replace;
    kernel.AddComponent<Probe>(First)->onUpdate = [&] { m_Trace.push_back("stale"); };
    Frame();
    // The replacement starts without components or beats, so the beats are added anew. Each is due
    // within the next frame.
    kernel.AddHeartBeat(First, "replace", 0.1f);
    kernel.AddHeartBeat(First, "stale", 0.1f);
    Frame();
    kernel.Command(First, 1);
    EXPECT_THAT(m_Trace, ElementsAre("replace", "other", "replace", "other", "replace"));
    // The scene holds the latest replacement and the bystander, with no replaced object left
    // behind.
    EXPECT_EQ(kernel.GetChildCount(kernel.GetScene()), 2);
}

TEST_F(WorldTest, ACountedBeatDropsSpareTimeAndEnds)
{
    std::vector<float> times;
    Start([&] { kernel.RegisterHeartBeat("beat", [&](ObjectID, float time) { times.push_back(time); }); });
    // Frames last 0.25 s, so 0.6 is first passed at 0.75. The spare 0.15 s is dropped and the
    // second beat needs three frames as well; if it were kept, two would do. Twelve frames leave
    // time for four beats, but the count ends them at two.
    kernel.AddCountBeat(Spawn(First), "beat", 0.6f, 2);
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    EXPECT_THAT(times, ElementsAre(0.75f, 0.75f));
    EXPECT_FALSE(kernel.FindHeartBeat(First, "beat"));
}

TEST_F(WorldTest, ComponentsAreResetForAnUnpooledOwnerAndComeBackEnabled)
{
    Start();
    Probe* probe = kernel.AddComponent<Probe>(Spawn(First, "MainPlayer"));
    kernel.Destroy(First);
    EXPECT_EQ(probe->resets, 1);
    // The released component is reset at once but not handed out again before the next frame, so
    // this call gives another one.
    EXPECT_NE(kernel.AddComponent<Probe>(Spawn(Second)), probe);
    Frame();
    ASSERT_EQ(kernel.AddComponent(Second, ComponentType::Of<Probe>()), probe);
    EXPECT_TRUE(probe->enable());

    // Two probes are attached by now and each call removes one. The last call below finds none and
    // still returns true.
    kernel.RemoveComponent<Probe>(Second);
    kernel.RemoveComponent<Probe>(Second);
    EXPECT_EQ(kernel.GetComponent<Probe>(Second), nullptr);
    EXPECT_TRUE(kernel.RemoveComponent<Probe>(Second));
}

TEST_F(WorldTest, AComponentIsDisabledAndDestroyedOnceHoweverOftenItIsDestroyed)
{
    Start();
    const ObjectID owner = Spawn(First);
    Mortal* reenabled = kernel.AddComponent<Mortal>(owner);
    reenabled->DestroySelf();
    // Enabling a destroyed component sets its flag but does not revive it: the next DestroySelf
    // disables and destroys nothing again.
    reenabled->SetEnable(true);
    reenabled->DestroySelf();
    EXPECT_EQ(reenabled->disables, 1);
    EXPECT_EQ(reenabled->destructions, 1);
    EXPECT_TRUE(reenabled->enable());

    Mortal* selfDestroying = kernel.AddComponent<Mortal>(owner);
    selfDestroying->destroyOnDisable = true;
    selfDestroying->DestroySelf();
    EXPECT_EQ(selfDestroying->disables, 1);
    EXPECT_EQ(selfDestroying->destructions, 1);
}

TEST_F(WorldTest, EveryReleasedComponentIsResetOnceEvenBeyondFullPools)
{
    // These two numbers have to match the sizes of the pools. With smaller ones the test would
    // still pass, but no longer go beyond a full pool.
    constexpr int PooledComponents = 1024;
    constexpr int PooledSceneObjects = 200;
    Start();
    std::vector<Probe*> probes;
    kernel.CreateObject(First, "Thing");
    for (int i = 0; i < PooledComponents; ++i)
        probes.push_back(kernel.AddComponent<Probe>(First));
    for (std::uint32_t serial = 1; serial <= PooledSceneObjects + 1; ++serial)
        probes.push_back(kernel.AddComponent<Probe>(kernel.CreateObject({3, serial}, "Thing")));

    // Goes first, so that its 1024 probes fill the component pool before the other 201 objects
    // release theirs.
    kernel.Destroy(First);
    for (std::uint32_t serial = 1; serial <= PooledSceneObjects + 1; ++serial)
        kernel.Destroy({3, serial});
    // All 1225 probes must stand at exactly one reset: 0 would mean one was let go without it, 2
    // that it was reset twice.
    EXPECT_EQ(std::ranges::count(probes, 1, &Probe::resets), std::ssize(probes));
}

TEST_F(WorldTest, AReusedObjectKeepsNothingOfItsFormerLife)
{
    Start([&] { kernel.RegisterHeartBeat("beat", [](ObjectID, float) {}); });
    Spawn(First);
    GameObject* former = world.sceneFactory().Find(First);
    kernel.SetInt(First, "Level", 3);
    kernel.AddRecord(First, "bag", {VarType::Int32});
    kernel.AddHeartBeat(First, "beat", 1);
    kernel.AddComponent<Probe>(First);
    // Together with the lines around it, gives the object every kind of state that is checked for
    // after its reuse.
    former->AdjustCapacity(4);
    former->AddChild(*world.sceneFactory().Find(Spawn(Second)));
    former->LinkTo(Second, {});
    kernel.Destroy(First);
    Frame();

    ASSERT_EQ(kernel.CreateObject({9, 9}, "Thing"), ObjectID(9, 9));
    // The checks below mean something only if the same object was reused; a fresh one would pass
    // them trivially.
    ASSERT_EQ(world.sceneFactory().Find({9, 9}), former);
    EXPECT_FALSE(kernel.HasProp({9, 9}, "Level"));
    EXPECT_EQ(kernel.FindRecord({9, 9}, "bag"), nullptr);
    EXPECT_FALSE(kernel.FindHeartBeat({9, 9}, "beat"));
    EXPECT_EQ(kernel.GetComponent<Probe>({9, 9}), nullptr);
    EXPECT_EQ(kernel.GetCapacity({9, 9}), 0);
    EXPECT_EQ(kernel.GetChildCount({9, 9}), 0);
    EXPECT_TRUE(kernel.GetLinkedTarget({9, 9}).isZero());
    EXPECT_EQ(former->gameMotion(), nullptr);

    // Constructing an object directly gives it an ID and a world but does not enter it among the
    // objects the kernel can find.
    const GameObject unlisted(world, {7, 7});
    EXPECT_EQ(unlisted.objectID(), ObjectID(7, 7));
    EXPECT_EQ(unlisted.gameWorld(), &world);
    EXPECT_FALSE(kernel.Exists({7, 7}));
}

TEST_F(WorldTest, AnObjectTurnsInPlaceAndWalksAPath)
{
    Start([&] { kernel.AddEventHook("Thing", LogicEvent::OnStop, Note("stop")); });
    float x = 0, y = 0, z = 0, orient = 0;
    // One frame of 0.25 s can turn 180 degrees, so the quarter turn finishes in it and raises the
    // first stop.
    kernel.CheckRotate(Spawn(First), 90);
    Frame();
    kernel.GetLocation(First, x, y, z, orient);
    EXPECT_THAT((std::vector{x, z, orient}), ElementsAre(0, 0, 90));

    // The path is a flat list of x, y, z triples: (1, 0, 0), then (1, 0, 2). Its length is 1 + 2 =
    // 3, which at speed 4 takes 0.75 s or three frames.
    sceneMap.path = {1, 0, 0, 1, 0, 2};
    ASSERT_TRUE(kernel.CheckMotion(First, 1, 0, 2, 4));
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    kernel.GetLocation(First, x, y, z, orient);
    EXPECT_THAT((std::vector{x, z, orient}), ElementsAre(1, 2, 0));
    // One stop belongs to the turn and one to the end of the path; the corner raises none.
    EXPECT_THAT(m_Trace, ElementsAre("stop", "stop"));
}

} // namespace
} // namespace DruneEngine
