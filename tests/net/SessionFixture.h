/*
 * Couples a client world with a ScriptedServer so that a test can play both ends of the connection
 * in turn. Start installs the link and the hooks, LogIn opens the connection, and Pump runs frames
 * until a condition holds. The hooks copy events and custom messages into lists, and a log sink
 * gathers log lines, for the test to inspect between frames. Start must come before LogIn. The
 * fixture does not empty the lists itself, so counts keep growing until a test clears them.
 */
#pragma once

#include "base/Log.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/hooks/LogicEvent.h"
#include "kernel/support/TestWorld.h"
#include "net/GameNetwork.h"
#include "net/ScriptedServer.h"
#include "net/Wire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Testing {

// A kernel world whose network link talks to a scripted server on the loopback interface.
class SessionFixture : public ::testing::Test {
protected:
    struct Event {
        DruneEngine::LogicEvent event;
        DruneEngine::VarList args;
    };

    SessionFixture()
    {
        m_PreviousSink = Base::Log::SetSink([this](Base::Log::Kind kind, std::string_view text) {
            // The lock allows lines to come from another thread while Logged searches the list.
            const std::scoped_lock lock(m_LogMutex);
            m_Log.emplace_back(kind, text);
        });
    }
    // The destructor body runs before the members die, so the sink stops writing to m_Log before
    // that list is gone. Lines logged while `world` is torn down go to the previous sink.
    ~SessionFixture() override { Base::Log::SetSink(m_PreviousSink); }

    // Installs the link and starts the world. Without a verifier, verification is switched off.
    void Start(std::shared_ptr<DruneEngine::IVerify> verifier = nullptr)
    {
        using DruneEngine::LogicEvent;
        auto link = std::make_unique<DruneEngine::GameNetwork>(world.world, verifier);
        // The world takes over the link in the next statement, so this plain pointer owns nothing
        // and is good only while the world keeps the link.
        network = link.get();
        world.world.SetServerLink(std::move(link));
        world.Start([&] {
            for (const LogicEvent event :
                 {LogicEvent::OnServerDisconnect, LogicEvent::OnServerError, LogicEvent::OnServerInfo,
                  LogicEvent::OnQueue, LogicEvent::OnServerClose, LogicEvent::OnRoleList, LogicEvent::OnRoleName,
                  LogicEvent::OnPrepareGame, LogicEvent::OnBattleStart, LogicEvent::OnRandomName, LogicEvent::OnLogged,
                  LogicEvent::OnAccountInfo})
                Note("world", event);
            Note("MainPlayer", LogicEvent::OnMainPlayerReady);
            Note("MainPlayer", LogicEvent::OnRecordCreate);
            kernel.AddCustomHook(
                "world", CustomID,
                [this](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args) {
                    // The arguments come without the custom ID: a server message with CustomID and
                    // "hi" leaves "hi" at index 0. The list is filled before onCustom runs, so the
                    // callback already finds the new entry.
                    customs.push_back(args.Clone());
                    if (onCustom)
                        onCustom(args);
                });
            kernel.AddCustomHook(
                "world", SettleID,
                [this](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) { ++settled; });
        });
        if (!verifier)
            kernel.SetOption(DruneEngine::DruneOption::Verify, false);
    }

    void Note(std::string_view logicClass, DruneEngine::LogicEvent event)
    {
        kernel.AddEventHook(
            logicClass, event,
            [this, event](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args) {
                events.push_back({event, args.Clone()});
                if (onEvent)
                    onEvent(event, args);
            });
    }

    // Frames until `done` holds, for at most `seconds` of real time. `dt` is the frame's game time.
    template <class Done>
    bool Pump(Done done, float dt = 0, double seconds = 3)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // The condition is tested after a frame, not before the first one, so a frame runs
            // even if it already holds.
            world.Frame(dt);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void PumpFor(double seconds, float dt = 0)
    {
        Pump([] { return false; }, dt, seconds);
    }

    // Logs in, accepts the connection and waits for the login message.
    // `loginID` is the first byte as it arrives: an encoding verifier may change it.
    Bytes LogIn(DruneEngine::ConnectType type = DruneEngine::ConnectType::New, std::uint8_t loginID = 2)
    {
        kernel.Login("127.0.0.1", server.port(), 4, "ann", "pw", type, 12, 13, "pc", 2);
        EXPECT_TRUE(server.Accept());
        std::optional<Bytes> login;
        EXPECT_TRUE(Pump([&] { return (login = server.Take(loginID)).has_value(); }));
        // A failed wait is reported but does not end the test; the caller then gets an empty
        // message and must check it before indexing.
        return login.value_or(Bytes());
    }

    // Sends and waits until the frame has been handled: a custom message of CustomID follows it as a marker.
    void SendAndSettle(const Bytes& bytes)
    {
        // The marker travels behind `bytes` on the same stream, so once it is counted the messages
        // before it have been handled. `bytes` must end with a whole frame, or the marker would
        // join the unfinished one. The wait fails while the client holds messages back, as it does
        // with a scene entry before GameReady.
        const int before = settled;
        server.Send(bytes);
        server.Send(Wire().u8(32).i16(1).u8(2).i32(SettleID).frame());
        EXPECT_TRUE(Pump([&] { return settled > before; }));
    }

    // Logs in to a world with the tables (Script, Hp; the record Bag of one DWord), a scene, the main player 7-1 and
    // one object "Thing" 8-1 with Hp 10.
    void EnterWorld()
    {
        Start();
        LogIn();
        // The entry below waits for this call, and the settle marker would wait behind it.
        kernel.GameReady();
        const auto noDest = [](Wire wire) { return wire.pos(0, 0, 0, 0).i16(0).i16(0).i16(0).i16(0).i16(0); };
        // The table gives the later numbers their meaning: property 0 is Script, a string, and
        // property 1 is Hp, an i32. The "Thing" message thus carries two properties, Script
        // "Thing" and Hp 10.
        Bytes script = Wire().u8(10).i16(2).cstr("Script").u8(7).cstr("Hp").u8(3).frame();
        const auto append = [&](const Bytes& more) { script.insert(script.end(), more.begin(), more.end()); };
        append(Wire().u8(11).i16(1).cstr("Bag").i16(1).u8(3).frame());
        append(Wire().u8(12).i32(0).id(7, 1).i16(1).i16(0).str("scene").i16(0).frame());
        append(noDest(Wire().u8(14).id(7, 1).pos(0, 0, 0, 0)).i16(1).i16(0).str("player").i16(0).frame());
        append(noDest(Wire().u8(14).id(8, 1).pos(0, 0, 0, 0)).i16(2).i16(0).str("Thing").i16(1).i32(10).i16(0).frame());
        SendAndSettle(script);
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(kernel.Exists(ThingID));
    }

    static constexpr DruneEngine::ObjectID PlayerID{7, 1};
    static constexpr DruneEngine::ObjectID ThingID{8, 1};

    int Count(DruneEngine::LogicEvent event) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.event == event; }));
    }
    bool Logged(std::string_view part)
    {
        const std::scoped_lock lock(m_LogMutex);
        return std::any_of(m_Log.begin(), m_Log.end(),
                           [&](const auto& line) { return line.second.find(part) != std::string::npos; });
    }
    bool Logged(Base::Log::Kind kind, std::string_view part)
    {
        const std::scoped_lock lock(m_LogMutex);
        return std::any_of(m_Log.begin(), m_Log.end(), [&](const auto& line) {
            return line.first == kind && line.second.find(part) != std::string::npos;
        });
    }

    static constexpr int CustomID = 7;
    // Differs from CustomID, so the markers do not show up in `customs`.
    static constexpr int SettleID = 8;

    // Declared before `world`, so it is destroyed after it.
    ScriptedServer server;
    TestWorld world;
    DruneEngine::IKernel& kernel = world.kernel;
    DruneEngine::GameNetwork* network = nullptr;
    std::vector<Event> events;
    std::vector<DruneEngine::VarList> customs;
    int settled = 0;
    std::function<void(const DruneEngine::IVarList&)> onCustom;
    std::function<void(DruneEngine::LogicEvent, const DruneEngine::IVarList&)> onEvent;

private:
    Base::Log::Sink m_PreviousSink;
    std::mutex m_LogMutex;
    std::vector<std::pair<Base::Log::Kind, std::string>> m_Log;
};

} // namespace Testing
