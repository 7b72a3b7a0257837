/*
 * Covers the pools for scene nodes, the pool for shared objects and the list pool: how far they
 * fill, what they keep, what they trim and where an instance goes when it comes back. The node
 * tests copy one template that carries a Tracker, and they end a frame before asking whether a
 * node is gone. They hold nodes through Base::Handle, which turns false once its node is
 * destroyed, where a raw pointer would dangle.
 */
#include "engine/core/Runtime.h"
#include "engine/support/EngineTest.h"
#include "foundation/pools/GameObjectPoolMgr.h"
#include "foundation/pools/ListPool.h"
#include "foundation/pools/ObjectPool.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using Engine::Node;

class PoolsTest : public Testing::EngineTest {
protected:
    struct Tracker : PoolObjectComponent {
        void OnReset2Cache() override
        {
            ++resets;
            wasStandingAtReset = !node().isDestroyPending();
        }
        int resets = 0;
        bool wasStandingAtReset = false;
    };

    // The template gets its Tracker before a test makes any pool, so the instances copied from it
    // carry their own.
    PoolsTest() { model.AddComponent<Tracker>(); }

    static void EndFrame() { Engine::Runtime::Step(FrameSeconds); }

    GameObjectPoolGroup& pools = GameObjectPoolMgr::S()->group();
    Node& model = Node::Create("Model");
};

TEST_F(PoolsTest, APoolFillsUpToItsCacheLimitAndTrimsTheInstancesParkedLast)
{
    // The first number is the cache limit, the second how many to prepare. Capped stops at 5 of 8,
    // while 0 sets no limit and Open prepares all 8.
    pools.AddPool("Capped", &model, 5, 8);
    pools.AddPool("Open", &model, 0, 8);
    const Node& containers = GameObjectPoolMgr::S()->node();
    EXPECT_EQ(containers.Find("Capped")->childCount(), 5);
    EXPECT_EQ(containers.Find("Open")->childCount(), 8);

    auto pool = GameObjectPoolMgr::S()->CreatePool("Loose", &model, 0, 0);
    // Nothing was prepared, so each Allocate has to create. After two the create limit is reached
    // and the third gives null.
    pool->SetMaxCreateCount(2);
    std::vector<Base::Handle<Node>> loose{pool->Allocate(), pool->Allocate()};
    EXPECT_EQ(pool->Allocate(), nullptr);
    for (const auto& node : loose)
        pool->Recycle(node.get());
    EXPECT_EQ(pool->currentCount(), 2);
    pool->SetMaxCacheCount(1);
    EndFrame();
    EXPECT_EQ(pool->currentCount(), 1);
    EXPECT_TRUE(loose[0]) << "the first one parked stays";
    EXPECT_FALSE(loose[1]) << "the trimmed one is destroyed";
    EXPECT_EQ(loose[0]->GetComponent<Tracker>()->resets, 1);
}

TEST_F(PoolsTest, AnInstanceFindsItsPoolByItsName)
{
    pools.AddPool("Label", &model, 1, 0);
    const Base::Handle<Node> kept = pools.Allocate("Label");
    const Base::Handle<Node> renamed = pools.Allocate("Label");
    const Base::Handle<Node> overflow = pools.Allocate("Label");
    EXPECT_EQ(kept->name(), "Label");

    // Instances carry the pool's name, and Recycle looks the pool up by it. After the rename it
    // searches for Other, finds none and only logs.
    renamed->SetName("Other");
    pools.Recycle(renamed.get());
    EXPECT_EQ(m_Log.Count("Recycle Not Find Pool:Other"), 1);
    // The cache has one place. Returning kept first fills it, so overflow is the one that finds it
    // full.
    pools.Recycle(kept.get());
    pools.Recycle(overflow.get());
    EXPECT_EQ(overflow->GetComponent<Tracker>()->resets, 1);
    EXPECT_TRUE(overflow->GetComponent<Tracker>()->wasStandingAtReset) << "reset before it is destroyed";
    EndFrame();
    EXPECT_FALSE(overflow) << "a full cache destroys what comes back";
    EXPECT_EQ(pools.Allocate("Label"), kept.get());
    EXPECT_EQ(pools.Allocate("Nothing"), nullptr);
    EXPECT_EQ(m_Log.Count("Allocate Not Find Pool:Nothing"), 1);
}

TEST_F(PoolsTest, RemovingAPoolDestroysItsTemplateOnlyWhenAsked)
{
    Node& otherModel = Node::Create("Other model");
    pools.AddPool("Keeps", &model, 4, 2);
    pools.AddPool("Drops", &otherModel, 4, 2);
    const Base::Handle<Node> handedOut = pools.Allocate("Keeps");
    // An instance stays under its pool's container until it is moved. The container goes with the
    // pool, so the instance must be detached to outlive it.
    handedOut->SetParent(nullptr);
    const Base::Handle<Node> kept(&model);
    const Base::Handle<Node> dropped(&otherModel);
    pools.RemovePool("Keeps", false);
    pools.RemovePool("Drops", true);
    EndFrame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(handedOut) << "an instance that was handed out is not touched";
    EXPECT_EQ(GameObjectPoolMgr::S()->node().childCount(), 0);
    EXPECT_FALSE(pools.HasPool("Keeps"));
}

TEST(ObjectPoolTest, FillsOnlyWhatItsLimitsAllowAndTrimsTheObjectsCachedLast)
{
    struct Plank : DruneEngine::ICacheAble {
        void Reset2Cache() override {}
    };
    auto& pool = ObjectPool<Plank>::S();
    pool.SetMaxCreateCount(-1);
    EXPECT_FALSE(pool.Allocate()) << "a negative limit never creates";
    pool.Init(5, 10);
    pool.Init(5, 10);
    EXPECT_EQ(pool.currentCount(), 5);
    // Init tops the pool up to the count instead of adding to it: 5 are there, 10 are wanted, and
    // the result is 10, not 15.
    pool.Init(0, 10);
    EXPECT_EQ(pool.currentCount(), 10);
    EXPECT_TRUE(pool.Allocate());

    std::vector<std::shared_ptr<Plank>> planks;
    // The loop ends because the create limit is still negative: once the remaining nine planks are
    // out, Allocate returns null instead of making more.
    while (auto plank = pool.Allocate())
        planks.push_back(plank);
    for (const auto& plank : planks)
        pool.Recycle(plank);
    pool.SetMaxCacheCount(3);
    EXPECT_EQ(pool.currentCount(), 3);
    // Trimming to 3 leaves planks 0 to 2, and Allocate takes the one cached last.
    EXPECT_EQ(pool.Allocate(), planks[2]);

    std::vector<int> list{1, 2};
    const int* const storage = list.data();
    ListPool<int>::Recycle(std::move(list));
    const std::vector<int> again = ListPool<int>::Allocate();
    EXPECT_TRUE(again.empty());
    // The same data pointer proves that the recycled vector's storage came back, not just some
    // empty list.
    EXPECT_EQ(again.data(), storage);
}

} // namespace
} // namespace Brell
