/*
 * Drives the Timer singleton, its daily broadcast and the separate TimerClass sets by hand, so
 * that the moment of each firing is known. The Timer runs on engine steps, while a TimerClass
 * knows only the time passed to Update. Callbacks mostly record what fired, and comparing the
 * whole record catches missing, surplus and misordered firings alike. Several tests change the
 * timers from inside a callback, while the pass that called it is still under way.
 */
#include "foundation/timing/Timer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/support/EngineTest.h"
#include "foundation/CommandID.h"
#include "foundation/timing/TimerClass.h"
#include "kernel/support/TestWorld.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using namespace std::chrono_literals;

class TimerTest : public Testing::EngineTest {
protected:
    // A quarter of a second is exact in binary, so due times and clocks compare without rounding.
    static constexpr double Frame = 0.25;

    static void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            Engine::Runtime::Step(Frame);
    }

    // Local time of day on the engine's clock, which moves with the steps, so times set from it
    // stay in line with the frames run.
    static Timer::LocalTime LocalNow()
    {
        return Timer::LocalTime(Engine::Time::now().time_since_epoch() + Engine::Time::zoneOffset());
    }

    Timer& timer = *Timer::S();
};

TEST_F(TimerTest, FiresInTheFirstFramePastItsDueTimeAndRepeatsFromThere)
{
    std::vector<std::pair<int, double>> firings;
    const int id = timer.Post2Scale([&](int tick) { firings.emplace_back(tick, Engine::Time::time()); }, 1, 3);
    // Twenty frames reach 5.0. A fourth firing would be due at 4.75 and show up in that last frame
    // if the count of 3 were not kept.
    Frames(20);

    // Due at 1.0, so not in the frame at 1.0; each repeat counts from the frame that fired.
    const std::vector<std::pair<int, double>> expected{{1, 1.25}, {2, 2.5}, {3, 3.75}};
    EXPECT_EQ(firings, expected);
    // Cancel tells whether the timer was still there. After its last firing it has already gone.
    EXPECT_FALSE(Timer::Cancel(id));
}

TEST_F(TimerTest, CallbacksMayCancelReplaceOrDestroyTheirOwner)
{
    struct Owner : Base::Tracked {
        void Tick(int) { ADD_FAILURE() << "a destroyed owner was called"; }
        TimerHelper timers;
    };
    std::map<std::string, int> firings;
    const auto note = [&](std::string what) { return [&firings, what](int) { ++firings[what]; }; };

    // Declared before the call because the callback captures it by reference. It is read only when
    // the timer fires, and by then the id has been assigned.
    int cancelling = 0;
    cancelling = timer.Post2Scale(
        [&](int tick) {
            ++firings["cancels itself"];
            if (tick == 2)
                Timer::Cancel(cancelling);
        },
        0, Timer::Forever);
    timer.Post2Scale(
        [&](int) {
            ++firings["replaces itself"];
            timer.Post2Scale(note("replacement"), 0);
        },
        0);

    auto owner = std::make_unique<Owner>();
    owner->timers.Add(timer.Post2Scale(
        [&](int) {
            ++firings["destroys its owner"];
            // Destroying the owner also destroys the TimerHelper that holds this very timer, so
            // the callback must stay intact until it returns.
            owner.reset();
        },
        0));
    owner->timers.Add(timer.Post2Scale(note("cancelled by the owner"), 0.5f));
    // This timer is not added to the helper. It ends because its target is Tracked and no longer
    // exists when the timer comes due.
    timer.Post2Scale({owner.get(), &Owner::Tick}, 0.5f, Timer::Forever);

    Frames(1);
    EXPECT_FALSE(firings.contains("replacement")) << "a timer due at once waits for the next frame";
    // Nine frames reach 2.25, well past the due times at 0.5, so the cancelled timers had their
    // chance to fire.
    Frames(8);
    const std::map<std::string, int> expected{
        {"cancels itself", 2}, {"replaces itself", 1}, {"replacement", 1}, {"destroys its owner", 1}};
    EXPECT_EQ(firings, expected);
}

TEST_F(TimerTest, ACallbackThatThrowsEndsItsTimerAndTheOthersWaitAFrame)
{
    // Posted first so that it runs first. Its exception ends the pass for this frame, and the
    // second timer, due at 0.1, is left for the next one.
    const int failing = timer.Post2Scale([](int) { throw std::runtime_error("snapped"); }, 0, Timer::Forever);
    int later = 0;
    timer.Post2Scale([&](int) { ++later; }, 0.1f);

    Frames(1);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(m_Log.Contains("snapped"));
    // The timer was to run forever, but the throw removed it, so there is nothing left to cancel.
    EXPECT_FALSE(Timer::Cancel(failing));
    Frames(1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(m_Log.Count("snapped"), 1);
}

TEST_F(TimerTest, ATimeOfDayInThePastFiresAtOnceAndWarnsFromOneSecondOn)
{
    std::vector<std::string> fired;
    const auto note = [&](std::string what) { return [&fired, what](int) { fired.push_back(what); }; };
    timer.Post2Really(note("half a second ago"), LocalNow() - 500ms);
    EXPECT_FALSE(m_Log.Contains("Timer Set Pass Time..."));
    timer.Post2Really(note("two seconds ago"), LocalNow() - 2s);
    EXPECT_EQ(m_Log.Count("Timer Set Pass Time..."), 1);
    timer.Post2Really(note("in three seconds"), LocalNow() + 3s);

    Frames(1);
    EXPECT_EQ(fired.size(), 2u);
    // Twelve frames end exactly at 3.0, the due time, which does not count as past it. The
    // thirteenth, at 3.25, fires.
    Frames(11);
    EXPECT_EQ(fired.size(), 2u);
    Frames(1);
    EXPECT_EQ(fired.back(), "in three seconds");
}

TEST_F(TimerTest, ANewDayIsBroadcastOnceAtTheNextCheck)
{
    using namespace std::chrono;
    // Half a minute before midnight in a zone two hours east.
    Engine::Time::UseManualClock(sys_days(2025y / June / 2) + 21h + 59min + 30s, 2h);
    Testing::TestWorld world;
    int broadcasts = 0;
    world.Start([&] {
        world.kernel.AddDynamicCommand(
            static_cast<int>(CommandID::OnDateUpdate),
            [&](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) { ++broadcasts; });
    });

    // The local day changes 30 seconds in; the check runs once a minute.
    for (int second = 0; second < 60; ++second)
        Engine::Runtime::Step(1);
    EXPECT_EQ(broadcasts, 0);
    // These two minutes span more than one check. The later one sees the same day and must not
    // broadcast again.
    for (int second = 0; second < 120; ++second)
        Engine::Runtime::Step(1);
    EXPECT_EQ(broadcasts, 1);
}

TEST(TimerClassTest, CountsFromTheOwnersClockAndDropsATimerAfterItsLastFiring)
{
    TimerClass timers;
    std::vector<std::pair<std::string, float>> firings;
    const auto note = [&](std::string what) {
        return [&firings, what](float delta) { firings.emplace_back(what, delta); };
    };

    // Sets the clock that new timers count from: added at 50 with an interval of 10, they are
    // first due at 60.
    timers.Update(50);
    timers.Add("forever", note("forever"), 10);
    timers.AddCount("twice", note("twice"), 10, 2);
    // The name is still in use, so the second timer is refused and the first stays as it was.
    EXPECT_FALSE(timers.AddCount("twice", note("again"), 1, 1));
    // At 61 both fire with 11 seconds since 50. The next turn counts from 61, so 70 is too early
    // for 71, and at 80 the delta is 19.
    for (const float now : {59.0f, 61.0f, 70.0f, 80.0f})
        timers.Update(now);

    const std::vector<std::pair<std::string, float>> expected{
        {"forever", 11}, {"twice", 11}, {"forever", 19}, {"twice", 19}};
    EXPECT_EQ(firings, expected);
    EXPECT_FALSE(timers.FindTimer("twice"));
    EXPECT_TRUE(timers.AddCount("twice", note("revived"), 10, 1));
}

TEST(TimerClassTest, ATimerRemovedAfterItsTurnKeepsItsPlaceUntilTheNextPass)
{
    TimerClass timers;
    std::string order;
    const auto note = [&](char name) { return [&order, name](float) { order += name; }; };
    timers.Update(1);
    timers.Add("a", note('a'), 1);
    timers.Add("b", note('b'), 1);
    timers.Add(
        "remover", [&](float) { timers.RemoveTimer("a"); }, 1);
    timers.Update(2);
    EXPECT_FALSE(timers.FindTimer("a"));
    // The removed timer has left its name free but still holds its place before b. The new one
    // takes that place, so the second pass gives Ab and not bA.
    EXPECT_TRUE(timers.AddCount("a", note('A'), 1, -1));
    timers.Update(3);
    EXPECT_EQ(order, "abAb");
}

TEST(TimerClassTest, ACallbackMayClearTheSetThatRunsIt)
{
    TimerClass timers;
    int firings = 0;
    timers.Update(1);
    timers.Add(
        "clears",
        [&](float) {
            ++firings;
            // Empties the set while Update is still going through it, and drops the callback that
            // is running. Nothing further down may fire in this pass.
            timers.ClearTimer();
        },
        1);
    timers.Add(
        "too late", [](float) { ADD_FAILURE(); }, 1);
    timers.Update(2);
    timers.Update(4);
    EXPECT_EQ(firings, 1);
    EXPECT_FALSE(timers.FindTimer("clears"));
}

} // namespace
} // namespace Brell
