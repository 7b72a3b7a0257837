/*
 * Drives containers, parent changes, destruction and links of game objects through a small test
 * world. SetUp hooks the events of class "Thing" so that each one appends a line to m_Trace, then
 * creates four unplaced objects. The tests change objects through GameObject and read the outcome
 * back through the kernel, the trace and the captured log. TakeTrace empties the trace as it
 * returns it, so a test calls it first to drop the events of its own preparation.
 */
#include "kernel/motion/GameMotion.h"
#include "kernel/objects/SceneFactory.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <map>

namespace DruneEngine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr ObjectID Box{1, 1}, A{1, 2}, B{1, 3}, C{1, 4};

// Objects of class "Thing" that write their child and link events down as "Event self sender args".
class ChildrenTest : public testing::Test, public Testing::TestWorld {
protected:
    void SetUp() override
    {
        Start([&] {
            const std::pair<LogicEvent, const char*> events[] = {
                {LogicEvent::OnAdd, "add"},        {LogicEvent::OnRemove, "remove"},
                {LogicEvent::OnEntry, "entry"},    {LogicEvent::OnLeave, "leave"},
                {LogicEvent::OnChange, "change"},  {LogicEvent::OnCapacityChange, "capacity"},
                {LogicEvent::OnLink, "link"},      {LogicEvent::OnUnlink, "unlink"},
                {LogicEvent::OnDestroy, "destroy"}};
            for (const auto& [event, name] : events)
                kernel.AddEventHook("Thing", event, Note(name));
            // A second OnLeave hook beside the tracing one. It looks at m_OnLeave when the event
            // fires, so a test can set the action long after SetUp has run.
            kernel.AddEventHook("Thing", LogicEvent::OnLeave, [&](ObjectID, ObjectID, const IVarList&) {
                if (m_OnLeave)
                    m_OnLeave();
            });
        });
        // Creating these objects records none of the hooked events: the first test finds
        // "capacity" as its first entry without clearing the trace.
        for (const ObjectID id : {Box, A, B, C})
            kernel.CreateObject(id, "Thing");
    }

    LogicEventCallBack Note(std::string name)
    {
        // The name is captured by value because the callback is kept and called after Note has
        // returned.
        return [this, name](ObjectID self, ObjectID sender, const IVarList& args) {
            m_Trace.push_back(name + " " + Label(self) + " " + Label(sender) + " " + args.ToString());
        };
    }

    std::string Label(ObjectID id) const
    {
        // The zero id prints as "-", and ids outside the table keep their own form. Labels apply
        // to self and sender but not to the arguments, hence lines such as "link a - [1-6];".
        static const std::map<ObjectID, std::string> labels{{Box, "box"}, {A, "a"}, {B, "b"}, {C, "c"}, {{}, "-"}};
        const auto found = labels.find(id);
        return found == labels.end() ? id.ToString() : found->second;
    }

    // Dereferences the lookup unchecked, so the id must name an existing object.
    GameObject& Object(ObjectID id) { return *world.sceneFactory().Find(id); }
    std::vector<std::string> TakeTrace() { return std::exchange(m_Trace, {}); }

    Testing::LogCapture m_Log;
    std::vector<std::string> m_Trace;
    std::function<void()> m_OnLeave;
};

TEST_F(ChildrenTest, AContainerFillsItsLowestFreeSlotAndOnlyGrows)
{
    GameObject& box = Object(Box);
    box.AdjustCapacity(3);
    // Asking for the capacity already held is refused and logged, and sends no second "capacity"
    // event in the trace below.
    box.AdjustCapacity(3);
    EXPECT_TRUE(m_Log.Contains("[GameObject:AdjustCapacity] newCapacity is InValid:3"));
    for (const ObjectID id : {A, B, C})
        EXPECT_TRUE(box.AddChild(Object(id)));
    EXPECT_FALSE(box.AddChild(Object(A)));
    // The parent gets "add" with the child as sender, then the child gets "entry" with the parent
    // as sender. The refused repeat of A leaves no line.
    EXPECT_THAT(TakeTrace(), ElementsAre("capacity box box ", "add box a ", "entry a box ", "add box b ",
                                         "entry b box ", "add box c ", "entry c box "));

    kernel.CreateObject({1, 5}, "Thing");
    EXPECT_FALSE(box.AddChild(Object({1, 5})));
    EXPECT_TRUE(m_Log.Contains("[GameObject:AddChild]capacity is full 3"));

    // Slots count from 1. Removing A frees slot 1, so the newcomer goes there although B and C
    // were added after A.
    EXPECT_TRUE(box.RemoveChild(Object(A)));
    EXPECT_FALSE(box.RemoveChild(Object(A)));
    EXPECT_TRUE(box.AddChild(Object({1, 5})));
    EXPECT_EQ(kernel.GetChildInContainer(Box, 1), ObjectID(1, 5));
    EXPECT_EQ(kernel.GetContainerPos(ObjectID(1, 5)), 1);
    EXPECT_EQ(kernel.GetCapacity(Box), 3);
    EXPECT_EQ(kernel.GetChildCount(Box), 3);
}

TEST_F(ChildrenTest, APositionedChildTakesItsSlotWhichNeedNotLieWithinTheCapacity)
{
    GameObject& box = Object(Box);
    box.AdjustCapacity(5);
    ASSERT_TRUE(box.AddChild(Object(A), 2));
    EXPECT_EQ(kernel.GetChildInContainer(Box, 1), ObjectID());
    EXPECT_EQ(kernel.GetChildInContainer(Box, 2), A);
    // GetChild counts the children present from 0, whereas GetChildInContainer takes a slot
    // number: A is child 0 but sits in slot 2.
    EXPECT_EQ(kernel.GetChild(Box, 0), A);
    VarList children;
    EXPECT_EQ(kernel.GetChildList(Box, children), 1);

    EXPECT_FALSE(box.AddChild(Object(B), 2));
    // The message gives the index counted from 0, so slot 2 appears as 1.
    EXPECT_TRUE(m_Log.Contains("[GameObject:AddChild]index already used 1"));
    // Slot 9 is accepted although the capacity is 5; ChangeChild below does check the limit and
    // refuses slot 6.
    EXPECT_TRUE(box.AddChild(Object(B), 9));
    EXPECT_EQ(kernel.GetContainerPos(B), 9);
    TakeTrace();

    EXPECT_TRUE(box.ChangeChild(Object(A), 2));
    // Slot 2 is taken by A, so the two swap: B goes from 9 to 2 and A from 2 to 9. One event
    // reports it, with B as sender and the old and new slot as arguments. Moving A to its own slot
    // just before succeeded without an event.
    EXPECT_TRUE(box.ChangeChild(Object(B), 2));
    EXPECT_FALSE(box.ChangeChild(Object(B), 6));
    EXPECT_TRUE(m_Log.Contains("[GameObject:ChangeChild]pos is overflow 6"));
    EXPECT_THAT(TakeTrace(), ElementsAre("change box b 9;2;"));
    EXPECT_EQ(kernel.GetContainerPos(A), 9);
    EXPECT_EQ(kernel.GetContainerPos(B), 2);

    // C was given no capacity, so it does not count as a container.
    EXPECT_FALSE(Object(C).ChangeChild(Object(A), 1));
    EXPECT_TRUE(m_Log.Contains("[GameObject:ChangeChild]can change child pos only in container."));
}

TEST_F(ChildrenTest, AMovedChildLeavesItsOldParentFirstAndItsBodyFollows)
{
    GameObject& box = Object(Box);
    GameObject& other = Object(C);
    box.AddChild(Object(A));
    TakeTrace();

    // AddChild detaches the child from its old parent by itself; no RemoveChild is needed first.
    // Both events of leaving come before both events of entering.
    EXPECT_TRUE(other.AddChild(Object(A)));
    EXPECT_THAT(TakeTrace(), ElementsAre("remove box a ", "leave a box ", "add c a ", "entry a c "));
    EXPECT_EQ(Object(A).localObject()->parent(), other.localObject());
    EXPECT_EQ(kernel.GetParent(A), C);

    EXPECT_FALSE(other.AddChild(Object(A)));
    EXPECT_THAT(m_Trace, IsEmpty());
    other.RemoveChild(Object(A));
    EXPECT_EQ(Object(A).localObject()->parent(), nullptr);
    EXPECT_EQ(kernel.GetParent(A), ObjectID());
}

TEST_F(ChildrenTest, ChildIterationFollowsTheSlotsAsTheyAreAtEachStep)
{
    GameObject& box = Object(Box);
    box.AdjustCapacity(5);
    box.AddChild(Object(A), 1);
    box.AddChild(Object(B), 3);
    EXPECT_EQ(kernel.GetFirstChild(Box), A);
    // The iteration has just returned A in slot 1. Slot 3 is now emptied and slot 4 filled, and
    // the next step finds C, so the step reads the slots afresh and keeps no list from the start.
    box.RemoveChild(Object(B));
    box.AddChild(Object(C), 4);
    EXPECT_EQ(kernel.GetNextChild(Box), C);
    EXPECT_EQ(kernel.GetNextChild(Box), ObjectID());
    EXPECT_EQ(kernel.GetFirstChild(B), ObjectID());
}

TEST_F(ChildrenTest, ADestroyedParentTakesItsChildrenFirstAndRefusesNewOnes)
{
    GameObject& box = Object(Box);
    box.AddChild(Object(A));
    Object(A).AddChild(Object(B));
    TakeTrace();
    // Runs for each "leave" in the chain, when the box is already being destroyed and must turn
    // down a new child.
    m_OnLeave = [&] { EXPECT_FALSE(box.AddChild(Object(C))); };

    box.DestroySelf();
    // Detaching goes from the top down and destroying from the bottom up: A leaves the box, B
    // leaves A, then B, A and the box are destroyed.
    EXPECT_THAT(TakeTrace(), ElementsAre("remove box a ", "leave a box ", "remove a b ", "leave b a ", "destroy b b ",
                                         "destroy a a ", "destroy box box "));
    EXPECT_FALSE(kernel.Exists(B));
    EXPECT_EQ(kernel.GetParent(C), ObjectID());

    box.DestroySelf();
    EXPECT_TRUE(m_Log.Contains("[GameObject:DestroySelf]object is in destroying."));
}

TEST_F(ChildrenTest, ALinkedObjectFollowsItsTargetAtTheTurnedOffset)
{
    Spawn({1, 6});
    Spawn({1, 7});
    kernel.SetLocation({1, 6}, 10, 1, 10, 90);
    GameObject& follower = Object({1, 7});

    // The target faces 90, which turns the offset x -1, z 0 into x 0, z +1: 10 + 0 = 10 and 10 + 1
    // = 11. The height is added unturned, 1 + 2 = 3. The place is right at once, without a Frame.
    follower.LinkTo({1, 6}, {.x = -1, .y = 2, .z = 0, .orient = 0});
    float x = 0, y = 0, z = 0, orient = 0;
    kernel.GetLocation({1, 7}, x, y, z, orient);
    EXPECT_NEAR(x, 10, 1e-4);
    EXPECT_NEAR(z, 11, 1e-4);
    EXPECT_EQ(y, 3);
    EXPECT_NEAR(orient, 90, 1e-4);

    // Facing 0 the offset stays unturned, so the follower ends at x -1, z 0 after the Frame.
    kernel.SetLocation({1, 6}, 0, 0, 0, 0);
    kernel.Motion({1, 7}, 5, 0, 5, 100); // a linked object does not walk on its own
    Frame();
    kernel.GetLocation({1, 7}, x, y, z, orient);
    EXPECT_NEAR(x, -1, 1e-4);
    EXPECT_NEAR(z, 0, 1e-4);
    EXPECT_EQ(kernel.GetLinkedTarget({1, 7}), ObjectID(1, 6));

    follower.UnLink();
    follower.UnLink();
    EXPECT_FALSE(follower.isLinked());
}

TEST_F(ChildrenTest, LinkEventsNameTheTargetAndAnObjectWithoutMotionStaysPut)
{
    Spawn({1, 6});
    kernel.SetLocation({1, 6}, 4, 0, 4, 0);
    TakeTrace();
    GameObject& a = Object(A);
    a.LinkTo({1, 6}, {});
    Frame();
    // A comes from CreateObject and was not spawned, so it stays at 0 while its target stands at x
    // 4. The link events are sent all the same.
    EXPECT_EQ(a.localObject()->posX(), 0);
    a.UnLink();
    EXPECT_THAT(TakeTrace(), ElementsAre("link a - [1-6];", "unlink a - [1-6];"));
}

} // namespace
} // namespace DruneEngine
