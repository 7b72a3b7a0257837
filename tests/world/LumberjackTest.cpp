/*
 * Runs a lumberjack through its round: claim a tree, walk to it, chop it, dig up the log, then
 * queue at the store until its bag is emptied. The store is a fake that only records who queues,
 * so a test empties the bag itself where it needs to. The claim is the tree's aiOwner, and the
 * tests check that it is set when work starts and cleared when the work ends, is broken off or is
 * disabled. Bag room, attack and tree state are changed midway to force each branch.
 */
#include "world/support/RoleWorld.h"

#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingDefine.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "world/roles/GOCLumberjackController.h"
#include "world/roles/GOCRoleChopTrigger.h"
#include "world/roles/TreeController.h"
#include "world/roles/Workplaces.h"

#include <gmock/gmock.h>

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;
using TreeState = IMineable::TreeStateEnum;

namespace {

// A wood store as the lumberjacks see it; the test plays the store's part of emptying their bags.
class FakeWoodStore final : public AbstractStaticObject, public IWoodStore {
public:
    std::string scriptType() const override { return "Store"; }
    int ident() const override { return 3; }
    bool IsCreateObject() override { return true; }

    Base::Handle<MineableGroupMgr> trees;
    Vec3 handIn{-6, 0, 0};
    std::vector<ObjectID> queue;

    MineableGroupMgr* grove() const override { return trees.get(); }
    Vec3 GetCarryInPos(int workerID) const override
    {
        // Even workers stand to the right of handIn and odd ones to the left, one unit further for
        // each pair: worker 1 gets x -6 itself, worker 4 gets -6 + 2 = -4 and worker 5 gets -6 - 2
        // = -8.
        const int pair = workerID / 2;
        const float shift = static_cast<float>(pair);
        return handIn + Vec3(workerID % 2 == 0 ? shift : -shift, 0, 0);
    }
    void AddToWaitPutQueue(ObjectID role) override { queue.push_back(role); }
};

class LumberjackTest : public Testing::RoleWorld {
protected:
    void SetUp() override
    {
        StartRoles();
        const ObjectID building = AddBuilding(40, "Store");
        m_Store = &Engine::Node::Create("Store").AddComponent<FakeWoodStore>();
        // Ties building 40 to the fake store; the lumberjack names the same building in its
        // BelongBuildingID.
        kernel().SetUserData(building, BuildingDefine::STATIC_OBJECT, std::make_shared<StaticObjectRef>(*m_Store));
        Engine::Node& root = Engine::Node::Create("Grove");
        // The grove is switched on only when its manager and first tree are in place. A tree added
        // later needs a call to CollectTrees.
        root.SetActive(false);
        m_Store->trees = Base::Handle<MineableGroupMgr>(&root.AddComponent<MineableGroupMgr>());
        m_Tree = &AddTree({5, 0, 0}, &root);
        root.SetActive(true);
    }

    ObjectID Jack(float attack, int bag)
    {
        const ObjectID jack(40, 1);
        AddRole(jack, "LumberjackNpc", JackRole);
        kernel().SetInt(jack, "BelongBuildingID", 40);
        // Worker 1 has no shift, so its hand-in spot is handIn itself, the (-6, 0, 0) that the
        // tests check.
        kernel().SetInt(jack, "WorkerID", 1);
        kernel().SetFloat(jack, NameOf(ObjectPropName::MoveSpeed), 5);
        kernel().SetFloat(jack, NameOf(ObjectPropName::Attack), attack);
        SetBag(jack, bag);
        // Added last, so that the controller starts with its building, speed, attack and bag
        // already set.
        kernel().AddComponent<GOCLumberjackController>(jack, true);
        return jack;
    }

    FakeWoodStore* m_Store = nullptr;
    TreeController* m_Tree = nullptr;
};

TEST_F(LumberjackTest, ALumberjackFellsTheNearestTreeDigsTheLogAndCarriesTheLogsToItsStore)
{
    const ObjectID jack = Jack(300, 2);
    RunFrames();
    EXPECT_EQ(m_Tree->aiOwner, jack) << "the tree is claimed";
    EXPECT_EQ(MainState(jack), RoleStateEnum::Walk);

    ASSERT_TRUE(RunUntil([&] { return BagCount(jack) == 2; }, 20));
    EXPECT_EQ(m_Tree->state, TreeState::Stump);
    ASSERT_TRUE(RunUntil([&] { return !m_Store->queue.empty(); }, 10));
    EXPECT_EQ(m_Store->queue.front(), jack);
    EXPECT_TRUE(m_Tree->aiOwner.isZero()) << "the claim is released";
    EXPECT_TRUE(Testing::IsNear(NodeOf(jack).position(), {-6, 0.05f, 0}, 0.02f));
    EXPECT_EQ(MainState(jack), RoleStateEnum::Idle);

    RunSeconds(3);
    EXPECT_EQ(m_Store->queue.size(), 1u) << "it waits in the queue until its bag is empty";
    // Plays the store's part: only now is the bag empty and the lumberjack free to leave the
    // queue.
    ASSERT_EQ(m_Bags->RemoveItems(jack, Log, 2), 2);
    RunSeconds(2);
    EXPECT_EQ(m_Store->queue.size(), 1u) << "with no tree left it stands where it is";
    EXPECT_THAT(GameErrors(), testing::IsEmpty());
}

// With no free tree the lumberjack waits where it stands, and takes one on the frame after one is free: released and
// grown back, or newly gathered into the grove.
TEST_F(LumberjackTest, ALumberjackWithNoFreeTreeTakesOneAsSoonAsOneIsFree)
{
    // Only an id; no such role exists, so nothing but the test can release the tree.
    const ObjectID other(40, 9);
    m_Tree->SetAiOwner(other);
    const ObjectID jack = Jack(300, 2);
    RunFrames(20);
    // The tree is put to Waiting before its claim is dropped, so it is at no moment both standing
    // and unclaimed.
    m_Tree->SetState(TreeState::Waiting);
    m_Tree->SetAiOwner({});
    RunFrames(20);
    EXPECT_TRUE(m_Tree->aiOwner.isZero()) << "released, but still growing";
    m_Tree->SetState(TreeState::Stand);
    RunFrames(2);
    EXPECT_EQ(m_Tree->aiOwner, jack) << "grown back";
    EXPECT_THAT(GameErrors(), testing::IsEmpty());
}

TEST_F(LumberjackTest, ALumberjackWithNoFreeTreeTakesANewOneOfItsGrove)
{
    // This claim is never released, so the added tree is the only one the lumberjack can take.
    m_Tree->SetAiOwner(ObjectID(40, 9));
    const ObjectID jack = Jack(300, 2);
    RunFrames(20);
    TreeController& added = AddTree({-5, 0, 0}, &m_Store->trees->node());
    m_Store->trees->CollectTrees();
    RunFrames(2);
    EXPECT_EQ(added.aiOwner, jack);
    EXPECT_THAT(GameErrors(), testing::IsEmpty());
}

TEST_F(LumberjackTest, ALumberjackAlreadyAtItsSpotHandsInWithoutWalking)
{
    const ObjectID jack(40, 1);
    // Starts exactly on the hand-in spot of worker 1, and one log fills its bag of 1, so there is
    // neither a tree to fetch nor a way to walk.
    AddRole(jack, "LumberjackNpc", JackRole, {-6, 0.05f, 0});
    kernel().SetInt(jack, "BelongBuildingID", 40);
    kernel().SetInt(jack, "WorkerID", 1);
    kernel().SetFloat(jack, NameOf(ObjectPropName::MoveSpeed), 5);
    SetBag(jack, 1);
    m_Bags->AddItem(jack, Log, true);
    // Listening begins before the controller is added, so that the request made at its start is
    // counted; a walk would add another.
    Heard& requests = Listen(CommandID::OnRoleChangeState);
    kernel().AddComponent<GOCLumberjackController>(jack, true);
    RunFrames(3);
    EXPECT_EQ(m_Store->queue, std::vector<ObjectID>{jack});
    EXPECT_EQ(requests.count, 1) << "only the idle of its start";
}

TEST_F(LumberjackTest, AQuarterTurnToTheTreeTakesOneAndAHalfSecondsAtAnyFrameRate)
{
    for (const double frame : {0.02, 0.1}) {
        const ObjectID jack(40, 1);
        // One unit from the tree at x 5, so that the time measured is the turn and not a walk.
        AddRole(jack, "LumberjackNpc", JackRole, {4, 0.05f, 0});
        kernel().SetInt(jack, "BelongBuildingID", 40);
        kernel().SetFloat(jack, NameOf(ObjectPropName::MoveSpeed), 5);
        SetBag(jack, 2);
        kernel().AddComponent<GOCLumberjackController>(jack, true);
        double elapsed = 0;
        while (UpperState(jack) != RoleStateEnum::Chopping && elapsed < 3) {
            Step(frame);
            elapsed += frame;
        }
        // The allowance grows with the frame: 1.46 to 1.54 seconds at 0.02, and 1.3 to 1.7 at 0.1.
        EXPECT_NEAR(elapsed, 1.5, 2 * frame + 1e-6) << "the turn, and a frame on either side; " << frame;
        EXPECT_TRUE(Testing::IsNear(NodeOf(jack).forward(), {1, 0, 0})) << frame;
        // The next pass uses the same id and the same tree, so this lumberjack is removed and a
        // frame is run first.
        kernel().Destroy(jack);
        Step(frame);
    }
}

TEST_F(LumberjackTest, ALumberjackWhoseBagLosesItsRoomLeavesTheTreeAndGoesToTheStore)
{
    const ObjectID jack = Jack(10, 2);
    ASSERT_TRUE(RunUntil([&] { return UpperState(jack) == RoleStateEnum::Chopping; }, 10));
    // With no room at all the bag counts as full even though it is empty, so the lumberjack heads
    // for the store with nothing to hand in.
    SetBag(jack, 0);
    RunSeconds(0.5);
    EXPECT_EQ(kernel().GetComponent<GOCRoleChopTrigger>(jack)->treeCount(), 0);
    EXPECT_EQ(UpperState(jack), RoleStateEnum::Idle);
    EXPECT_TRUE(m_Tree->aiOwner.isZero());
    ASSERT_TRUE(RunUntil([&] { return !m_Store->queue.empty(); }, 10));
}

TEST_F(LumberjackTest, ALumberjackWhoseBagLosesItsRoomAtTheLogLeavesItAndGoesToTheStore)
{
    const ObjectID jack = Jack(300, 2);
    ASSERT_TRUE(RunUntil([&] { return UpperState(jack) == RoleStateEnum::Digging; }, 10));
    // The weaker attack keeps a blow already on its way from finishing the log, so the state stays
    // Fallen.
    kernel().SetFloat(jack, NameOf(ObjectPropName::Attack), 10);
    SetBag(jack, 0);
    RunSeconds(1.5);
    EXPECT_EQ(m_Tree->state, TreeState::Fallen) << "the next hit leaves the log lying, and no more come";
    EXPECT_EQ(UpperState(jack), RoleStateEnum::Idle);
    EXPECT_EQ(kernel().GetComponent<GOCRoleChopTrigger>(jack)->treeCount(), 0);
    EXPECT_TRUE(m_Tree->aiOwner.isZero());
    ASSERT_TRUE(RunUntil([&] { return !m_Store->queue.empty(); }, 10));
}

TEST_F(LumberjackTest, ALumberjackStoppedMidWayStopsWalkingReleasesItsTreeAndStartsAgainWhenEnabled)
{
    const ObjectID jack = Jack(300, 2);
    RunSeconds(0.2);
    auto* controller = kernel().GetComponent<GOCLumberjackController>(jack);
    controller->SetEnable(false);
    EXPECT_TRUE(m_Tree->aiOwner.isZero());
    const Vec3 stopped = NodeOf(jack).position();
    RunSeconds(1);
    // Measured from where it stood when disabled, with 0.2 allowed; walking on for a second at
    // speed 5 would take it far beyond that.
    EXPECT_TRUE(Testing::IsNear(NodeOf(jack).position(), stopped, 0.2f));
    controller->SetEnable(true);
    ASSERT_TRUE(RunUntil([&] { return BagCount(jack) == 2; }, 20));
}

} // namespace
