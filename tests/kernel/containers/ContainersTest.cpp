/*
 * Tests the kernel containers mostly at their limits: empty, full, out of range, released twice or
 * still in use. The three small classes form a chain in which Axe and BroadAxe can be cached and
 * plain Tool cannot, which lets the pool tests tell classes apart. Reference counts, data pointers
 * and reset counts show whether something was kept, reused or let go.
 */
#include "kernel/containers/ObjectPool.h"
#include "kernel/containers/PolyObjectPool.h"
#include "kernel/containers/RapidList.h"
#include "kernel/containers/RingList.h"
#include "kernel/containers/TArrayPool.h"
#include "kernel/containers/TLockQueue.h"
#include "kernel/containers/TSingleton.h"

#include <gmock/gmock.h>

#include <thread>

namespace DruneEngine {
namespace {

using testing::ElementsAre;

struct Tool {
    virtual ~Tool() = default;
};
struct Axe : Tool, ICacheAble {
    void Reset2Cache() override { ++resets; }
    int resets = 0;
};
struct BroadAxe : Axe {};

TEST(RapidListTest, KeepsOrderAndForgivesBadPositions)
{
    RapidList<int> list;
    EXPECT_EQ(list.Pop(), 0);
    list.Add(21);
    list.Insert(0, 12);
    // Positions outside the list append: both 5 and -1 put the value at the end. RemoveAt(4) on
    // four elements does nothing.
    list.Insert(5, 11);
    list.Insert(-1, 30);
    list.RemoveAt(4);
    EXPECT_THAT(list.ToArray(), ElementsAre(12, 21, 11, 30));

    // Compares tens only, so 12 and 11 are equal and must keep their order.
    list.Sort([](int left, int right) { return left / 10 - right / 10; });
    EXPECT_TRUE(list.Remove(21));
    EXPECT_FALSE(list.Remove(21));
    EXPECT_THAT(list.ToArray(), ElementsAre(12, 11, 30));
}

TEST(RapidListTest, DoublesItsBufferAndLetsGoOfWhatItNoLongerHolds)
{
    const auto shared = std::make_shared<int>();
    RapidList<std::shared_ptr<int>> list;
    list.Add(shared);
    // The value passed in may lie in the very buffer that is replaced when the list grows. 33
    // elements exceed 32, so the capacity doubles to 64.
    while (list.count() < 33)
        list.Add(list[0]);
    list.RemoveAt(32);
    list.Remove(list[0]);
    // 33 copies less the two removed make 31, plus the local pointer. A slot that kept its old
    // value would raise the count.
    EXPECT_EQ(shared.use_count(), 32);

    list.Clear();
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(list.capacity(), 64);
}

TEST(RingListTest, HoldsTheNewestValuesNewestFirst)
{
    RingList<int> ring(3);
    for (const int value : {1, 2, 3, 4})
        ring.Add(value);
    // The fourth value pushed out the 1. Indexes count back from the newest, and those outside the
    // ring give 0.
    EXPECT_THAT((std::vector{ring[-1], ring[0], ring[1], ring[2], ring[3]}), ElementsAre(0, 4, 3, 2, 0));
}

TEST(TArrayPoolTest, ReusesZeroedArraysOfExactSizeClassesUpToALimit)
{
    TArrayPool<std::uint8_t> pool({128, 8192});
    // The request is rounded up to the class of 128, so the later request for 128 can get the same
    // storage, cleared again.
    auto array = pool.Alloc(100);
    array[5] = 1;
    const std::uint8_t* storage = array.data();
    pool.Release(std::move(array));
    array = pool.Alloc(128);
    EXPECT_EQ(array.data(), storage);
    EXPECT_EQ(array, Bytes(128));
    EXPECT_EQ(pool.Alloc(10000).size(), 10000u);

    // Neither size is a class of the pool, so both arrays are dropped. Of the 30 that match, 25
    // are kept, as the dump shows.
    pool.Release(Bytes(100));
    pool.Release(Bytes(10000));
    for (int i = 0; i < 30; ++i)
        pool.Release(Bytes(8192));
    VarList dump;
    static_cast<const IDumpAble&>(pool).Dump(dump);
    EXPECT_EQ(dump.ToString(), "SmallArrayPool:;0;SmallArrayPool:;25;");
}

TEST(TLockQueueTest, DeliversInOrderAcrossThreads)
{
    constexpr int Count = 2000;
    TLockQueue<int> queue;
    // Declared after the queue, so the thread is joined before the queue is destroyed, even if an
    // assertion leaves the test early.
    const std::jthread producer([&] {
        for (int i = 0; i < Count; ++i)
            queue.Enqueue(i);
    });
    for (int expected = 0, value = 0; expected < Count; ++expected) {
        while (!queue.Dequeue(value))
            std::this_thread::yield();
        ASSERT_EQ(value, expected);
    }
}

TEST(ObjectPoolTest, KeepsAnObjectOnceAndHandsItOutOnlyWhenNobodyHoldsIt)
{
    ObjectPool<Axe> pool(1);
    auto first = pool.Get();
    EXPECT_TRUE(pool.Release(first));
    EXPECT_FALSE(pool.Release(first));

    // The pool holds first, but so does the test, so it may not be handed out and a new object is
    // made.
    const auto second = pool.Get();
    EXPECT_NE(second, first);
    // The one place is taken. The refused object is still flagged as cached but has not been
    // reset.
    EXPECT_FALSE(pool.Release(second));
    EXPECT_TRUE(second->cacheFlag());
    EXPECT_EQ(second->resets, 0);

    first.reset();
    const auto reused = pool.Get();
    EXPECT_EQ(reused->resets, 1);
    EXPECT_FALSE(reused->cacheFlag());
}

TEST(PolyObjectPoolTest, KeepsByExactClassUnderOneLimit)
{
    PolyObjectPool<Tool> pool(2);
    // A plain Tool is not an ICacheAble, so it is refused although there is room.
    EXPECT_FALSE(pool.Release(std::make_shared<Tool>()));
    EXPECT_TRUE(pool.Release(std::make_shared<Axe>()));
    EXPECT_TRUE(pool.Release(std::make_shared<BroadAxe>()));
    EXPECT_FALSE(pool.Release(std::make_shared<Axe>()));

    EXPECT_EQ(pool.Get<Axe>()->resets, 1);
    // The cached BroadAxe does not serve a request for Axe. A new object is made, which shows in
    // its reset count of 0.
    EXPECT_EQ(pool.Get<Axe>()->resets, 0);
    EXPECT_FALSE(pool.Get<BroadAxe>()->cacheFlag());
    EXPECT_EQ(pool.cachedCount(), 0);
}

TEST(TSingletonTest, StartsAfreshAfterAReset)
{
    struct Counter : TSingleton<Counter> {
        int value = 0;
    };
    ++Counter::S().value;
    EXPECT_EQ(Counter::S().value, 1);
    // Drops the instance, so the next S() makes a new one and no reference may be kept across this
    // call.
    Base::ResetStatics();
    EXPECT_EQ(Counter::S().value, 0);
}

} // namespace
} // namespace DruneEngine
