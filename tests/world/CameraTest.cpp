/*
 * Checks that the camera rig finds the main player by itself and that a custom glide moves the
 * main camera by an offset. SetUp builds the camera, the rig and the CameraFollowTarget that joins
 * them; the tests then call the latter and run frames.
 */
#include "world/support/RoleWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/FollowRig.h"
#include "engine/scene/Node.h"
#include "world/camera/CameraFollowTarget.h"

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;

namespace {

class CameraTest : public Testing::RoleWorld {
protected:
    void SetUp() override
    {
        StartRoles();
        Engine::Node& camera = Engine::Node::Create("Camera");
        // The follow target is handed a rig and an aim but no camera, so the glide relies on this
        // tag to reach the camera.
        camera.SetTag(Engine::Camera::MainTag);
        camera.AddComponent<Engine::Camera>();
        camera.SetPosition({0, 10, -10});
        m_Camera = &camera;
        Engine::Node& rig = Engine::Node::Create("Rig");
        m_Rig = &rig.AddComponent<Engine::FollowRig>();
        Engine::Node& host = Engine::Node::Create("CameraFollowTarget");
        m_Follow = &host.AddComponent<CameraFollowTarget>();
        m_Follow->SetRig(m_Rig, &Engine::Node::Create("Aim"));
    }

    Engine::Node* m_Camera = nullptr;
    Engine::FollowRig* m_Rig = nullptr;
    CameraFollowTarget* m_Follow = nullptr;
};

TEST_F(CameraTest, TheRigFollowsTheMainPlayerOnceThereIsOneAndAgainAfterItLosesIt)
{
    RunFrames();
    EXPECT_EQ(m_Rig->target(), nullptr);
    const ObjectID player = AddMainPlayer();
    RunFrames();
    EXPECT_EQ(m_Rig->target(), &NodeOf(player));

    m_Rig->SetTarget(m_Camera);
    // Takes effect within the call, as no frame runs before the check; a rig whose target is null
    // gets the player back on a later frame.
    m_Follow->SetDefaultTarget();
    EXPECT_EQ(m_Rig->target(), &NodeOf(player));
    m_Rig->SetTarget(nullptr);
    RunFrames();
    EXPECT_EQ(m_Rig->target(), &NodeOf(player));
}

TEST_F(CameraTest, TheGlideCarriesTheCameraByTheAimsWayAndASecondOneStartsFromWhereItIs)
{
    // Only the difference of the two points counts: (10, 0, 0) added to the start at (0, 10, -10)
    // gives (10, 10, -10).
    m_Follow->SetCustomPos({0, 0, 0}, {10, 0, 0});
    RunSeconds(0.8);
    EXPECT_TRUE(Testing::IsNear(m_Camera->position(), {10, 10, -10}));

    m_Follow->SetCustomPos({0, 0, 0}, {0, 0, 20});
    RunSeconds(0.3);
    // Cuts the glide off midway, so the expected end is the position at this moment plus (0, 0,
    // -5).
    m_Follow->SetCustomPos({5, 0, 5}, {5, 0, 0});
    const Vec3 from = m_Camera->position();
    RunSeconds(0.8);
    EXPECT_TRUE(Testing::IsNear(m_Camera->position(), from + Vec3(0, 0, -5)));
}

} // namespace
