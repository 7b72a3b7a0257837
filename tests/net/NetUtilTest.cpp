/*
 * Checks the NetUtil helpers and NetAddress on fixed inputs, then drives RunTCPSession against a
 * local scripted server. Exchanged carries the live cases: a second thread accepts the connection,
 * sends the given pieces with pauses and closes, while the calling thread runs the session and
 * gathers its outcome in an Exchange. Those cases differ in the pieces they pass, which cover
 * plain text, compressed replies behind a length, and silence. The failure case needs no server
 * and watches the log through a replaced sink.
 */
#include "net/NetUtil.h"
#include "base/Log.h"
#include "net/ScriptedServer.h"
#include "net/Wire.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

TEST(NetUtilTest, DottedQuadsAnywhereAreNotNames)
{
    EXPECT_FALSE(NetUtil::IsDomain("10.0.0.1"));
    EXPECT_FALSE(NetUtil::IsDomain("host10.0.0.1x"));
    EXPECT_TRUE(NetUtil::IsDomain("gameserver"));
    // A literal address gives an empty result, while a name that cannot be resolved throws. The
    // .invalid domain is reserved, so no resolver should know it.
    EXPECT_FALSE(NetUtil::GetHostAddr("127.0.0.1", false).has_value());
    EXPECT_THROW(NetUtil::GetHostAddr("no-such-host.invalid", false), std::runtime_error);
}

TEST(NetUtilTest, AddressesSplitAtTheFirstColon)
{
    struct Case {
        const char* text;
        const char* ip;
        int port;
    };
    // Without a colon the ip stays empty, though address() still returns the whole text. A port
    // that is not a number reads as 0.
    for (const Case& c : {Case{"127.0.0.1:8000", "127.0.0.1", 8000}, Case{":8000", "", 0}, Case{"gameserver", "", 0},
                          Case{"gameserver:abc", "gameserver", 0}}) {
        const NetAddress address(c.text);
        EXPECT_EQ(address.ip(), c.ip) << c.text;
        EXPECT_EQ(address.port(), c.port) << c.text;
        EXPECT_EQ(address.address(), c.text);
    }
    EXPECT_EQ(NetAddress("h", 5).address(), "h:5");
}

TEST(NetUtilTest, RoleIdsAreZeroFilledDecimalText)
{
    const auto bytes = NetUtil::RoleUUID2Byte33(42);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x32);
    EXPECT_TRUE(std::all_of(bytes.begin() + 2, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(NetUtilTest, MessageSizesAreBigEndian)
{
    // Four bytes give 0x00010203 = 66051 and two give 1; the 0xFF lies past both lengths and must
    // not count. Asking for four bytes of a three-byte span yields 0.
    const std::uint8_t head[] = {0x00, 0x01, 0x02, 0x03, 0xFF};
    EXPECT_EQ(NetUtil::GetMsgSize(head, 4), 0x010203);
    EXPECT_EQ(NetUtil::GetMsgSize(head, 2), 0x0001);
    EXPECT_EQ(NetUtil::GetMsgSize(std::span(head).first(3), 4), 0);
}

// One list-server exchange against a server thread that answers with `reply`, in pieces.
struct Exchange {
    bool ok = false;
    std::string result;
    std::string error;
    Bytes request;
};

Exchange Exchanged(std::vector<Bytes> pieces, bool closeAfter = true)
{
    Testing::ScriptedServer server;
    Exchange exchange;
    std::thread peer([&] {
        if (!server.Accept())
            return;
        // Reading the request first lets the close end the connection gently.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server.Messages();
        for (const Bytes& piece : pieces) {
            server.Send(piece);
            // The pause makes it likely that the client sees each piece in a read of its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!closeAfter)
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        server.Drop();
    });
    exchange.ok = NetUtil::RunTCPSession("127.0.0.1", server.port(), "list?", exchange.result, exchange.error);
    // The thread uses server and pieces by reference, so it has to end before they go out of
    // scope.
    peer.join();
    return exchange;
}

TEST(NetUtilTest, ListServerRepliesAsTextOrCompressed)
{
    const Exchange text = Exchanged({Bytes{'O', 'K', '\r', '\n'}});
    EXPECT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.result, "OK\r\n");

    // A stored block of "hello world" behind its big-endian length, in two pieces.
    const Bytes block = Wire().u8(0x4E).i32(20).i32(11).raw({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    const Bytes reply = Wire().raw({0, 0, 0, static_cast<std::uint8_t>(block.size())}).raw(block);
    // The cut falls after the 4-byte length and 2 bytes of the block, so the session must keep
    // reading until all 4 + 20 = 24 bytes are there.
    const Exchange compressed =
        Exchanged({Bytes(reply.begin(), reply.begin() + 6), Bytes(reply.begin() + 6, reply.end())});
    EXPECT_TRUE(compressed.ok) << compressed.error;
    EXPECT_EQ(compressed.result, "hello world");
}

TEST(NetUtilTest, ListServerRepliesCompressedByAnotherCompressorAreRead)
{
    const std::filesystem::path folder = Testing::SourcePath("tests/net/data/lz-blocks");
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const Bytes text = read(folder / "expanded/sentence-20000.bin");
    // A file that cannot be opened reads as empty, so this stops the test before it compares
    // nothing with nothing.
    ASSERT_EQ(text.size(), 20000u);
    for (const char* level : {"level1", "level3"}) {
        const Bytes block = read(folder / level / "sentence-20000.block");
        const auto length = static_cast<std::uint32_t>(block.size());
        const Bytes reply = Wire()
                                .raw({static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                                      static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)})
                                .raw(block);
        const Exchange exchange = Exchanged({reply});
        EXPECT_TRUE(exchange.ok) << level << ": " << exchange.error;
        EXPECT_EQ(exchange.result, std::string(text.begin(), text.end())) << level;
    }
}

TEST(NetUtilTest, APartialCompressedReplyEndingInCrLfIsNotTakenForText)
{
    const Bytes block = Wire().u8(0x4E).i32(13).i32(4).raw({'a', '\r', '\n', 'b'});
    const Bytes reply = Wire().raw({0, 0, 0, 13}).raw(block);
    // Without its last byte the reply ends in CR LF, just as a text reply does. The length of 13
    // says that a byte is still to come.
    const Exchange exchange = Exchanged({Bytes(reply.begin(), reply.end() - 1), Bytes(reply.end() - 1, reply.end())});
    EXPECT_TRUE(exchange.ok) << exchange.error;
    EXPECT_EQ(exchange.result, "a\r\nb");
}

TEST(NetUtilTest, ASilentServerFailsWithTheReceiveSizeError)
{
    const Exchange exchange = Exchanged({});
    EXPECT_FALSE(exchange.ok);
    EXPECT_EQ(exchange.error, "[NetUtil:TCPSession]recieve size error, recieve size:0");
    EXPECT_TRUE(exchange.result.empty());
}

TEST(NetUtilTest, FailuresOnTheWayAreLoggedAsExceptionsAndNamedInTheError)
{
    std::vector<Base::Log::Kind> kinds;
    // The sink is global and refers to the local vector, so the previous one must be back before
    // the test returns.
    const Base::Log::Sink previous =
        Base::Log::SetSink([&](Base::Log::Kind kind, std::string_view) { kinds.push_back(kind); });
    std::string result, error;
    EXPECT_FALSE(NetUtil::RunTCPSession("127.0.0.1", 1, "x", result, error));
    // The second call overwrites error. Its length complaint shows up although the port is the
    // same one that already failed.
    EXPECT_FALSE(NetUtil::RunTCPSession("127.0.0.1", 1, std::string(20000, 'x'), result, error));
    Base::Log::SetSink(previous);
    EXPECT_EQ(error, "  Exception: request too long");
    EXPECT_EQ(kinds, std::vector(2, Base::Log::Kind::Exception));
}

} // namespace
