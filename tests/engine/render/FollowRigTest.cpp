/*
 * Follows a moving node with a camera and checks the jump to a first target, the damped glide
 * after it and the handover when the driver is switched off. The rig holds the target, distance
 * and damping, while the driver on the camera's node moves the camera to the viewpoint the rig
 * gives.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FollowRig.h"
#include "engine/support/EngineTest.h"

namespace Testing {
namespace {

using namespace Engine;

class FollowRigTest : public EngineTest {
protected:
    FollowRigTest()
    {
        rigNode.SetEulerAngles({50, 30, 0});
        rig.SetDistance(20);
        rig.SetAimOffset({0, 1, 0});
        rig.SetDamping(0.2f);
        driver.SetRig(&rig);
    }

    // Each node comes before the components made on it, since members are initialised in this
    // order and the constructor's body needs them all.
    Node& player = Node::Create("player");
    Node& rigNode = Node::Create("rig");
    FollowRig& rig = rigNode.AddComponent<FollowRig>();
    Node& cameraNode = Node::Create("camera");
    Camera& camera = cameraNode.AddComponent<Camera>();
    FollowDriver& driver = cameraNode.AddComponent<FollowDriver>();
};

TEST_F(FollowRigTest, JumpsToItsFirstTargetThenGlidesAfterIt)
{
    RunFrames();
    // Without a target the camera is left where it was.
    EXPECT_TRUE(IsNear(cameraNode.position(), Vec3(0)));
    EXPECT_EQ(rig.target(), nullptr);

    player.SetPosition({5, 0, 5});
    rig.SetTarget(&player);
    EXPECT_EQ(rig.target(), &player);
    RunFrames();
    const Vec3 viewpoint = rig.ViewpointFor(player.position());
    // The viewpoint is the target plus the aim offset, moved back 20 units against the rig's view
    // direction.
    EXPECT_TRUE(IsNear(viewpoint, Vec3(5, 1, 5) - rigNode.forward() * 20.0f));
    EXPECT_TRUE(IsNear(cameraNode.position(), viewpoint));
    EXPECT_LT(AngleBetween(cameraNode.rotation(), rigNode.rotation()), 0.01f);

    // About two thirds of the lag is made up in `damping` seconds, whatever the frame rate.
    player.SetPosition({15, 0, 5});
    RunSeconds(0.2);
    // The player moved 10 units and one damping time has passed, so 10 / e, about 3.68, is left.
    EXPECT_NEAR(glm::distance(cameraNode.position(), rig.ViewpointFor(player.position())), 10 / std::exp(1.0f), 0.05f);
    RunSeconds(3);
    EXPECT_TRUE(IsNear(cameraNode.position(), rig.ViewpointFor(player.position())));
}

TEST_F(FollowRigTest, ASwitchedOffDriverLetsOthersMoveTheCameraAndThenGlidesBack)
{
    rig.SetTarget(&player);
    RunFrames();
    driver.SetEnabled(false);
    const Vec3 elsewhere{40, 20, 0};
    cameraNode.SetPosition(elsewhere);
    player.SetPosition({3, 0, 0});
    RunSeconds(1);
    EXPECT_TRUE(IsNear(cameraNode.position(), elsewhere));

    driver.SetEnabled(true);
    RunFrames();
    const float left = glm::distance(cameraNode.position(), rig.ViewpointFor(player.position()));
    // One short run may close only part of the gap: coming back is a glide, not a jump as with a
    // first target.
    EXPECT_GT(left, 5);
    EXPECT_LT(left, glm::distance(elsewhere, rig.ViewpointFor(player.position())));

    // Without a target it stays where it is; a destroyed target reads as none.
    player.Destroy();
    // Lets the destruction take effect before the resting place is measured.
    RunFrames();
    EXPECT_EQ(rig.target(), nullptr);
    const Vec3 resting = cameraNode.position();
    RunFrames(5);
    EXPECT_TRUE(IsNear(cameraNode.position(), resting));
}

} // namespace
} // namespace Testing
