/*
 * Steps the runtime by hand and checks where tweens have brought a node, which callbacks have run
 * and in what order. Note makes callbacks that each append one letter to the fixture's notes, so
 * the string shows both order and count. Pass moves time in frames of 0.05 s, while one test takes
 * a single long step to put several events into one frame. The last test needs no node and checks
 * the easing curves alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

// The two accessors that canvas elements and groups give to tweens.
class Panel : public Component {
public:
    Vec2 anchoredPosition() const { return m_Anchored; }
    void SetAnchoredPosition(Vec2 position) { m_Anchored = position; }
    float alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }

private:
    Vec2 m_Anchored{0};
    float m_Alpha = 1;
};

class TweenTest : public testing::Test {
protected:
    static void Pass(float seconds)
    {
        // Rounded, because a float quotient can fall just below the whole number and lose a frame;
        // 0.25 s gives 5.
        for (long frames = std::lround(seconds / 0.05f); frames > 0; --frames)
            Runtime::Step(0.05);
    }

    Tween::Callback Note(char mark)
    {
        // The callback writes through this, so it must not run after the fixture is gone.
        return [this, mark] { notes += mark; };
    }

    testing::AssertionResult IsAt(Vec3 expected) const
    {
        const Vec3 at = node.position();
        if (glm::distance(at, expected) < 1e-3f)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "at " << at.x << ", " << at.y << ", " << at.z;
    }

    Node& node = Node::Create("Log");
    std::string notes;
};

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsExactlyEvenWhenInactive)
{
    node.SetActive(false);
    Tweens::SetDefaultEase(Ease::InQuad);
    const Tween move = Tweens::Move(node, {10.1f, 0, 0}, 1).SetDelay(0.5f).OnStart(Note('s')).OnComplete(Note('c'));
    Pass(0.25f);
    // Moved during the delay, so the tween has to start from 2.1. Half a second into the move
    // InQuad gives 0.25, and 2.1 + 8 * 0.25 = 4.1.
    node.SetPosition({2.1f, 0, 0});
    EXPECT_EQ(notes, "");

    Pass(0.75f);
    EXPECT_TRUE(IsAt({4.1f, 0, 0}));
    Pass(0.5f);
    // Compared without a tolerance: the end must be the value given, not one reached by adding up.
    EXPECT_EQ(node.position().x, 10.1f);
    EXPECT_EQ(notes, "sc");
    EXPECT_FALSE(move.isActive());
}

TEST_F(TweenTest, FollowsTheTimeScaleAndPauses)
{
    const Tween move = Tweens::Move(node, {10, 0, 0}, 1);
    // At half speed one second covers half the move, so x is 5; the paused second adds nothing.
    Time::SetTimeScale(0.5f);
    Pass(1);
    move.Pause();
    Pass(1);
    EXPECT_TRUE(IsAt({5, 0, 0}));
    move.Resume();
    Pass(1);
    EXPECT_TRUE(IsAt({10, 0, 0}));
}

TEST_F(TweenTest, RotatesTheWayItIsTold)
{
    // From yaw 10, a quarter of the way: the shortest turn to 350 is -20, giving 5; counted up it
    // is 340, giving 95; adding -360 gives -80, read as 280.
    const std::tuple<Turn, float, float> cases[] = {
        {Turn::Shortest, 350, 5}, {Turn::Counted, 350, 95}, {Turn::Added, -360, 280}};
    for (const auto& [turn, yaw, afterAQuarter] : cases) {
        node.SetLocalYaw(10);
        Tweens::RotateLocal(node, {0, yaw, 0}, 1, turn);
        Pass(0.25f);
        EXPECT_NEAR(node.localEulerAngles().y, afterAQuarter, 0.01f);
        // Otherwise the unfinished turn would go on during the next case.
        Tweens::Kill(node);
    }
}

TEST_F(TweenTest, JumpsInPlaceAndShakesBackToRest)
{
    // The jump ends where it starts, so its height shows only halfway; the shake works on the
    // rotation meanwhile and must leave none behind.
    Tweens::Jump(node, Vec3(0), 1.5f, 1, 1);
    Tweens::ShakeRotation(node, 1, {8, 0, 8}, 3, 90);
    Pass(0.5f);
    EXPECT_TRUE(IsAt({0, 1.5f, 0}));
    EXPECT_GT(AngleBetween(node.rotation(), NoRotation), 1);
    Pass(0.5f);
    EXPECT_TRUE(IsAt(Vec3(0)));
    EXPECT_LT(AngleBetween(node.rotation(), NoRotation), 0.1f);
}

TEST_F(TweenTest, WalksAPathAtConstantSpeedFacingAlongIt)
{
    // The path is 1 + 0 + 3 = 4 long from the node at the origin, so half the time covers 2: one
    // along z, one along x. The repeated point has no length and must not upset the direction.
    Tweens::FollowPath(node, {{0, 0, 1}, {0, 0, 1}, {3, 0, 1}}, 1);
    Pass(0.5f);
    EXPECT_TRUE(IsAt({1, 0, 1}));
    EXPECT_NEAR(node.eulerAngles().y, 90, 0.01f);
    Pass(0.5f);
    EXPECT_EQ(node.position(), Vec3(3, 0, 1));
}

TEST_F(TweenTest, SequenceKeepsItsOrderWithinOneLongFrame)
{
    // The scale ends at 0.1 and the interval at 0.2, where 'd' stands and the second move starts.
    // The inserted 'c' comes at 0.15, before 'd' although added last.
    Tweens::NewSequence()
        .Append(Tweens::Move(node, {1, 0, 0}, 0.05f).OnComplete(Note('a')))
        .Join(Tweens::Scale(node, Vec3(2), 0.1f).OnComplete(Note('b')))
        .AppendInterval(0.1f)
        .AppendCallback(Note('d'))
        .Append(Tweens::Move(node, {3, 0, 0}, 0.2f))
        .InsertCallback(0.15f, Note('c'));
    // One step past four marks has to run them in order of time. The second move is then halfway
    // from 1 to 3, which needs the first to have finished before it.
    Runtime::Step(0.3);
    EXPECT_EQ(notes, "abcd");
    EXPECT_TRUE(IsAt({2, 0, 0}));
}

TEST_F(TweenTest, SequencesLoopBothWays)
{
    for (const auto& [loop, inSecondPass, marks] :
         {std::tuple(Loop::Restart, 0.5f, "xxx!"), {Loop::Yoyo, 2.0f, "xx!"}}) {
        node.SetPosition(Vec3(0));
        notes.clear();
        Tweens::NewSequence()
            .Append(Tweens::Move(node, {1, 0, 0}, 0.5f))
            .Append(Tweens::Move(node, {3, 0, 0}, 0.5f))
            .AppendCallback(Note('x'))
            .SetLoops(3, loop)
            .OnComplete(Note('!'));
        // A quarter into the second pass. Restart is halfway from 0 to 1 again, at 0.5; Yoyo runs
        // backwards and is halfway from 3 to 1, at 2.
        Pass(1.25f);
        EXPECT_TRUE(IsAt({inSecondPass, 0, 0}));
        Pass(1.75f);
        EXPECT_TRUE(IsAt({3, 0, 0}));
        // Yoyo meets the callback at 1 s and 3 s only, since the turn at its end counts once;
        // Restart meets it in each of three passes.
        EXPECT_EQ(notes, marks);
    }
}

TEST_F(TweenTest, ZeroDurationCompletesAndNeverHangs)
{
    Tweens::Move(node, {1, 0, 0}, 0).OnComplete(Note('c'));
    // Endless passes of no length: a step that tried to use them up would not return.
    const Tween endless = Tweens::NewSequence().AppendCallback([] {}).SetLoops(Tween::Endless, Loop::Yoyo);
    Pass(0.1f);
    EXPECT_TRUE(IsAt({1, 0, 0}));
    EXPECT_EQ(notes, "c");
    EXPECT_TRUE(endless.isPlaying());
}

TEST_F(TweenTest, KillCompletesInsideTheCallAndSparesWhatTheCallbackStarts)
{
    Tweens::NewSequence()
        .Append(Tweens::Move(node, {5, 0, 0}, 1).SetDelay(1))
        .AppendCallback(Note('a'))
        .OnComplete([&] {
            // Runs while the outer Kill is completing this sequence. It must not complete it
            // again, or 'a' would be noted twice.
            Tweens::Kill(node, Ending::Complete);
            Tweens::DelayedCall(0.1f, Note('b')).SetTarget(node);
        });
    // Counts the sequence as one, not its parts, and spares the delayed call made during the
    // completion.
    EXPECT_EQ(Tweens::Kill(node, Ending::Complete), 1);
    EXPECT_TRUE(IsAt({5, 0, 0}));
    EXPECT_TRUE(Tweens::IsTweening(node));

    // Without Ending::Complete the delayed call is dropped and 'b' is not noted.
    Tweens::Kill(node);
    Pass(1);
    EXPECT_EQ(notes, "a");
}

TEST_F(TweenTest, EndsSilentlyWithItsNode)
{
    // The node goes during the first frames of its own move, so neither completion may be noted.
    // The sequence is given another target, yet ends too, because its scale works on the destroyed
    // node.
    const Tween move = Tweens::Move(node, {1, 0, 0}, 1).OnUpdate([&] { node.Destroy(); }).OnComplete(Note('a'));
    Tweens::NewSequence().Append(Tweens::Scale(node, Vec3(2), 1)).AppendCallback(Note('b')).SetTarget(Node::Create());
    Pass(2);
    EXPECT_FALSE(move.isActive());
    EXPECT_EQ(notes, "");
}

TEST_F(TweenTest, FadesAndMovesACanvasElementOnItsNode)
{
    Panel& panel = node.AddComponent<Panel>();
    Tweens::Fade(panel, 0.2f, 1).SetDelay(0.5f);
    Tweens::MoveAnchored(panel, {100, -50}, 0.5f).SetEase(Ease::InQuad);
    // Set after the fade was made but within its delay, so the fade runs from 0.6 to 0.2 and is at
    // 0.4 halfway.
    panel.SetAlpha(0.6f);
    Pass(0.25f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition().x, 25);
    Pass(0.75f);
    EXPECT_NEAR(panel.alpha(), 0.4f, 1e-5f) << "the fade starts from the alpha it finds after its delay";
    EXPECT_EQ(panel.anchoredPosition(), Vec2(100, -50));

    // Both belong to the node, and end with it.
    EXPECT_TRUE(Tweens::IsTweening(node));
    EXPECT_FALSE(Tweens::IsTweening(panel));
    // Only the fade is left to count, as the move ended at 0.5 s.
    EXPECT_EQ(Tweens::Kill(node, Ending::Complete), 1);
    EXPECT_FLOAT_EQ(panel.alpha(), 0.2f);
}

TEST(EaseTest, EachEaseHasItsShapeAndMeetsBothEndsExactly)
{
    const float c = 1.70158f;
    const std::tuple<Ease, std::function<float(float)>> eases[] = {
        {Ease::Linear, [](float t) { return t; }},
        {Ease::InQuad, [](float t) { return t * t; }},
        {Ease::InCubic, [](float t) { return t * t * t; }},
        {Ease::OutCubic, [](float t) { return 1 - std::pow(1 - t, 3.0f); }},
        {Ease::InOutCubic, [](float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }},
        {Ease::InQuart, [](float t) { return t * t * t * t; }},
        {Ease::OutBack, [c](float t) { return 1 + (c + 1) * std::pow(t - 1, 3.0f) + c * std::pow(t - 1, 2.0f); }},
    };
    for (const auto& [ease, shape] : eases) {
        EXPECT_EQ(Evaluate(ease, 0), 0);
        EXPECT_EQ(Evaluate(ease, 1), 1);
        // Times outside 0 to 1 are held to the ends, even for OutBack, whose formula would go on.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1);
        for (const float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f})
            EXPECT_NEAR(Evaluate(ease, t), shape(t), 1e-5f) << static_cast<int>(ease) << " at " << t;
    }
    float highest = 0;
    for (int step = 0; step <= 1000; ++step)
        highest = std::max(highest, Evaluate(Ease::OutBack, static_cast<float>(step) / 1000));
    // OutBack passes its goal before it settles: the formula peaks at about 1.1 near t = 0.58.
    EXPECT_NEAR(highest, 1.1f, 0.001f);
}

} // namespace
} // namespace Engine
