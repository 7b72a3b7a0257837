/*
 * Checks how roles chop trees: how a tree gets into a role's set of targets, what a hit does to
 * it, and when chopping starts, stops and resumes. Some tests move the player into a tree and let
 * colliders and the chop clip do the work; others add trees to the set by hand and broadcast
 * single hits, which gives exact numbers. The role's upper state, the tree's state and health, and
 * the bag are what the tests read.
 */
#include "world/support/RoleWorld.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"
#include "world/roles/GOCMainPlayerController.h"
#include "world/roles/GOCRoleChopTrigger.h"
#include "world/roles/TreeController.h"

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;
using TreeState = IMineable::TreeStateEnum;

namespace {

class ChopTest : public Testing::RoleWorld {
protected:
    void SetUp() override
    {
        Engine::Node& tools = Engine::Node::Create("Pre_Tools");
        Engine::Node::Create("Axe", &tools);
        Engine::Node::Create("Pick", &tools);
        // The tools are stored as a resource before the world starts, and the nodes they were made
        // from are then removed so that they do not stay in the scene.
        ResourceMgr::S().SetResource(ResPath::GetPath("Pre_Tools"), std::make_shared<Engine::Template>(tools));
        tools.Destroy();
        StartRoles();
    }

    // The main player with a trigger volume and a hand, far from everything.
    ObjectID Player(float attack, int bag)
    {
        const ObjectID player = AddMainPlayer(PlayerRole);
        // The trigger sphere is what meets the trees, and weapon_r is the hand under which Tool
        // looks for the axe and the pick.
        Engine::Node& model = Engine::Node::Create("Model", &NodeOf(player));
        model.AddComponent<Engine::SphereCollider>().SetTrigger(true);
        model.AddComponent<Engine::Animator>();
        Engine::Node::Create("weapon_r", &model);
        NodeOf(player).SetPosition({50, 0, 50});
        // Attack and bag size are set before the controller is added; each test picks them to
        // decide how many hits a tree takes and when the bag is full.
        kernel().SetFloat(player, NameOf(ObjectPropName::Attack), attack);
        SetBag(player, bag);
        kernel().AddComponent<GOCMainPlayerController>(player, true);
        RunFrames();
        return player;
    }

    // Sends a hit without waiting for the chop clip, so a test knows exactly how many have landed.
    void Hit(ObjectID role) { Broadcast(CommandID::OnRoleChopHit, VarList{role}); }

    // A tree whose log, once felled, lies where the standing tree was, so that a role at the tree digs it too.
    TreeController& AddTreeWithLog(Vec3 position)
    {
        TreeController& tree = AddTree(position);
        Engine::Node& log = *tree.node().Find("Fall");
        log.AddComponent<Engine::BoxCollider>();
        log.SetTag("Mineable");
        return tree;
    }

    // Fells the tree at once and runs until it starts growing back.
    bool FellAndWaitForRegrowth(TreeController& tree)
    {
        // Damage equal to the health left is just enough to fell it. The two waits run in turn,
        // and a first one that fails ends the whole with false.
        tree.OnChop(tree.stateHp());
        return RunUntil([&] { return tree.state == TreeState::Stump; }, 2) &&
               RunUntil([&] { return tree.state == TreeState::Waiting; }, 70);
    }

    // Only for roles with a weapon_r node, such as those made by Player; gives null when the hand
    // holds no tool of that name.
    Engine::Node* Tool(ObjectID role, std::string_view name)
    {
        return NodeOf(role).FindDescendant("weapon_r")->FindDescendant(name);
    }
};

TEST_F(ChopTest, ThePlayerChopsATreeItWalksIntoAndStopsWhenItLeaves)
{
    const ObjectID player = Player(100, 5);
    TreeController& tree = AddTree({0, 0, 0});
    RunFrames();
    EXPECT_EQ(UpperState(player), RoleStateEnum::Idle);

    NodeOf(player).SetPosition({0.5f, 0, 0});
    RunFrames(2);
    EXPECT_EQ(UpperState(player), RoleStateEnum::Chopping);
    const Engine::Node* listener = kernel().GetComponent<GOCMainPlayerController>(player)->audioListenerNode();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->name(), "[MainPlayer-AL]");
    EXPECT_TRUE(Testing::IsNear(listener->position(), {0.5f, 0, 0})) << "the player's ears go with it";
    EXPECT_EQ(kernel().GetString(player, "TargetItemID"), Log);
    ASSERT_NE(Tool(player, "Axe"), nullptr);
    EXPECT_TRUE(Tool(player, "Axe")->activeSelf());
    EXPECT_FALSE(Tool(player, "Pick")->activeSelf());

    Heard& chopped = Listen(CommandID::OnPlayerChoppedTree);
    ASSERT_TRUE(RunUntil([&] { return tree.state != TreeState::Stand; }, 5)) << "the chop clip's hits fell it";
    // The tree has left Stand, but that alone is not announced as a chopped tree.
    EXPECT_EQ(chopped.count, 0);

    NodeOf(player).SetPosition({50, 0, 50});
    RunFrames(2);
    EXPECT_EQ(UpperState(player), RoleStateEnum::Idle);
    EXPECT_FALSE(Tool(player, "Axe")->activeSelf());
}

TEST_F(ChopTest, EveryHitDamagesEveryTreeInTheSet)
{
    const ObjectID player = Player(100, 5);
    TreeController& first = AddTree({0, 0, 0});
    TreeController& second = AddTree({5, 0, 0});
    RunFrames();
    auto* chop = kernel().GetComponent<GOCRoleChopTrigger>(player);
    // Adding the trees by hand puts them in the set although the player stands far away at (50, 0,
    // 50). Both start at 600, so one hit of 100 leaves 500 each.
    chop->AddTreeToTarget(&first);
    chop->AddTreeToTarget(&second);
    Hit(player);
    EXPECT_FLOAT_EQ(first.stateHp(), 500);
    EXPECT_FLOAT_EQ(second.stateHp(), 500);

    Hit(ObjectID(10, 1));
    EXPECT_FLOAT_EQ(first.stateHp(), 500) << "another role's hit";
}

TEST_F(ChopTest, AFinishedTreeFillsOnlyTheRoomLeftInTheBagAndThePlayerStops)
{
    // An attack of 600 uses up the tree's health in a single hit. The lumberjack's test shows that
    // such a hit yields two logs; with room for one, only one goes in, and the full bag ends the
    // chopping at once, without a frame in between.
    const ObjectID player = Player(600, 1);
    TreeController& tree = AddTree({0, 0, 0});
    RunFrames();
    Heard& chopped = Listen(CommandID::OnPlayerChoppedTree);
    kernel().GetComponent<GOCRoleChopTrigger>(player)->AddTreeToTarget(&tree);
    EXPECT_EQ(UpperState(player), RoleStateEnum::Chopping);

    Hit(player);
    EXPECT_EQ(BagCount(player), 1);
    EXPECT_EQ(m_Bags->GetItemIdAt(player, 0), Log);
    EXPECT_EQ(chopped.count, 1);
    EXPECT_EQ(UpperState(player), RoleStateEnum::Idle);
}

TEST_F(ChopTest, APlayerWhoStaysAtATreeTheyFelledChopsItAgainOnceItHasGrownBack)
{
    // Room for 50 items keeps a full bag from being the reason the player stops, so Idle here
    // comes from the stump having nothing left to give.
    const ObjectID player = Player(100, 50);
    TreeController& tree = AddTreeWithLog({0, 0, 0});
    NodeOf(player).SetPosition({0.5f, 0, 0});
    RunFrames(2);
    ASSERT_EQ(UpperState(player), RoleStateEnum::Chopping);

    ASSERT_TRUE(RunUntil([&] { return tree.state == TreeState::Stump; }, 10)) << "chopped, then dug to a stump";
    EXPECT_EQ(BagCount(player), 2);
    RunFrames(60);
    EXPECT_EQ(UpperState(player), RoleStateEnum::Idle);

    ASSERT_TRUE(RunUntil([&] { return tree.state == TreeState::Stand; }, 70));
    // Health below 600 shows that hits really land on the regrown tree, not merely that the state
    // says Chopping.
    ASSERT_TRUE(RunUntil([&] { return tree.stateHp() < 600; }, 2)) << "the player never moved";
    EXPECT_EQ(UpperState(player), RoleStateEnum::Chopping);
}

TEST_F(ChopTest, ATreeEnteredWhileItGrowsBackIsChoppedOnceItStands)
{
    const ObjectID player = Player(100, 50);
    // Entered the moment it reappears at no size, or halfway through its growth.
    for (const double into : {0.0, 0.25}) {
        TreeController& tree = AddTree({0, 0, 0});
        RunFrames();
        ASSERT_TRUE(FellAndWaitForRegrowth(tree));
        RunSeconds(into);
        NodeOf(player).SetPosition({0.3f, 0, 0});
        RunFrames(2);
        ASSERT_EQ(tree.state, TreeState::Waiting) << into;
        EXPECT_EQ(UpperState(player), RoleStateEnum::Idle) << into;

        ASSERT_TRUE(RunUntil([&] { return tree.state == TreeState::Stand; }, 1)) << into;
        RunFrames(2);
        EXPECT_EQ(UpperState(player), RoleStateEnum::Chopping) << into;
        // The tree must be in the set exactly once, although the player entered it before it
        // stood.
        EXPECT_EQ(kernel().GetComponent<GOCRoleChopTrigger>(player)->treeCount(), 1) << into;

        NodeOf(player).SetPosition({50, 0, 50});
        RunFrames(2);
        EXPECT_EQ(UpperState(player), RoleStateEnum::Idle) << into << ": it leaves the set with its collider";
        EXPECT_EQ(kernel().GetComponent<GOCRoleChopTrigger>(player)->treeCount(), 0) << into;
        // Each round puts its tree at the same place, so the old one has to be gone before the
        // next is added.
        tree.node().Destroy();
        RunFrames();
    }
}

TEST_F(ChopTest, APlayerAtATreeWithAFullBagStartsChoppingOnceTheBagHasRoom)
{
    const ObjectID player = Player(100, 1);
    ASSERT_TRUE(m_Bags->AddItem(player, Log, true));
    TreeController& tree = AddTree({0, 0, 0});
    NodeOf(player).SetPosition({0.5f, 0, 0});
    RunFrames(2);
    EXPECT_EQ(UpperState(player), RoleStateEnum::Idle);

    // Listening starts only after the player has settled in Idle, so the count covers just the 30
    // frames in which the bag stays full.
    Heard& changes = Listen(CommandID::OnRoleChangeState);
    RunFrames(30);
    EXPECT_EQ(changes.count, 0) << "nothing changed, so nothing is announced";

    // The player stays inside the tree, so no new contact occurs; the freed room alone has to
    // start the chopping.
    ASSERT_TRUE(m_Bags->RemoveItemAt(player, 0));
    RunFrames(2);
    EXPECT_EQ(UpperState(player), RoleStateEnum::Chopping);
    EXPECT_TRUE(RunUntil([&] { return tree.stateHp() < 600; }, 2));
}

TEST_F(ChopTest, ALumberjacksDropCountsForNoPlayerTask)
{
    const ObjectID jack = AddRole(ObjectID(10, 1), "LumberjackNpc", JackRole);
    kernel().SetFloat(jack, NameOf(ObjectPropName::Attack), 600);
    SetBag(jack, 4);
    // The lumberjack gets the chop component directly, without the main player's controller. Its
    // bag of 4 has room for the whole drop of 2, and the chopped-tree command stays silent because
    // the role is not the player.
    auto* chop = kernel().AddComponent<GOCRoleChopTrigger>(jack, true);
    TreeController& tree = AddTree({0, 0, 0});
    RunFrames();
    Heard& chopped = Listen(CommandID::OnPlayerChoppedTree);
    chop->AddTreeToTarget(&tree);
    Hit(jack);
    EXPECT_EQ(BagCount(jack), 2);
    EXPECT_EQ(chopped.count, 0);
}

} // namespace
