/*
 * Plays sessions between the client and a scripted server: login, role choice, scene entry,
 * heartbeats, timeouts, a reconnect and framing. Tables and SceneScript build the server's side,
 * and the tests compare the client's messages with ones spelled out through Wire. Order matters in
 * the script: the tables give the indices their meaning, objects come before their updates, and a
 * custom message closes it, so that its arrival shows the rest was handled. Tests that need game
 * time to pass hand Pump a frame time.
 */
#include "kernel/data/IRecord.h"
#include "kernel/data/ServerData.h"
#include "kernel/objects/SceneFactory.h"
#include "net/SessionFixture.h"

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

// clang 14 takes it for unused.
[[maybe_unused]] constexpr ObjectID PlayerID{7, 1};
constexpr ObjectID TreeID{8, 1};

// Property indices of the server's table below.
constexpr std::int16_t Script = 0, Hp = 1, Title = 2, Level = 3;

// The order of the names sets their indices, which must match the constants above. The byte after
// a name tells how its value is sent: 7 a string, 3 an i32, 8 a wide string, 2 an i16.
Bytes Tables()
{
    Bytes bytes;
    const auto append = [&](const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
    append({0x01, 0x2A, 0x00, 0x00, 0x00, 0xEE, 0xEE}); // server info: connect flag 42
    append(Wire().u8(10).i16(4).cstr("Script").u8(7).cstr("Hp").u8(3).cstr("Title").u8(8).cstr("Level").u8(2).frame());
    append(Wire().u8(11).i16(1).cstr("Bag").i16(2).u8(3).u8(7).frame());
    return bytes;
}

Wire Props(Wire wire, std::string_view script)
{
    return wire.i16(Script).str(script);
}

Bytes SceneScript()
{
    Bytes bytes;
    const auto append = [&](const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
    const auto noDest = [](Wire wire) { return wire.pos(10, 0, 20, 0).i16(0).i16(0).i16(0).i16(0).i16(0); };
    // Entry: the scene object's properties and (empty) record summary.
    append(Props(Wire().u8(12).i32(0x11).id(7, 1).i16(1), "scene").i16(0).frame());
    // The main player, then a tree whose Hp comes as a two-byte compressed integer and whose title is wide.
    append(Props(noDest(Wire().u8(14).id(7, 1).pos(10, 0, 20, 0)).i16(2), "player").i16(Hp).i32(100).i16(0).frame());
    // Hp | 2 << 12 is 0x2001: the low twelve bits hold index 1, the bits above them the length 2.
    // Reading four bytes instead of two would swallow the Title index that follows.
    append(Props(noDest(Wire().u8(14).id(8, 1).pos(0, 0, 0, 0)).i16(3), "Thing")
               .i16(Hp | 2 << 12)
               .raw({0x00, 0x64})
               .i16(Title)
               .wide("Oak", true)
               .i16(0)
               .frame());
    // Overwrites the tree's first Hp, so the test finds 75.
    append(Wire().u8(17).u8(0).id(8, 1).i16(1).i16(Hp).i32(75).frame());
    // Two rows for record 0, Bag, each an i32 and a string. The cell change after it turns the 6
    // in row 1 into 60.
    append(Wire().u8(18).u8(0).id(7, 1).i16(0).i16(0).i16(2).i32(5).str("axe").i32(6).str("saw").frame());
    // The cell block begins with the row field itself.
    append(Wire().u8(20).u8(0).id(7, 1).i16(0).i16(1).i16(1).u8(0).i32(60).frame());
    append(Props(Wire().u8(22).i16(1).i16(4).i16(1), "Thing").i16(0).frame());
    // View 1, position 2, two properties. The message before it has to come first, as it sets up
    // the view.
    append(Props(Wire().u8(26).i16(1).i16(2).i16(2), "Thing").i16(Level).i16(9).i16(0).frame());
    // x and z travel in tenths: -15 becomes -1.5 and 40 becomes 4.
    append(Wire().u8(33).id(8, 1).pos(-15, 2.5f, 40, 314).frame());
    append(Wire().u8(32).i16(1).u8(2).i32(1).frame()); // server ready
    append(Wire().u8(32).i16(2).u8(2).i32(7).u8(6).str("hi").frame());
    return bytes;
}

class SessionTest : public Testing::SessionFixture {};

TEST_F(SessionTest, LogsInChoosesARoleEntersTheSceneAndReceivesTheWorld)
{
    Start();
    const Bytes login = LogIn();
    // The second `i32(0)` is the connect flag, still zero because the server has not sent one yet.
    EXPECT_EQ(login, Wire()
                         .u8(2)
                         .i32(300)
                         .raw(Bytes(16, 0))
                         .str("ann")
                         .str("pw")
                         .i32(4)
                         .i32(0)
                         .i32(0)
                         .i32(12)
                         .i32(13)
                         .str("pc")
                         .i32(2)
                         .bytes());

    const Bytes role = Wire().i16(4).u8(2).i32(0).u8(2).i32(0).u8(3).i64(1234).u8(6).str("Ann");
    server.Send(Tables());
    server.Send(Wire().u8(5).i32(9).i32(1).raw(role).frame());
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnRoleList) == 1; }));
    EXPECT_EQ(world.world.serverData().connectFlag, 42);
    ASSERT_EQ(kernel.GetRoles().size(), 1u);

    kernel.ChooseRole("Ann");
    std::optional<Bytes> choose;
    ASSERT_TRUE(Pump([&] { return (choose = server.Take(4)).has_value(); }));
    // The id 1234 from the role list goes back as text in a field of 33 bytes, filled up with
    // zeros.
    Bytes roleText(33, 0);
    roleText[0] = '1', roleText[1] = '2', roleText[2] = '3', roleText[3] = '4';
    EXPECT_EQ(*choose, Wire().u8(4).raw(roleText).raw(Bytes(16, 0)).u8(0).bytes());

    // Before the game is ready the entry waits, and everything after it with it.
    server.Send(SceneScript());
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnPrepareGame) == 1; }));
    // Frames for a tenth of a second give an entry released too early the time to show itself.
    PumpFor(0.1);
    EXPECT_FALSE(kernel.Exists(PlayerID));
    EXPECT_TRUE(customs.empty());

    kernel.GameReady();
    ASSERT_TRUE(Pump([&] { return customs.size() == 1; }));
    EXPECT_EQ(kernel.GetMainPlayer(), PlayerID);
    EXPECT_EQ(kernel.GetInt(PlayerID, "Hp"), 100);
    EXPECT_EQ(kernel.GetInt(TreeID, "Hp"), 75);
    EXPECT_EQ(kernel.GetString(TreeID, "Title"), "Oak");
    const RecordPtr bag = kernel.FindRecord(PlayerID, "Bag");
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->rowCount(), 2);
    EXPECT_EQ(bag->GetInt(1, 0), 60);
    EXPECT_EQ(bag->GetString(1, 1), "saw");
    EXPECT_EQ(Count(LogicEvent::OnRecordCreate), 1);
    const ObjectID inView = kernel.GetChildInContainer(SceneFactory::GetViewObjectID(1), 2);
    EXPECT_EQ(kernel.GetInt(inView, "Level"), 9);
    float x = 0, y = 0, z = 0, orient = 0;
    ASSERT_TRUE(kernel.GetLocation(TreeID, x, y, z, orient));
    EXPECT_NEAR(x, -1.5f, 1e-4f);
    EXPECT_NEAR(z, 4.0f, 1e-4f);
    ASSERT_EQ(Count(LogicEvent::OnMainPlayerReady), 1);
    EXPECT_EQ(customs[0].GetString(0), "hi");

    // The session's own messages: a custom one, the ready pair.
    kernel.Custom(3, VarList{"go"});
    kernel.SceneReady();
    std::optional<Bytes> custom, ready;
    ASSERT_TRUE(Pump([&] { return (custom = server.Take(10)) && (ready = server.Take(9)); }));
    // The count 2 covers the custom ID, sent as the first value, and "go".
    EXPECT_EQ(*custom, Wire().u8(10).raw(Bytes(16, 0)).i32(1).i16(2).u8(2).i32(3).u8(6).str("go").bytes());
    EXPECT_EQ(*ready, Bytes{9});
}

TEST_F(SessionTest, HeartbeatsMeasureThePingAndSilenceEndsTheConnection)
{
    Start();
    LogIn();
    world.localSystem.timeStamp = 5000;
    std::optional<Bytes> beat;
    // Game time has to move for a heartbeat to fall due, hence the frame time of 0.5.
    ASSERT_TRUE(Pump([&] { return (beat = server.Take(17)).has_value(); }, 0.5f));
    EXPECT_EQ(*beat, Wire().u8(17).i64(5000).bytes());

    world.localSystem.timeStamp = 5120;
    // The answer returns the client's own stamp: 5120 - 5000 gives a ping of 120.
    SendAndSettle(Wire().u8(58).i64(5000).frame());
    EXPECT_EQ(kernel.GetPing(), 120);

    // No answer to the next heartbeat within the timeout.
    kernel.SetHeartbeatTimeout(5);
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnServerDisconnect) == 1; }, 0.5f));
    // Searching backwards from position 0 can match only there, so this tests how the text begins.
    EXPECT_EQ(events.back().args.GetString(0).rfind("[Net Info]heartbeat timeout ", 0), 0u);
    EXPECT_FALSE(network->hasClient());
    EXPECT_TRUE(Pump([&] { return server.peerClosed(); }));
}

TEST_F(SessionTest, ASilentServerTimesOutAndTheClientReconnects)
{
    Start();
    LogIn();
    SendAndSettle(Bytes{0x01, 0x05, 0x00, 0x00, 0x00, 0xEE, 0xEE});
    // Set far above the no-response timeout, so that the latter is the one to end the connection.
    kernel.SetHeartbeatTimeout(1000);
    kernel.SetNoResponseTimeout(2);
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnServerDisconnect) == 1; }, 0.25f));
    EXPECT_EQ(events.back().args.GetString(0).rfind("[Net Info]noresponse timeout ", 0), 0u);

    // Accept drops the old connection together with its messages, so the login taken here is the
    // new one.
    const Bytes again = LogIn(ConnectType::Reconnect);
    ASSERT_FALSE(again.empty());
    // Offset 44 is the low byte of the flag: type 1, version 4, check 16, "ann" 8 and "pw" 7 (each
    // with a 4-byte length and a terminator), then two i32.
    EXPECT_EQ(again[1 + 4 + 16 + 8 + 7 + 4 + 4], 5) << "the connect flag goes back with a reconnect";
    SendAndSettle(Wire().u8(60).frame());
    EXPECT_EQ(Count(LogicEvent::OnLogged), 1);
}

TEST_F(SessionTest, FramesSplitOrJoinedAtAnyByteGiveTheSameMessages)
{
    Start();
    LogIn();
    // Payload bytes 0xEE travel as 0xEE 0x00; splitting between them, or inside the end marker, must not matter.
    const Bytes script = [] {
        Bytes bytes;
        // 0x11EE goes out as EE 00 11 00 00 and 0xEEEE as EE 00 EE 00 00 00. The three frames take
        // 16, 17 and 15 bytes, 48 in all.
        for (const std::int32_t value : {0x11EE, 0xEEEE, 0x22})
            for (const std::uint8_t byte : Wire().u8(32).i16(2).u8(2).i32(CustomID).u8(2).i32(value).frame())
                bytes.push_back(byte);
        return bytes;
    }();
    const auto values = [&] {
        std::vector<int> seen;
        for (const VarList& args : customs)
            seen.push_back(args.GetInt32(0));
        // Emptied so that the next split starts from zero.
        customs.clear();
        return seen;
    };
    const std::vector<int> expected{0x11EE, 0xEEEE, 0x22};
    // Splits 0 and 48 leave one half empty, for which Send does nothing; they cover the unsplit
    // case.
    for (std::size_t split = 0; split <= script.size(); ++split) {
        server.Send(Bytes(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(split)));
        // The frame and the pause let the client read the first half on its own; sent back to
        // back, both could arrive as one piece.
        world.Frame(0);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        server.Send(Bytes(script.begin() + static_cast<std::ptrdiff_t>(split), script.end()));
        ASSERT_TRUE(Pump([&] { return customs.size() >= 3; })) << split;
        ASSERT_EQ(values(), expected) << "split at " << split;
    }
    for (const std::uint8_t byte : script) {
        server.Send(Bytes{byte});
        world.Frame(0);
    }
    ASSERT_TRUE(Pump([&] { return customs.size() >= 3; }));
    EXPECT_EQ(values(), expected);
    Bytes joined;
    // 40 copies of three messages make 120 in 1920 bytes, so one read can hold many messages.
    for (int copy = 0; copy < 40; ++copy)
        joined.insert(joined.end(), script.begin(), script.end());
    server.Send(joined);
    ASSERT_TRUE(Pump([&] { return customs.size() >= 120; }));
    EXPECT_EQ(customs.size(), 120u);
}

} // namespace
