/*
 * Checks the helpers that shell code uses on top of the kernel: indexed properties, delayed and
 * dynamic commands, time stamps, positions and routines. A test starts a world with just the
 * modules it needs, then moves time on with RunFrames or RunSeconds and counts what was heard.
 * Order matters with delayed commands, since a listener has to be added before the command fires.
 * Components and routines are also checked for stopping when they are disabled or their object is
 * destroyed.
 */
#include "shell/support/ShellWorld.h"

#include "base/Statics.h"
#include "engine/core/Time.h"
#include "kernel/IKernel.h"
#include "shell/DelayCommandModule.h"
#include "shell/GOComponentBase.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropModule.h"
#include "shell/TimestampGetter.h"

#include <cstdlib>
#include <ctime>

using namespace Brell;
using namespace DruneEngine;
using namespace std::chrono;

namespace {

class KernelExtendTest : public Testing::ShellWorld {
protected:
    // Counts broadcasts of one command.
    struct Counter : Base::Tracked {
        int heard = 0;
        void Hear(ObjectID, ObjectID, const IVarList&) { ++heard; }
        LogicEventCallBack cb() { return {this, &Counter::Hear}; }
    };
};

class Listening final : public GOComponentBase {
public:
    int heard = 0;
    void Hear(ObjectID, ObjectID, const IVarList&) { ++heard; }

protected:
    // Runs at each enabling, so this subscription comes back after a pause, unlike those added
    // from outside.
    void OnEnable() override { AddDynamicCommand(CommandID::OnTaskEnd, {this, &Listening::Hear}); }
};

TEST_F(KernelExtendTest, IndexedPropertiesReadAsTheirNames)
{
    StartWorld({Make<ObjectPropModule>()});
    const ObjectID thing = Spawn({3, 7});
    // Written by name and read by index below, which shows that both reach the same value. Index
    // None has no property, and asking for it logs no error.
    kernel().SetInt(thing, "StarLevel", 4);

    EXPECT_EQ(kernel().GetInt(thing, ObjectPropName::StarLevel), 4);
    EXPECT_FALSE(kernel().HasProp(thing, ObjectPropName::None));
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(KernelExtendTest, ADelayedCommandFiresOnceAfterTheShortestDelay)
{
    StartWorld({&DelayCommandModule::S()});
    Counter counter;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnDateUpdate, counter.cb());

    // The 50 ms are raised to a minimum: nothing is heard by 0.18 s, and the command has fired by
    // 0.24 s.
    KernelExtend::CommandDelayDynamic(kernel(), CommandID::OnDateUpdate, 50);
    RunSeconds(0.1);
    // Joins the request already pending: it neither puts off the first firing nor adds another, as
    // the last wait runs well past its 1000 ms.
    KernelExtend::CommandDelayDynamic(kernel(), CommandID::OnDateUpdate, 1000);
    RunSeconds(0.08);
    EXPECT_EQ(counter.heard, 0);

    RunSeconds(0.06);
    EXPECT_EQ(counter.heard, 1);
    RunSeconds(1.5);
    EXPECT_EQ(counter.heard, 1);
}

TEST_F(KernelExtendTest, AListenerMayAskForTheCommandItHears)
{
    StartWorld({&DelayCommandModule::S()});
    int heard = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnDateUpdate, [&](ObjectID, ObjectID, const IVarList&) {
        ++heard;
        // The request being served must no longer count as pending here, or this one would be
        // merged into it and lost. Even a delay of 0 waits for the minimum, so half a second has
        // room for two firings and not for an endless loop.
        KernelExtend::CommandDelayDynamic(kernel(), CommandID::OnDateUpdate, 0);
    });
    KernelExtend::CommandDelayDynamic(kernel(), CommandID::OnDateUpdate, 0);

    RunSeconds(0.5);
    EXPECT_EQ(heard, 2);
}

TEST_F(KernelExtendTest, ClientTimeIsReadOncePerFrame)
{
    StartWorld();
    RunFrames();
    const std::int64_t first = KernelExtend::GetClientTimeStamp();
    // The clock moves on, but the stamp stays the same until the next frame, so code within one
    // frame sees a single time.
    Engine::Time::Skip(5ms);
    EXPECT_EQ(KernelExtend::GetClientTimeStamp(), first);
    RunFrames();
    EXPECT_GT(KernelExtend::GetClientTimeStamp(), first);
}

TEST_F(KernelExtendTest, MidnightUsesTheZoneOffsetOfToday)
{
    const char* previous = std::getenv("TZ");
    // Copied, because the pointer from getenv may no longer be valid after setenv.
    const std::string kept = previous ? previous : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    Base::ResetStatics(); // back to the real clock, which follows TZ

    // 2024-07-15 09:30 in Berlin, in summer time (UTC+2); midnight there is 22:00 UTC the day before.
    const auto moment = sys_days(2024y / July / 15) + 7h + 30min;
    // With the winter offset of one hour the result would be 23:00 UTC instead.
    const auto expected = sys_days(2024y / July / 14) + 22h;
    EXPECT_EQ(LocalMidnightTimestamp(moment), duration_cast<milliseconds>(expected.time_since_epoch()).count());

    // TZ belongs to the whole process, so it is put back for the tests that follow. The check
    // above is an EXPECT, which lets this run even when it fails.
    if (previous)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(KernelExtendTest, PositionsAreVectorsAndDistancesIgnoreHeightOnTheGround)
{
    StartWorld();
    const ObjectID low = Spawn({3, 1}, {1, 0, 1});
    const ObjectID high = Spawn({3, 2}, {1, 5, 1});

    // The objects differ only in height, by 5, so the ground distance is 0.
    EXPECT_FLOAT_EQ(KernelExtend::Distance2D(kernel(), low, high), 0);
    EXPECT_FLOAT_EQ(KernelExtend::Distance(kernel(), low, high), 5);

    KernelExtend::SetPosition(kernel(), low, {4, 0, 5});
    EXPECT_EQ(KernelExtend::GetPosition(kernel(), low), Engine::Vec3(4, 0, 5));
    EXPECT_EQ(KernelExtend::GetPosition(kernel().Find(low)), Engine::Vec3(4, 0, 5));
    // An unknown object gives the zero vector, which cannot be told from a real position at the
    // origin.
    EXPECT_EQ(KernelExtend::GetPosition(kernel(), {9, 9}), Engine::Vec3(0));
}

// Counts before it first waits, so starting it already gives 1. It has no end of its own and
// writes through the pointer, so it must be stopped before the counter goes out of scope.
Engine::Routine CountFrames(int* frames)
{
    for (;;) {
        ++*frames;
        co_await Engine::NextFrame{};
    }
}

TEST_F(KernelExtendTest, RoutinesRunOnTheObjectAndEndWithIt)
{
    StartWorld();
    const ObjectID thing = Spawn({3, 1});
    int frames = 0;
    const Engine::RoutineHandle routine = KernelExtend::StartCoroutine(kernel(), thing, CountFrames(&frames));
    RunFrames(3);
    // One count at the start and one for each of the three frames.
    EXPECT_EQ(frames, 4);

    kernel().Destroy(thing);
    RunFrames(2);
    EXPECT_FALSE(routine.isRunning());

    // With the object gone the routine is not started, and the handle returned is already not
    // running.
    EXPECT_FALSE(KernelExtend::StartCoroutine(kernel(), thing, CountFrames(&frames)).isRunning());
    EXPECT_TRUE(m_Log.Contains("[Kernel:StartCoroutine]can't find object."));

    int global = 0;
    const Engine::RoutineHandle lasting = KernelExtend::StartCoroutineGlobal(CountFrames(&global));
    RunFrames(2);
    // The count stands at 3 by now, one at the start and two frames, and must stay there.
    KernelExtend::StopCoroutineGlobal(lasting);
    RunFrames(2);
    EXPECT_EQ(global, 3);
}

TEST_F(KernelExtendTest, AComponentHearsCommandsOnlyWhileEnabled)
{
    StartWorld();
    const ObjectID thing = Spawn({3, 1});
    auto* component = kernel().AddComponent<Listening>(thing);
    component->AddDynamicCommand(CommandID::OnTaskEnd, {component, &Listening::Hear}); // a repeat changes nothing
    component->AddDynamicCommand(CommandID::OnTaskStart, {component, &Listening::Hear});

    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    EXPECT_EQ(component->heard, 1);

    // Disabling removes both subscriptions. Enabling runs OnEnable, which restores OnTaskEnd
    // alone, so OnTaskStart is gone until somebody adds it again.
    component->SetEnable(false);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskStart);
    EXPECT_EQ(component->heard, 1);

    component->SetEnable(true);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    EXPECT_EQ(component->heard, 2);
    EXPECT_FALSE(component->Contains(CommandID::OnTaskStart, {component, &Listening::Hear}));
}

} // namespace
