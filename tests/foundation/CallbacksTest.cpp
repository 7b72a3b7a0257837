/*
 * Checks the foundation classes that call back into their users: the runner, heap, timers, state
 * machine, singleton and object pool. Much of it has a callback change or destroy its caller in
 * the middle of a call. State changes are read from a trace string, failures from the captured
 * log, and the rest from counters and return values.
 */
#include "foundation/Run.h"
#include "foundation/flow/FSMStateMachine.h"
#include "foundation/pools/ObjectPool.h"
#include "foundation/timing/BinaryHeap.h"
#include "foundation/timing/TimerClass.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

TEST(ERunnerTest, FailuresAreLoggedAndGoNoFurther)
{
    Testing::LogCapture log;
    EXPECT_TRUE(ERunner::Run([](int) {}, 1));
    EXPECT_FALSE(ERunner::Run([] { throw std::runtime_error("snapped"); }));
    // An empty Run counts as a failure like a throw, hence two logged errors.
    EXPECT_FALSE(ERunner::Run(Brell::Run<>()));
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.Contains("snapped"));
}

// What the heap asks of an element: a score to sort by and a place to store its slot. The slot
// must follow each move, because removal and rescoring find the element by it.
struct Scored {
    float score;
    int slot = 0;

    float sortScore() const { return score; }
    void SetHeapIndex(int index) { slot = index; }
    void RebuildHeap(BinaryHeap<Scored>& heap) { heap.RebuildAtIndex(slot); }
};

TEST(BinaryHeapTest, StaysInOrderThroughGrowthRemovalAndRescoring)
{
    std::vector<Scored> elements;
    // 37 and 50 share no factor, so the scores are 0 to 49, once each, out of order. The vector is
    // filled before any insertion, because growing it would move elements the heap points to.
    for (int i = 0; i < 50; ++i)
        elements.push_back({static_cast<float>(i * 37 % 50)});
    BinaryHeap<Scored> heap(2, eBinaryHeapSortMode::kMin);
    for (Scored& element : elements)
        heap.Insert(&element);
    // Element 0 has the lowest score and is at the top. Element 9 drops from 33 to -1 and must
    // climb there, leaving 49 to pop.
    heap.RemoveAt(elements[0].slot);
    elements[9].score = -1;
    elements[9].RebuildHeap(heap);

    std::vector<float> popped;
    while (const Scored* best = heap.Pop())
        popped.push_back(best->score);
    EXPECT_EQ(popped.size(), 49u);
    EXPECT_EQ(popped.front(), -1);
    EXPECT_TRUE(std::ranges::is_sorted(popped));
}

TEST(BinaryHeapTest, GrowsByItsRuleAndNeverLetsAnEqualScoreOvertake)
{
    std::vector<Scored> elements(200, Scored{5});
    BinaryHeap<Scored> heap(128, eBinaryHeapSortMode::kMin);
    // Slots count from 1, so 127 elements fill 128 slots and the next one makes the heap grow.
    for (int i = 0; i < 127; ++i)
        heap.Insert(&elements[i]);
    EXPECT_EQ(heap.slotCount(), 128);
    heap.Insert(&elements[127]);
    EXPECT_EQ(heap.slotCount(), 205);
    EXPECT_EQ(heap.Top(), &elements[0]);
    EXPECT_THROW(heap.Insert(nullptr), std::invalid_argument);

    BinaryHeap<Scored> pair(2, eBinaryHeapSortMode::kMin);
    pair.Insert(&elements[198]);
    pair.Insert(&elements[199]);
    EXPECT_EQ(pair.Pop(), &elements[198]);
    EXPECT_EQ(pair.Pop(), &elements[199]);
    // Popping 198 moved 199 up to slot 1, and its own removal does not reset that.
    EXPECT_EQ(elements[199].slot, 1) << "a popped element keeps its last slot";

    std::vector<Scored> bulk{{3}, {1}, {2}};
    std::vector<Scored*> pointers{&bulk[0], &bulk[1], &bulk[2]};
    BinaryHeap<Scored> built(pointers, eBinaryHeapSortMode::kMin);
    EXPECT_EQ(built.Top(), &bulk[1]);
    for (int slot = 1; slot <= built.count(); ++slot)
        EXPECT_EQ(built.GetElement(slot)->slot, slot);
    built.Sort(eBinaryHeapSortMode::kMax);
    EXPECT_EQ(built.Top(), &bulk[0]);
    built.Clear();
    EXPECT_FALSE(built.Pop());
    EXPECT_EQ(built.slotCount(), 10);
}

TEST(TimerClassTest, ATimerRevivedLaterInThePassKeepsRunning)
{
    TimerClass timers;
    int revivedFirings = 0;
    // Sets the timers' clock to 1, so what is added next is due at 2.
    timers.Update(1);
    timers.AddCount(
        "first", [](float) {}, 1, 1);
    timers.AddCount(
        "reviver",
        [&](float) {
            // By now "first" has used up its single firing in this same pass. The pass must not
            // clear away the new timer of that name, which is due at 3.
            timers.Add(
                "first", [&](float) { ++revivedFirings; }, 1);
        },
        1, 1);
    for (const float now : {2.0f, 2.5f, 3.0f})
        timers.Update(now);
    EXPECT_EQ(revivedFirings, 1);
    EXPECT_FALSE(timers.FindTimer("reviver"));
}

TEST(TimerClassTest, ACallbackMayDestroyTheSet)
{
    auto timers = std::make_unique<TimerClass>();
    timers->Update(1);
    // Frees the set while Update is still working on it, so Update must touch nothing of it
    // afterwards. The second timer is due in the same pass and must not fire.
    timers->Add(
        "closes", [&](float) { timers.reset(); }, 1);
    timers->Add(
        "too late", [](float) { ADD_FAILURE(); }, 1);
    timers->Update(2);
    EXPECT_FALSE(timers);
}

class StateMachineTest : public testing::Test {
protected:
    struct State : FSMState<int> {
        State(std::string& trace, char name) : trace(trace), name(name) {}
        void Enter(int) override { trace += {'+', name}; }
        void Exit(int) override
        {
            trace += {'-', name};
            onExit();
        }

        std::string& trace;
        char name;
        // Does nothing by default, so Exit can call it without a check.
        std::function<void()> onExit = [] {};
    };

    std::shared_ptr<State> Make(char name) { return std::make_shared<State>(trace, name); }

    // Declared before the machine, so it is destroyed after it and the states' reference to it
    // holds.
    std::string trace;
    std::unique_ptr<FSMStateMachine<int>> machine = std::make_unique<FSMStateMachine<int>>(1);
};

TEST_F(StateMachineTest, SwitchesByKeyAndBack)
{
    Testing::LogCapture log;
    machine->SetStateFactory(std::make_shared<FSMStateFactory<int>>());
    // The key is captured by value, since the loop variable is gone when a creator runs.
    for (const char key : {'A', 'B'})
        machine->stateFactory()->RegisterCreator(key, [=, this] { return Make(key); });
    // The second 'A' is logged and neither exits nor enters; 'C' has no creator and leaves B
    // current, so reverting goes back to A.
    for (const char key : {'A', 'A', 'B', 'C'})
        machine->SetCurrentStateByID(key);
    machine->RevertToPreviousState();
    EXPECT_EQ(trace, "+A-A+B-B+A");
    EXPECT_EQ(log.Count("Change To SameState!"), 1);
    EXPECT_EQ(log.Count("Not Find State By ID"), 1);
}

TEST_F(StateMachineTest, AStateMayRedirectOrDestroyItsMachineAsItExits)
{
    const auto first = Make('A');
    const auto detour = Make('C');
    // Redirects while the switch to B is under way: C is entered and B is dropped.
    first->onExit = [&] { machine->SetCurrentState(detour); };
    // Destroys the machine from inside its own switch, so D is not entered. The local pointers
    // keep both states alive while their functions run.
    detour->onExit = [&] { machine.reset(); };
    machine->SetCurrentState(first);
    machine->SetCurrentState(Make('B'));
    machine->SetCurrentState(Make('D'));
    EXPECT_EQ(trace, "+A-A+C-C");
}

TEST(SingletonTest, IsMadeOnceAndMayAskForItselfWhileItStarts)
{
    struct Registry : TSingleton<Registry> {
        void OnSingletonInit() override
        {
            ++starts;
            // Asks for the instance while it is being started; S() must return this one and not
            // start another.
            self = &S();
        }
        int starts = 0;
        Registry* self = nullptr;
    };
    Registry& first = Registry::S();
    EXPECT_EQ(&Registry::S(), &first);
    EXPECT_EQ(first.self, &first);
    EXPECT_EQ(first.starts, 1);
    first.starts = 5;
    // The instance behind first has been replaced, so first is not used from here on.
    EXPECT_EQ(Registry::ResetInstance().starts, 1) << "a new instance starts";
    EXPECT_EQ(Registry::existing(), &Registry::S());
}

TEST(ObjectPoolTest, HonoursBothLimitsAndRefusesADoubleReturn)
{
    struct Plank : DruneEngine::ICacheAble {
        void Reset2Cache() override { ++resets; }
        int resets = 0;
    };
    auto& pool = ObjectPool<Plank>::S();
    pool.SetMaxCreateCount(2);
    pool.SetMaxCacheCount(1);
    const auto kept = pool.Allocate();
    const auto dropped = pool.Allocate();
    // Two have been created, so nothing comes back until one is returned.
    EXPECT_FALSE(pool.Allocate());
    EXPECT_TRUE(pool.Recycle(kept));
    EXPECT_FALSE(pool.Recycle(kept));
    // Refused because kept already fills the one cache place. The repeated return of kept did not
    // reset it again either.
    EXPECT_FALSE(pool.Recycle(dropped));
    EXPECT_EQ(kept->resets, 1);
    // The limit on creation does not hold back a cached object.
    EXPECT_EQ(pool.Allocate(), kept);
}

} // namespace
} // namespace Brell
