/*
 * Tests work nodes, which are polled until done, and a state machine with its factory. The test
 * steps and states write into one trace string, so a single comparison shows which calls came and
 * in what order: '+' for a start or enter, '-' for an end or exit, '~' for an update. A node is
 * started, polled through isDone and then ended by its owner. Some tests let a callback switch or
 * destroy the very object that is calling it.
 */
#include "engine/core/Time.h"
#include "engine/support/EngineTest.h"
#include "foundation/flow/CompositeNodes.h"
#include "foundation/flow/FSMStateMachine.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

// A step that is done after a number of polls, and writes what happens to it into a shared trace.
class Step : public WorkNode {
public:
    Step(std::string& trace, char name, int pollsToDone = 1)
        : WorkNode(nullptr, std::string(1, name)), m_Trace(trace), m_Name(name), m_PollsToDone(pollsToDone)
    {}

    // Asking changes the answer: each call counts as one poll, so an additional call in a test or
    // a parent node shifts the trace.
    bool isDone() override { return ++m_Polls >= m_PollsToDone; }

    std::function<void()> onEnd = [] {};

private:
    void OnStart() override
    {
        // A second start counts from zero again.
        m_Polls = 0;
        m_Trace += {'+', m_Name};
    }
    void OnEnd() override
    {
        m_Trace += {'-', m_Name};
        // Comes last, after the trace is written, because the callback may drop the pipeline that
        // this step belongs to.
        onEnd();
    }

    std::string& m_Trace;
    char m_Name;
    int m_PollsToDone;
    int m_Polls = 0;
};

class FlowTest : public Testing::EngineTest {
protected:
    std::shared_ptr<Step> Make(char name, int pollsToDone = 1)
    {
        return std::make_shared<Step>(trace, name, pollsToDone);
    }

    // Polls until done, as an owner does once a frame, and tells how many polls that took.
    static int PollsUntilDone(WorkNode& node)
    {
        // Starts at 1 because the call that returns true counts too: a step done at its second
        // poll gives 2. The limit of 100 keeps a node that never ends from hanging the test.
        int polls = 1;
        for (; !node.isDone() && polls < 100; ++polls) {
        }
        return polls;
    }

    std::string trace;
};

TEST_F(FlowTest, ASequenceTakesOneStepPerPoll)
{
    SequenceNode sequence(nullptr, "sequence", {Make('a'), Make('b')});
    EXPECT_FALSE(sequence.isDone()) << "not started";
    sequence.Start();
    EXPECT_EQ(trace, "+a");
    // This poll finds 'a' done, ends it and starts 'b', but doesn't ask 'b' in the same call.
    EXPECT_FALSE(sequence.isDone());
    EXPECT_EQ(trace, "+a-a+b");
    // The last step is done but not yet ended. That is left to End, which writes "-b".
    EXPECT_TRUE(sequence.isDone());
    Engine::Time::Skip(std::chrono::milliseconds(2500));
    sequence.End();
    EXPECT_EQ(trace, "+a-a+b-b");
    // The sequence itself and its two steps.
    EXPECT_EQ(m_Log.Count("[WorkNode::Start]"), 3);
    EXPECT_TRUE(m_Log.Contains("[WorkNode::End]sequence cost:2.5"));
}

TEST_F(FlowTest, AParallelNodeEndsEachChildOnceWhenItIsDoneOrItself)
{
    // 'a' is done at poll 1 and 'b' at poll 3, while 'c' would need 9 and is still running when
    // the node ends.
    ParallelNode both(nullptr, "both", {Make('a', 1), Make('b', 3), Make('c', 9)});
    both.Start();
    EXPECT_FALSE(both.isDone());
    EXPECT_FALSE(both.isDone());
    EXPECT_FALSE(both.isDone());
    EXPECT_EQ(trace, "+a+b+c-a-b");
    both.End();
    // The second End must change nothing: the children have all been ended by now.
    both.End();
    EXPECT_EQ(trace, "+a+b+c-a-b-c");
}

TEST_F(FlowTest, AConditionIsReadOnceAtTheStart)
{
    struct Switch : Condition {
        bool Value() override { return isOn; }
        bool isOn = true;
    };
    const auto condition = std::make_shared<Switch>();
    ConditionNode choice(nullptr, "choice", condition, Make('t', 2), Make('f'));
    choice.Start();
    // Had the node read the condition again, it would turn to 'f' now, and the trace would show
    // it.
    condition->isOn = false;
    EXPECT_EQ(PollsUntilDone(choice), 2);
    choice.End();
    EXPECT_EQ(trace, "+t-t");
}

TEST_F(FlowTest, AStepMayDropItsPipelineAsItEnds)
{
    WorkNodePtr root;
    const auto first = Make('a');
    // Drops the last owner of the sequence in the middle of its own isDone, so the node has to
    // stay alive until that call returns.
    first->onEnd = [&] { root.reset(); };
    root = std::make_shared<SequenceNode>(nullptr, "root", std::vector<WorkNodePtr>{first, Make('b')});
    root->Start();
    // The call needs this reference because root is null by the time it returns. Don't use it
    // after the call.
    WorkNode& running = *root;
    EXPECT_FALSE(running.isDone());
    EXPECT_FALSE(root);
    EXPECT_EQ(trace, "+a-a") << "the next step never starts";
}

class StateMachineFlowTest : public FlowTest {
protected:
    // Writes each call into the trace before its hook runs, so the order stays readable when a
    // hook switches states.
    struct State : FSMState<int> {
        State(std::string& trace, char name) : trace(trace), name(name) {}
        void Enter(int) override
        {
            trace += {'+', name};
            onEnter();
        }
        void Update(int, float) override
        {
            trace += {'~', name};
            onUpdate();
        }
        void Exit(int) override { trace += {'-', name}; }

        std::string& trace;
        char name;
        std::function<void()> onEnter = [] {};
        std::function<void()> onUpdate = [] {};
    };

    std::shared_ptr<State> MakeState(char name) { return std::make_shared<State>(trace, name); }

    std::unique_ptr<FSMStateMachine<int>> machine = std::make_unique<FSMStateMachine<int>>(1);
};

TEST_F(StateMachineFlowTest, AStateMaySwitchOrDestroyItsMachineAsItEntersOrUpdates)
{
    const auto first = MakeState('a');
    const auto second = MakeState('b');
    // The switch to 'b' happens inside the switch to 'a'. When the outer one returns, it must not
    // put 'a' back as the current state.
    first->onEnter = [&] { machine->SetCurrentState(second); };
    second->onUpdate = [&] { machine.reset(); };

    machine->SetCurrentState(first);
    EXPECT_EQ(machine->currentState(), second);
    EXPECT_EQ(machine->previousState(), first);
    machine->SetRunning(false);
    // A machine that isn't running skips the update, so 'b' doesn't yet get to destroy it.
    machine->UpdateState(0.1f);
    machine->SetRunning(true);
    machine->UpdateState(0.1f);
    EXPECT_FALSE(machine);
    // There is no "-b": destroying the machine doesn't exit its state.
    EXPECT_EQ(trace, "+a-a+b~b");
}

TEST_F(StateMachineFlowTest, SwitchingToNothingLeavesThePreviousState)
{
    const auto first = MakeState('a');
    machine->SetCurrentState(first);
    machine->SetCurrentState(nullptr);
    // With no current state there is nothing to update, and the trace stays as it is.
    machine->UpdateState(0.1f);
    EXPECT_EQ(machine->previousState(), first);
    // Nothing to nothing counts as the same state, so it is logged and not carried out.
    machine->SetCurrentState(nullptr);
    EXPECT_EQ(m_Log.Count("Change To SameState!"), 1);
    machine->ResetStateMachine(2, nullptr);
    EXPECT_FALSE(machine->previousState());
    EXPECT_EQ(trace, "+a-a");
}

TEST_F(StateMachineFlowTest, AFactoryCachesUnlessToldToCreate)
{
    enum class Role { Idle, Walk, Chop };
    FSMStateFactory<int> factory;
    EXPECT_FALSE(factory.GetState(Role::Idle));
    EXPECT_FALSE(m_Log.Contains("Not Find State Creator")) << "a factory without creators does not warn";

    factory.RegisterCreator(Role::Walk, [this] { return MakeState('w'); });
    EXPECT_THROW(factory.RegisterCreator(Role::Walk, [this] { return MakeState('x'); }), std::invalid_argument);
    // An empty creator is logged and not stored, so Chop stays unknown below. A second creator for
    // one key throws instead.
    factory.RegisterCreator(Role::Chop, {});
    EXPECT_EQ(m_Log.Count("Can not register null State Creator."), 1);

    const auto cached = factory.GetState(Role::Walk);
    EXPECT_EQ(factory.GetState(Role::Walk), cached);
    EXPECT_NE(factory.GetState(Role::Walk, true), cached);
    EXPECT_EQ(factory.GetStatesMap().size(), 1u);
    // Now that the factory has a creator, an unknown key does warn.
    EXPECT_FALSE(factory.GetState(Role::Chop));
    EXPECT_TRUE(m_Log.Contains("[FSMStateFactory<int>:GetState<Role>] Not Find State Creator For: Chop"));

    // A factory made with true creates a new state for each request and keeps none. Its keys may
    // be plain numbers as well as enum values.
    FSMStateFactory<int> fresh(true);
    fresh.RegisterCreator(1, [this] { return MakeState('w'); });
    EXPECT_NE(fresh.GetState(1), fresh.GetState(1));
    EXPECT_TRUE(fresh.GetStatesMap().empty());
}

} // namespace
} // namespace Brell
