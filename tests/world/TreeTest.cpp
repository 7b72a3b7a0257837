/*
 * Chops trees and runs scaled time to check their cycle: standing, falling, lying as a log, stump,
 * and growing back. The state read from the tree is the main evidence, and the regrow time is
 * measured by pairing a wait that must fail with a short one that must succeed. Further tests
 * cover where that time comes from (the tree's own store or its grove's), how a grove picks a tree
 * for a role, and how trees act as set keys.
 */
#include "world/support/RoleWorld.h"

#include "engine/scene/Node.h"
#include "foundation/timing/Timer.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "world/roles/TreeController.h"

#include <gmock/gmock.h>

#include <unordered_set>

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;
using TreeState = IMineable::TreeStateEnum;

namespace {

// A store as the scene places it: its kernel object is bound only once the static objects are made.
class FakeStore final : public AbstractStaticObject {
public:
    std::string scriptType() const override { return "Store"; }
    int ident() const override { return 3; }
    bool IsCreateObject() override { return true; }
};

class TreeTest : public Testing::RoleWorld {
protected:
    void SetUp() override { StartRoles(); }

    // Runs scaled time until the tree is in that state; false when it takes longer than `seconds`.
    bool WaitFor(const TreeController& tree, TreeState state, double seconds)
    {
        // A failed wait has still used up its time, so the next wait starts where this one ended;
        // the regrow checks depend on that.
        return RunUntil([&] { return tree.state == state; }, seconds);
    }
};

TEST_F(TreeTest, ATreeFallsAtHalfItsHitPointsAndTheLogGivesTheDropWhenUsedUp)
{
    TreeController& tree = AddTree({0, 0, 0});
    RunFrames();
    // The tree starts with 600 hit points. Three hits of 100 leave 300, which is half, and the
    // tree starts to fall. OnChop returns false here because the drop is not given yet.
    EXPECT_FALSE(tree.OnChop(100));
    EXPECT_FALSE(tree.OnChop(100));
    EXPECT_FALSE(tree.OnChop(100));
    EXPECT_EQ(tree.state, TreeState::Waiting);
    EXPECT_FALSE(tree.IsTreeChoppable());
    EXPECT_EQ(tree.GetTrsInteract(), nullptr);
    EXPECT_FALSE(tree.OnChop(100)) << "a falling tree takes no hits";
    EXPECT_FLOAT_EQ(tree.stateHp(), 300);

    ASSERT_TRUE(WaitFor(tree, TreeState::Fallen, 1.5));
    ASSERT_NE(tree.GetTrsInteract(), nullptr);
    EXPECT_EQ(tree.GetTrsInteract()->name(), "Spot");
    // The log carries on with the 300 points left, so the third of these hits uses it up and
    // returns true.
    EXPECT_FALSE(tree.OnChop(100));
    EXPECT_FALSE(tree.OnChop(100));
    EXPECT_TRUE(tree.OnChop(100));
    EXPECT_EQ(tree.state, TreeState::Stump);

    // Regrowth has to start between 59 and 61 seconds after the stump appears. The same Waiting
    // state serves for falling and for growing back.
    EXPECT_FALSE(WaitFor(tree, TreeState::Waiting, 59));
    ASSERT_TRUE(WaitFor(tree, TreeState::Waiting, 2));
    ASSERT_TRUE(WaitFor(tree, TreeState::Stand, 1));
    EXPECT_FLOAT_EQ(tree.stateHp(), 600);
}

TEST_F(TreeTest, OneHitOfAllItsHitPointsGivesTheDropAtOnceAndLeavesAStump)
{
    TreeController& tree = AddTree({0, 0, 0});
    RunFrames();
    // The return value reports the drop at once, while the state still passes through Waiting
    // before the stump shows.
    EXPECT_TRUE(tree.OnChop(600));
    EXPECT_EQ(tree.state, TreeState::Waiting);
    ASSERT_TRUE(WaitFor(tree, TreeState::Stump, 1.5));
    RunSeconds(0.5);
    EXPECT_FALSE(tree.node().Find("Fall")->activeSelf()) << "the log hops and goes";
    EXPECT_FALSE(tree.node().Find("Stand")->activeSelf());
}

TEST_F(TreeTest, TheStoresRegrowTimeCountsFromSixtySecondsUp)
{
    // The greater of 60 and the store's value counts: 30 gives 60, and 90 stays 90. The value
    // doubles as the building's UID, so each pass has a store of its own.
    for (const auto& [reborn, expected] : {std::pair{30.0f, 60.0}, std::pair{90.0f, 90.0}}) {
        const ObjectID store = AddBuilding(static_cast<int>(reborn), "Store");
        m_Yard->effects[{store, PropType::TreeRebornTime}] = reborn;
        TreeController& tree = AddTree({0, 0, 0});
        tree.SetOwerBuilding(store);
        RunFrames();
        tree.OnChop(600);
        ASSERT_TRUE(WaitFor(tree, TreeState::Stump, 1.5));
        // For the value 90 this fails up to 89 seconds, and the next wait must succeed by 91.
        EXPECT_FALSE(WaitFor(tree, TreeState::Waiting, expected - 1)) << reborn;
        EXPECT_TRUE(WaitFor(tree, TreeState::Waiting, 2)) << reborn;
    }
}

TEST_F(TreeTest, AGroveWhoseStoreIsBoundAfterItsTreesWerePlantedRegrowsThemAfterTheStoresTime)
{
    const ObjectID store = AddBuilding(20, "Store");
    m_Yard->effects[{store, PropType::TreeRebornTime}] = 90;
    Engine::Node& site = Engine::Node::Create("Store");
    auto& placed = site.AddComponent<FakeStore>();
    Engine::Node& root = Engine::Node::Create("Grove");
    // The grove is kept inactive while it is put together, so that its store and its tree are both
    // in place when it is switched on.
    root.SetActive(false);
    root.AddComponent<MineableGroupMgr>().SetBuilding(&site);
    TreeController& tree = AddTree({0, 0, 0}, &root);
    root.SetActive(true);
    RunFrames();
    // Frames have already run with the grove active, so the store's id becomes known only now. A
    // regrow time settled earlier could not be the store's 90 seconds.
    placed.SetObjectInfo(*GameWorld::gameKernel(), store);

    tree.OnChop(600);
    ASSERT_TRUE(WaitFor(tree, TreeState::Stump, 1.5));
    EXPECT_FALSE(WaitFor(tree, TreeState::Waiting, 89));
    EXPECT_TRUE(WaitFor(tree, TreeState::Waiting, 2));
}

TEST_F(TreeTest, DestroyingATreeCancelsItsRegrowTimer)
{
    TreeController& tree = AddTree({0, 0, 0});
    RunFrames();
    tree.OnChop(600);
    ASSERT_TRUE(WaitFor(tree, TreeState::Stump, 1.5));
    // The id is read before Destroy, since the tree must not be used afterwards.
    const int timer = tree.regrowTimer();
    ASSERT_GT(timer, 0);
    tree.node().Destroy();
    RunFrames();
    const Timer::TimeItem* item = Timer::TimeItem::GetTimeItemByID(timer);
    // Either outcome will do: the timer is gone, or it is still listed but disabled.
    EXPECT_TRUE(item == nullptr || !item->isEnable());
}

TEST_F(TreeTest, TheNearestAvailableTreeSkipsStumpsAndClaimedTrees)
{
    Engine::Node& root = Engine::Node::Create("Grove");
    root.SetActive(false);
    auto& grove = root.AddComponent<MineableGroupMgr>();
    TreeController& near = AddTree({1, 0, 0}, &root);
    TreeController& claimed = AddTree({2, 0, 0}, &root);
    TreeController& far = AddTree({3, 0, 0}, &root);
    TreeController& tie = AddTree({-3, 0, 0}, &root);
    root.SetActive(true);
    RunFrames();
    EXPECT_EQ(grove.GetNearestAvailableTree({0, 0, 0}), &near);

    // No time runs after this hit, so the tree is passed over while still in Waiting, before it is
    // a stump. The claimed tree at 2 is out too, which leaves two at distance 3.
    near.OnChop(600);
    claimed.aiOwner = ObjectID(10, 1);
    EXPECT_EQ(grove.GetNearestAvailableTree({0, 0, 0}), &far) << "on a tie the earlier tree";
    far.aiOwner = ObjectID(10, 2);
    tie.aiOwner = ObjectID(10, 3);
    EXPECT_EQ(grove.GetNearestAvailableTree({0, 0, 0}), nullptr);
    EXPECT_THAT(m_Log.lines(), testing::Contains("[MineableGroupMgr:SetOwerBuilding]building is null!").Times(0));
}

TEST_F(TreeTest, TreesAreKeyedByTheirOwnIdentity)
{
    TreeController& first = AddTree({0, 0, 0});
    TreeController& second = AddTree({0, 0, 0});
    // One type serves as both hash and equality, and both must accept null, because null is stored
    // as a key here.
    std::unordered_set<const IMineable*, MineableComparer, MineableComparer> trees{&first, nullptr};
    EXPECT_FALSE(trees.insert(&first).second);
    EXPECT_FALSE(trees.insert(nullptr).second);
    EXPECT_TRUE(trees.insert(&second).second) << "a tree alike in every value is still another tree";
    EXPECT_FALSE(MineableComparer{}(&first, nullptr));
    EXPECT_EQ(trees.size(), 3u);
}

} // namespace
