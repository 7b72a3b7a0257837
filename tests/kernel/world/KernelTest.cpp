/*
 * Runs a kernel inside a TestWorld and checks the order of the calls it makes to its network link,
 * its modules and its event hooks. RecordingLink, ResetModule, Cleanup and the hook callbacks all
 * append to the fixture's one trace, so the order between different sources is checked as well as
 * the calls themselves. SetUp hands the link to the world before a test calls Start. A test then
 * acts on the kernel and compares what TakeTrace returns, which also empties the trace for the
 * next step.
 */
#include "kernel/containers/ICacheAble.h"
#include "kernel/data/ServerData.h"
#include "kernel/host/IServerLink.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace DruneEngine {
namespace {

using testing::ElementsAre;

using Trace = std::vector<std::string>;

// Writes down what the kernel asks of the network client.
class RecordingLink final : public IServerLink {
public:
    explicit RecordingLink(Trace& trace) : m_Trace(trace) {}

    void Pause() override { m_Trace.push_back("pause"); }
    void Resume() override { m_Trace.push_back("resume"); }
    void Flush() override { m_Trace.push_back("flush"); }
    void CloseClient(std::string_view reason) override { m_Trace.push_back(Base::Format("close {0}", reason)); }
    void Reset() override { m_Trace.push_back("forget entry"); }
    void Login(const LoginRequest& request) override
    {
        m_Trace.push_back(Base::Format("login {0}:{1} {2} {3} flag {4}", request.ip, request.port, request.account,
                                       request.password, request.connectFlag));
    }
    void ChooseRole(std::int64_t roleUUID) override { m_Trace.push_back(Base::Format("choose {0}", roleUUID)); }
    void Ready() override { m_Trace.push_back("ready"); }
    void SendCustom(int clientCustomID, const IVarList& args) override
    {
        m_Trace.push_back(Base::Format("custom {0} {1}", clientCustomID, args.ToString()));
    }
    void GameReady() override { m_Trace.push_back("game ready"); }
    void SetSupportIPV6(bool on) override { m_Trace.push_back(Base::Format("ipv6 {0}", on)); }
    void SetVerify(bool on) override { m_Trace.push_back(Base::Format("verify {0}", on)); }
    bool hasListServers() const override { return hasServers; }
    // Leaves the error string untouched, so an error text that changes across a successful call
    // was changed by the kernel and not by this link.
    bool SendListServer(std::string_view request, std::string& result, std::string&) override
    {
        result = Base::Format("answer to {0}", request);
        return true;
    }

    bool hasServers = false;

private:
    Trace& m_Trace;
};

// Resets its own state when its owner is let go.
struct Cleanup : ComponentBase, ICacheAble {
    void Reset2Cache() override { trace->push_back("component reset"); }
    // Set after AddComponent has returned the component. It must be set before the owner is let
    // go, because Reset2Cache uses it without a check.
    Trace* trace = nullptr;
};

class ResetModule final : public ILogicModule {
public:
    explicit ResetModule(Trace& trace) : m_Trace(trace) {}

private:
    // Writes down the world's ID and whether an object stands behind it at this moment. During a
    // kernel reset that gives "world [0-1] object False": the ID is already known while the old
    // object is gone and the new one is not yet built.
    void OnReset() override
    {
        m_Trace.push_back(Base::Format("module reset, world {0} object {1}", m_Kernel->GetWorld().ToString(),
                                       m_Kernel->GetWorldObject() != nullptr));
    }
    void OnClose() override { m_Trace.push_back("module close"); }

    Trace& m_Trace;
};

class KernelTest : public testing::Test, public Testing::TestWorld {
protected:
    void SetUp() override
    {
        // The plain pointer is taken before ownership moves into the world. Tests use it to change
        // the link's answers later.
        auto link = std::make_unique<RecordingLink>(m_Trace);
        m_Link = link.get();
        world.SetServerLink(std::move(link));
    }

    // The text is captured by value because the callback runs long after this call has returned.
    // The ID of the object concerned is added, as in "destroy [1-1]".
    LogicEventCallBack Note(std::string text)
    {
        return
            [this, text](ObjectID self, ObjectID, const IVarList&) { m_Trace.push_back(text + " " + self.ToString()); };
    }

    // Hands out the lines gathered so far and leaves an empty trace, so each check sees only what
    // happened since the one before.
    std::vector<std::string> TakeTrace() { return std::exchange(m_Trace, {}); }

    Testing::LogCapture m_Log;
    Trace m_Trace;
    RecordingLink* m_Link = nullptr;
};

TEST_F(KernelTest, ResetDestroysTheWorldBeforeTheModulesResetAndThenBuildsANewOne)
{
    ResetModule module(m_Trace);
    Start(
        [&] {
            kernel.AddEventHook("world", LogicEvent::OnCreate, Note("create"));
            kernel.AddEventHook("world", LogicEvent::OnDestroy, Note("destroy"));
            kernel.AddEventHook("scene", LogicEvent::OnDestroy, Note("destroy"));
            kernel.AddEventHook("Thing", LogicEvent::OnDestroy, Note("destroy"));
        },
        {&module});
    // Hangs on the world object itself, so its line shows when the world's own components are
    // released.
    kernel.AddComponent<Cleanup>(kernel.GetWorld())->trace = &m_Trace;
    Spawn({1, 1});
    kernel.GameReady();
    // Drops the lines written by starting up and by the first GameReady, so that the comparison
    // begins at the reset.
    TakeTrace();

    kernel.Reset();
    // The connection closes first. Then objects go from the inside out: the spawned [1-1], the
    // scene [0-2] and the world [0-1]. The link and the modules reset after that, and the new
    // world is created last under the same ID [0-1].
    EXPECT_THAT(TakeTrace(), ElementsAre("close [Net Info]Reset", "destroy [1-1]", "destroy [0-2]", "destroy [0-1]",
                                         "component reset", "forget entry", "module reset, world [0-1] object False",
                                         "create [0-1]"));
    // The reset takes back the ready state, which is what lets a later GameReady reach the link
    // again. The new world object exists by now, but it has no scene yet.
    EXPECT_FALSE(world.serverData().isGameReady);
    EXPECT_NE(kernel.GetWorldObject(), nullptr);
    EXPECT_TRUE(kernel.GetScene().isZero());

    // Only the first of these two calls is passed on; the second finds the game ready already and
    // adds no line.
    kernel.GameReady();
    kernel.GameReady();
    EXPECT_THAT(TakeTrace(), ElementsAre("game ready"));
}

TEST_F(KernelTest, ServerOperationsBecomeRequestsToTheLink)
{
    Start();
    ServerData& data = world.serverData();
    // Only the Reconnect login carries this flag. The New login sends 0 although 42 is stored.
    data.connectFlag = 42;
    // Both roles are called Ann, with the UUIDs 7 and 9. Choosing by name takes the first match
    // and sends 7; a name that no role has, such as Bob, sends 0.
    data.roles = {RoleData(VarList{0, 0, std::int64_t{7}, "Ann"}), RoleData(VarList{1, 0, std::int64_t{9}, "Ann"})};

    kernel.Login("127.0.0.1", 4000, 1, "ann", "secret", ConnectType::New, 1, 1, "", 0);
    kernel.Login("127.0.0.1", 4000, 1, "ann", "secret", ConnectType::Reconnect, 1, 1, "", 0);
    kernel.ChooseRole("Ann");
    kernel.ChooseRole("Bob");
    kernel.SceneReady();
    kernel.Disconnect(true);
    kernel.Disconnect(false);
    // The custom message ends in a space because the format adds an empty argument list after the
    // number. Both ways of disconnecting close the client with the same reason.
    EXPECT_THAT(TakeTrace(),
                ElementsAre("login 127.0.0.1:4000 ann secret flag 0", "login 127.0.0.1:4000 ann secret flag 42",
                            "choose 7", "choose 0", "ready", "custom 1 ", "flush", "close [Net Info]Disconnect",
                            "close [Net Info]Disconnect"));
    EXPECT_EQ(data.account, "ann");
    EXPECT_EQ(kernel.GetRoles().size(), 2);
}

TEST_F(KernelTest, OptionsAndSessionStateAreKeptWhereTheyBelong)
{
    Start();
    kernel.SetOption(DruneOption::IPV6, true);
    kernel.SetOption(DruneOption::Verify, false);
    kernel.SetOption(DruneOption::PerformanceStatisticalDeeply, true);
    kernel.SetOption(static_cast<DruneOption>(7), true);
    world.Background();
    world.Foreground();
    EXPECT_THAT(TakeTrace(), ElementsAre("ipv6 True", "verify False", "pause", "resume"));
    // This option is kept by Performance and not passed to the link, so the trace above has no
    // line for it, and none for the option with value 7.
    EXPECT_TRUE(Performance::statisticalDeeply());

    // Server time is the local stamp plus the stored difference: 1000 while no difference is set,
    // then 1000 - 250 = 750.
    localSystem.timeStamp = 1000;
    EXPECT_EQ(kernel.GetServerTimeStamp(), 1000);
    world.serverData().serverDiffTimeStamp = -250;
    EXPECT_EQ(kernel.GetServerTimeStamp(), 750);

    world.serverData().randomFemaleNameList = VarList{"Ann", "Eve"};
    world.serverData().randomMaleNameList = VarList{"Bob"};
    // The old entry shows that the list is replaced and not added to. SexType::All gives the male
    // names alone, so the second call leaves just "Bob;".
    VarList names{"stale"};
    kernel.GetRandomNameList(SexType::Female, names);
    EXPECT_EQ(names.ToString(), "Ann;Eve;");
    kernel.GetRandomNameList(SexType::All, names);
    EXPECT_EQ(names.ToString(), "Bob;");
}

TEST_F(KernelTest, AListServerIsAskedOnlyOnceThereIsOne)
{
    Start();
    // Both strings start with old text to show that a refused call empties the result and writes
    // the reason into the error.
    std::string result = "old", error = "old";
    EXPECT_FALSE(kernel.SendListServer("hello", result, error));
    EXPECT_EQ(result, "");
    EXPECT_EQ(error, "[Kernel:SendListServer]listServers not yet setted.");
    EXPECT_TRUE(m_Log.Contains(error));

    m_Link->hasServers = true;
    EXPECT_TRUE(kernel.SendListServer("hello", result, error));
    EXPECT_EQ(result, "answer to hello");
    EXPECT_EQ(error, "");
}

TEST_F(KernelTest, ClosingClosesTheModulesThenTheConnectionAndLeavesTheObjects)
{
    ResetModule module(m_Trace);
    Start({}, {&module});
    Spawn({1, 1});
    world.Close();
    // Unlike a reset, closing raises no module reset and destroys nothing, so the spawned object
    // can still be found afterwards.
    EXPECT_THAT(TakeTrace(), ElementsAre("module close", "close [Net Info]GameWorld Close"));
    EXPECT_TRUE(kernel.Exists({1, 1}));
}

} // namespace
} // namespace DruneEngine
