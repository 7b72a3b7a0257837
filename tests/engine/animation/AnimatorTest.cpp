/*
 * Plays small clips on bodies of a few nodes and reads the bones' local positions to see what the
 * animator did. A clip's keys and events are placed in parts of its length and its offsets are
 * added to the rest pose, so most expected values can be worked out by hand. Time moves either
 * through Advance, which drives one animator directly, or through whole frames, which also bring
 * in cameras, lights and late updates. The later tests cover bodies out of view and clips loaded
 * from bundles.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/support/EngineTest.h"
#include "engine/support/RenderScene.h"

namespace Engine {
namespace {

using Testing::IsNear;

// Holds the leg and the hand at `x`, with one event half way.
ClipPtr Holding(float x)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->events = {0.5f};
    // No node is called tail, so the tests that play this clip also show that a track without a
    // bone does no harm.
    for (const char* bone : {"leg", "hand", "tail"})
        clip->tracks.push_back({.bone = bone, .at = {{0, {x, 0, 0}}}});
    return clip;
}

// Members are made in this order, so the bones are in place before the animator is added. The hand
// sits below an arm so that a mask naming the arm can cover it.
class AnimatorTest : public testing::Test {
protected:
    Node& body = Node::Create("body");
    Node& leg = Node::Create("leg", &body);
    Node& hand = Node::Create("hand", &Node::Create("arm", &body));
    Animator& animator = body.AddComponent<Animator>();
    const ClipPtr idle = Holding(0);
    const ClipPtr walk = Holding(4);
    int hits = 0;
};

TEST_F(AnimatorTest, KeysAreRelativeToTheRestPoseAndLoopBackToTheFirst)
{
    leg.SetLocalPosition({0, 1, 0});
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 2;
    clip->tracks = {{.bone = "leg", .at = {{0.25f, {0, 0, 0}}, {0.5f, {0, 3, 0}}}, .linear = true}};
    // The fade of 0.2 is over within the first step of 0.25, so the heights below are those of the
    // clip alone.
    animator.Play(clip, 0.2f)->SetSpeed(2);

    // A step of 0.25 at speed 2 covers a quarter of the 2 second clip. The keys give offsets 0 and
    // 3 at 0.25 and 0.5. From there the track runs back to its first key at 1.25, through 2 at
    // 0.75 and 1 at 1.0, and the rest height of 1 is added to each.
    for (const float height : {1.0f, 4.0f, 3.0f, 2.0f, 1.0f}) {
        Runtime::Step(0.25);
        EXPECT_NEAR(leg.localPosition().y, height, 1e-4f);
    }
}

// A part that swings or stamps as a whole carries its animator on its own node, and its clip names that node.
TEST_F(AnimatorTest, ATrackNamingTheAnimatorsOwnNodeMovesThatNode)
{
    // The node's name, a dot and an empty name all have to mean the animator's own node.
    for (const char* self : {"body", ".", ""}) {
        Node& arm = Node::Create("body");
        Node::Create("blade", &arm);
        arm.SetLocalPosition({0, 1, 0});
        auto& own = arm.AddComponent<Animator>();
        auto clip = std::make_shared<AnimationClip>();
        clip->tracks = {{.bone = self, .at = {{0, {0, 0, 0}}, {0.5f, {0, -2, 0}}}, .linear = true}};
        own.Play(clip);
        own.Advance(0.25f);
        // Half way to the key at 0.5 the offset is -1, which cancels the rest height of 1. Stop
        // then has to bring the rest pose back exactly.
        EXPECT_NEAR(arm.localPosition().y, 0, 1e-4f) << '"' << self << '"';
        own.Stop();
        EXPECT_EQ(arm.localPosition().y, 1) << '"' << self << '"';
        arm.Destroy();
    }

    // A bone below the animator that has the node's name is still the one moved.
    Node& twin = Node::Create("body", &body);
    auto clip = std::make_shared<AnimationClip>();
    clip->tracks = {{.bone = "body", .at = {{0, {3, 0, 0}}}}};
    animator.Play(clip);
    animator.Advance(0.1f);
    EXPECT_EQ(twin.localPosition().x, 3);
    EXPECT_EQ(body.localPosition().x, 0);
}

// A track turns by exactly the rotation of its Euler angles, whichever axes are still.
TEST(BoneTrack, TurnsAsTheEulerAnglesDo)
{
    for (const Vec3& degrees : {Vec3(0), Vec3(32, 0, 0), Vec3(0, -25, 0), Vec3(0, 0, 8), Vec3(-150, 0, 4),
                                Vec3(4, 3, 0), Vec3(0, 40, -12), Vec3(-10, -25, 7), Vec3(-0.0f, 0, -0.0f)}) {
        // With a single key the time and the loop make no difference, so the sample must be that
        // key's rotation. The zeros and negative zeros in the list are there for shortcuts that
        // skip a still axis.
        const BoneTrack track{.bone = "arm", .turn = {{0, degrees}}};
        for (const bool loop : {false, true})
            EXPECT_EQ(track.Sample(0.3f, loop).turn, FromEuler(degrees))
                << degrees.x << ' ' << degrees.y << ' ' << degrees.z;
    }
}

// A kept cursor finds the same keys however time moves: on by one key or more, back, and round the loop; two keys at
// one time give the later one from that time on.
TEST(BoneTrack, ACursorFindsTheKeysWhereverTimeMoves)
{
    const BoneTrack track{.bone = "arm",
                          .at = {{0.2f, {1, 0, 0}}, {0.5f, {3, 0, 0}}, {0.5f, {-2, 0, 0}}, {0.9f, {5, 0, 0}}},
                          .linear = true};
    // A time to sample, with the x expected there when the track plays once and when it loops.
    struct Step {
        float time;
        float once;
        float looped;
    };
    // Played once, the track holds 1 before its first key and 5 after its last. Looped, it runs
    // from 5 at 0.9 to 1 at 1.2, so time 0 is a third of the way, 5 - 4/3 = 11/3. At 0.5 the later
    // of the two keys counts, hence -2 and not 3.
    const Step steps[] = {{0, 1, 11 / 3.0f},     {0.1f, 1, 7 / 3.0f}, {0.35f, 2, 2}, {0.5f, -2, -2}, {0.7f, 1.5f, 1.5f},
                          {0.95f, 5, 13 / 3.0f}, {0.35f, 2, 2},       {0.2f, 1, 1},  {0.9f, 5, 5},   {0, 1, 11 / 3.0f}};
    for (const bool loop : {false, true}) {
        // One cursor serves the whole row of steps, so each lookup starts from where the last one
        // ended. The order of the steps is therefore part of the test.
        BoneTrack::Cursor cursor;
        for (const Step& step : steps)
            EXPECT_NEAR(track.Sample(step.time, loop, cursor).offset.x, loop ? step.looped : step.once, 1e-5f)
                << step.time << (loop ? " looped" : "");
    }
}

TEST_F(AnimatorTest, CrossFadesAndRestartsOnlyWhenAsked)
{
    animator.Play(idle);
    AnimationState* walking = animator.Play(walk, 1);
    animator.Advance(0.25f);
    // A quarter of the one second fade has passed, so the leg is a quarter of the way from 0 to 4.
    EXPECT_NEAR(leg.localPosition().x, 1, 1e-4f);

    // Asking again for the clip that is playing gives back the same state and leaves its fade
    // alone. The remaining 0.75 then completes the fade, where a new one would stop short of 4.
    EXPECT_EQ(animator.Play(walk, 1), walking);
    animator.Advance(0.75f);
    EXPECT_NEAR(leg.localPosition().x, 4, 1e-4f);
    EXPECT_EQ(walking->normalizedTime(), 1);
    // Restart is the way to begin the same clip again from 0.
    EXPECT_EQ(animator.Restart(walk)->normalizedTime(), 0);
}

TEST_F(AnimatorTest, UpperLayerOverridesItsMaskFadesOutAndComesBack)
{
    auto mask = std::make_shared<BoneMask>();
    mask->bones = {"arm"};
    animator.SetMask(1, mask);
    animator.Play(idle);
    animator.Play(walk, 1, 1);
    animator.Advance(0.5f);
    // Half of the fade puts the hand at 2. The leg is outside the mask, so the lower layer keeps
    // it at 0.
    EXPECT_NEAR(hand.localPosition().x, 2, 1e-4f);
    EXPECT_EQ(leg.localPosition().x, 0);

    animator.FadeOutLayer(1, 0.3f);
    animator.Advance(0.3f);
    // With the upper layer faded out, the hand goes back to what the lower layer plays. The
    // layer's mask must still apply when it is used again.
    EXPECT_EQ(hand.localPosition().x, 0);
    animator.Play(walk, 0.1f, 1);
    animator.Advance(0.1f);
    EXPECT_EQ(hand.localPosition().x, 4);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopUntilTheStateIsReplacedOrFaded)
{
    animator.Play(walk)->SetEventCallback(0, [&] { ++hits; });
    // Passes the event at 0.5, 1.5 and 2.5, and stops a quarter into the fourth loop.
    animator.Advance(3.25f);
    EXPECT_EQ(hits, 3);

    // The walk still has most of its weight in this long fade and its event time goes by, but a
    // replaced state no longer fires.
    animator.Play(idle, 10);
    animator.Advance(1);
    // The walk was a quarter into its loop when it was replaced, and the second in between is a
    // whole loop. It resumes there, so the first 0.125 falls short of the event and the second
    // reaches it. Starting from 0 would not fire here at all.
    animator.Play(walk, 10);
    animator.Advance(0.125f);
    EXPECT_EQ(hits, 3);
    animator.Advance(0.125f);
    EXPECT_EQ(hits, 4);

    // Two loops go by while the layer fades, and neither may fire.
    animator.FadeOutLayer(0, 10);
    animator.Advance(2);
    EXPECT_EQ(hits, 4);
}

TEST_F(AnimatorTest, AnEventMayEndItsOwnStateAndNode)
{
    AnimationState* state = animator.Play(walk);
    // One step of 0.25 now plays five loops, so five events are due at once. The first replaces
    // the state and destroys the body, so the other four must be dropped and the second step must
    // add nothing.
    state->SetSpeed(20);
    state->SetEventCallback(0, [&] {
        ++hits;
        animator.Play(idle);
        body.Destroy();
    });
    Runtime::Step(0.25);
    Runtime::Step(0.25);
    EXPECT_EQ(hits, 1);
}

// Turns its camera to look at `target` in the late update of the next frame, as a camera that follows would.
class LateCut final : public Component {
public:
    Node* target = nullptr;

    void OnLateUpdate() override
    {
        // Taking the target out as it is read makes the turn happen once.
        if (Node* aim = std::exchange(target, nullptr)) {
            node().SetPosition(aim->position() + Vec3(0, 10, -10));
            node().LookAt(aim->position());
        }
    }
};

class UnseenAnimatorTest : public Testing::EngineTest {
protected:
    // A body whose clip moves its small leg along x by 1 a second, with an event half way.
    Node& Body(Vec3 position)
    {
        Node& body = Node::Create("body");
        body.SetPosition(position);
        // The leg carries the body's single mesh, so it is what a camera has to see.
        Node::Create("leg", &body).AddComponent<MeshRenderer>().SetMesh(Testing::BoxMesh(Vec3(0.2f), Color::White));
        auto clip = std::make_shared<AnimationClip>();
        clip->events = {0.5f};
        clip->tracks = {{.bone = "leg", .at = {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, .linear = true}};
        body.AddComponent<Animator>().Play(clip);
        return body;
    }
    static float Leg(const Node& body) { return body.Find("leg")->localPosition().x; }
};

TEST_F(UnseenAnimatorTest, ABodyNoCameraSeesIsPosedOnceOneCouldBeforeTheFrameEnds)
{
    Node& eye = Node::Create("eye");
    eye.AddComponent<Camera>();
    eye.SetPosition({0, 10, -10});
    eye.LookAt(Vec3(0));
    const Node& seen = Body(Vec3(0));
    Node& far = Body({500, 0, 0});
    const Node& held = Body({-500, 0, 0});
    // Placed as far out of view as the other body, so the collider on the leg is what makes the
    // difference.
    held.Find("leg")->AddComponent<SphereCollider>();
    int events = 0;
    far.GetComponent<Animator>()->currentState()->SetEventCallback(0, [&] { ++events; });

    RunFrames(30);
    // The leg moves 1 a second, so 30 frames of 0.02 seconds bring it to 0.6.
    EXPECT_NEAR(Leg(seen), 0.6f, 1e-4f);
    EXPECT_EQ(Leg(far), 0) << "nothing sees it";
    // Time runs on without posing: the state has reached 0.6 and passed its event, while the leg
    // is still at rest.
    EXPECT_NEAR(far.GetComponent<Animator>()->currentState()->normalizedTime(), 0.6, 1e-4);
    EXPECT_EQ(events, 1) << "its clip plays on";
    EXPECT_NEAR(Leg(held), 0.6f, 1e-4f) << "a bone that carries a collider is always posed";

    // The camera turns in the late update, after the frame's ordinary updates. The far body must
    // still be posed in that frame, at 0.62, or it would be drawn once in its old pose.
    eye.AddComponent<LateCut>().target = &far;
    RunFrames(1);
    EXPECT_NEAR(Leg(far), 0.62f, 1e-4f);
    EXPECT_EQ(Leg(far), Leg(seen));
    // The camera has just left the first body, yet that one is posed for this frame too.
    EXPECT_EQ(Leg(seen), Leg(held));
}

// The sun falls towards +z: the body beyond the view's near edge shadows into it, the one beyond the far edge does not.
TEST_F(UnseenAnimatorTest, ABodyWhoseShadowFallsIntoTheViewIsPosed)
{
    Node::Create("sun").AddComponent<Light>().node().SetForward({0, -1, 1});
    Node& eye = Node::Create("eye");
    eye.AddComponent<Camera>().SetOrthographic(5);
    eye.SetPosition({0, 20, 0});
    eye.SetForward({0, -1, 0}, Axis::Forward);
    // Both bodies lie equally far outside the view, so the direction of the light alone tells them
    // apart.
    const Node& sunward = Body({0, 0, -7});
    const Node& away = Body({0, 0, 7});

    RunFrames(5);
    // Five frames of 0.02 seconds.
    EXPECT_NEAR(Leg(sunward), 0.1f, 1e-4f);
    EXPECT_EQ(Leg(away), 0);
}

using AnimationLoadTest = Testing::EngineTest;

// Describes a track with a single key, in the form in which a bundle stores it.
Data Track(std::string_view bone, float time, Vec3 at)
{
    return Data::Map{{"bone", bone}, {"linear", true}, {"at", Data::List{Data::Map{{"time", time}, {"value", at}}}}};
}

// The defaults make a valid clip, so a test can spoil one part at a time.
Data Clip(Data tracks, Data events = Data::List{}, float length = 1)
{
    return Data::Map{{"length", length}, {"events", std::move(events)}, {"tracks", std::move(tracks)}};
}

TEST_F(AnimationLoadTest, ClipsAndMasksComeFromABundleAndPlayOnATemplate)
{
    Data body = Data::Map{{"name", "body"}};
    body.Set("components", Data::List{Data::Map{{"class", "Animator"}, {"fields", Data::Map{{"clip", "Walk"}}}}});
    // A parent is a position in this list: the leg and the arm hang under the body at 0, the hand
    // under the arm at 2.
    const Data nodes =
        Data::List{body, Data::Map{{"name", "leg"}, {"parent", 0}}, Data::Map{{"name", "arm"}, {"parent", 0}},
                   Data::Map{{"name", "hand"}, {"parent", 2}}};
    BundleWriter writer("character/porter");
    writer.Add("Porter", "Template", Data::Map{{"nodes", nodes}});
    writer.Add("Walk", "AnimationClip", Clip(Data::List{Track("leg", 0, {0, 2, 0}), Track("hand", 0, {0, 2, 0})}));
    writer.Add("Wave", "AnimationClip", Clip(Data::List{Track("leg", 0, {5, 0, 0}), Track("hand", 0, {5, 0, 0})}));
    writer.Add("Upper", "BoneMask", Data::Map{{"bones", Data::List{"arm"}}});
    const auto bundle = Bundle::FromBytes(writer.Finish(), "test");
    ASSERT_TRUE(bundle);

    Node& porter = bundle->Load<Template>("porter")->Instantiate();
    Animator& animator = *porter.GetComponent<Animator>();
    animator.SetMask(1, bundle->Load<BoneMask>("upper"));
    // The wave moves both leg and hand by 5 along x, but its layer is masked to the arm. The leg
    // must therefore show the offset of 2 from the walk, which nobody here asked to play.
    animator.Play(bundle->Load<AnimationClip>("wave"), 0, 1);
    RunFrames();
    EXPECT_TRUE(IsNear(porter.Find("leg")->localPosition(), {0, 2, 0})) << "the default clip plays by itself";
    EXPECT_TRUE(IsNear(porter.Find("arm/hand")->localPosition(), {5, 0, 0})) << "the masked layer holds the arm";
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(AnimationLoadTest, ClipWithTimesOutOfOrderOrRangeFailsToLoad)
{
    // In order: no length, events that run backwards, an event after the end, a key before the
    // start, an endless clip, and a number where the keys should be a list.
    const Data faults[] = {
        Clip(Data::List{}, Data::List{}, 0),
        Clip(Data::List{}, Data::List{0.7f, 0.2f}),
        Clip(Data::List{}, Data::List{1.5f}),
        Clip(Data::List{Track("leg", -0.1f, Vec3(0))}),
        Clip(Data::List{Track("leg", 0, Vec3(0))}, Data::List{}, std::numeric_limits<float>::infinity()),
        Data::Map{{"tracks", Data::List{Data::Map{{"bone", "leg"}, {"at", 3}}}}},
    };
    BundleWriter writer("animation/bad");
    // Times of exactly 0 and 1 are still in range, so this clip has to load beside the bad ones.
    writer.Add("Good", "AnimationClip", Clip(Data::List{Track("leg", 1, Vec3(0))}, Data::List{0.0f, 1.0f}));
    for (int index = 0; const Data& fault : faults)
        writer.Add("Bad" + std::to_string(index++), "AnimationClip", fault);
    const auto bundle = Bundle::FromBytes(writer.Finish(), "test");
    ASSERT_TRUE(bundle);

    EXPECT_TRUE(bundle->Load<AnimationClip>("good"));
    for (std::size_t index = 0; index < std::size(faults); ++index) {
        // Cleared each time, so that the one error counted below belongs to this clip.
        m_Log.Clear();
        EXPECT_FALSE(bundle->Load("bad" + std::to_string(index))) << index;
        EXPECT_EQ(m_Log.errors().size(), 1u) << index;
    }
}

} // namespace
} // namespace Engine
