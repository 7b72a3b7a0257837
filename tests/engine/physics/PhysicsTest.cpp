/*
 * Steps a small physics world and checks what trigger listeners hear, how bodies are pushed out of
 * solid colliders and what the queries find. Box and Walker build the scene, Step runs one fixed
 * step and empties the node's record, so each expected string covers the events since the last
 * look. Most cases move or switch something between steps and compare the next string or position.
 * The fixture at the end ships a collision table inside a package, to check how content decides
 * which layers meet.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include "engine/assets/BundleFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

constexpr int PlayerLayer = 3;
constexpr int NpcLayer = 7;

// Writes "+other", "=other" and "-other" for enter, stay and exit.
struct Listener : Component {
    void OnTriggerEnter(Collider& other) override { heard += "+" + other.node().name(); }
    void OnTriggerStay(Collider& other) override { heard += "=" + other.node().name(); }
    void OnTriggerExit(Collider& other) override { heard += "-" + other.node().name(); }

    std::string heard;
};

// `size` is the full extent, so the default of 2 reaches 1 unit to each side of `at`.
BoxCollider& Box(std::string name, Vec3 at, Vec3 size = Vec3(2), bool isTrigger = false)
{
    auto& box = Node::Create(std::move(name)).AddComponent<BoxCollider>();
    box.node().SetPosition(at);
    box.SetSize(size);
    box.SetTrigger(isTrigger);
    return box;
}

Node& Walker(int layer, Vec3 at = Vec3(0))
{
    Node& node = Node::Create("P");
    node.SetLayer(layer);
    node.SetPosition(at);
    // The capsule is centred one unit above the node, so the node's position marks its lower end
    // rather than its middle.
    node.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
    node.AddComponent<Body>();
    node.AddComponent<Listener>();
    return node;
}

// Runs one fixed step, and gives what the node has heard since it was last asked.
std::string Step(Node& node)
{
    Runtime::Step(Time::FixedStep);
    // Taking the string out leaves it empty for the next call. The node must have a Listener,
    // since the pointer is used unchecked.
    return std::exchange(node.GetComponent<Listener>()->heard, {});
}

TEST(PhysicsTest, TriggersTellBothNodesAndExitsComeBeforeEnters)
{
    const auto& pad = Box("A", {5, 0, 0}, Vec3(2), true).node().AddComponent<Listener>();
    Box("B", {10, 0, 0}, Vec3(2), true);
    // It overlaps A but ends at y = -0.5, below the player. Its name turning up in A's record
    // would mean that triggers hear each other.
    Box("overlapping trigger", {5, -1.5f, 0}, Vec3(2), true);
    Node& player = Walker(PlayerLayer);
    EXPECT_EQ(Step(player), "");

    player.SetPosition({4, 0, 0});
    EXPECT_EQ(Step(player), "+A=A");
    EXPECT_EQ(Step(player), "=A");
    // A new parent at the origin leaves the player where it stands, so no exit or second enter may
    // follow.
    player.SetParent(&Node::Create());
    EXPECT_EQ(Step(player), "=A");
    // The parent carries the player from x = 4 to x = 10, out of A (4 to 6) and into B (9 to 11)
    // within one step.
    player.parent()->SetPosition({6, 0, 0});
    EXPECT_EQ(Step(player), "-A+B=B");
    // One enter, a stay for each of the three steps inside, then the exit.
    EXPECT_EQ(pad.heard, "+P=P=P=P-P");
}

TEST(PhysicsTest, SwitchingATriggerAroundThePlayerGivesEnterAndExit)
{
    Node& player = Walker(PlayerLayer);
    BoxCollider& pad = Box("A", Vec3(0), Vec3(2), true);
    // Disabling the collider and deactivating its node are two ways out of the world. The first is
    // tried before the player was ever heard, the second while it is inside, which must still give
    // the exit.
    pad.SetEnabled(false);
    EXPECT_EQ(Step(player), "");
    pad.SetEnabled(true);
    EXPECT_EQ(Step(player), "+A=A");
    pad.node().SetActive(false);
    EXPECT_EQ(Step(player), "-A");
}

TEST(PhysicsTest, AColliderSwitchedBetweenSolidAndTriggerActsAsItsNewKind)
{
    // The wall's near face is at x = 1. A capsule at 0.7 is pushed back to 0.5, which is the face
    // less a radius of 0.5.
    BoxCollider& wall = Box("W", {2, 1, 0}, {2, 4, 10});
    Node& player = Walker(PlayerLayer, {0.7f, 0, 0});
    EXPECT_EQ(Step(player), "");
    EXPECT_NEAR(player.position().x, 0.5f, 0.01f) << "a solid pushes";

    wall.SetTrigger(true);
    player.SetPosition({1.5f, 0, 0});
    EXPECT_EQ(Step(player), "+W=W");
    EXPECT_EQ(player.position().x, 1.5f) << "a trigger lets the body in";

    // The body is now deep in the wall. Turning solid has to end the trigger contact and push the
    // body out in the same step.
    wall.SetTrigger(false);
    EXPECT_EQ(Step(player), "-W");
    EXPECT_NEAR(player.position().x, 0.5f, 0.01f) << "solid again, it pushes again";
    wall.SetEnabled(false);
    player.SetPosition({1.5f, 0, 0});
    EXPECT_EQ(Step(player), "");
    EXPECT_EQ(player.position().x, 1.5f) << "gone from the world";
}

TEST(PhysicsTest, ATriggerMayDestroyItself)
{
    // Static, because a local class cannot reach the test's variables and the component's own
    // fields go away with its node.
    static std::string s_Heard;
    struct Pickup : Component {
        void OnTriggerEnter(Collider&) override
        {
            s_Heard += '+';
            node().Destroy();
        }
        void OnTriggerStay(Collider&) override { s_Heard += '='; }
    };
    Node& player = Walker(PlayerLayer);
    Box("A", Vec3(0), Vec3(2), true).node().AddComponent<Pickup>();
    // The player still gets the stay of this step although the pad destroyed itself on enter, and
    // the next step brings no exit.
    EXPECT_EQ(Step(player), "+A=A");
    EXPECT_EQ(s_Heard, "+") << "once destroyed, it hears no more";
    EXPECT_EQ(Step(player), "");
}

TEST(PhysicsTest, BodyIsPushedSidewaysOutOfWallsButNotFloorsOrExcludedLayers)
{
    // The floor's top is at y = 0.05, slightly above the player's feet, so an upward push would
    // show as a changed y.
    Box("floor", {0, -0.45f, 0}, {100, 1, 100});
    Box("east", {2, 1, 0}, {2, 4, 10});
    Box("north", {0, 1, 2}, {10, 4, 2});
    // This box encloses the player and would spoil each expected position if layer 8 were not
    // excluded.
    Box("excluded", {0, 1, 0}).node().SetLayer(8);
    Node& player = Walker(PlayerLayer);
    player.GetComponent<Body>()->SetExcludedLayers(MaskOf(8));

    // Both walls have their faces at 1, so x and z must each come back to 0.5, even from 1.2,
    // where the capsule's centre is already past the face.
    for (const float intoTheCorner : {0.7f, 1.0f, 1.2f}) {
        player.SetPosition({intoTheCorner, 0, 0.8f});
        Step(player);
        EXPECT_NEAR(player.position().x, 0.5f, 0.01f);
        EXPECT_EQ(player.position().y, 0);
        EXPECT_NEAR(player.position().z, 0.5f, 0.01f);
    }
}

TEST(PhysicsTest, TheCollidersUnderABodyPushItAsTheyComeAndGo)
{
    Box("east", {2, 1, 0}, {2, 4, 10});
    Node& player = Node::Create("P");
    player.SetLayer(PlayerLayer);
    player.AddComponent<Body>();
    player.AddComponent<Listener>();
    const auto pushedFrom = [&player](float x) {
        player.SetPosition({x, 0, 0});
        Step(player);
        return player.position().x;
    };
    EXPECT_EQ(pushedFrom(0.7f), 0.7f) << "nothing of it is solid yet";

    Node& part = Node::Create("part");
    // The part was made at the origin, so keeping its local position puts the capsule right on the
    // player.
    part.SetParent(&player, Keep::Local);
    part.SetLayer(PlayerLayer);
    CapsuleCollider& capsule = part.AddComponent<CapsuleCollider>();
    capsule.SetCenter({0, 1, 0});
    EXPECT_NEAR(pushedFrom(0.7f), 0.5f, 0.01f);
    capsule.SetEnabled(false);
    EXPECT_EQ(pushedFrom(0.7f), 0.7f);
    capsule.SetEnabled(true);
    EXPECT_NEAR(pushedFrom(0.7f), 0.5f, 0.01f);
    part.SetActive(false);
    EXPECT_EQ(pushedFrom(0.7f), 0.7f);
    part.SetActive(true);
    part.SetParent(nullptr);
    part.SetPosition({-10, 0, 0});
    EXPECT_EQ(pushedFrom(0.7f), 0.7f);
    part.SetParent(&player, Keep::Local);
    // The part kept its local offset of -10 when it was attached again. The player stands at 0.7,
    // so this world position brings the offset back to zero.
    part.SetPosition({0.7f, 0, 0});
    EXPECT_NEAR(pushedFrom(0.7f), 0.5f, 0.01f);
    part.Destroy();
    Step(player);
    EXPECT_EQ(pushedFrom(0.7f), 0.7f);
}

TEST(PhysicsTest, TheTableSparesUnlistedLayersButQueriesStillSeeThem)
{
    auto table = std::make_shared<CollisionTable>();
    // The single listed pair lets the player meet layer 0. The NPC layer is in no pair, so it
    // meets nothing.
    table->pairs = {{PlayerLayer, 0}};
    Resources::Provide(CollisionTable::ResourcePath, table);
    Box("wall", {1.2f, 1, 0});
    Box("A", Vec3(0), Vec3(2), true).node().SetLayer(0);
    Node& player = Walker(PlayerLayer);
    Node& porter = Walker(NpcLayer);

    EXPECT_EQ(Step(porter), "");
    EXPECT_EQ(porter.position(), Vec3(0));
    // Read directly, because the step run for the porter has already moved the whole world, and
    // another would add a second stay.
    EXPECT_EQ(player.GetComponent<Listener>()->heard, "+A=A");
    // The wall starts at x = 0.2, and 0.2 - 0.5 = -0.3.
    EXPECT_NEAR(player.position().x, -0.3f, 0.01f);
    EXPECT_TRUE(Physics::CheckBox({0, 1, 0}, Vec3(0.1f), NoRotation, MaskOf(NpcLayer)));
}

TEST(PhysicsTest, RayFindsTheNearestSolidItDoesNotStartIn)
{
    Box("around", Vec3(0));
    Box("trigger", {0, 0, 3}, Vec3(1), true);
    BoxCollider& far = Box("far", {0, 0, 20});
    // Turned by 45 degrees, the box points an edge at the ray, half a diagonal (the root of 2)
    // before its centre.
    far.node().SetLocalYaw(45);
    auto& ball = Node::Create("ball").AddComponent<SphereCollider>();
    ball.node().SetLayer(NpcLayer);
    // The largest scale sets the radius: 0.5 becomes 1. The ray passes 0.6 beside the centre, so
    // it hits 0.8 before it, at 10 - 0.8 = 9.2; an unscaled ball would be missed.
    ball.node().SetLocalScale({1, 2, 1});
    ball.node().SetPosition({0.6f, 0, 10});

    const auto hit = Physics::Raycast({}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &ball);
    EXPECT_NEAR(hit->distance, 9.2f, 0.01f);
    EXPECT_NEAR(Physics::Raycast({}, 50, MaskOf(0)).value().distance, 20 - std::sqrt(2.0f), 0.01f);
    EXPECT_FALSE(Physics::Raycast({}, 9));
    // This ray crosses the corner of the ball's bounding box but not the ball, and passes the
    // turned box at 1.5, just outside its half diagonal of 1.41.
    EXPECT_FALSE(Physics::Raycast({{1.5f, 0.9f, 0}, Axis::Forward}, 50));
}

TEST(PhysicsTest, BoxQueryIsOrientedAndStopsWhenItsBufferIsFull)
{
    for (int i = 0; i < 20; ++i)
        Box("crate", {3, 0, 3}, Vec3(1));
    std::array<Collider*, 16> found{};
    // These are half extents: the plank must reach 5 units from its centre, as the crates' nearest
    // edge is about 3.5 away.
    const Vec3 plank(0.2f, 1, 5);
    EXPECT_EQ(Physics::OverlapBox(Vec3(0), plank, FromEuler({0, 45, 0}), found), 16);
    EXPECT_EQ(Physics::OverlapBox(Vec3(0), plank, FromEuler({0, -45, 0}), found), 0);
}

class CollisionTableTest : public Testing::EngineTest {
protected:
    // Ships the table as a built-in resource of the package.
    static void Ship(const Data& table)
    {
        BundleWriter writer("builtin");
        writer.Add(std::string(CollisionTable::ResourcePath), "CollisionTable", table);
        const Bytes bytes = writer.Finish();
        zip_t* zip = zip_open(Paths::packageFile().c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        // The archive keeps a pointer to `bytes` and reads it in zip_close, so the array has to
        // live until then.
        zip_file_add(zip, "assets/builtin", zip_source_buffer(zip, bytes.data(), bytes.size(), 0), 0);
        ASSERT_EQ(zip_close(zip), 0);
    }

    // Whether a player walker, standing in a trigger on `layer`, hears of it.
    static bool PlayerHearsTriggerOn(int layer)
    {
        const std::string zone = "zone" + std::to_string(layer);
        Box(zone, Vec3(0), Vec3(4), true).node().SetLayer(layer);
        // Searched for rather than compared, since zones of earlier calls are still there and the
        // new walker hears them too.
        return Step(Walker(PlayerLayer)).find("+" + zone) != std::string::npos;
    }
};

TEST_F(CollisionTableTest, ContentSaysWhichLayersMeet)
{
    Ship(Data::Map{{"pairs", Data::List{Data::List{PlayerLayer, 9}}}});
    EXPECT_TRUE(PlayerHearsTriggerOn(9));
    EXPECT_FALSE(PlayerHearsTriggerOn(NpcLayer));
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(CollisionTableTest, DamagedTableIsNamedAndEveryLayerMeets)
{
    // A layer of 32, three layers in a pair, one layer in a pair, and text in place of the list.
    for (const Data& pairs : {Data(Data::List{Data::List{PlayerLayer, 32}}), Data(Data::List{Data::List{1, 2, 3}}),
                              Data(Data::List{Data::List{PlayerLayer}}), Data("all")}) {
        RestartEngine();
        Ship(Data::Map{{"pairs", pairs}});
        // Cleared after the restart, so the count below holds only what loading this table logs.
        m_Log.Clear();
        EXPECT_TRUE(PlayerHearsTriggerOn(NpcLayer));
        EXPECT_TRUE(m_Log.Contains("Settings/Collision"));
        EXPECT_EQ(m_Log.errors().size(), 1u);
    }
}

} // namespace
} // namespace Engine
