/*
 * Checks the tie between kernel objects and the engine nodes that show them. A test starts the
 * world, spawns objects by id, and follows an id to its node through LocalHelper and back through
 * the LocalBehaviour on that node. Parenting, turning and destruction are then driven through the
 * kernel object and read on the node. The last two tests cover the local time stamp and the
 * camera-relative stick.
 */
#include "shell/support/ShellWorld.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/IKernel.h"
#include "shell/LocalBehaviour.h"
#include "shell/LocalHelper.h"

using namespace Brell;
using namespace DruneEngine;
using namespace std::chrono;
using Testing::IsNear;

namespace {

class BindingTest : public Testing::ShellWorld {};

class Binder final : public Engine::Component, public IEntityMonoInit {
public:
    void Init(LocalBehaviour& root) override { boundTo = root.objectID(); }
    ObjectID boundTo;
};

// Throws instead of returning null, so a test can use the node without a check of its own.
Engine::Node& NodeOf(IKernel& kernel, ObjectID id)
{
    Engine::Node* node = LocalHelper::GetTransform(kernel, id);
    if (!node)
        throw std::runtime_error("no node");
    return *node;
}

TEST_F(BindingTest, ObjectsHangUnderTheWorldRootWhichOutlivesSceneLoads)
{
    StartWorld();
    const ObjectID thing = Spawn({5, 1}, {1, 2, 3});

    Engine::Node& node = NodeOf(kernel(), thing);
    EXPECT_EQ(node.root().name(), "GameWorld");
    EXPECT_TRUE(IsNear(node.position(), {1, 2, 3}));
    EXPECT_EQ(node.GetComponent<LocalBehaviour>()->objectID(), thing);

    LoadEmptyScene();
    ASSERT_NE(LocalHelper::GetTransform(kernel(), thing), nullptr);
    EXPECT_EQ(Engine::Scenes::Find("PropRoot"), nullptr);
    // A new template is made once the scene load has taken the old one.
    const ObjectID later = Spawn({6, 1});
    EXPECT_NE(LocalHelper::GetTransform(kernel(), later), nullptr);
}

TEST_F(BindingTest, AChildKeepsItsWorldPlaceWhenItLeavesItsContainer)
{
    m_Classes.push_back({"Box", ""});
    StartWorld();
    const ObjectID box = Spawn({5, 1}, {10, 0, 0}, "Box");
    const ObjectID child = kernel().CreateObject({5, 2}, "Thing");
    ASSERT_FALSE(child.isZero());
    auto* body = kernel().GetLocalObject<LocalGameObject>(child);
    ASSERT_NE(body, nullptr);

    body->SetParent(kernel().GetLocalObject(box));
    body->SetPostion(1, 0, 0);
    // The position set above is relative to the container: 10 for the box plus 1 for the child
    // gives 11 in the world.
    EXPECT_TRUE(IsNear(body->transform()->position(), {11, 0, 0}));

    body->SetParent(nullptr);
    EXPECT_FLOAT_EQ(body->posX(), 11);
    EXPECT_EQ(body->transform()->parent()->name(), "GameWorld");
}

TEST_F(BindingTest, OrientTurnsAboutTheVerticalAxisAndKeepsTheTilt)
{
    StartWorld();
    Engine::Node& node = NodeOf(kernel(), Spawn({5, 1}));
    node.SetLocalEulerAngles({10, 0, 5});

    kernel().GetLocalObject(node.GetComponent<LocalBehaviour>()->objectID())->SetOrient(90);

    EXPECT_TRUE(IsNear(node.localEulerAngles(), {10, 90, 5}));
}

TEST_F(BindingTest, DestroyingTheObjectDestroysItsNode)
{
    StartWorld();
    const ObjectID thing = Spawn({5, 1});
    // The handle is taken while the node exists and tests false once it is gone, where a plain
    // reference would dangle.
    const Base::Handle<Engine::Node> node = NodeOf(kernel(), thing);

    kernel().Destroy(thing);
    RunFrames();

    EXPECT_FALSE(node);
    EXPECT_EQ(LocalHelper::GetTransform(kernel(), thing), nullptr);
}

TEST_F(BindingTest, InitBindsEveryModelBehaviourInactiveOnesIncluded)
{
    StartWorld();
    const ObjectID thing = Spawn({5, 1});
    Engine::Node& node = NodeOf(kernel(), thing);
    Engine::Node& model = Engine::Node::Create("Model", &node);
    Binder& outer = model.AddComponent<Binder>();
    Engine::Node& hidden = Engine::Node::Create("Hidden", &model);
    hidden.SetActive(false);
    Binder& inner = hidden.AddComponent<Binder>();

    // The binders were added after the spawn, so Init is called by hand to reach them.
    node.GetComponent<LocalBehaviour>()->Init();

    EXPECT_EQ(outer.boundTo, thing);
    EXPECT_EQ(inner.boundTo, thing);
}

TEST_F(BindingTest, ABehaviourWithoutALinkNamesNoObject)
{
    Engine::Node& node = Engine::Node::Create("Loose");
    EXPECT_TRUE(node.AddComponent<LocalBehaviour>().objectID().isZero());
}

TEST_F(BindingTest, LocalTimeStampCountsLocalMillisecondsFromTheYearOne)
{
    StartWorld();
    // The clock stands at 22:00 UTC on 31 December 1969 and the zone is two hours ahead, so local
    // time is exactly 1 January 1970. That is 719162 days after the year one began, times 86400000
    // milliseconds.
    Engine::Time::UseManualClock(sys_days(1970y / January / 1) - 2h, 2h);
    EXPECT_EQ(localSystem().GetLocalTimeStamp(), 62135596800000);
}

TEST_F(BindingTest, TheCameraTurnsTheStickOntoTheGround)
{
    Engine::Node& camera = Engine::Node::Create("Camera");
    auto& lens = camera.AddComponent<Binder>();
    const auto turn = [&](float x, float y) { return LocalHelper::ConvertCameraForward2WorldSpace(&lens, {x, y}); };

    EXPECT_NEAR(turn(1, 0).x, 1, 1e-5f);
    EXPECT_NEAR(turn(0, 1).y, 1, 1e-5f);

    // Forward on the stick now gives +x, and right on the stick points along -z, which comes back
    // as y = -1.
    camera.SetEulerAngles({0, 90, 0}); // looking along +x
    EXPECT_NEAR(turn(0, 1).x, 1, 1e-5f);
    EXPECT_NEAR(turn(1, 0).y, -1, 1e-5f);

    // The view direction has no part along the ground here, so the result is zero even for a
    // pushed stick. Without a camera the stick comes back unchanged.
    camera.SetEulerAngles({90, 0, 0}); // looking straight down
    EXPECT_EQ(turn(0.5f, 0.5f), Engine::Vec2(0));
    EXPECT_EQ(LocalHelper::ConvertCameraForward2WorldSpace(nullptr, {0.3f, 0.4f}), Engine::Vec2(0.3f, 0.4f));
}

} // namespace
