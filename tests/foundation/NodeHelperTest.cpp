/*
 * Checks the scene helpers against one small tree that the fixture builds afresh for each of its
 * tests. Two nodes share the name Target, an inactive one under A and an active one under B, so a
 * search result shows both the visiting order and whether inactive nodes count. Singletons and
 * container roots are reached through their static accessors, which make them on demand. Where a
 * test destroys nodes, it steps the engine before it looks at what is left.
 */
#include "foundation/scene/NodeHelper.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/support/EngineTest.h"
#include "foundation/Registration.h"
#include "foundation/pools/GameObjectPoolMgr.h"
#include "foundation/scene/ConstantContainer.h"
#include "foundation/scene/GameObjectHelper.h"
#include "foundation/scene/ShowFPS.h"
#include "foundation/timing/Timer.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using Engine::Node;
using Testing::IsNear;

struct Marker : Engine::Component {};

// Root
//   A (layer 5)
//     Target (inactive, with a Marker)
//   B
//     Target (with a Marker)
class NodeHelperTest : public Testing::EngineTest {
protected:
    NodeHelperTest()
    {
        a.SetLayer(5);
        hiddenTarget.SetActive(false);
        hiddenTarget.AddComponent<Marker>();
        target.AddComponent<Marker>();
        // Moves the root off the origin so that world and local places differ: a child with no
        // offset of its own stands at x = 10.
        root.SetPosition({10, 0, 0});
    }

    // Members are initialised in the order of declaration, so a parent must be declared above the
    // nodes created under it. A also has to come before B, or hiddenTarget would not be the first
    // match.
    Node& root = Node::Create("Root");
    Node& a = Node::Create("A", &root);
    Node& hiddenTarget = Node::Create("Target", &a);
    Node& b = Node::Create("B", &root);
    Node& target = Node::Create("Target", &b);
};

TEST_F(NodeHelperTest, SearchesGoDepthFirstThroughInactiveNodes)
{
    // FindNodeByName considers the node it is given, while FindChildRecursively looks only below
    // it. The same name therefore finds the root once and nothing once.
    EXPECT_EQ(Helper::FindNodeByName(root, "Root"), &root);
    EXPECT_EQ(Helper::FindChildRecursively(root, "Root"), nullptr);
    EXPECT_EQ(Helper::FindNodeByName(root, "Target"), &hiddenTarget);
    EXPECT_EQ(Helper::FindChildrenRecursively(root, "Target"), (std::vector<Node*>{&hiddenTarget, &target}));
    EXPECT_EQ(Helper::FindChildrenRecursively<Marker>(root, "Target").size(), 2u);
    // The path starts at the children of the given node, so the root's own name is not part of it.
    EXPECT_EQ(Helper::Find<Marker>(root, "B/Target"), target.GetComponent<Marker>());
    EXPECT_EQ(Helper::FindChildComponent<Marker>(root, ""), nullptr);

    // Any depth below the node counts, as hiddenTarget is a grandchild of root, but a node is not
    // its own child.
    EXPECT_TRUE(Helper::IsMyChild(root, hiddenTarget));
    EXPECT_FALSE(Helper::IsMyChild(a, target));
    EXPECT_FALSE(Helper::IsMyChild(root, root));
}

TEST_F(NodeHelperTest, AMissingNodeIsNeverAnError)
{
    Helper::SafeSetActive(nullptr, false);
    Helper::SafeSetActive(static_cast<const Engine::Component*>(nullptr), true);
    Helper::ResetTransform(nullptr);
    Helper::SetParent(nullptr, root);
    Helper::DestroyChildren(nullptr);
    Helper::SetLayerRecursively(nullptr, 3);
    EXPECT_EQ(Helper::FindNodeByName(nullptr, "Root"), nullptr);
    EXPECT_EQ(Helper::GetOrAddComponent<Marker>(nullptr), nullptr);
    EXPECT_FALSE(Helper::IsPlayer(nullptr));
    // Surviving null is not enough: none of the calls above may log an error either.
    EXPECT_TRUE(m_Log.errors().empty());

    // The component overload acts on the node that holds the component, so target itself is
    // switched off.
    Helper::SafeSetActive(target.GetComponent<Marker>(), false);
    EXPECT_FALSE(target.activeSelf());
}

TEST_F(NodeHelperTest, ReparentingResetsOrKeepsThePlaceInTheWorld)
{
    Node& item = Node::Create("Item");
    item.SetLocalTransform({1, 2, 3}, glm::angleAxis(1.0f, Engine::Vec3(0, 1, 0)), Engine::Vec3(2));
    // With false the world place is kept: b stands at x = 10, so the local x becomes -9 and
    // position() still reads 1, 2, 3.
    Helper::SetParent(item, b, false);
    EXPECT_TRUE(IsNear(item.position(), {1, 2, 3}));
    // Without the flag the local transform is reset, which puts the item exactly on its new
    // parent, unturned and unscaled.
    Helper::SetParent(item, a);
    EXPECT_EQ(item.parent(), &a);
    EXPECT_EQ(item.localPosition(), Engine::Vec3(0));
    EXPECT_EQ(item.localScale(), Engine::Vec3(1));
    EXPECT_EQ(item.localRotation(), Engine::NoRotation);
}

TEST_F(NodeHelperTest, LayersSpreadOverTheSubtreeExceptTheIgnoredOnes)
{
    // The mask spares nodes on layer 5 but does not stop the walk there: A keeps 5 while
    // hiddenTarget below it still becomes 3.
    Helper::SetLayerRecursively(root, 3, Engine::MaskOf(5));
    EXPECT_EQ(std::vector({root.layer(), a.layer(), hiddenTarget.layer(), target.layer()}), std::vector({3, 5, 3, 3}));

    Engine::Layers::SetName(8, "Player");
    Node& hero = Node::Create("Hero");
    hero.SetLayer(8);
    Helper::PassLayer(hero, b);
    EXPECT_TRUE(Helper::IsPlayer(target));
    EXPECT_FALSE(Helper::IsPlayer(a));
}

TEST_F(NodeHelperTest, AClonedSkeletonHasNamesAndPlacesOnly)
{
    Node& copy = Node::Create("Copy");
    // With true the source itself is copied as a child of copy, so the path below begins with
    // Root.
    Helper::CloneAllChildren(root, copy, true);
    const Node* const cloned = copy.Find("Root/B/Target");
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(IsNear(cloned->position(), {10, 0, 0}));
    EXPECT_EQ(cloned->GetComponent<Marker>(), nullptr);

    // With false only the nodes below A are copied, so its one child lands beside the Root made
    // above.
    Helper::CloneAllChildren(a, copy, false);
    EXPECT_EQ(copy.childCount(), 2);
    EXPECT_EQ(copy.child(1).name(), "Target");

    Helper::DestroyChildren(root);
    Engine::Runtime::Step(0.02);
    EXPECT_EQ(root.childCount(), 0);
}

TEST_F(NodeHelperTest, SingletonsAndRootsAreMadeOnceWhereTheyBelong)
{
    EXPECT_EQ(Timer::S()->node().path(), "[Tools]/Timer");
    EXPECT_EQ(ShowFPS::S()->node().path(), "Singleton of ShowFPS");
    EXPECT_EQ(Timer::S().get(), Timer::S().get());

    // This manager is placed by hand before the test first asks for S(), which must then adopt it
    // instead of making a second one.
    auto& placed = Node::Create("Placed").AddComponent<GameObjectPoolMgr>();
    EXPECT_EQ(GameObjectPoolMgr::S().get(), &placed);
    EXPECT_FALSE(placed.group().HasPool("none")) << "the one that was placed is initialised too";

    Node& poolRoot = ConstantContainer::poolRoot();
    EXPECT_EQ(&ConstantContainer::GetRoot("[PoolRoot]"), &poolRoot);
    EXPECT_EQ(poolRoot.path(), "[ConstantContainer]/[PoolRoot]");
    // The reference dangles once the node is destroyed, so the check after the step asks for the
    // root again and gets a new one at the same path.
    poolRoot.Destroy();
    Engine::Runtime::Step(0.02);
    EXPECT_EQ(ConstantContainer::poolRoot().path(), "[ConstantContainer]/[PoolRoot]");
}

TEST_F(NodeHelperTest, TheFrameRateIsMeasuredInRealTime)
{
    const auto meter = ShowFPS::S();
    RunFrames(20);
    EXPECT_NEAR(meter->frameDeltaTime(), FrameSeconds, 1e-4);
    EXPECT_NEAR(meter->fps(), 1 / FrameSeconds, 1);
}

TEST_F(NodeHelperTest, APathIsFoundOrBuiltNameByName)
{
    EXPECT_EQ(GameObjectHelper::FindGameObject(nullptr, "X/Y/Z", false, false), nullptr);
    EXPECT_EQ(GameObjectHelper::FindGameObject(nullptr, "", true, true), nullptr);
    // A null start means the path begins at the top of the scene. The flags allow building, and
    // the lookup after it must find this same node, not make a twin.
    Node* const built = GameObjectHelper::FindGameObject(nullptr, "X/Y/Z", true, true);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->path(), "X/Y/Z");
    EXPECT_EQ(GameObjectHelper::FindGameObject(nullptr, "X/Y/Z", false, false), built);
    EXPECT_EQ(GameObjectHelper::FindGameObject(&root, "B/Target", false, false), &target);
}

TEST(RegistrationTest, ContentMayNameTheFoundationsClasses)
{
    Engine::Registry registry;
    RegisterFoundation(registry);
    for (const char* component : {"ShowFPS", "ObjectPoolObserver"})
        EXPECT_TRUE(registry.components.Find(component)) << component;
    EXPECT_TRUE(registry.assets.Find("MailConfig"));
}

} // namespace
} // namespace Brell
