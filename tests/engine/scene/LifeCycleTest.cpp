/*
 * Drives small node trees through waking, frames, destruction, scene changes, reparenting and
 * pooling, and checks what the engine does in which order. Narrator components append their hooks
 * to the shared s_Story, and Story() empties it, so a check sees just what was told since the last
 * call. Functions attached to a Narrator change the tree in the middle of a frame.
 */
#include <map>

#include "base/Text.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Scenes.h"
#include "engine/support/EngineTest.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

using Testing::IsNear;

std::string s_Story;

// Tells each hook to s_Story, then runs whatever the test has attached to it.
class Narrator : public Component {
public:
    static void Describe(Fields<Narrator>& fields) { fields.Add("friends", &Narrator::friends); }

    void OnAwake() override { Tell("awake"); }
    void OnEnable() override { Tell("enable"); }
    void OnStart() override { Tell("start"); }
    void OnUpdate() override { Tell("update"); }
    void OnLateUpdate() override { Tell("late"); }
    void OnDisable() override { Tell("disable"); }
    void OnDestroy() override { Tell(Scenes::isUnloading() ? "unload" : "destroy"); }

    std::vector<Base::Handle<Node>> friends;
    std::map<std::string, std::function<void()>> on;

private:
    void Tell(const std::string& hook)
    {
        s_Story += node().name() + '.' + hook + ' ';
        // Looked up first, because on[hook] would insert an empty function, and calling that
        // throws. The story is written before this, so a hook that throws is still told.
        if (on.contains(hook))
            on[hook]();
    }
};

class LifeCycleTest : public Testing::EngineTest {
protected:
    // The base constructor has already reset the engine, so whatever hooks told during that reset
    // is cleared too.
    LifeCycleTest() { s_Story.clear(); }

    static Narrator& Add(std::string name, Node* parent = nullptr)
    {
        return Node::Create(std::move(name), parent).AddComponent<Narrator>();
    }
    static std::string Story() { return std::string(Base::Trim(std::exchange(s_Story, {}))); }
};

TEST_F(LifeCycleTest, WakingWaitsForActivityAndStartComesOnce)
{
    Node& box = Node::Create("box");
    box.SetActive(false);
    Node& a = Add("a", &box).node();
    RunFrames();
    EXPECT_EQ(Story(), "");

    // Leaving the inactive box wakes the node inside the call; start waits for the next frame, and
    // switching off and on does not repeat it.
    a.SetParent(nullptr);
    EXPECT_EQ(Story(), "a.awake a.enable");
    RunFrames();
    a.SetActive(false);
    a.SetActive(true);
    RunFrames();
    EXPECT_EQ(Story(), "a.start a.update a.late a.disable a.enable a.update a.late");
}

TEST_F(LifeCycleTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheSubtree)
{
    Narrator& a = Add("a");
    const Base::Handle<Node> child = Add("b", &a.node()).node();
    Node& other = Add("c").node();
    RunFrames();
    Story();

    // b is marked before a and so goes first. The second Destroy of a adds nothing, and the throw
    // does not cost a its late update.
    a.on["update"] = [&] {
        child->Destroy();
        a.node().Destroy();
        a.node().Destroy();
        throw std::runtime_error("boom");
    };
    // b has told its destroy by now, yet its handle still holds. c, marked only here, goes in the
    // same frame: the story has no second c.update.
    a.on["destroy"] = [&] {
        EXPECT_TRUE(child);
        other.Destroy();
    };
    RunFrames(2);

    EXPECT_EQ(Story(), "a.update b.update c.update a.late b.late c.late b.disable b.destroy a.disable a.destroy "
                       "c.disable c.destroy");
    EXPECT_FALSE(child);
    EXPECT_TRUE(Scenes::roots().empty());
    EXPECT_EQ(m_Log.errors().size(), 1u);
}

TEST_F(LifeCycleTest, DestroyHookCanRescueAChildAndAComponentCanGoAlone)
{
    Narrator& a = Add("a");
    Narrator& b = Add("b", &a.node());
    Node& child = b.node();
    // b was disabled along with a; moved out to the root here, it is enabled again instead of
    // destroyed.
    a.on["destroy"] = [&] { child.SetParent(nullptr); };
    a.node().Destroy();
    RunFrames();
    EXPECT_TRUE(Story().ends_with("a.disable b.disable a.destroy b.enable"));

    // Destroys the component alone, again at the end of the frame, so b still gets one update; its
    // node stays, with no components.
    b.Destroy();
    RunFrames(2);
    EXPECT_EQ(Story(), "b.update b.late b.disable b.destroy");
    EXPECT_EQ(child.componentCount(), 0);
}

TEST_F(LifeCycleTest, SceneLoadSparesKeptRootsAndQuitTakesTheChosenNodeFirst)
{
    const Node* const roots[] = {&Add("new").node()};
    Resources::Provide("Scenes/Yard", std::make_shared<Scene>(roots));
    // The scene took its copy while the node was called "new", so after this "old" is the live
    // node and "new" the one the load brings.
    Scenes::Find("new")->SetName("old");
    Add("kept").node().KeepAcrossScenes();
    Story();

    EXPECT_FALSE(Scenes::LoadAsync("Nowhere"));
    const auto load = Scenes::LoadAsync("Yard");
    EXPECT_FALSE(load->isDone());
    RunFrames();
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(Story().starts_with("old.disable old.unload new.awake new.enable kept.start"));

    Runtime::DestroyFirstOnQuit(*Scenes::Find("new"));
    Runtime::Quit();
    EXPECT_EQ(Story(), "new.disable new.unload kept.disable kept.unload");
}

TEST_F(LifeCycleTest, RepeatingCallKeepsItsBeatUntilCancelled)
{
    Narrator& owner = Add("a");
    int calls = 0;
    const Base::Delegate<void()> call = [&] { ++calls; };
    owner.StartRepeating(call, 0, 0.25f);
    RunFrames();
    EXPECT_EQ(calls, 1);
    // 50 frames of 0.02 s make 1 s, with beats at 0, 0.25, 0.5, 0.75 and 1. A beat is 12.5 frames;
    // counted from the frame of the last call it would take 13, and only four calls would fit.
    RunFrames(49);
    EXPECT_EQ(calls, 5);
    owner.CancelRepeating(call);
    RunSeconds(1);
    EXPECT_EQ(calls, 5);
}

// What a node holds is what it is told, normalised: telling it the same again moves nothing below it, and a part that
// is refused leaves the others to be taken.
TEST_F(LifeCycleTest, ATransformThatChangesNothingMovesNothing)
{
    Node& arm = Node::Create("arm");
    Node& hand = Node::Create("hand", &arm);
    const Quat turn = FromEuler({0, 40, 10});
    arm.SetLocalTransform({1, 2, 3}, turn, Vec3(2));
    const std::uint32_t version = hand.transformVersion();

    // Four doubled parts are the same rotation once normalised, so the child's version must stand
    // still.
    const Quat doubled(turn.w * 2, turn.x * 2, turn.y * 2, turn.z * 2);
    arm.SetLocalTransform({1, 2, 3}, doubled, Vec3(2));
    arm.SetLocalRotation(doubled);
    EXPECT_EQ(hand.transformVersion(), version);
    EXPECT_TRUE(m_Log.errors().empty());

    // The NaN position is refused with one error and the old one stays, while the rotation beside
    // it is taken and moves the child's version on.
    arm.SetLocalTransform({NAN, 0, 0}, NoRotation, Vec3(2));
    EXPECT_EQ(arm.localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(arm.localRotation(), NoRotation);
    EXPECT_NE(hand.transformVersion(), version);
    EXPECT_TRUE(IsNear(hand.position(), {1, 2, 3}));
    EXPECT_EQ(m_Log.errors().size(), 1u);
    m_Log.Clear();
}

TEST_F(LifeCycleTest, ReparentingKeepsWorldOrLocalValuesAndSurvivesZeroScale)
{
    Node& cart = Node::Create("cart");
    cart.SetLocalTransform({10, 0, 0}, FromEuler({0, 90, 0}), Vec3(2));
    Node& log = Node::Create("log");
    log.SetPosition({12, 0, 0});

    // The log lies 2 along world x, which is the cart's forward at yaw 90; divided by scale 2,
    // that is local (0, 0, 1). At yaw 180 the same local point is 2 towards -z.
    log.SetParent(&cart);
    EXPECT_TRUE(IsNear(log.localPosition(), {0, 0, 1}));
    EXPECT_TRUE(IsNear(log.worldScale(), Vec3(1)));
    EXPECT_TRUE(IsNear(log.forward(), Axis::Forward));
    cart.SetLocalYaw(180);
    EXPECT_TRUE(IsNear(log.position(), {10, 0, -2}));

    cart.SetLocalScale(Vec3(0));
    log.SetParent(nullptr, Keep::Local);
    EXPECT_TRUE(IsNear(log.position(), {0, 0, 1}));
    // No local position can keep the world place under a zero scale, so the log lands on the cart
    // without an error.
    log.SetParent(&cart);
    EXPECT_TRUE(IsNear(log.position(), {10, 0, 0}));
    EXPECT_TRUE(m_Log.errors().empty());

    // The log is the cart's child, so this would close a loop; it is refused and the tree stays as
    // it was.
    cart.SetParent(&log);
    EXPECT_EQ(cart.parent(), nullptr);
    EXPECT_EQ(Scenes::Find("cart/log"), &log);
}

TEST_F(LifeCycleTest, PoolReusesAnInstanceAsNew)
{
    Narrator& source = Add("log");
    // The source is its own friend, so a spawned instance must come out as its own friend, not the
    // source's.
    source.friends = {source.node()};
    source.node().SetLocalScale(Vec3(2));
    Node& pile = Node::Create("pile");

    Node* first = InstancePool::Spawn(source.node(), &pile);
    const Base::Handle<Node> outsider = first;
    first->SetLocalScale(Vec3(5));
    Tweens::Move(*first, {9, 0, 0}, 1);
    InstancePool::Despawn(first);
    // The second return must not store the instance twice, or the last Spawn below would hand out
    // a node already in use.
    InstancePool::Despawn(first);
    EXPECT_EQ(pile.childCount(), 0);
    EXPECT_FALSE(outsider);

    ASSERT_EQ(InstancePool::Spawn(source.node(), &pile), first);
    // Long enough for the old move to show, had it outlived the return to the pool.
    RunFrames(5);
    EXPECT_EQ(first->position(), Vec3(0));
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->localScale(), Vec3(2));
    EXPECT_EQ(first->GetComponent<Narrator>()->friends.at(0).get(), first);
    EXPECT_NE(InstancePool::Spawn(source.node()), first);

    // Takes the first instance with it. The one spawned without a parent survives, and it alone is
    // idle at the end.
    pile.Destroy();
    RunFrames();
    InstancePool::DespawnAllShared();
    EXPECT_EQ(InstancePool::Shared(source.node()).spawnedCount(), 0);
    EXPECT_EQ(InstancePool::Shared(source.node()).idleCount(), 1);
}

} // namespace
} // namespace Engine
