/*
 * Moves roles through the scene and checks where they end up. A GOCRoleMotion walks its role along
 * its facing at the speed read from the object's properties, and SetMoveTarget turns a point into
 * the input that steers it. Step gives the frame length and the number of frames, so distances can
 * be worked out by hand. The last test reaches the same movement through a player's action host
 * and its stick input.
 */
#include "world/support/RoleWorld.h"

#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDConst.h"
#include "tables/support/LoadRows.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCRoleMotion.h"

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;

namespace {

class RoleMotionTest : public Testing::RoleWorld {
protected:
    void SetUp() override { StartRoles(); }

    // Each walker has the same ID, so the one before must be destroyed before the next is made. A
    // role stands still until SetMovableState(true) lets it move.
    GOCRoleMotion& Walker(float speed, Vec3 position = Vec3(0))
    {
        const ObjectID id = AddRole(ObjectID(20, 1), "PorterNpc", PorterRole, position);
        kernel().SetFloat(id, NameOf(ObjectPropName::MoveSpeed), speed);
        auto* motion = kernel().AddComponent<GOCRoleMotion>(id, true);
        motion->SetMovableState(true);
        return *motion;
    }
};

TEST_F(RoleMotionTest, AMovableRoleWalksAlongItsFacingAtItsSpeedOnTheGround)
{
    GOCRoleMotion& motion = Walker(2, {0, 3, 0});
    // Ten steps of 0.1 s at speed 2 make 2 units along z, and the start height of 3 is brought
    // down to the ground.
    Step(0.1, 10);

    const Vec3 position = NodeOf(motion.self()).position();
    EXPECT_TRUE(Testing::IsNear(position, {0, 0, 2}, 0.05f)) << "zero input counts as world forward";
    kernel().SetFloat(motion.self(), NameOf(ObjectPropName::MoveSpeed), 0);
    Step(0.1, 5);
    EXPECT_TRUE(Testing::IsNear(NodeOf(motion.self()).position(), position));
}

TEST_F(RoleMotionTest, DrivingIsFasterByTheVehicleRateUnlessTheTableTurnsItOff)
{
    GOCRoleMotion& motion = Walker(2);
    kernel().SetBool(motion.self(), NameOf(ObjectPropName::IsDriving), true);
    // 2 becomes 3, a rate of 1.5. A rate of 0 in the table counts as none, or a driving role would
    // not move at all.
    EXPECT_FLOAT_EQ(motion.GetMoveSpeed(), 3);
    EXPECT_FLOAT_EQ(motion.GetRotateSpeed(), 2);
    Testing::LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"VehiclesSpeedRate", "0"}});
    EXPECT_FLOAT_EQ(motion.GetMoveSpeed(), 2);
}

// Led by a target point, a role must arrive rather than circle or hop over it, at any speed and frame rate.
TEST_F(RoleMotionTest, ARoleLedToATargetArrivesThereAndStays)
{
    struct Case {
        float speed;
        double frameSeconds;
        Vec3 start;
        Vec3 target;
    };
    // At speed 3 a frame of 0.1 s covers 0.3, three times the arrival distance, so a full last
    // step could jump past the target. The second case has a near target behind the role, where
    // turning too slowly would lead to circling; the third lies far off to the side.
    for (const Case& c : {Case{3, 0.1, {0, 0, 0}, {0.3f, 0, 4}}, Case{4, 1.0 / 60, {0, 0, 0}, {0.2f, 0, -0.15f}},
                          Case{3, 0.1, {0, 0, 0}, {-5, 0, -0.05f}}}) {
        GOCRoleMotion& motion = Walker(c.speed, c.start);
        const ObjectID id = motion.self();
        bool arrived = false;
        for (int frame = 0; frame < 300 && !arrived; ++frame) {
            // The target is given again before each step, as it is for a role that is being led.
            motion.SetMoveTarget(c.target);
            Step(c.frameSeconds);
            arrived = glm::distance(NodeOf(id).position(), c.target) < 0.1f;
        }
        EXPECT_TRUE(arrived) << "speed " << c.speed;
        // The leading goes on after the arrival: the role must settle within 0.01 and not swing
        // around the point.
        for (int frame = 0; frame < 20; ++frame) {
            motion.SetMoveTarget(c.target);
            Step(c.frameSeconds);
        }
        EXPECT_TRUE(Testing::IsNear(NodeOf(id).position(), c.target, 0.01f)) << "speed " << c.speed;
        kernel().Destroy(id);
        Step(c.frameSeconds);
    }
}

TEST_F(RoleMotionTest, ATargetAtTheRolesOwnPlaceGivesNoDirection)
{
    GOCRoleMotion& motion = Walker(2, {1, 0, 1});
    // The target differs from the role's place in height alone. Height is left out, so no
    // direction remains, and the input is zero rather than the result of normalizing a zero
    // vector.
    motion.SetMoveTarget({1, 5, 1});
    EXPECT_EQ(motion.moveInput(), Vec3(0));
}

TEST_F(RoleMotionTest, ThePlayerWalksByTheStickAndStandsWhenItIsLetGo)
{
    const ObjectID player = AddRole(ObjectID(1, 1), "MainPlayer", PlayerRole);
    kernel().SetFloat(player, NameOf(ObjectPropName::MoveSpeed), 5);
    auto* action = kernel().AddComponent<GOCRoleAction>(player, true);
    ASSERT_TRUE(action->isAnimReady());

    // 30 frames of 1/30 s at speed 5 reach at most 5 units; the bound of 4 leaves room for the
    // turn towards x.
    for (int frame = 0; frame < 30; ++frame) {
        action->SetMoveInput({1, 0}, true);
        Step(1.0 / 30);
    }
    EXPECT_EQ(MainState(player), RoleStateEnum::Walk);
    const Vec3 moved = NodeOf(player).position();
    EXPECT_GT(moved.x, 4.0f) << "without a camera the stick's x is world x";
    EXPECT_NEAR(moved.z, 0, 0.5f);

    // An input this small counts as none, even with the flag set.
    action->SetMoveInput({0.000001f, 0}, true);
    EXPECT_EQ(MainState(player), RoleStateEnum::Idle);
    // The flag wins over the direction: a full stick without it moves nothing.
    action->SetMoveInput({0, 1}, false);
    Step(1.0 / 30, 10);
    EXPECT_EQ(MainState(player), RoleStateEnum::Idle);
    EXPECT_TRUE(Testing::IsNear(NodeOf(player).position(), moved));
}

} // namespace
