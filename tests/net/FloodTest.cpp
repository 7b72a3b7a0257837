#include "net/PeerLog.h"
#include "net/SessionFixture.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;
using Clock = std::chrono::steady_clock;

// The resident memory of the whole test program, in bytes.
std::int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

double ProcessorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A server that floods the client while the game runs at about 60 frames a second. The flood is bounded in chunks
// and in time; TIMBERYARD_FLOOD_SECONDS lengthens it, to measure how the client holds up over a longer flood.
class FloodTest : public Testing::SessionFixture {
protected:
    struct Figures {
        std::size_t chunksSent = 0;
        int peakQueuedFrames = 0;
        int peakRecvBuffer = 0;
        std::int64_t peakGrowth = 0;
        std::int64_t lines = 0;
        double seconds = 0;
        double processorSeconds = 0;
        bool disconnected = false;
        std::string reason;
    };

    // Every line is counted here; the fixture's own list would take the memory that is measured.
    FloodTest()
    {
        m_FixtureSink = Base::Log::SetSink([this](Base::Log::Kind, std::string_view text) {
            ++m_Lines;
            const std::scoped_lock lock(m_Mutex);
            if (m_Kept.size() < 5000)
                m_Kept.emplace_back(text);
        });
    }
    ~FloodTest() override { Base::Log::SetSink(m_FixtureSink); }

    // By default the game is busy elsewhere while the server floods (as in a long load): nothing is delivered, so the
    // flood must be stopped by the client's own bounds, however fast this build delivers. TIMBERYARD_FLOOD_SECONDS
    // measures the client over a longer flood while the game runs at about 60 frames a second, as a player's would.
    static double FloodSeconds()
    {
        const char* text = std::getenv("TIMBERYARD_FLOOD_SECONDS");
        return text ? std::atof(text) : 3;
    }
    static bool GameRunsDuringTheFlood() { return std::getenv("TIMBERYARD_FLOOD_SECONDS") != nullptr; }

    // Kept lines: the first few thousand, so that a flood of lines cannot take the memory that is measured.
    std::vector<std::string> Kept()
    {
        const std::scoped_lock lock(m_Mutex);
        return m_Kept;
    }
    std::int64_t CountKept(std::string_view part)
    {
        const std::vector<std::string> kept = Kept();
        return std::count_if(kept.begin(), kept.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // Frames waiting in the client: cut by its receive thread and not yet handed to the session.
    int QueuedFrames()
    {
        const std::shared_ptr<NetClient>& client = network->netClient();
        if (!client)
            return 0;
        VarList dump;
        client->Dump(dump);
        int queued = 0;
        for (int i = 0; i + 1 < dump.count(); ++i) {
            if (dump.GetVarType(i) == VarType::String &&
                (dump.GetString(i) == "RecvMsgList:" || dump.GetString(i) == "m_ProcessMsgList:"))
                queued += dump.GetInt32(i + 1);
        }
        return queued;
    }

    // Sends `chunk` up to `chunks` times within `seconds` from a thread of its own, then lets the game run for a
    // moment. The session is started by the test.
    Figures Flood(const Bytes& chunk, std::size_t chunks, double seconds)
    {
        const std::int64_t linesBefore = m_Lines;
        Figures figures;
        onEvent = [&](LogicEvent event, const IVarList& args) {
            if (event == LogicEvent::OnServerDisconnect)
                figures.reason = args.GetString(0);
        };
        const std::int64_t before = ResidentBytes();
        const double processorBefore = ProcessorSeconds();
        const auto start = Clock::now();
        const auto deadline =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::atomic<bool> done = false;
        std::thread flooder([&] {
            figures.chunksSent = server.Flood(chunk, chunks, deadline);
            done = true;
        });
        const auto frame = [&](bool gameRuns) {
            figures.peakQueuedFrames = std::max(figures.peakQueuedFrames, QueuedFrames());
            if (network->hasClient())
                figures.peakRecvBuffer = std::max(figures.peakRecvBuffer, network->netClient()->recvBufferSize());
            figures.peakGrowth = std::max(figures.peakGrowth, ResidentBytes() - before);
            if (gameRuns) {
                world.Frame(0);
                events.clear();
            }
            if (!network->hasClient())
                figures.disconnected = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        };
        while (!done)
            frame(GameRunsDuringTheFlood());
        for (const auto settled = Clock::now() + std::chrono::milliseconds(300); Clock::now() < settled;)
            frame(true);
        flooder.join();
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        figures.processorSeconds = ProcessorSeconds() - processorBefore;
        figures.lines = m_Lines - linesBefore;
        std::cout << "flood of " << chunk.size() << "-byte chunks: " << figures.chunksSent << " sent in "
                  << figures.seconds << " s (" << figures.processorSeconds << " s of processor time); at most "
                  << figures.peakQueuedFrames << " frames queued, receive buffer " << figures.peakRecvBuffer
                  << " bytes, resident memory grew by " << figures.peakGrowth / 1e6 << " MB at most; " << figures.lines
                  << " log lines; " << (figures.disconnected ? "disconnected" : "still connected") << "\n";
        if (std::getenv("TIMBERYARD_FLOOD_SECONDS")) {
            for (const std::string& line : Kept())
                std::cout << "  " << line << "\n";
        }
        return figures;
    }

    static Bytes Repeat(const Bytes& frame, int times)
    {
        Bytes chunk;
        for (int i = 0; i < times; ++i)
            chunk.insert(chunk.end(), frame.begin(), frame.end());
        return chunk;
    }

    std::atomic<std::int64_t> m_Lines = 0;

private:
    Base::Log::Sink m_FixtureSink;
    std::mutex m_Mutex;
    std::vector<std::string> m_Kept;
};

constexpr std::int64_t MemoryBound = 16 * 1000 * 1000;

// The resident memory of a sanitized build also holds the sanitizer's own records of every byte.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool MeasuresMemory = false;
#else
constexpr bool MeasuresMemory = true;
#endif

TEST_F(FloodTest, APeerThatFloodsValidFramesIsDisconnectedWithinTheMemoryBound)
{
    // A view adjustment for a view that does not exist: eight bytes on the wire, and nothing to do.
    const Bytes frame = Wire().u8(24).i16(3).i16(8).u8(0).frame();
    ASSERT_EQ(frame.size(), 8u);
    EnterWorld();
    const Figures figures = Flood(Repeat(frame, 512), 200000, FloodSeconds());
    EXPECT_TRUE(figures.disconnected);
    EXPECT_NE(figures.reason.find("floods the client"), std::string::npos) << figures.reason;
    EXPECT_LE(figures.peakQueuedFrames, NetClient::MaxQueuedFrames);
    if (MeasuresMemory) {
        EXPECT_LT(figures.peakGrowth, MemoryBound);
    }
    EXPECT_EQ(CountKept("[Net Error]"), 1);
    EXPECT_EQ(CountKept("floods the client"), 1);
    EXPECT_LT(figures.lines, 20);
}

TEST_F(FloodTest, APeerThatFloodsEmptyFramesIsDisconnectedAndItsLinesAreBounded)
{
    EnterWorld();
    const Figures figures = Flood(Repeat(Bytes{0xEE, 0xEE}, 2048), 200000, FloodSeconds());
    EXPECT_TRUE(figures.disconnected);
    EXPECT_LE(figures.peakQueuedFrames, NetClient::MaxQueuedFrames);
    if (MeasuresMemory) {
        EXPECT_LT(figures.peakGrowth, MemoryBound);
    }
    EXPECT_LE(figures.peakRecvBuffer, 4 * NetClient::MaxFrameLength);
    EXPECT_EQ(CountKept("floods the client"), 1);
    EXPECT_LT(figures.lines, 100);
}

TEST_F(FloodTest, FramesHeldUntilTheGameIsReadyAreBoundedToo)
{
    // While the session holds messages (as it does from entering a scene until the game is ready) it keeps a copy of
    // every frame. The frames come slowly enough for the client to deliver them.
    EnterWorld();
    network->SetStopProcessMessage(true);
    std::string reason;
    onEvent = [&](LogicEvent event, const IVarList& args) {
        if (event == LogicEvent::OnServerDisconnect)
            reason = args.GetString(0);
    };
    const Bytes chunk = Repeat(Wire().u8(24).i16(3).i16(8).u8(0).frame(), 1024);
    for (int i = 0; i < 300 && network->hasClient(); ++i) {
        server.Flood(chunk, 1, Clock::now() + std::chrono::seconds(1));
        world.Frame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_FALSE(network->hasClient());
    EXPECT_NE(reason.find("the server floods the client: 16384 frames of"), std::string::npos) << reason;
    EXPECT_NE(reason.find("are held"), std::string::npos) << reason;
    EXPECT_EQ(CountKept("floods the client"), 1);
}

TEST_F(FloodTest, BadFramesLogABoundedNumberOfLinesAndCountTheRest)
{
    EnterWorld();
    const std::int64_t linesBefore = m_Lines;
    const Bytes burst = Repeat(Bytes{0xEE, 0xEE}, 200);
    int sent = 0;
    const auto start = Clock::now();
    while (Clock::now() < start + std::chrono::milliseconds(1500)) {
        server.Send(burst);
        sent += 200;
        world.Frame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Long enough for every frame to be delivered and the last window to be told.
    PumpFor(1.5);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(network->isConnected());

    std::int64_t written = 0;
    std::int64_t leftOut = 0;
    for (const std::string& line : Kept()) {
        if (line.find("an empty message was dropped") != std::string::npos)
            ++written;
        if (const auto at = line.find(" more lines about what the server sent were left out"); at != std::string::npos)
            leftOut += std::stoll(line.substr(line.find(']') + 1, at));
    }
    EXPECT_EQ(written + leftOut, sent) << "every dropped frame is written or counted";
    EXPECT_GT(leftOut, 0);
    EXPECT_LE(written, PeerLog::LinesPerSecond * (static_cast<std::int64_t>(seconds) + 1));
    EXPECT_LE(m_Lines - linesBefore, (PeerLog::LinesPerSecond + 1) * (static_cast<std::int64_t>(seconds) + 1) + 5);
}

} // namespace
