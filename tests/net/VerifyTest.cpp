/*
 * Tests how the client works with an outside verification library, using FakeVerify in its place.
 * The fake encodes by shifting bytes by one and builds its check from a byte sum, so a test can
 * undo the first and recompute the second. The session tests send messages through a real
 * connection and look at both the bytes and the calls the fake recorded. The last two tests use
 * the wrapper and the library loader alone, without a connection.
 */
#include "net/Verify.h"
#include "net/SessionFixture.h"

#include <numeric>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

// Stands in for the outside library. Its transformations are trivial on purpose: they only make each step visible.
class FakeVerify final : public IVerify {
public:
    Handle Verify_New() override { return &m_Self; }
    void Verify_Destory(Handle handle) override { destroyed = handle == &m_Self; }
    // Shows up as the version in the login, where a client with verification off sends 300.
    int Verify_GetMsgVersion() override { return 301; }
    int Verify_IncMsgSerial(Handle) override { return ++serial; }
    int Verify_GetMsgSerial(Handle) override { return serial; }
    int Verify_GetEncodeFunc(Handle) override { return 0; }
    int Verify_GetEncodeId(Handle) override { return 0; }
    int Verify_GetDynamicKey(Handle) override { return 0; }
    void Verify_EncodeMsgBuf(std::uint8_t* buffer, int length) override { Shift(buffer, length, 1); }
    void Verify_DecodeMsgBuf(std::uint8_t* buffer, int length) override { Shift(buffer, length, -1); }
    bool Verify_ChangeEncodeFunc(Handle, int key, int id, std::uint8_t* condition) override
    {
        // Needs a condition of at least 16 bytes; recording the last one shows that the block came
        // through to its end.
        changes.push_back({key, id, condition[15]});
        return true;
    }
    bool Verify_LoginEncodeFunc(std::uint8_t* account, int accountLength, std::uint8_t* password,
                                int passwordLength) override
    {
        // The lengths count the text alone: with a terminator included, the reversed text would
        // begin with it. "ann" becomes "nna".
        std::reverse(account, account + accountLength);
        std::reverse(password, password + passwordLength);
        return true;
    }
    bool Verify_EncodeFunc(Handle, std::uint8_t* input, int inputLength, std::uint8_t* output,
                           int outputLength) override
    {
        // Output bytes are the input's byte sum plus their index, cut to 8 bits. Check repeats
        // this formula, so the two must change together. Serial 101 and ID 3 sum to 104, which
        // gives the bytes 104 to 119.
        lastInput.assign(input, input + inputLength);
        const int sum = std::accumulate(input, input + inputLength, 0);
        for (int i = 0; i < outputLength; ++i)
            output[i] = static_cast<std::uint8_t>(sum + i);
        return true;
    }

    // What a server with the same library would do to read a client message.
    static Bytes Decoded(Bytes bytes)
    {
        Shift(bytes.data(), static_cast<int>(bytes.size()), -1);
        return bytes;
    }
    static Bytes Encoded(Bytes bytes)
    {
        Shift(bytes.data(), static_cast<int>(bytes.size()), 1);
        return bytes;
    }
    static Bytes Check(const Bytes& input)
    {
        const int sum = std::accumulate(input.begin(), input.end(), 0);
        Bytes check(16);
        for (int i = 0; i < 16; ++i)
            check[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum + i);
        return check;
    }

    // The first numbered message carries 101, which tells the library's serial from the 1 that the
    // client sends with verification off.
    int serial = 100;
    bool destroyed = false;
    Bytes lastInput;
    std::vector<std::array<int, 3>> changes;

private:
    // Wraps at the ends of a byte: encoding turns 0xFF into 0. It also turns 0xED into 0xEE, so
    // framing must come after encoding to escape it.
    static void Shift(std::uint8_t* buffer, int length, int by)
    {
        for (int i = 0; i < length; ++i)
            buffer[i] = static_cast<std::uint8_t>(buffer[i] + by);
    }

    int m_Self = 0;
};

class VerifyTest : public Testing::SessionFixture {};

TEST_F(VerifyTest, OutgoingMessagesAreCheckedAndEncodedAndIncomingOnesDecoded)
{
    const auto verifier = std::make_shared<FakeVerify>();
    Start(verifier);
    // Take compares the byte as it arrived, so the login's type 2 is looked up as 3.
    const Bytes login = FakeVerify::Decoded(LogIn(ConnectType::New, FakeVerify::Encoded({2})[0]));
    EXPECT_EQ(login, Wire()
                         .u8(2)
                         .i32(301)
                         .raw(Bytes(16, 0))
                         .str("nna")
                         .str("wp")
                         .i32(4)
                         .i32(0)
                         .i32(0)
                         .i32(12)
                         .i32(13)
                         .str("pc")
                         .i32(2)
                         .bytes());

    kernel.Custom(3, VarList{"go", std::int32_t{1}});
    std::optional<Bytes> custom;
    ASSERT_TRUE(Pump([&] { return (custom = server.Take(FakeVerify::Encoded({10})[0])).has_value(); }));
    // The check covers the serial and the custom ID; "go" and the 1 stay out of it.
    const Bytes check = FakeVerify::Check(Wire().i32(101).i32(3));
    EXPECT_EQ(FakeVerify::Decoded(*custom),
              Wire().u8(10).raw(check).i32(101).i16(3).u8(2).i32(3).u8(6).str("go").u8(2).i32(1).bytes());
    EXPECT_EQ(Bytes(world.world.serverData().GetVerifyData().begin(), world.world.serverData().GetVerifyData().end()),
              check)
        << "the check stays in the shared verify data";

    // The server switches the encoding; the reply carries the check of the address and the info.
    const Bytes info(32, 0x21);
    server.Send(Wire()
                    .raw(FakeVerify::Encoded(Wire().u8(3).raw(info).i32(5).i32(6).i32(0x0A0B0C0D).raw(Bytes(16, 9))))
                    .frame());
    std::optional<Bytes> reply;
    ASSERT_TRUE(Pump([&] { return (reply = server.Take(FakeVerify::Encoded({1})[0])).has_value(); }));
    ASSERT_EQ(verifier->changes.size(), 1u);
    EXPECT_EQ(verifier->changes[0], (std::array<int, 3>{5, 6, 9}));
    // The check takes the address before the info, while the reply carries them the other way
    // round. The sum is 46 + 32 * 33 = 1102, so the first check byte is 78.
    const Bytes checkInput = Wire().i32(0x0A0B0C0D).raw(info);
    EXPECT_EQ(FakeVerify::Decoded(*reply),
              Wire().u8(1).raw(info).i32(0x0A0B0C0D).raw(FakeVerify::Check(checkInput)).bytes());

    kernel.SelectObject(ObjectID(3, 4), 9);
    std::optional<Bytes> select;
    ASSERT_TRUE(Pump([&] { return (select = server.Take(FakeVerify::Encoded({7})[0])).has_value(); }));
    // Serial 102 follows the custom message's 101, so the encode reply between them took none.
    EXPECT_EQ(verifier->lastInput, Wire().i32(102).i32(9).i32(3).i32(4).bytes());
}

TEST_F(VerifyTest, WithoutAVerifierNothingIsSentOrDispatched)
{
    Start();
    kernel.SetOption(DruneOption::Verify, true);
    // LogIn would not do here, as it expects a login message and none is sent.
    kernel.Login("127.0.0.1", server.port(), 4, "ann", "pw", ConnectType::New, 12, 13, "pc", 2);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Pump([&] { return network->isConnected(); }));
    server.Send(Wire().u8(60).frame());
    // SendAndSettle's marker would not be dispatched either, so the test waits a fixed time.
    PumpFor(0.1);
    EXPECT_TRUE(server.Messages().empty());
    EXPECT_EQ(Count(LogicEvent::OnLogged), 0);
    EXPECT_TRUE(Logged("verification is on, but there is no verifier."));
}

TEST(VerifyWrapperTest, AShortEncodeReplyIsRefusedAndTheHandleIsDestroyed)
{
    const auto fake = std::make_shared<FakeVerify>();
    {
        // The inner scope ends the wrapper's life, while `fake` lives on to show that the handle
        // was given back.
        Verify verify(fake);
        MessageClientRetEncode reply;
        // One byte short of the 32 that an encode reply carries in the session test.
        reply.Info = Bytes(31, 1);
        EXPECT_THROW(verify.SendVerify(reply), std::length_error);
        MessageClientHeartbeat beat;
        EXPECT_TRUE(verify.SendVerify(beat));
        // Still empty: the refused reply did not get as far as Verify_EncodeFunc, and the
        // heartbeat passes without a check.
        EXPECT_TRUE(fake->lastInput.empty());
    }
    EXPECT_TRUE(fake->destroyed);
}

TEST(VerifyDllImportTest, AMissingLibraryAnswersNeutrallyAndSaysSoOnce)
{
    std::vector<std::string> lines;
    const auto previous = Base::Log::SetSink([&](Base::Log::Kind, std::string_view text) { lines.emplace_back(text); });
    // The test holds only where the library can't be loaded.
    VerifyDllImport library;
    EXPECT_EQ(library.Verify_New(), nullptr);
    EXPECT_EQ(library.Verify_GetMsgVersion(), 0);
    EXPECT_EQ(library.Verify_GetMsgVersion(), 0);
    std::uint8_t buffer[2]{1, 2};
    library.Verify_EncodeMsgBuf(buffer, 2);
    EXPECT_EQ(buffer[1], 2);
    // The sink refers to the local `lines`, so it has to be replaced before the test ends.
    Base::Log::SetSink(previous);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("can't load the verification library") != std::string::npos;
                            }),
              1);
}

} // namespace
