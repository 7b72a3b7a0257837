/*
 * Checks how callbacks are stored, ordered and run, from single classes up to a whole world. The
 * LogicClassTest cases use LogicCreatorSet and CLogicCreator on their own and watch a local trace.
 * The CallbackTest cases start a test world and go through the kernel for named callbacks, dynamic
 * commands and call statistics.
 */
#include "kernel/hooks/CallBackLibrary.h"
#include "kernel/hooks/LogicCreatorSet.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace DruneEngine {
namespace {

using testing::ElementsAre;

using Trace = std::vector<std::string>;

// The callback holds the trace by reference, so the trace must outlive whatever keeps the hook;
// the tests declare it first for that reason.
LogicEventCallBack Note(Trace& trace, std::string text)
{
    return [&trace, text](ObjectID, ObjectID, const IVarList&) { trace.push_back(text); };
}

TEST(LogicClassTest, HooksRunByPriorityAndReachTheClassesBelowWhenEverTheyAreAdded)
{
    Trace trace;
    LogicCreatorSet classes;
    // "Cart" stands before its parent "Thing" and is still created, so the list need not be
    // sorted.
    classes.AddClasses(std::vector<LogicClassData>{{"Cart", "Thing"}, {"Thing", ""}});
    CLogicCreator& thing = *classes.GetCreator("Thing");
    // Lower numbers run first, negative ones included, and equal ones run in the order they were
    // added: -1, 0, first 5, second 5.
    for (const auto& [name, prior] : {std::pair{"first 5", 5}, {"0", 0}, {"second 5", 5}, {"-1", -1}})
        thing.AddEventHook(LogicEvent::OnCreate, Note(trace, name), prior, InitStage::LogicInit);
    // Max is the bound of the events and not an event itself, so hooking it is refused.
    EXPECT_FALSE(thing.AddEventHook(LogicEvent::Max, Note(trace, "never"), 0, InitStage::LogicInit));
    classes.GetCreator("Cart")->AddEventHook(LogicEvent::OnCreate, Note(trace, "cart only"), 9, InitStage::None);

    thing.RunEventCallback(LogicEvent::OnCreate, {}, {}, VarList::empty());
    EXPECT_THAT(trace, ElementsAre("-1", "0", "first 5", "second 5"));
    trace.clear();
    // "Cart" existed before these hooks were added to "Thing", and they reach it nonetheless. Its
    // own hook has priority 9 and comes last; the run on "Thing" above did not include it.
    classes.GetCreator("Cart")->RunEventCallback(LogicEvent::OnCreate, {}, {}, VarList::empty());
    EXPECT_THAT(trace, ElementsAre("-1", "0", "first 5", "second 5", "cart only"));

    // A class made under a parent later copies the parent's hooks, turning equal priorities round.
    trace.clear();
    classes.Create("Barrow", "Thing");
    classes.GetCreator("Barrow")->RunEventCallback(LogicEvent::OnCreate, {}, {}, VarList::empty());
    EXPECT_THAT(trace, ElementsAre("-1", "0", "second 5", "first 5"));
    EXPECT_EQ(classes.count(), 3);
}

TEST(LogicClassTest, AddingClassesStopsWithAnErrorWhenAPassCreatesNothing)
{
    Testing::LogCapture log;
    LogicCreatorSet classes;
    // A and the first B can be created. The second B and C remain, and a pass over them creates
    // nothing, which ends the work. The message lists all that is left, so the duplicate B appears
    // in it although its parent exists.
    classes.AddClasses(std::vector<LogicClassData>{{"A", ""}, {"B", "A"}, {"B", "A"}, {"C", "Nowhere"}});
    EXPECT_EQ(classes.count(), 2);
    EXPECT_TRUE(log.Contains("missing parent: B, C"));
    EXPECT_FALSE(classes.Create("A", ""));
}

TEST(LogicClassTest, ADynamicCommandLosesItsLastLiveSubscriptionAndIsPurgedLater)
{
    Trace trace;
    CLogicCreator world("world");
    const LogicEventCallBack twice = Note(trace, "twice");
    world.AddCommandHook(3, twice, 0, InitStage::None);
    world.AddCommandHook(3, twice, 0, InitStage::None);
    // The same callback is subscribed twice, and one removal cancels one subscription: the command
    // then runs it once. Command 4 has no subscription to remove.
    EXPECT_TRUE(world.RemoveCommandHook(3, twice));
    EXPECT_FALSE(world.RemoveCommandHook(4, twice));
    world.RunCommandHook(3, {}, {}, VarList::empty());
    EXPECT_THAT(trace, ElementsAre("twice"));

    VarList dump;
    world.Dump(dump);
    // The dump still counts 2 for command 3, because a removed subscription stays stored until
    // Update purges it.
    EXPECT_EQ(dump.ToString(), "LogicCreator:;world;3:;2;");
    // MessageIdLimit updates are enough to reach command 3, after which the count is 1.
    for (int frame = 0; frame < CLogicCreator::MessageIdLimit; ++frame)
        world.Update();
    dump.Clear();
    world.Dump(dump);
    EXPECT_EQ(dump.ToString(), "LogicCreator:;world;3:;1;");
}

class CallbackTest : public testing::Test, public Testing::TestWorld {
protected:
    Testing::LogCapture m_Log;
    Trace m_Trace;
};

TEST_F(CallbackTest, ANameIsRegisteredOncePerKind)
{
    Start([&] {
        EXPECT_TRUE(kernel.RegisterHeartBeat("Bag:Tick", [](ObjectID, float) {}));
        EXPECT_FALSE(kernel.RegisterHeartBeat("Bag:Tick", [](ObjectID, float) {}));
        // The same name is free again for another kind of callback, since a name has to be unique
        // within its kind only.
        EXPECT_TRUE(kernel.RegisterPropHook("Bag:Tick", [](ObjectID, std::string_view, const Var&) {}));
    });
    EXPECT_TRUE(m_Log.Contains("[CallBackLibrary:Register]already registered heartbeat callback \"Bag:Tick\""));
    EXPECT_NE(world.cbLib().FindPropHook("Bag:Tick"), nullptr);
    EXPECT_EQ(world.cbLib().FindRecHook("Bag:Tick"), nullptr);
}

TEST_F(CallbackTest, ABroadcastToAnObjectNeedsNoObjectAndRunsEverySubscription)
{
    Start();
    kernel.AddDynamicCommand(5, [&](ObjectID self, ObjectID sender, const IVarList& args) {
        m_Trace.push_back(self.ToString() + sender.ToString() + args.ToString());
    });
    // No object [8-8] exists, yet the subscriber runs and gets that id as self. Command at the
    // end, by contrast, needs the object and logs an error.
    kernel.CommandDynamicToObject(5, {8, 8}, VarList{"hello"});
    kernel.CommandDynamic(5);
    // Nobody subscribed to these two ids, so the trace stays at two entries.
    kernel.CommandDynamic(2047);
    kernel.CommandDynamic(2048);
    EXPECT_THAT(m_Trace, ElementsAre("[8-8][0-0]hello;", "[0-0][0-0]"));

    kernel.Command({8, 8}, 5);
    EXPECT_TRUE(m_Log.Contains("[Kernel:Command<T>]can't find object."));
}

TEST_F(CallbackTest, TheStatisticsCountEveryCallAndTimeThemOnlyOnRequest)
{
    Start([&] { kernel.RegisterHeartBeat("Stats:Beat", [](ObjectID, float) {}); });
    kernel.AddHeartBeat(Spawn({1, 1}), "Stats:Beat", 0.1f);
    Frame();
    Frame();
    VarList dump;
    Performance::Dump(dump);
    EXPECT_EQ(dump.GetString(0), "---------------------Performance Sorted By Call Times ");
    const std::string text = dump.ToString();
    // Two frames give two beats. The cost reads 0ms because calls are counted but not timed until
    // the option below is set.
    EXPECT_NE(text.find("callCount:2 costTime:0ms ;(Stats:Beat);"), std::string::npos) << text;
    EXPECT_EQ(text.find("Sorted By Cost Time"), std::string::npos);

    kernel.SetOption(DruneOption::PerformanceStatisticalDeeply, true);
    // A call has to run with the option on before the dump gains its list by cost.
    Frame();
    dump.Clear();
    Performance::Dump(dump);
    EXPECT_NE(dump.ToString().find("Sorted By Cost Time"), std::string::npos);
}

} // namespace
} // namespace DruneEngine
