/*
 * Checks how a world initialises, finds and steps its logic modules, and how fatal and assert
 * messages reach the hooks of the world class. StepModule and Recorder write into one trace, which
 * shows how module steps and object steps interleave within a frame. Start takes a callback for
 * registering hooks and a list of modules, and Frame then runs the steps. The last test builds its
 * worlds by hand because it depends on the order in which they are made, started and destroyed.
 */
#include "kernel/modules/LogicModuleSet.h"
#include "kernel/modules/TLogicModule.h"
#include "kernel/objects/SceneFactory.h"
#include "kernel/support/TestWorld.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <thread>

namespace DruneEngine {
namespace {

using testing::ElementsAre;

using Trace = std::vector<std::string>;

// Notes each frame step that it is called for, whether it names that step or not.
class StepModule : public ILogicModule {
public:
    // The named steps go to the base class and are not checked again in the step methods. A call
    // for a step that was not named therefore shows up in the trace.
    StepModule(Trace& trace, std::string name, ModuleStep steps) : ILogicModule(steps), m_Trace(trace), m_Name(name) {}

    // Has to be set before Start, which is when OnInit runs. An empty function does nothing.
    std::function<void()> onInit;

protected:
    void OnInit() override
    {
        if (onInit)
            onInit();
    }
    void OnUpdate() override { m_Trace.push_back(m_Name + " update"); }
    void OnLateUpdate() override { m_Trace.push_back(m_Name + " late"); }

private:
    Trace& m_Trace;
    std::string m_Name;
};

// Adds no behaviour to StepModule. It gives the lookup test a class whose base is a module class
// too.
class DerivedModule final : public StepModule {
public:
    explicit DerivedModule(Trace& trace) : StepModule(trace, "derived", ModuleStep::None) {}
};

class SingleModule final : public TLogicModule<SingleModule> {
public:
    SingleModule() : TLogicModule(ModuleStep::LateUpdate) {}

    // Belongs to the one shared instance and is never set back here, so it adds up over every
    // world that steps this module.
    int lateSteps = 0;

private:
    void OnLateUpdate() override { ++lateSteps; }
};

struct Recorder : ComponentBase {
    void OnUpdate() override { trace->push_back("object update"); }
    void OnLateUpdate() override { trace->push_back("object late"); }

    Trace* trace = nullptr;
};

class ModulesTest : public testing::Test, public Testing::TestWorld {
protected:
    Testing::LogCapture m_Log;
    Trace m_Trace;
};

TEST_F(ModulesTest, AModuleIsCalledOnlyForTheStepsItNamesAroundTheObjectsSteps)
{
    StepModule quiet(m_Trace, "quiet", ModuleStep::None);
    StepModule late(m_Trace, "late", ModuleStep::LateUpdate);
    StepModule both(m_Trace, "both", ModuleStep::Update | ModuleStep::LateUpdate);
    Start({}, {&quiet, &late, &both, &SingleModule::S()});
    kernel.AddComponent<Recorder>(Spawn({1, 1}))->trace = &m_Trace;

    Frame();
    // Objects update before modules, but take their late step after them. Modules run in the order
    // given to Start, so "late" comes before "both". The module that names no step never appears,
    // though it still counts among the four registered ones.
    EXPECT_THAT(m_Trace, ElementsAre("object update", "both update", "late late", "both late", "object late"));
    EXPECT_EQ(SingleModule::S().lateSteps, 1);
    EXPECT_EQ(kernel.GetAllModule().size(), 4);
}

TEST_F(ModulesTest, ModulesAreFoundByTheirExactClassOrName)
{
    DerivedModule derived(m_Trace);
    Start({}, {&derived});

    EXPECT_EQ(kernel.GetModule<DerivedModule>(), &derived);
    // A DerivedModule is also a StepModule, yet asking for the base class finds nothing, because
    // only the exact class matches.
    EXPECT_EQ(kernel.GetModule<StepModule>(), nullptr);
    // The name is the full one, with the namespaces written out.
    EXPECT_EQ(kernel.GetModule("DruneEngine::(anonymous namespace)::DerivedModule"), &derived);
}

TEST_F(ModulesTest, AFailingInitStopsNoOtherAndTheRegistrationWindowClosesAfterIt)
{
    StepModule failing(m_Trace, "failing", ModuleStep::Update);
    StepModule registering(m_Trace, "registering", ModuleStep::None);
    const auto noBeat = [](ObjectID, float) {};
    // Thrown from the first module's init, so that the second module shows whether initialisation
    // goes on.
    failing.onInit = [] { throw std::runtime_error("broken table"); };
    registering.onInit = [&] {
        // Registration is allowed here because a module is being initialised. The same kind of
        // call is refused once Start has returned.
        EXPECT_TRUE(kernel.RegisterHeartBeat("beat", noBeat));
        EXPECT_TRUE(world.sceneFactory().world() == nullptr);
        // The logger's handlers need the world object, which does not exist yet.
        Debugger::LogFatal("too early");
    };
    Start({}, {&failing, &registering});

    EXPECT_TRUE(m_Log.Contains("broken table"));
    // No module is being initialised any more, and that is the state in which registering is
    // refused.
    EXPECT_TRUE(world.logicModuleSet().currentInitModule().empty());
    EXPECT_FALSE(kernel.RegisterHeartBeat("other", noBeat));
    EXPECT_TRUE(m_Log.Contains("[Kernel:RegisterHeartBeat]can operate only in module init stage."));
    Frame();
    // A module whose init threw stays registered and still gets its update step.
    EXPECT_THAT(m_Trace, ElementsAre("failing update"));
}

TEST_F(ModulesTest, FatalAndAssertMessagesReachTheWorldClassOnTheMainThreadOnly)
{
    Start([&] {
        // One callback serves both events; the object it is called on is the world, which is why
        // each line begins with [0-1].
        for (const LogicEvent event : {LogicEvent::OnFatal, LogicEvent::OnAssert})
            kernel.AddEventHook("world", event, [&](ObjectID self, ObjectID, const IVarList& args) {
                m_Trace.push_back(self.ToString() + " " + args.GetString(0));
            });
    });
    Debugger::LogFatal("disk full");
    // The thread is joined before the trace is read, so a line from it could not be missed by
    // arriving late.
    std::thread([] { Debugger::LogFatal("elsewhere"); }).join();
    Debugger::Assert(false, "bad index");
    EXPECT_THAT(m_Trace, ElementsAre("[0-1] disk full", "[0-1] bad index"));
}

TEST(WorldHandlersTest, AWorldTakesOutOnlyTheHandlersItInstalled)
{
    Testing::LogCapture log;
    auto started = std::make_unique<Testing::TestWorld>();
    started->Start();
    // Merely making a world moves gameKernel to it but installs no handlers; only starting does
    // that.
    auto made = std::make_unique<GameWorld>();

    // The world made last never started, so the handlers are still the first world's and leave with it.
    started.reset();
    EXPECT_FALSE(Debugger::onFatalDelegate());
    EXPECT_FALSE(Debugger::onAssertFailDelegate());
    // With no handler installed, both calls must simply return.
    Debugger::LogFatal("after the world");
    Debugger::Assert(false, "after the world");
    EXPECT_EQ(GameWorld::gameKernel(), &made->kernel());

    // A world that goes while a later one runs leaves the later one's handlers in place.
    Testing::TestWorld later;
    later.Start();
    made.reset();
    EXPECT_TRUE(Debugger::onFatalDelegate());
    EXPECT_TRUE(Debugger::onAssertFailDelegate());
}

} // namespace
} // namespace DruneEngine
