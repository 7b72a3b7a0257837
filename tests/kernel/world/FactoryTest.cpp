/*
 * Feeds SceneFactory archives in the form a server sends and checks when, in what order and
 * whether objects are created from them. Receive builds the archive of a single object; the
 * factory creates it at once or lets it wait, and Frame works the waiting ones off. OnCreate hooks
 * record the serials in m_Created, which shows both the order and the number created per frame.
 * Later tests cover scenes, views, containers and the search around an object.
 */
#include "kernel/data/DataFixture.h"
#include "kernel/objects/SceneFactory.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace DruneEngine {
namespace {

using testing::ElementsAre;

constexpr ObjectID Hero{3, 1};

// Objects as a server sends them: the archive of one object with its class and a level, and no records.
class FactoryTest : public testing::Test, public Testing::TestWorld {
protected:
    void SetUp() override
    {
        // The classes must be listed before Start, whose callback already hooks "Low".
        classes.push_back({"Low", ""});
        classes.push_back({"player", ""});
        Start([&] {
            kernel.AddEventHook("Thing", LogicEvent::OnCreate, Note());
            kernel.AddEventHook("Low", LogicEvent::OnCreate, Note());
        });
        // Archives name a property by its position in this table: 0 is the class name, 1 the
        // level.
        world.serverData().SetPropDatas({{"Script", OuterVarType::String}, {"Level", OuterVarType::Word}});
    }

    LogicEventCallBack Note()
    {
        return [this](ObjectID self, ObjectID, const IVarList&) { m_Created.push_back(self.serial()); };
    }

    // Returns null when the object has to wait as well as when it is refused.
    GameObject* Receive(ObjectID id, const char* script, int level = 1)
    {
        // Two properties follow, each as index and value, then the number of records, here 0.
        ListArchive archive{2, 0, script, 1, level, 0};
        return factory().CreateObjectInScene(id, archive, {}, {});
    }

    SceneFactory& factory() { return world.sceneFactory(); }

    Testing::LogCapture m_Log;
    std::vector<std::uint32_t> m_Created;
};

TEST_F(FactoryTest, ServerObjectsBeyondTheBudgetWaitAndALongQueueIsCutDownWithinAFrame)
{
    kernel.SetDelayCreate("Thing", 0);
    for (std::uint32_t serial = 1; serial <= 135; ++serial)
        Receive({2, serial}, "Thing");
    // Five objects fit into the budget of a frame, so the other 130 wait.
    EXPECT_EQ(m_Created.size(), 5);

    // The budget of this frame is spent already, so only the queue beyond 120 goes.
    Frame();
    // 130 waiting less the 120 allowed makes 10, and 5 + 10 = 15.
    EXPECT_EQ(m_Created.size(), 15);
    Frame();
    // The queue is down to its limit, so the new frame adds its normal five: 15 + 5 = 20.
    EXPECT_EQ(m_Created.size(), 20);

    // Among equal priorities the latest comes first, so the first to wait is last. A lookup does not wait.
    ASSERT_NE(kernel.Find({2, 6}), nullptr);
    // Finding a waiting object creates it on the spot, outside the budget.
    EXPECT_EQ(m_Created.size(), 21);
    EXPECT_EQ(m_Created.back(), 6);
    EXPECT_EQ(kernel.GetParent({2, 6}), kernel.GetScene());
}

TEST_F(FactoryTest, TheQueueStartsAtTheLowestPriorityAndARepeatedObjectReplacesItsWaitingSelf)
{
    kernel.SetDelayCreate("Thing", 2);
    kernel.SetDelayCreate("Low", 1);
    kernel.SetMaxCreateCountPerFrame(1);
    // A limit of 0 is ignored and 1 stays in force: object 1 is created at once and the following
    // four wait.
    kernel.SetMaxCreateCountPerFrame(0);
    Receive({2, 1}, "Thing");
    for (const auto& [serial, script] : {std::pair{2u, "Thing"}, {3u, "Low"}, {4u, "Thing"}, {5u, "Thing"}})
        EXPECT_EQ(Receive({2, serial}, script), nullptr);

    // Object 4 is still waiting. The new archive takes the place of the waiting one and is created
    // immediately, with level 7.
    EXPECT_NE(Receive({2, 4}, "Thing", 7), nullptr);
    EXPECT_EQ(kernel.GetInt({2, 4}, "Level"), 7);
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    // 1 and 4 were created on arrival. Then 3 comes first for its lower priority number, and of
    // the two left the later arrival, 5, precedes 2. Had the old entry of 4 stayed in the queue,
    // it would have been created twice or logged.
    EXPECT_THAT(m_Created, ElementsAre(1, 4, 3, 5, 2));
    EXPECT_FALSE(m_Log.Contains("already created"));
}

TEST_F(FactoryTest, AnUnreadableOrRepeatedServerObjectIsRefused)
{
    // One property with index 5, which the table of two does not have.
    ListArchive unknownProperty{1, 5, 0};
    EXPECT_EQ(factory().CreateObject(ObjectType::ObjectInScene, {2, 1}, unknownProperty), nullptr);
    EXPECT_TRUE(m_Log.Contains("[SceneFactory:CreateObject]load prop archive failed."));
    // Announces two records but ends after one more value.
    ListArchive shortRecords{1, 0, "Thing", 2, 1};
    EXPECT_EQ(factory().CreateObject(ObjectType::ObjectInScene, {2, 1}, shortRecords), nullptr);
    EXPECT_TRUE(m_Log.Contains("[SceneFactory:CreateObject]load record archive failed."));

    EXPECT_NE(Receive({2, 1}, "Thing"), nullptr);
    // An object that exists already is not overwritten, unlike a waiting one: the level stays 1.
    EXPECT_EQ(Receive({2, 1}, "Thing", 9), nullptr);
    EXPECT_TRUE(m_Log.Contains("[SceneFactory:CreateObject]object already created."));
    EXPECT_EQ(kernel.GetInt({2, 1}, "Level"), 1);
    EXPECT_FALSE(kernel.IsLocalCreated({2, 1}));
}

TEST_F(FactoryTest, AServerSceneNamesTheMainPlayerWhoseViewsOutliveTheScene)
{
    ListArchive sceneArchive{1, 0, "scene", 0};
    ASSERT_NE(factory().CreateScene(sceneArchive, Hero), nullptr);
    EXPECT_TRUE(m_Log.Contains("[SceneFactory:CreateScene]Begin [0-2] [3-1]"));
    // Both archives say "player"; the id given to CreateScene decides which one becomes the main
    // player, and the other becomes "OtherPlayer".
    Receive(Hero, "player");
    Receive({3, 2}, "player");
    EXPECT_TRUE(kernel.IsMainPlayer(Hero));
    EXPECT_EQ(kernel.GetScript({3, 2}), "OtherPlayer");

    ListArchive viewArchive{1, 0, "Thing", 0};
    GameObject* view = factory().CreateView(3, 4, viewArchive);
    ASSERT_NE(view, nullptr);
    ListArchive itemArchive{1, 0, "Thing", 0};
    GameObject* item = factory().CreateObjectInView(3, 2, itemArchive);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objectID(), ObjectID(0, 1001));
    // Here the id is made of view number and slot, 3 and 2, and is not the object's own id,
    // 0-1001. The view itself is found with slot 0.
    EXPECT_EQ(factory().FindWithType({3, 2}, ObjectType::ObjectInView), item);
    EXPECT_EQ(factory().FindWithType({3, 0}, ObjectType::View), view);

    ListArchive nextScene{1, 0, "scene", 0};
    // The new scene removes the players of the old one. The view moves to the world until the main
    // player arrives again, then hangs under it with its item still in slot 2.
    factory().CreateScene(nextScene, Hero);
    EXPECT_FALSE(kernel.Exists({3, 2}));
    EXPECT_EQ(kernel.GetParent(view->objectID()), kernel.GetWorld());
    Receive(Hero, "player");
    EXPECT_EQ(kernel.GetParent(view->objectID()), Hero);
    EXPECT_EQ(kernel.GetObjectInContainer(3, 2), ObjectID(0, 1001));
}

TEST_F(FactoryTest, ContainersHangUnderTheMainPlayerAndNumberTheirObjects)
{
    // Without a main player there is nothing to hang the container under, so the result is the
    // zero id.
    EXPECT_TRUE(kernel.CreateContainer("Thing", 3, 4).isZero());
    Spawn(Hero, "MainPlayer");
    const ObjectID bag = kernel.CreateContainer("Thing", 3, 4);
    EXPECT_EQ(bag, ObjectID(0, 103));
    // A second request for container 3 returns the existing one, and its capacity stays 4 instead
    // of becoming 9.
    EXPECT_EQ(kernel.CreateContainer("Thing", 3, 9), bag);
    EXPECT_TRUE(m_Log.Contains("[Kernel:CreateContainer]already has container."));
    EXPECT_EQ(kernel.GetParent(bag), Hero);
    EXPECT_EQ(kernel.GetCapacity(bag), 4);
    EXPECT_EQ(kernel.GetContainer(3), bag);

    const ObjectID item = kernel.CreateObjectInContainer("Thing", "axe", 3, 2);
    EXPECT_EQ(kernel.GetObjectInContainer(3, 2), item);
    EXPECT_EQ(kernel.GetString(item, "ConfigID"), "axe");
    // Slot 2 already holds the axe, so the creation fails as a whole and gives the zero id.
    EXPECT_TRUE(kernel.CreateObjectInContainer("Thing", "", 3, 2).isZero());
    EXPECT_TRUE(m_Log.Contains("[Kernel:CreateObjectInContainer]create object failed."));
    EXPECT_FALSE(kernel.PlaceTo(item, 0, 0, 0, 0));

    // Container ids are 100 plus the view number under ident 0: 150 gives 50. An ident of 1, or a
    // serial as high as 1099, gives -1.
    for (const auto& [id, viewID] : {std::pair{ObjectID(0, 1099), -1}, {ObjectID(1, 150), -1}, {ObjectID(0, 150), 50}})
        EXPECT_EQ(kernel.GetContainerViewID(id), viewID) << id.ToString();
}

TEST_F(FactoryTest, AroundAnObjectLieTheSceneObjectsWithinTheRadius)
{
    Spawn({1, 1});
    Spawn({1, 2});
    Spawn({1, 3});
    kernel.SetLocation({1, 3}, 3, 0, 4, 0);
    VarList around{"stale"};
    // The object itself counts, and so does one at distance 0. The list is emptied first: with
    // "stale" still at the front, index 1 would not hold the second object.
    EXPECT_EQ(kernel.GetArroundList({1, 1}, 0, around), 2);
    EXPECT_EQ(around.GetObject(1), ObjectID(1, 2));
    // The third object lies exactly on the radius, as 3 and 4 make a distance of 5, and is
    // included.
    EXPECT_EQ(kernel.GetArroundList({1, 1}, 5, around), 3);
    EXPECT_EQ(kernel.GetArroundList({9, 9}, 5, around), 0);
    EXPECT_TRUE(m_Log.Contains("[Kernel:GetArroundList]can't find object."));
}

} // namespace
} // namespace DruneEngine
