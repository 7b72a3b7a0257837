/*
 * Checks that callbacks may destroy, replace or unsubscribe the very object or hook that is
 * running. SetUp registers the callbacks by name, spawns a victim for them to act on and a
 * bystander whose heartbeat shows that the world goes on. Replace puts a fresh object under the
 * victim's id, so code that went on by id alone would work on the wrong object. Most tests end in
 * ExpectOthersUnharmed, where a "stale" entry in the trace means that a run went on past the
 * replacement.
 */
#include "kernel/Kernel.h"
#include "kernel/hooks/CallBackLibrary.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace DruneEngine {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr ObjectID Victim{1, 1};
constexpr ObjectID Bystander{1, 2};

// Steps that do whatever the test sets.
struct Scripted : ComponentBase {
    void OnStart() override { Do(onStart); }
    void OnUpdate() override { Do(onUpdate); }
    void OnDestroy() override { Do(onDestroy); }

    static void Do(const std::function<void()>& action)
    {
        // Runs a copy because the action may destroy the component that owns it, and with it the
        // function still being executed. An unset action does nothing.
        if (const auto copy = action)
            copy();
    }

    std::function<void()> onStart, onUpdate, onDestroy;
};

// Named callbacks of every kind: "replace" destroys the victim and makes a new one under its id, "stale" notes that
// it ran, "once" removes itself, "throw" throws. The bystander counts its frames with a heartbeat.
class HooksTest : public testing::Test, public Testing::TestWorld {
protected:
    void SetUp() override
    {
        // Both derive from "Thing", so the hooks added to that class apply to them too.
        classes.push_back({"Fragile", "Thing"});
        classes.push_back({"Phoenix", "Thing"});
        Start([&] {
            // A local of this callback, so the hooks that outlive it capture it by copy.
            const auto note = [this](std::string text) { m_Trace.push_back(std::move(text)); };
            kernel.RegisterPropHook("replace", [=, this](ObjectID, std::string_view, const Var&) { Replace(); });
            kernel.RegisterPropHook("stale", [=](ObjectID, std::string_view, const Var&) { note("stale"); });
            kernel.RegisterPropHook("throw",
                                    [](ObjectID, std::string_view, const Var&) { throw std::logic_error("x"); });
            // Takes away its own subscription while the list it belongs to is being run.
            kernel.RegisterPropHook("once", [=, this](ObjectID self, std::string_view prop, const Var&) {
                note("once");
                kernel.RemovePropHook(self, prop, "once");
            });
            kernel.RegisterRecHook(
                "replace", [=, this](ObjectID, std::string_view, RecOPType, int, int, const IVarList&) { Replace(); });
            kernel.RegisterRecHook(
                "stale", [=](ObjectID, std::string_view, RecOPType, int, int, const IVarList&) { note("stale"); });
            kernel.RegisterRecLateHook("replace", [=, this](ObjectID, std::string_view) { Replace(); });
            kernel.RegisterRecLateHook("stale", [=](ObjectID, std::string_view) { note("stale"); });
            kernel.RegisterHeartBeat("count", [this](ObjectID, float) { ++m_BystanderBeats; });
            kernel.RegisterHeartBeat("once", [=, this](ObjectID self, float) {
                note("beat once");
                kernel.RemoveHeartBeat(self, "once");
            });
            kernel.RegisterHeartBeat("throw", [=](ObjectID, float) {
                // Noted before throwing, so the trace shows whether the beat is called again after
                // its exception.
                note("beat throw");
                throw std::runtime_error("beat");
            });
            kernel.AddEventHook("Fragile", LogicEvent::OnCreate,
                                [this](ObjectID self, ObjectID, const IVarList&) { kernel.Destroy(self); });
            kernel.AddEventHook("Phoenix", LogicEvent::OnLoadConfig,
                                [this](ObjectID, ObjectID, const IVarList&) { Replace(); });
            // A "stale" from here would show that the creation went on after OnLoadConfig had
            // replaced the object.
            kernel.AddEventHook("Phoenix", LogicEvent::OnCreate,
                                [=](ObjectID, ObjectID, const IVarList&) { note("stale"); });
            kernel.AddEventHook("Thing", LogicEvent::OnDestroy, [this](ObjectID self, ObjectID, const IVarList&) {
                // The flag is read when an object dies, so the attempt to place it is made just in
                // the test that sets it.
                if (m_PlaceWhileDying) {
                    EXPECT_FALSE(kernel.PlaceTo(self, 1, 1, 1, 0));
                }
            });
        });
        kernel.AddHeartBeat(Spawn(Bystander), "count", 0.1f);
        Spawn(Victim);
    }

    // The new victim has the old id but none of the hooks, records or components a test gave to
    // the old one.
    void Replace()
    {
        m_Trace.push_back("replace");
        kernel.Destroy(Victim);
        Spawn(Victim);
    }

    // The bystander went on beating and the victim's id names a fresh object.
    void ExpectOthersUnharmed()
    {
        // The count is compared with its value before the Frame, since a test may have run frames
        // already; one Frame makes one beat.
        const int before = m_BystanderBeats;
        Frame();
        EXPECT_EQ(m_BystanderBeats, before + 1);
        EXPECT_THAT(m_Trace, Not(Contains("stale")));
        EXPECT_TRUE(kernel.Exists(Victim));
        // The victim and the bystander: the replaced object must have left the scene, and its
        // successor must be in it once.
        EXPECT_EQ(kernel.GetChildCount(kernel.GetScene()), 2);
    }

    Testing::LogCapture m_Log;
    std::vector<std::string> m_Trace;
    int m_BystanderBeats = 0;
    bool m_PlaceWhileDying = false;
};

TEST_F(HooksTest, APropertyHookThatReplacesItsObjectEndsTheRunOfThatObjectsHooks)
{
    // Hooks run in the order they are added here, so "stale" would follow "replace" if the run did
    // not stop.
    kernel.AddPropHook(Victim, "Level", "replace");
    kernel.AddPropHook(Victim, "Level", "stale");
    kernel.SetInt(Victim, "Level", 3);
    // The 3 was written to the former object; the new one starts at 0.
    EXPECT_EQ(kernel.GetInt(Victim, "Level"), 0);
    ExpectOthersUnharmed();
}

TEST_F(HooksTest, ARecordHookThatReplacesItsObjectEndsTheRunOfThatObjectsHooks)
{
    // The pointer is kept so that the record can still be changed after its owner is gone.
    const RecordPtr bag = kernel.AddRecord(Victim, "bag", {VarType::Int32});
    kernel.AddRecHook(Victim, "bag", "replace");
    kernel.AddRecHook(Victim, "bag", "stale");
    bag->AddRow(VarList{1});
    bag->AddRow(VarList{2}); // the record of a former object calls nobody
    // The name now leads to the new object, which has no such record.
    EXPECT_EQ(kernel.FindRecord(Victim, "bag"), nullptr);
    ExpectOthersUnharmed();
    EXPECT_THAT(m_Trace, ElementsAre("replace"));
}

TEST_F(HooksTest, ALateRecordHookThatReplacesItsObjectEndsTheRunOfThatObjectsHooks)
{
    const RecordPtr bag = kernel.AddRecord(Victim, "bag", {VarType::Int32});
    kernel.AddRecLateHook(Victim, "bag", "replace");
    kernel.AddRecLateHook(Victim, "bag", "stale");
    bag->AddRow(VarList{1});
    ExpectOthersUnharmed();
    // By now a Frame has passed: the late hook ran once for the added row, and the one behind it
    // was dropped together with its object.
    EXPECT_THAT(m_Trace, ElementsAre("replace"));
}

TEST_F(HooksTest, AComponentThatReplacesItsOwnerInOnStartGetsNoUpdate)
{
    Scripted* component = kernel.AddComponent<Scripted>(Victim);
    // Set after AddComponent, which works because OnStart has not been called by then; it comes
    // with the Frame in ExpectOthersUnharmed.
    component->onStart = [&] { Replace(); };
    component->onUpdate = [&] { m_Trace.push_back("stale"); };
    ExpectOthersUnharmed();
    EXPECT_THAT(m_Trace, ElementsAre("replace"));
}

TEST_F(HooksTest, ACreationHookThatDestroysOrReplacesItsObjectFailsTheCreation)
{
    // The object destroys itself in OnCreate, so the caller gets the zero id and not the id of
    // something already gone.
    EXPECT_TRUE(kernel.CreateObject({1, 5}, "Fragile").isZero());
    EXPECT_FALSE(kernel.Exists({1, 5}));

    // Frees the id, so that the creation below fails because of its hook and not because the id is
    // taken.
    kernel.Destroy(Victim);
    EXPECT_TRUE(kernel.CreateObject(Victim, "Phoenix").isZero());
    // The zero id does not mean that the id is unused: it now names the plain object that Replace
    // spawned during the failed creation.
    EXPECT_EQ(kernel.GetScript(Victim), "Thing");
    EXPECT_TRUE(m_Log.Contains("[Kernel:CreateObjectInScene]create object failed."));
    ExpectOthersUnharmed();
}

TEST_F(HooksTest, HooksThatThrowOrRemoveThemselvesLeaveTheOthersRunning)
{
    for (const char* hook : {"once", "throw", "stale"})
        kernel.AddPropHook(Victim, "Level", hook);
    kernel.SetInt(Victim, "Level", 1);
    kernel.SetInt(Victim, "Level", 2);
    // The first change runs all three: "once" notes and unsubscribes, "throw" leaves no note,
    // "stale" is still reached. The second change finds "throw" and "stale". Here "stale" merely
    // marks the end of the list.
    EXPECT_THAT(m_Trace, ElementsAre("once", "stale", "stale"));
    m_Trace.clear();

    kernel.AddHeartBeat(Victim, "once", 0.1f);
    kernel.AddHeartBeat(Victim, "throw", 0.1f);
    Scripted* thrower = kernel.AddComponent<Scripted>(Victim);
    thrower->onUpdate = [] { throw std::runtime_error("step"); };
    Scripted* quitter = kernel.AddComponent<Scripted>(Victim);
    quitter->onUpdate = [&] {
        m_Trace.push_back("quit");
        // One call for each of the two Scripted components, the one now running among them.
        kernel.RemoveComponent<Scripted>(Victim);
        kernel.RemoveComponent<Scripted>(Victim);
    };
    Frame();
    Frame();
    // In the first frame the components run before the heartbeats. In the second both components
    // and "once" are gone, while the throwing beat is called again in spite of its exception.
    EXPECT_THAT(m_Trace, ElementsAre("quit", "beat once", "beat throw", "beat throw"));
    EXPECT_EQ(kernel.GetComponent<Scripted>(Victim), nullptr);
    // The thrower ran in the first frame, ahead of the component that removed it, so its error is
    // logged once.
    EXPECT_EQ(m_Log.Count("step"), 1);
    EXPECT_EQ(m_BystanderBeats, 2);
}

TEST_F(HooksTest, ADyingObjectCannotBePlaced)
{
    m_PlaceWhileDying = true;
    kernel.Destroy(Victim);
    EXPECT_FALSE(kernel.Exists(Victim));
    // Only the bystander is left: placing the victim from its own OnDestroy hook must not bring it
    // back into the scene.
    EXPECT_EQ(kernel.GetChildCount(kernel.GetScene()), 1);
}

TEST_F(HooksTest, AHeartBeatIsGivenByNameOrByItsCallbackAndBadRequestsAreNamed)
{
    // The overloads that take a callback pointer instead of a name are called on the concrete
    // class.
    auto& direct = static_cast<Kernel&>(kernel);
    EXPECT_FALSE(direct.AddCountBeat(Victim, nullptr, 1, 1));
    EXPECT_TRUE(m_Log.Contains("[Kernel:AddCountBeat]call back function is null."));
    const PerfHeartbeatCallBack* once = world.cbLib().FindHeartBeatHook("once");
    EXPECT_FALSE(direct.AddHeartBeat(Victim, once, 0));
    EXPECT_TRUE(m_Log.Contains("[Kernel:AddHeartBeat]time must above 0."));
    EXPECT_TRUE(direct.AddHeartBeat(Victim, once, 0.1f));
    // Added through its pointer, the beat can still be found under the name it was registered
    // with.
    EXPECT_TRUE(kernel.FindHeartBeat(Victim, "once"));

    EXPECT_FALSE(kernel.AddCountBeat(Victim, "throw", 1, 0));
    EXPECT_TRUE(m_Log.Contains("[Kernel:AddCountBeat]count must above 0."));
    EXPECT_FALSE(kernel.AddHeartBeat(Victim, "nope", 1));
    EXPECT_TRUE(m_Log.Contains("[Kernel:AddHeartBeat]call back function \"nope\" not registered."));
}

} // namespace
} // namespace DruneEngine
