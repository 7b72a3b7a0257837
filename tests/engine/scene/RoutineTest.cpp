/*
 * Runs coroutines on a host node and checks in which frame each goes on, and that ending one from
 * inside stops what awaits it too. Marks carry the frame count, which starts at 0 with the
 * fixture's fresh engine.
 */
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

class RoutineTest : public Testing::EngineTest {
protected:
    void Mark(const std::string& name) { m_Marks += name + std::to_string(Time::frameCount()) + ' '; }

    template <class Wait>
    Routine MarkAfter(Wait wait, std::string name)
    {
        // Wait and name are taken by value, so that the suspended coroutine owns them after the
        // caller's temporaries are gone.
        co_await std::move(wait);
        Mark(name);
    }

    Routine Run(std::function<void()> step)
    {
        // By the time step runs, StartRoutine has returned and the test's handle is set.
        co_await NextFrame{};
        step();
        co_await NextFrame{};
        Mark("survived");
    }

    Node& m_Host = Node::Create("host");
    std::string m_Marks;
};

TEST_F(RoutineTest, EachKindOfWaitEndsInItsFrameInStartOrder)
{
    // An empty routine has nothing to wait for, so its mark falls in frame 0, inside StartRoutine.
    // The 0.1 s wait takes 5 frames of 0.02 s.
    const RoutineHandle finished = m_Host.StartRoutine(MarkAfter(Routine(), "empty"));
    const RoutineHandle timed = m_Host.StartRoutine(MarkAfter(WaitSeconds{0.1f}, "timed"));
    m_Host.StartRoutine(MarkAfter(MarkAfter(NextFrame{}, "inner"), "outer"));
    m_Host.StartRoutine(MarkAfter(finished, "finished"));
    m_Host.StartRoutine(MarkAfter(timed, "joined"));
    RunFrames(10);
    EXPECT_EQ(m_Marks, "empty0 inner1 outer1 finished1 timed5 joined5 ");
}

TEST_F(RoutineTest, NestedRoutineCanEndItsOwnRunInEveryWay)
{
    RoutineHandle handle;
    const std::function<void(Node&)> endings[] = {
        [&](Node&) { handle.Stop(); },
        [](Node& host) { host.StopAllRoutines(); },
        [](Node& host) { host.SetActive(false); },
        [](Node& host) { host.Destroy(); },
        [](Node&) { throw std::runtime_error("boom"); },
    };
    for (const auto& end : endings) {
        Node& host = Node::Create();
        handle = host.StartRoutine(MarkAfter(Run([&] { end(host); }), "parent"));
        RunFrames(3);
        EXPECT_FALSE(handle.isRunning());
        EXPECT_EQ(m_Marks, "");
    }
    EXPECT_EQ(m_Log.Count("boom"), 1);

    m_Host.StartRoutine(MarkAfter(NextFrame{}, "next"));
    // The handle's routine has ended, so this must not touch the new one. Five endings took 15
    // frames, hence "next16".
    handle.Stop();
    RunFrames();
    EXPECT_EQ(m_Marks, "next16 ");
}

} // namespace
} // namespace Engine
