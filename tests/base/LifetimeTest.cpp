/*
 * Checks what handles, delegates, list walks, events and statics do when the thing they refer to
 * dies, is reused or changes in the middle of a call. Worker is the tracked target, and its hired
 * count tells which calls reached it. Several tests change a container or destroy an object from
 * inside a callback, since that is where a stale pointer would be used.
 */
#include "base/Event.h"
#include "base/Handle.h"
#include "base/Statics.h"

#include <gmock/gmock.h>

#include <memory>
#include <unordered_set>

using namespace Base;
using testing::ElementsAre;

namespace {

struct Worker : Tracked {
    virtual ~Worker() = default;
    void Hire(int days) { hired += days; }
    void Fire(int days) { hired -= days; }
    int hired = 0;
};

// Adds nothing to Worker, so handles and methods taken through either type can be compared for the
// same object.
struct Porter : Worker {};

SafeList<int> ListOf(std::initializer_list<int> values)
{
    SafeList<int> list;
    for (const int value : values)
        list.Add(value);
    return list;
}

} // namespace

TEST(Handle, EmptiesWithItsTargetAndIsNotRevivedByTheNextOne)
{
    auto worker = std::make_unique<Worker>();
    const Handle<Worker> handle = worker.get();
    // The key goes in while its target lives. It must still be found after the target is gone, so
    // hash and equality may not depend on the target being alive.
    const std::unordered_set<Handle<Worker>> keys = {handle};
    EXPECT_EQ(handle, worker.get());

    worker.reset();
    // The new worker may be given the address of the old one, so a handle that compared addresses
    // alone could come back to life here.
    worker = std::make_unique<Worker>();
    const Handle<Worker> next = worker.get();

    EXPECT_FALSE(handle);
    EXPECT_THROW(handle->Hire(1), std::logic_error);
    EXPECT_TRUE(keys.contains(handle));
    EXPECT_FALSE(keys.contains(next));
}

TEST(Handle, PooledObjectBeginsANewLife)
{
    Porter porter;
    const Handle<Worker> first = Handle<Porter>(porter);
    EXPECT_EQ(first.As<Porter>(), &porter);

    // Ends the handles made so far without destroying the object. One made afterwards is valid
    // again, which is how an object from a pool gets a new life.
    porter.InvalidateHandles();

    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(first.As<Porter>());
    EXPECT_TRUE(Handle<Worker>(porter));
}

TEST(Delegate, ComparesByTargetAndMethod)
{
    using Callback = Delegate<void(int)>;
    Porter a;
    Porter b;
    const Callback closure = [](int) {};

    // Hire is inherited, so both sides name the same method of the same object and must be equal.
    EXPECT_EQ(Callback(&a, &Porter::Hire), Callback(static_cast<Worker*>(&a), &Worker::Hire));
    EXPECT_NE(Callback(&a, &Worker::Hire), Callback(&b, &Worker::Hire));
    EXPECT_NE(Callback(&a, &Worker::Hire), Callback(&a, &Worker::Fire));
    // A closure has no target and method to compare. It equals its own copies, while another
    // closure is different even with the same empty body.
    EXPECT_EQ(closure, Callback(closure));
    EXPECT_NE(closure, Callback([](int) {}));
    EXPECT_FALSE(Callback(std::function<void(int)>()));
    EXPECT_THROW(Callback()(1), std::bad_function_call);
}

TEST(Delegate, ExpiresWithATrackedTarget)
{
    Worker worker;
    const Delegate<void(int)> hire(&worker, &Worker::Hire);
    hire(2);
    worker.InvalidateHandles();
    // This call is dropped without an error, so the count stays at 2 instead of reaching 7.
    hire(5);

    EXPECT_TRUE(hire.expired());
    EXPECT_EQ(worker.hired, 2);
}

TEST(Delegate, ClosureSurvivesBeingReplacedFromInsideItsCall)
{
    Delegate<std::string()> callback;
    callback = [&callback, text = std::string(100, 'x')] {
        // This lets go of the closure that is running, and text is read after it. The call
        // therefore has to keep the closure alive until it returns.
        callback = nullptr;
        return text;
    };
    EXPECT_EQ(callback().size(), 100u);
}

TEST(SafeList, WalkVisitsEachRemainingEntryOnce)
{
    const auto walk = [](Added added) {
        SafeList<int> list = ListOf({1, 2, 3, 4});
        std::vector<int> seen;
        const auto visit = [&](int value) {
            seen.push_back(value);
            // At 2 the visitor removes the current entry and the next, puts 8 in front and 9 at
            // the end. So 3 is not reached, 8 lies behind the walk, and the Added argument decides
            // about 9.
            if (value == 2) {
                list.Remove(2);
                list.Remove(3);
                list.Insert(0, 8);
                list.Add(9);
            }
        };
        list.ForEach(visit, added);
        return seen;
    };
    EXPECT_THAT(walk(Added::Wait), ElementsAre(1, 2, 4));
    EXPECT_THAT(walk(Added::AreVisited), ElementsAre(1, 2, 4, 9));
}

TEST(SafeList, NestedWalksEndWhenTheListIsDestroyed)
{
    auto list = std::make_unique<SafeList<int>>(ListOf({1, 2}));
    int visits = 0;
    list->ForEach([&](int) {
        list->ForEach([&](int) {
            ++visits;
            // Destroys the list under both walks. Two entries walked twice would give four visits,
            // but both walks must stop after this one.
            list.reset();
        });
    });
    EXPECT_EQ(visits, 1);
}

TEST(Event, RemovedAndDestroyedListenersAreNotCalled)
{
    Event<int> event;
    Worker stays;
    Worker leaves;
    auto dies = std::make_unique<Worker>();
    // Added first, so it removes one worker and destroys another before their turn comes in the
    // same Invoke.
    event.Add([&](int) {
        event.Remove({&leaves, &Worker::Hire});
        dies.reset();
    });
    for (Worker* worker : {&leaves, dies.get(), &stays})
        event.Add({worker, &Worker::Hire});

    event.Invoke(3);

    EXPECT_EQ(leaves.hired, 0);
    EXPECT_EQ(stays.hired, 3);
}

TEST(Statics, ResetAlsoClearsWhatADestructorBringsBack)
{
    static constinit Static<int> s_Count;
    struct Counter {
        ~Counter() { ++*s_Count; }
    };
    static constinit Static<Counter> s_Counter;
    // Creates the counter, so that the reset has a destructor to run. That destructor writes to
    // s_Count, which would leave it at 1 if it had been cleared earlier in the same reset.
    s_Counter.get();
    *s_Count = 7;

    ResetStatics();

    EXPECT_EQ(s_Counter.peek(), nullptr);
    // peek looks without creating a value. The dereference below makes a new one, so it has to
    // come last.
    EXPECT_EQ(s_Count.peek(), nullptr);
    EXPECT_EQ(*s_Count, 0);
}
