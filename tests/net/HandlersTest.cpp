/*
 * Plays a scripted server against a client session and checks what the session's message handlers
 * leave behind. A handler test enters the world, joins framed messages into one byte script, sends
 * it and lets the session settle, then looks at the collected events, the kernel's objects or the
 * network's counters. Messages take effect in the order of the script, so later ones can build on
 * earlier ones. The connection tests stay outside the world and cover refusal, replacement,
 * closing and the list-server request.
 */
#include "base/Format.h"
#include "kernel/data/IRecord.h"
#include "kernel/data/ServerData.h"
#include "kernel/objects/SceneFactory.h"
#include "net/SessionFixture.h"

#include <cerrno>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

class HandlersTest : public Testing::SessionFixture {};

TEST_F(HandlersTest, NoticesNamesAndAccountDataReachTheWorld)
{
    EnterWorld();
    // Pins the local clock so that the difference to the server's time is exact: the custom
    // message below carries 8000, and 8000 - 1000 gives the 7000 expected in serverDiffTimeStamp.
    world.localSystem.timeStamp = 1000;
    Bytes script = Wire().u8(8).i32(1).i32(2).i32(3).frame();
    const auto append = [&](const Bytes& more) { script.insert(script.end(), more.begin(), more.end()); };
    append(Wire().u8(29).i16(4).wide("notice", false).frame());
    // The count is of values, not of pairs: id 1, Al, id 2, Bo, id 3. The last id has no name
    // after it, so two events follow.
    append(Wire().u8(52).i16(5).i64(1).wide("Al", true).i64(2).wide("Bo", true).i64(3).frame());
    append(Wire().u8(57).i32(1).i32(2).i32(4).u8(2).i32(1).u8(6).str("Max").u8(2).i32(2).u8(6).str("Mia").frame());
    append(Wire().u8(61).i16(5).u8(2).i32(2).u8(2).i32(60).u8(3).i64(5000).u8(2).i32(9).u8(6).str("p").frame());
    append(Wire().u8(55).i64(77).str("key").str("10.0.0.2").i32(7000).i32(1).i32(0).frame());
    // Nine tagged values, with a 2 before an i32 and a 3 before an i64. This command is consumed
    // as the server's time and date, while the CustomID message after it goes on to the custom
    // hook.
    append(Wire()
               .u8(32)
               .i16(9)
               .u8(2)
               .i32(5)
               .u8(3)
               .i64(8000)
               .u8(2)
               .i32(3)
               .u8(2)
               .i32(2026)
               .u8(2)
               .i32(12)
               .u8(2)
               .i32(28)
               .u8(2)
               .i32(23)
               .u8(2)
               .i32(59)
               .u8(2)
               .i32(30)
               .frame());
    append(Wire().u8(32).i16(1).u8(2).i32(CustomID).frame());
    SendAndSettle(script);

    ASSERT_EQ(Count(LogicEvent::OnQueue), 1);
    ASSERT_EQ(Count(LogicEvent::OnServerInfo), 1);
    EXPECT_EQ(Count(LogicEvent::OnRoleName), 2) << "five values make two pairs";
    EXPECT_EQ(Count(LogicEvent::OnRandomName), 1);
    EXPECT_EQ(Count(LogicEvent::OnAccountInfo), 1);
    EXPECT_EQ(Count(LogicEvent::OnBattleStart), 1);
    const auto argsOf = [&](LogicEvent event) {
        return std::find_if(events.begin(), events.end(), [&](const Event& e) { return e.event == event; })->args;
    };
    EXPECT_EQ(argsOf(LogicEvent::OnServerInfo).GetString(1), "notice");
    EXPECT_EQ(argsOf(LogicEvent::OnBattleStart).GetString(2), "10.0.0.2");
    EXPECT_EQ(argsOf(LogicEvent::OnQueue).GetInt32(2), 3);
    const ServerData& data = world.world.serverData();
    EXPECT_EQ(data.randomFemaleNameList.GetString(0), "Mia");
    EXPECT_EQ(data.serverDiffTimeStamp, 7000) << "the server-time custom message came last";
    EXPECT_EQ(data.year, 2026);
    EXPECT_EQ(data.seconds, 30);
    EXPECT_EQ(customs.size(), 1u) << "the server-time message reaches no custom hook";

    // The client must echo the time stamp unchanged under id 19. Take yields the message without
    // its framing, so it is compared with bytes() rather than frame().
    SendAndSettle(Wire().u8(7).i64(4242).frame());
    std::optional<Bytes> idle;
    ASSERT_TRUE(Pump([&] { return (idle = server.Take(19)).has_value(); }));
    EXPECT_EQ(*idle, Wire().u8(19).i64(4242).bytes());
}

TEST_F(HandlersTest, RecordsViewsAndLinksFollowTheServer)
{
    EnterWorld();
    // Record 0 of the player gets the rows 1, 2, 3, then 4 at row 3. Deleting row 1 takes out the
    // 2 and moves the rest up, which leaves 1, 3, 4.
    Bytes script = Wire().u8(18).u8(0).id(7, 1).i16(0).i16(0).i16(3).i32(1).i32(2).i32(3).frame();
    const auto append = [&](const Bytes& more) { script.insert(script.end(), more.begin(), more.end()); };
    append(Wire().u8(18).u8(0).id(7, 1).i16(0).i16(3).i16(1).i32(4).frame());
    append(Wire().u8(19).u8(0).id(7, 1).i16(0).i16(1).frame());
    append(Wire().u8(18).u8(0).id(7, 1).i16(5).i16(0).i16(1).i32(4).frame());
    append(Wire().u8(22).i16(1).i16(2).i16(1).i16(0).str("Thing").i16(0).frame());
    append(Wire().u8(26).i16(1).i16(1).i16(1).i16(0).str("Thing").i16(0).frame());
    // The view starts with capacity 2 and is widened to 4 before its object moves from position 1
    // to 3, a place the first capacity would not cover.
    append(Wire().u8(24).i16(1).i16(4).frame());
    append(Wire().u8(45).i16(1).i16(1).i16(3).frame());
    append(Wire().u8(38).id(8, 1).id(7, 1).pos(10, 0, 0, 0).frame());
    SendAndSettle(script);

    const RecordPtr bag = kernel.FindRecord(PlayerID, "Bag");
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->rowCount(), 3);
    EXPECT_EQ(bag->GetInt(0, 0), 1);
    EXPECT_EQ(bag->GetInt(1, 0), 3);
    EXPECT_EQ(bag->GetInt(2, 0), 4);
    EXPECT_EQ(Count(LogicEvent::OnRecordCreate), 1) << "only the message that made the record reports it";
    EXPECT_TRUE(Logged("OnMessageServerRecordAddRow] can't find rec data 5"));
    const ObjectID view = SceneFactory::GetViewObjectID(1);
    EXPECT_EQ(kernel.Find(view)->capacity(), 4);
    EXPECT_TRUE(kernel.GetChildInContainer(view, 1).isZero());
    EXPECT_FALSE(kernel.GetChildInContainer(view, 3).isZero());
    EXPECT_EQ(kernel.GetLinkedTarget(ThingID), PlayerID);

    Bytes undo = Wire().u8(21).u8(0).id(7, 1).i16(0).frame();
    const auto more = [&](const Bytes& bytes) { undo.insert(undo.end(), bytes.begin(), bytes.end()); };
    more(Wire().u8(39).id(8, 1).frame());
    more(Wire().u8(27).i16(1).i16(3).frame());
    more(Wire().u8(51).i16(2).id(8, 1).id(99, 1).frame());
    SendAndSettle(undo);
    EXPECT_EQ(bag->rowCount(), 0);
    EXPECT_TRUE(kernel.GetChildInContainer(view, 3).isZero());
    EXPECT_FALSE(kernel.Exists(ThingID));
    SendAndSettle(Wire().u8(23).i16(1).frame());
    EXPECT_FALSE(kernel.Exists(view));
}

TEST_F(HandlersTest, TrafficIsCountedPerSecondAndAPausedClientStillCloses)
{
    EnterWorld();
    // Ends the counting period in progress, so the traffic of entering the world stays out of the
    // entries checked below.
    world.Frame(1.5f);
    const int before = network->GetNetStatCountList().count();
    SendAndSettle(Wire().u8(60).frame());
    world.Frame(1.5f);
    world.Frame(1.5f);
    ASSERT_GE(network->GetNetStatCountList().count(), before + 2);
    // The newest period comes first: index 0 belongs to the last frame, index 1 to the frame that
    // followed the message.
    EXPECT_EQ(network->GetNetStatCountList()[0], 0) << "a second without messages";
    EXPECT_EQ(network->GetNetStatCountList()[1], 2) << "the message and its settling marker";
    // Framing is not counted: the message is its id byte alone, and the marker adds 8.
    EXPECT_EQ(network->GetNetStatSizeList()[1], 1 + 8);

    world.world.Background();
    kernel.Disconnect(false);
    EXPECT_EQ(network->GetNetStatCountList().count(), 0);
    EXPECT_TRUE(Pump([&] { return server.peerClosed(); }));
}

} // namespace

namespace {

using namespace DruneEngine;
using Testing::Bytes;

class ConnectionTest : public Testing::SessionFixture {};

TEST_F(ConnectionTest, ARefusedConnectionReportsItsReason)
{
    Start();
    // A server that is created and destroyed at once yields a port on which it no longer listens,
    // so the connection is refused.
    const int closedPort = [] {
        Testing::ScriptedServer gone;
        return gone.port();
    }();
    kernel.Login("127.0.0.1", closedPort, 4, "ann", "pw", ConnectType::New, 12, 13, "pc", 2);
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnServerDisconnect) == 1; }));
    EXPECT_NE(
        events.back().args.GetString(0).find(Base::Format("[Net Info]LogNetException errorCode:{0} ", ECONNREFUSED)),
        std::string::npos);
    EXPECT_FALSE(network->hasClient());
    // The code as an error, the failure itself as an exception.
    EXPECT_TRUE(Logged(Base::Log::Kind::Error, Base::Format("[Net Error]socket error {0}", ECONNREFUSED)));
    EXPECT_TRUE(Logged(Base::Log::Kind::Exception, "std::system_error"));
}

TEST_F(ConnectionTest, ANewLoginReplacesTheConnectionQuietlyAndClosingTheWorldSaysWhy)
{
    Start();
    LogIn();
    // The first connection is still up here. Replacing it raises no disconnect event, so the one
    // counted further down comes from Close.
    const Bytes again = LogIn();
    EXPECT_FALSE(again.empty());
    EXPECT_EQ(Count(LogicEvent::OnServerDisconnect), 0);
    world.world.Close();
    ASSERT_EQ(Count(LogicEvent::OnServerDisconnect), 1);
    EXPECT_EQ(events.back().args.GetString(0), "[Net Info]GameWorld Close");
}

TEST_F(ConnectionTest, TheKernelAsksARandomListServer)
{
    Start();
    std::string result, error;
    EXPECT_FALSE(kernel.SendListServer("hello", result, error));
    EXPECT_EQ(error, "[Kernel:SendListServer]listServers not yet setted.");

    kernel.SetListServers(VarList{Base::Format("127.0.0.1:{0}", server.port())});
    ASSERT_EQ(network->listServers().size(), 1u);
    // SendListServer returns with the finished answer, so the server's side needs a thread of its
    // own. It is joined before the test ends because it uses the test's locals and the fixture's
    // server by reference.
    std::thread peer([&] {
        if (!server.Accept())
            return;
        // The pauses separate accepting, answering and closing, so the client has to wait for the
        // data and then for the end of the connection.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server.Send(Bytes{'h', 'i', '\r', '\n'});
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server.Drop();
    });
    EXPECT_TRUE(kernel.SendListServer("hello", result, error)) << error;
    peer.join();
    EXPECT_EQ(result, "hi\r\n");
}

} // namespace
