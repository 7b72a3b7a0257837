/*
 * Runs a client session against a scripted server and feeds it cut, oversized, compressed, random
 * and badly timed messages. Most tests first enter the world, then send raw frames and look at
 * three things: the state in the kernel, the log, and whether the connection is still up. A bad
 * frame is usually followed by a good one, whose effect proves that the session is still in step
 * with the stream. Further tests cover closing or reconnecting from inside a callback, the limits
 * on how many frames are handled at once, and the sending side.
 */
#include "kernel/data/IRecord.h"
#include "net/SessionFixture.h"

#include <random>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

class RobustnessTest : public Testing::SessionFixture {
protected:
    static constexpr ObjectID Thing = Testing::SessionFixture::ThingID;
    void Enter() { EnterWorld(); }
};

TEST_F(RobustnessTest, CutAndEmptyMessagesAreLoggedAndDropped)
{
    Enter();
    // A removal whose id is cut short must not fall back on the id of the one before it.
    SendAndSettle(Wire().u8(15).id(9, 1).frame());
    SendAndSettle(Wire().u8(15).i32(8).frame());
    EXPECT_TRUE(kernel.Exists(Thing));
    EXPECT_TRUE(Logged("MessageServerRemoveObject is cut short"));

    // An empty frame is not taken for another message of the previous id.
    SendAndSettle(Wire().u8(15).id(9, 1).frame());
    SendAndSettle(Bytes{0xEE, 0xEE});
    EXPECT_TRUE(kernel.Exists(Thing));
    EXPECT_TRUE(Logged("empty message was dropped"));

    SendAndSettle(Wire().u8(28).raw({1, 2}).frame());
    EXPECT_TRUE(Logged("can't find messange hook 28"));
    // The same removal with its full id does work, so the earlier frames failed because of their
    // damage. It has to come last, as the checks above need Thing to exist.
    SendAndSettle(Wire().u8(15).id(8, 1).frame());
    EXPECT_FALSE(kernel.Exists(Thing));
}

TEST_F(RobustnessTest, CompressedMessagesExpandOrAreDropped)
{
    Enter();
    // A stored block holding a custom message, then a level-3 block whose match repeats the value list's tail.
    const Bytes body = Wire().i16(1).u8(2).i32(CustomID);
    // The total already includes messages from entering the world, so only the difference counts.
    // The body is 2 + 1 + 4 = 7 bytes, 8 with the id, and the marker adds 8 more: 16.
    const std::int64_t before = network->messageHandler().messageTotalSize(32);
    SendAndSettle(Wire()
                      .u8(41)
                      .u8(0x4E)
                      .i32(static_cast<std::int32_t>(body.size() + 9))
                      .i32(static_cast<std::int32_t>(body.size()))
                      .raw(body)
                      .frame());
    ASSERT_EQ(customs.size(), 1u);
    // Counted under the plain id, with its expanded length; the settling marker is a plain custom message of 8 bytes.
    EXPECT_EQ(network->messageHandler().messageTotalSize(32) - before, static_cast<std::int64_t>(body.size() + 1) + 8);

    // In order: a block that claims 200 bytes but has 12, a level 2 block, a negative expanded
    // size, and an id with no block at all. Each is dropped alone and the session goes on.
    for (const Bytes& damaged : {Wire().u8(41).u8(0x4F).i32(200).i32(7).raw({1, 2, 3}).frame(),
                                 Wire().u8(41).u8(0x4B).i32(12).i32(3).raw({1, 2, 3}).frame(),
                                 Wire().u8(42).u8(0x4F).i32(13).i32(-1).i32(0).frame(), Wire().u8(48).frame()})
        SendAndSettle(damaged);
    EXPECT_EQ(customs.size(), 1u);
    EXPECT_TRUE(Logged("compressed message 41 dropped"));
    EXPECT_TRUE(Logged("compressed message 48 dropped"));
    EXPECT_TRUE(network->isConnected());
}

TEST_F(RobustnessTest, OversizedFramesAreDiscardedWithBoundedMemory)
{
    Enter();
    Bytes flood(1 << 20, 0x41);
    flood.back() = 0xEE; // the marker that ends the flood is split across it
    server.Send(flood);
    server.Send(Bytes{0xEE});
    // This can only take effect if the client finds the end marker across the two sends and then
    // starts afresh right after it.
    SendAndSettle(Wire().u8(17).u8(0).id(8, 1).i16(1).i16(1).i32(55).frame());
    EXPECT_EQ(kernel.GetInt(Thing, "Hp"), 55);
    EXPECT_TRUE(Logged("dropping it up to the next end marker"));
    EXPECT_LE(network->netClient()->recvBufferSize(), 4 * NetClient::MaxFrameLength);

    // Longer than the receive buffer after unescaping, but with its end marker: dropped by the session.
    Bytes big = Wire().u8(17).frame();
    // The filler goes between the id and the end marker, giving a well-terminated message of
    // 140001 bytes, above the limit of 131072. The flood before had no end marker within reach;
    // this one does, so a different check has to catch it.
    big.insert(big.begin() + 1, 140000, 0x01);
    SendAndSettle(big);
    EXPECT_TRUE(Logged("a message longer than 131072 bytes was dropped"));
    EXPECT_TRUE(network->isConnected());
}

TEST_F(RobustnessTest, RandomFramesNeverBreakTheSession)
{
    Enter();
    // With a fixed seed, a failing sequence can be repeated.
    std::mt19937 random(2026);
    for (int round = 0; round < 400; ++round) {
        Bytes payload(1 + random() % 96);
        for (std::uint8_t& byte : payload)
            byte = static_cast<std::uint8_t>(random());
        // Keep the ids that would end the session or its world out of the mix; everything else goes.
        while (payload[0] == 9 || payload[0] == 12 || payload[0] == 13 || payload[0] == 0)
            payload[0] = static_cast<std::uint8_t>(random());
        Wire wire;
        wire.raw(payload);
        server.Send(wire.frame());
        // Running a frame now and then lets the client handle messages while more keep coming,
        // instead of meeting them all at the end.
        if (round % 20 == 0)
            world.Frame(0);
    }
    SendAndSettle(Wire().u8(17).u8(0).id(8, 1).i16(1).i16(1).i32(56).frame());
    EXPECT_TRUE(network->isConnected());
    // A random message may happen to remove Thing, so its value is checked only if it survived.
    // The connection must hold either way.
    if (kernel.Exists(Thing)) {
        EXPECT_EQ(kernel.GetInt(Thing, "Hp"), 56);
    }
}

TEST_F(RobustnessTest, ManyEntriesStopAtTheFirstThatCannotBeRead)
{
    Enter();
    // The second entry names an unknown property: the third must not be read from its middle.
    SendAndSettle(Wire()
                      .u8(47)
                      .i16(3)
                      .id(8, 1)
                      .i16(1)
                      .i16(1)
                      .i32(20)
                      .id(7, 1)
                      .i16(1)
                      .i16(0x0F)
                      .i32(1)
                      .id(8, 1)
                      .i16(1)
                      .i16(1)
                      .i32(30)
                      .frame());
    // Entry 0 sets Hp to 20. Entry 1 names property 0x0F, whose size is unknown, so the start of
    // entry 2 cannot be found and its 30 must not arrive. The log counts entries from 0.
    EXPECT_EQ(kernel.GetInt(Thing, "Hp"), 20);
    EXPECT_TRUE(Logged("OnMessageServerMoreObjectProp]entry 1 of 3"));

    // An entry for an id that exists already is not created, and the loop ends there.
    const auto entry = [](Wire wire, std::uint32_t ident, std::int32_t hp) {
        // The wire is taken by value and returned, so calls nest and the innermost entry comes
        // first in the message.
        return wire.id(ident, 1)
            .pos(0, 0, 0, 0)
            .pos(0, 0, 0, 0)
            .i16(0)
            .i16(0)
            .i16(0)
            .i16(0)
            .i16(0)
            .i16(2)
            .i16(0)
            .str("Thing")
            .i16(1)
            .i32(hp)
            .i16(0);
    };
    // The order is 20, 8, 21. Object 20 is created, 8 already exists as Thing and ends the loop,
    // so its Hp of 2 is not applied and 21 is never created.
    SendAndSettle(entry(entry(entry(Wire().u8(49).i16(3), 20, 1), 8, 2), 21, 3).frame());
    EXPECT_TRUE(kernel.Exists(ObjectID(20, 1)));
    EXPECT_EQ(kernel.GetInt(Thing, "Hp"), 20);
    EXPECT_FALSE(kernel.Exists(ObjectID(21, 1)));
    EXPECT_TRUE(Logged("OnMessageServerAddMoreObject]entry 1 of 3"));
}

TEST_F(RobustnessTest, ARecordWithoutColumnsTakesNoRows)
{
    Enter();
    // Rows of no cells cost the message nothing: a few bytes must not buy thousands of them.
    SendAndSettle(Wire().u8(11).i16(2).cstr("Bag").i16(1).u8(3).cstr("Void").i16(0).frame());
    // The second record, Void, is told to take 32767 rows in a message of a few bytes. With no
    // columns there is no cell data that could run out and stop the loop.
    SendAndSettle(Wire().u8(18).u8(0).id(7, 1).i16(1).i16(0).i16(32767).frame());
    const RecordPtr record = kernel.FindRecord(PlayerID, "Void");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->rowCount(), 0);
    EXPECT_TRUE(Logged("record Void has no columns; its 32767 rows were dropped"));

    // A normal row for the first record still arrives, so dropping the empty rows did not upset
    // the session.
    SendAndSettle(Wire().u8(18).u8(0).id(7, 1).i16(0).i16(0).i16(1).i32(5).frame());
    EXPECT_EQ(kernel.FindRecord(PlayerID, "Bag")->GetInt(0, 0), 5);
}

TEST_F(RobustnessTest, FramesThatTheServerSentBeforeClosingStillArrive)
{
    Enter();
    server.Send(Wire().u8(4).i32(77).i16(0).frame());
    server.Send(Wire().u8(9).i32(3).frame());
    server.Drop();
    // The wait ends at the disconnect event, and the counts below are checked without further
    // pumping: both frames must have been handled before the disconnect was announced.
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnServerDisconnect) == 1; }));
    ASSERT_EQ(Count(LogicEvent::OnServerError), 1);
    ASSERT_EQ(Count(LogicEvent::OnServerClose), 1);
    EXPECT_EQ(world.world.serverData().lastErrorCode, 3);
    EXPECT_EQ(events.back().args.GetString(0), "[Net Info]Server close the connect.");
}

TEST_F(RobustnessTest, AHandlerMayCloseTheConnection)
{
    Enter();
    // The first of five messages in one burst closes the connection while the other four are
    // already on their way; those must not reach the handler.
    onCustom = [&](const IVarList&) { kernel.Disconnect(false); };
    Bytes burst;
    for (int i = 0; i < 5; ++i) {
        const Bytes frame = Wire().u8(32).i16(2).u8(2).i32(CustomID).u8(2).i32(i).frame();
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    server.Send(burst);
    ASSERT_TRUE(Pump([&] { return !customs.empty() && !network->hasClient(); }));
    // Extra time in which a leftover message or a second disconnect event would show up.
    PumpFor(0.05);
    EXPECT_EQ(customs.size(), 1u);
    EXPECT_EQ(Count(LogicEvent::OnServerDisconnect), 1);
    EXPECT_TRUE(Pump([&] { return server.peerClosed(); }));
}

TEST_F(RobustnessTest, AConnectionOpenedOnDisconnectIsKept)
{
    Enter();
    bool reconnected = false;
    onEvent = [&](LogicEvent event, const IVarList&) {
        // The exchange lets only the first disconnect event log in again; without it, another
        // disconnect would start one more login.
        if (event == LogicEvent::OnServerDisconnect && !std::exchange(reconnected, true))
            kernel.Login("127.0.0.1", server.port(), 4, "ann", "pw", ConnectType::Reconnect, 12, 13, "pc", 2);
    };
    kernel.Disconnect(false);
    ASSERT_TRUE(reconnected);
    // The login ran inside Disconnect, so whatever Disconnect does after raising the event must
    // leave the new client alone.
    ASSERT_TRUE(network->hasClient());
    ASSERT_TRUE(server.Accept());
    std::optional<Bytes> login;
    EXPECT_TRUE(Pump([&] { return (login = server.Take(2)).has_value(); }));
}

TEST_F(RobustnessTest, HeldFramesReplayOnceEvenWhenOneFails)
{
    Start();
    LogIn();
    Bytes script = Wire().u8(10).i16(2).cstr("Script").u8(7).cstr("Hp").u8(3).frame();
    const auto append = [&](const Bytes& more) { script.insert(script.end(), more.begin(), more.end()); };
    append(Wire().u8(12).i32(0).id(7, 1).i16(1).i16(0).str("scene").i16(0).frame());
    for (int i = 0; i < 3; ++i)
        append(Wire().u8(32).i16(2).u8(2).i32(CustomID).u8(2).i32(i).frame());
    server.Send(script);
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnPrepareGame) == 1; }));
    PumpFor(0.05);
    // Set before GameReady, which releases the held messages. The first one, with value 0, makes
    // the handler throw; the other two must still be replayed.
    onCustom = [&](const IVarList& args) {
        if (args.GetInt32(0) == 0)
            throw std::runtime_error("handler fault");
    };
    kernel.GameReady();
    // Nothing is pumped between GameReady and this check, so the replay takes place inside that
    // call.
    EXPECT_EQ(customs.size(), 3u);
    EXPECT_TRUE(Logged("handler fault"));
    ASSERT_TRUE(kernel.GetSceneObject());
    PumpFor(0.05);
    // Releasing messages a second time must find nothing left to replay, not even the one that
    // failed.
    network->SetStopProcessMessage(false);
    EXPECT_EQ(customs.size(), 3u) << "nothing runs twice";
}

TEST_F(RobustnessTest, ABacklogIsDeliveredOverSeveralFrames)
{
    Enter();
    Bytes burst;
    for (int i = 0; i < 25; ++i) {
        const Bytes frame = Wire().u8(60).frame();
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    server.Send(burst);
    // Gives the receive thread time to take in the burst, so that the number handled per frame is
    // the only limit being measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<int> delivered;
    for (int frame = 0; frame < 3; ++frame) {
        world.Frame(0);
        delivered.push_back(Count(LogicEvent::OnLogged));
    }
    // The counts are running totals: 10, 10 more, then the last 5 of 25.
    EXPECT_EQ(delivered, (std::vector<int>{10, 20, 25}));
}

TEST_F(RobustnessTest, OneReadCutsAtMostSoManyFramesAndTheRestWaitForTheNext)
{
    Enter();
    Bytes burst;
    for (int i = 0; i < 1365; ++i)
        burst.insert(burst.end(), {60, 0xEE, 0xEE});
    ASSERT_EQ(burst.size(), 4095u);
    world.world.Background();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server.Send(burst);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    world.world.Foreground();
    ASSERT_TRUE(Pump([&] { return Count(LogicEvent::OnLogged) >= 1024; }));
    PumpFor(0.05);
    // Paused, the receive thread takes the whole burst in one read.
    ASSERT_TRUE(Logged("[Net Info]Message pack count is overflow."));
    // 1365 frames were sent and 1024 came through, so 341 are left waiting even though their bytes
    // have already been read.
    EXPECT_EQ(Count(LogicEvent::OnLogged), 1024);
    // One more frame causes another read, which brings out the rest: 1024 + 341 + 1 = 1366.
    server.Send(Wire().u8(60).frame());
    EXPECT_TRUE(Pump([&] { return Count(LogicEvent::OnLogged) == 1366; }));
}

TEST_F(RobustnessTest, OutgoingFramesEscapeAndRefuseWhatDoesNotFit)
{
    Start();
    LogIn();
    const auto received = [&] {
        PumpFor(0.05);
        std::vector<Bytes> all = std::move(server.Messages());
        // Messages() hands out a reference to the server's own list, and a moved-from vector has
        // no guaranteed contents, so it is cleared before the next round.
        server.Messages().clear();
        return all;
    };
    // Discards what the login sent, so that the list below holds only the test frames.
    received();
    network->SendFrame(Bytes{0xEE, 0xEE});
    network->SendFrame(Bytes(16380, 0x01));
    network->SendFrame(Bytes(16381, 0x01));
    // Each 0xEE takes two bytes once escaped: 8190 of them make 16380, exactly what fits, and 8191
    // make 16382, which does not. The log still names the size before escaping.
    network->SendFrame(Bytes(8190, 0xEE));
    network->SendFrame(Bytes(8191, 0xEE));
    network->SendFrame(Bytes());
    const std::vector<Bytes> messages = received();
    // Of the six sends, only the first, second and fourth arrive; the two oversized frames and the
    // empty one are refused without disturbing those around them.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], (Bytes{0xEE, 0xEE}));
    EXPECT_EQ(messages[1].size(), 16380u);
    EXPECT_EQ(messages[2], Bytes(8190, 0xEE));
    EXPECT_TRUE(Logged("[GameNetwork:Send]send data is to large 16381"));
    EXPECT_TRUE(Logged("[GameNetwork:Send]send data is to large 8191"));
    EXPECT_TRUE(Logged("[GameNetwork:Send]data error, please check it."));
    EXPECT_TRUE(Logged("[Net Info]send buffer is to large: "));
}

} // namespace
