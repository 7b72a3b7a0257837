/*
 * Checks how roles play their states: command requests reach a role's action host, which runs one
 * state machine for the whole body and one for the upper body, and these drive the animator's
 * layers 0 and 1. Other tests put an engineer controller on top, which walks its building's patrol
 * points and switches the main state by itself. The fixture adds the role first, then its
 * properties, then the component, since components act on what they find when added. The last test
 * covers the lookup from a collider to an idle player.
 */
#include "world/support/RoleWorld.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingDefine.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDConst.h"
#include "tables/support/LoadRows.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCMainPlayerController.h"
#include "world/roles/GOCRoleFSM.h"
#include "world/roles/RoleHelper.h"

#include <gmock/gmock.h>

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;

namespace {

// The handler reads the arguments by place: the role, whether the main or the upper machine is
// meant, and the state as a 32-bit integer.
void Request(IKernel& kernel, ObjectID role, bool main, RoleStateEnum state)
{
    VarList args;
    args << role << main << static_cast<std::int32_t>(state);
    KernelExtend::CommandDynamic(kernel, CommandID::OnRoleChangeState, args);
}

// A building's controller, as the static-object module keeps it.
class FakeBuilding final : public AbstractStaticObject {
public:
    std::string scriptType() const override { return "Factory"; }
    int ident() const override { return 3; }
    bool IsCreateObject() override { return true; }
};

class RoleActionTest : public Testing::RoleWorld {
protected:
    void SetUp() override { StartRoles(); }

    // The ID can be chosen so that two lumberjacks can live side by side in one test.
    ObjectID Jack(ObjectID id = ObjectID(10, 1))
    {
        AddRole(id, "LumberjackNpc", JackRole);
        kernel().AddComponent<GOCRoleAction>(id, true);
        return id;
    }

    // A building whose "WorkPathRoot" has a point for each position.
    ObjectID BuildingWithPatrol(std::vector<Vec3> points)
    {
        const ObjectID building = AddBuilding(20, "Factory");
        Engine::Node& node = Engine::Node::Create("Factory");
        // The path root lies below "Body" and not right under the building's node, so it must be
        // found by a search that goes deeper than the direct children.
        Engine::Node& root = Engine::Node::Create("WorkPathRoot", &Engine::Node::Create("Body", &node));
        for (const Vec3& point : points)
            Engine::Node::Create("Point", &root).SetPosition(point);
        // The engineer knows its building by ID alone; this user data leads from the ID to the
        // controller, and so to the node that holds the points.
        kernel().SetUserData(building, BuildingDefine::STATIC_OBJECT,
                             std::make_shared<StaticObjectRef>(node.AddComponent<FakeBuilding>()));
        return building;
    }

    ObjectID Engineer(ObjectID building)
    {
        const ObjectID engineer(20, 10000);
        AddRole(engineer, "EngineerNpc", EngineerRole);
        kernel().SetFloat(engineer, NameOf(ObjectPropName::MoveSpeed), 4);
        kernel().SetObjectID(engineer, "Owner", building);
        // Added last, as the controller looks for the patrol and sets off at once; the owner and
        // the speed must be there by then.
        kernel().AddComponent<GOCEngineerController>(engineer, true);
        return engineer;
    }
};

TEST_F(RoleActionTest, RequestsReachTheirOwnRolesMachineOnTheLayerTheyName)
{
    const ObjectID jack = Jack();
    // A second host that listens to the same command; it must stay idle, which shows that requests
    // are filtered by role.
    const ObjectID other = Jack(ObjectID(10, 2));

    Request(kernel(), jack, true, RoleStateEnum::Walk);
    Request(kernel(), jack, false, RoleStateEnum::Chopping);
    EXPECT_EQ(MainState(jack), RoleStateEnum::Walk);
    EXPECT_EQ(UpperState(jack), RoleStateEnum::Chopping);
    EXPECT_EQ(MainState(other), RoleStateEnum::Idle);
    // Layer 1 is the upper body. Its chopping clip carries one event, the one that reports the
    // hits.
    EXPECT_EQ(AnimatorOf(jack)->currentState(1)->clip().events.size(), 1u);

    kernel().GetComponent<GOCRoleAction>(jack)->SetEnable(false);
    Request(kernel(), jack, true, RoleStateEnum::Idle);
    EXPECT_EQ(MainState(jack), RoleStateEnum::Walk) << "a disabled host hears nothing";
}

TEST_F(RoleActionTest, ThePorterHostHasNoUpperStatesAndARoleWithoutClipsNone)
{
    const ObjectID porter(30, 1);
    AddRole(porter, "PorterNpc", PorterRole);
    // The plain host is used here, not GOCRoleAction: it takes the request for the upper layer and
    // stays idle there.
    kernel().AddComponent<GOCAction>(porter, true);
    Request(kernel(), porter, false, RoleStateEnum::Chopping);
    EXPECT_EQ(UpperState(porter), RoleStateEnum::Idle);

    // A role whose row has no clips must log its config ID and then ignore requests, so that it
    // stands still and nothing fails.
    const ObjectID still(30, 2);
    AddRole(still, "PorterNpc", NoAnimRole);
    auto* action = kernel().AddComponent<GOCAction>(still, true);
    EXPECT_FALSE(action->isAnimReady());
    EXPECT_THAT(m_Log.errors(), testing::Contains("[GOCAction:OnAwake] animation is not config! configID=Still_1"));
    Request(kernel(), still, true, RoleStateEnum::Walk);
    EXPECT_EQ(MainState(still), RoleStateEnum::Idle);
}

TEST_F(RoleActionTest, APooledHostForgetsItsClipsAndItsMachines)
{
    const ObjectID jack = Jack();
    auto* action = kernel().GetComponent<GOCRoleAction>(jack);
    ASSERT_TRUE(action->isAnimReady());
    // Reset2Cache drops the clips and lets go of the state machines, so a later SetState on the
    // same host has nothing to act on and the role stays idle.
    action->Reset2Cache();
    EXPECT_FALSE(action->isAnimReady());
    EXPECT_EQ(action->curStateMain(), RoleStateEnum::Idle);
    action->SetState(true, RoleStateEnum::Walk);
    EXPECT_EQ(MainState(jack), RoleStateEnum::Idle) << "the machines are no longer its own";
}

TEST_F(RoleActionTest, TheChopClipHitsOnItsEventAndTheUpperIdleHandsTheBodyBack)
{
    const ObjectID jack = Jack();
    // Both listeners are in place before the first request, so that the zero count below also
    // covers it.
    Heard& work = Listen(CommandID::OnRoleEnterWorkState);
    Heard& hits = Listen(CommandID::OnRoleChopHit);

    Request(kernel(), jack, false, RoleStateEnum::Idle);
    EXPECT_EQ(work.count, 0) << "the first upper idle plays nothing";

    Request(kernel(), jack, false, RoleStateEnum::Chopping);
    // Entering the chop sends 10 as the second argument, and going back to idle sends 0.
    EXPECT_EQ(work.last.GetInt32(1), 10);
    // Twenty steps of 0.1 s make 2 s, in which the clip's event passes twice.
    Step(0.1, 20);
    EXPECT_EQ(hits.count, 2) << "one hit for each pass of the event";
    EXPECT_EQ(hits.last.GetObject(0), jack);

    Request(kernel(), jack, false, RoleStateEnum::Idle);
    EXPECT_EQ(work.last.GetInt32(1), 0);
    // Within 0.4 s the upper layer must have faded to weight 0, or it would go on covering the
    // main layer's pose.
    Step(0.1, 4);
    EXPECT_FLOAT_EQ(AnimatorOf(jack)->layerWeight(1), 0);
    // Another second without a hit shows that the chop clip no longer sends its event.
    Step(0.1, 10);
    EXPECT_EQ(hits.count, 2);
}

TEST_F(RoleActionTest, WalkingFollowsTheRoleSpeedAndRidingSwapsTheClip)
{
    const ObjectID jack = Jack();
    kernel().SetFloat(jack, NameOf(ObjectPropName::MoveSpeed), 3);
    Request(kernel(), jack, true, RoleStateEnum::Run);
    Step(0.1);
    Engine::AnimationState* running = AnimatorOf(jack)->currentState(0);
    EXPECT_EQ(&running->clip(), m_Anim->runClip.get());
    // The clip's speed follows the role's: a move speed of 3 gives 0.75, which matches a ratio to
    // 4.
    EXPECT_FLOAT_EQ(running->speed(), 0.75f);

    kernel().SetBool(jack, NameOf(ObjectPropName::IsDriving), true);
    // Setting the property is not enough; the command tells the host to choose its clip again.
    Broadcast(CommandID::OnRoleRideStateChanged, VarList{jack});
    Step(0.1);
    EXPECT_EQ(&AnimatorOf(jack)->currentState(0)->clip(), m_Anim->ridingClip.get());
    // The pointer still names the run clip's state. Its speed must go back to 1 once it stops
    // playing, or the old scale would stay on it.
    EXPECT_FLOAT_EQ(running->speed(), 1);

    kernel().SetBool(jack, NameOf(ObjectPropName::IsDriving), false);
    Broadcast(CommandID::OnRoleRideStateChanged, VarList{jack});
    // Read without a step in between: the clip changes while the command is handled.
    EXPECT_EQ(&AnimatorOf(jack)->currentState(0)->clip(), m_Anim->runClip.get());

    // With a standard speed of 0 there is no ratio to build, so the clip plays at its own speed
    // instead of dividing by zero.
    Testing::LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"RoleStandardWalkSpeed", "0"}});
    Request(kernel(), jack, true, RoleStateEnum::Walk);
    Step(0.1);
    EXPECT_FLOAT_EQ(AnimatorOf(jack)->currentState(0)->speed(), 1) << "no standard speed to compare with";
}

TEST_F(RoleActionTest, AnEngineerWithOnePatrolPointWalksThereAndChecksAgainAndAgain)
{
    const ObjectID engineer = Engineer(BuildingWithPatrol({{3, 0, 4}}));
    EXPECT_EQ(MainState(engineer), RoleStateEnum::ToCheckPoint);
    // The point is 5 away from the origin, so the walk takes about 1.25 s at speed 4.
    ASSERT_TRUE(RunUntil([&] { return MainState(engineer) == RoleStateEnum::Check; }, 5));
    EXPECT_TRUE(Testing::IsNear(NodeOf(engineer).position(), {3, 0, 4}, 0.1f));
    EXPECT_EQ(kernel().GetInt(engineer, "CurWorkPointIndex"), 0);
    // With one point the next one is the same again: the engineer leaves the check within 16 s,
    // and as it already stands there, the next check starts within a second.
    ASSERT_TRUE(RunUntil([&] { return MainState(engineer) == RoleStateEnum::ToCheckPoint; }, 16));
    ASSERT_TRUE(RunUntil([&] { return MainState(engineer) == RoleStateEnum::Check; }, 1));
}

TEST_F(RoleActionTest, AnEngineerResumesItsPatrolFromTheStoredPoint)
{
    const ObjectID building = BuildingWithPatrol({{0, 0, 2}, {2, 0, 2}, {4, 0, 2}});
    // Built by hand and not with Engineer(), since the stored index must be on the object before
    // the controller is added.
    const ObjectID engineer(20, 10000);
    AddRole(engineer, "EngineerNpc", EngineerRole);
    kernel().SetInt(engineer, "CurWorkPointIndex", 2);
    kernel().SetFloat(engineer, NameOf(ObjectPropName::MoveSpeed), 4);
    kernel().SetObjectID(engineer, "Owner", building);
    kernel().AddComponent<GOCEngineerController>(engineer, true);

    // The patrol goes on with the point after the stored one and wraps around: index 2 of three
    // points gives 3, which becomes 0, the point at (0, 0, 2).
    EXPECT_EQ(kernel().GetInt(engineer, "CurWorkPointIndex"), 0);
    ASSERT_TRUE(RunUntil([&] { return MainState(engineer) == RoleStateEnum::Check; }, 5));
    EXPECT_TRUE(Testing::IsNear(NodeOf(engineer).position(), {0, 0, 2}, 0.1f));
}

TEST_F(RoleActionTest, AnEngineerWithoutAPatrolStandsAndSaysWhy)
{
    // This building has no static object in its user data and so no path; the controller must log
    // that and leave the role idle.
    const ObjectID engineer = Engineer(AddBuilding(21, "Factory"));
    EXPECT_THAT(m_Log.errors(),
                testing::Contains("[GOCEngineerController:OnAwake]not find work path. self=[20-10000]"));
    EXPECT_EQ(MainState(engineer), RoleStateEnum::Idle);
}

} // namespace

namespace {

TEST_F(RoleActionTest, OnlyAnIdlePlayersColliderCountsAsTheIdlePlayer)
{
    Engine::Layers::SetName(8, "Player");
    const ObjectID player = AddRole(ObjectID(1, 1), "MainPlayer", PlayerRole);
    auto* action = kernel().AddComponent<GOCRoleAction>(player, true);
    Engine::Node& collider = *NodeOf(player).Find("Model");
    // Starts with an ID that is not zero, so that the zero found below proves that a failed lookup
    // clears it.
    ObjectID found = ObjectID(9, 9);
    EXPECT_FALSE(Helper::IsIdlePlayer(collider, found)) << "not on the player's layer";
    EXPECT_TRUE(found.isZero());

    // With the layer right, the main state alone decides: walking is refused and idle is accepted.
    collider.SetLayer(8);
    action->SetMoveInput({1, 0}, true);
    EXPECT_FALSE(Helper::IsIdlePlayer(collider, found)) << "walking";
    action->SetMoveInput({0, 0}, false);
    EXPECT_TRUE(Helper::IsIdlePlayer(collider, found));
    EXPECT_EQ(found, player);
}

} // namespace
