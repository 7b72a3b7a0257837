/*
 * Runs short scenarios on the node pool, the cell cache, work nodes and geometry helpers, each set
 * up inside its own test. The pool test steps the engine itself so that a destroyed node is really
 * gone. The work node tests need no engine step, because polling isDone is what moves the nodes
 * on.
 */
#include "engine/core/Runtime.h"
#include "foundation/flow/CompositeNodes.h"
#include "foundation/math/Geometry.h"
#include "foundation/pools/GameObjectPoolMgr.h"
#include "foundation/pools/ObjectCache.h"
#include "foundation/pools/ObjectPoolObserver.h"
#include "foundation/scene/ConstantContainer.h"
#include "foundation/scene/NodeHelper.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using Engine::Node;

TEST(GameObjectPoolTest, ParksInstancesUpToItsLimitAndDestroysTheRest)
{
    const auto pools = GameObjectPoolMgr::S();
    // Five are asked for but the limit of 1 wins, so the second Allocate has to create its
    // instance.
    pools->AddPool("Coin", Node::Create("Model"), 1, 5);
    const Base::Handle<Node> first = pools->Allocate("Coin");
    const Base::Handle<Node> second = pools->Allocate("Coin");
    EXPECT_FALSE(first->activeInHierarchy());
    // Until it is moved out of the pool's container the instance stays inactive in the hierarchy.
    Helper::SetParent(first, ConstantContainer::poolRoot());
    EXPECT_TRUE(first->activeInHierarchy());

    pools->Recycle(first.get());
    pools->Recycle(second.get());
    Engine::Runtime::Step(0.1);
    EXPECT_FALSE(second);
    EXPECT_EQ(pools->Allocate("Coin"), first.get());
}

TEST(ObjectCacheTest, SkipsDestroyedCopiesAndIgnoresADoubleRelease)
{
    ObjectCache cache;
    cache.Start(&Node::Create("List"), Node::Create("Cell"));
    Node* const kept = cache.Get();
    Node* const lost = cache.Get();
    // kept is released twice but may count only once, or two later callers would get the same
    // cell.
    for (Node* cell : {kept, kept, lost})
        cache.Release(cell);
    EXPECT_EQ(cache.count(), 2);
    // lost is destroyed while it sits in the cache, so Get has to pass over it and return kept.
    lost->Destroy();
    EXPECT_EQ(cache.Get(), kept);
    EXPECT_TRUE(kept->activeSelf());
}

TEST(WorkNodeTest, AParallelNodeFinishesWhenACompositeChildEndsFirst)
{
    const auto steps = [](std::size_t count) {
        // The steps are null pointers with no work, so the count only sets how many polls a
        // sequence lasts: the longer one needs three.
        return std::make_shared<SequenceNode>(nullptr, "steps", std::vector<WorkNodePtr>(count));
    };
    ParallelNode both(nullptr, "both", {steps(1), steps(3)});
    both.Start();
    EXPECT_FALSE(both.isDone());
    EXPECT_FALSE(both.isDone());
    EXPECT_TRUE(both.isDone());
}

TEST(WorkNodeTest, AStepMayDropItsWholePipeline)
{
    struct Dropper : WorkNode {
        explicit Dropper(WorkNodePtr& root) : WorkNode(nullptr, "dropper"), root(root) {}
        void OnStart() override { root.reset(); }
        WorkNodePtr& root;
    };
    WorkNodePtr root;
    // The ParallelNode is owned by root alone, so the Dropper releases it in the middle of its own
    // Start. The null step behind it leaves Start something to go through after that.
    const std::vector<WorkNodePtr> steps{std::make_shared<Dropper>(root), nullptr};
    root = std::make_shared<ParallelNode>(nullptr, "root", steps);
    root->Start();
    EXPECT_FALSE(root);
}

TEST(GeometryTest, AnglesWrapAndPolygonsContain)
{
    EXPECT_EQ(Helper::NormalizeAngle(-30), 330);
    // The range includes -180 and excludes 180, so half a turn comes out negative.
    EXPECT_EQ(Helper::AngleFit(180), -180);
    // The target is moved by a full turn to the side nearer the start: from 350 it is 20 degrees
    // up to 370, but 340 back down to 10.
    EXPECT_EQ(Helper::GetSmoothEulerDest({0, 350, 0}, {0, 10, 0}), glm::vec3(0, 370, 0));
    EXPECT_NEAR(Helper::GetLineOrient(0, 0, -1, 0), 270, 0.001);

    const std::vector<glm::vec2> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // The polygon lies in x and z. A height of 9 is ignored, while z = 3 is outside the square.
    for (const auto contains : {Helper::PolygonCheckPoint, Helper::PolygonCheckPointOnlyConvex}) {
        EXPECT_TRUE(contains(square, {1, 9, 1}));
        EXPECT_FALSE(contains(square, {1, 1, 3}));
    }
}

} // namespace
} // namespace Brell
