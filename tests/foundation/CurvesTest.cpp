/*
 * Checks the curve, throw, path and direction helpers and the whole-number vectors against results
 * worked out by hand. The curve tests share three fixed points and compare the sampling functions
 * with the single-point ones, so that the two can't drift apart. Output lists and variables start
 * with marker values such as 9, 7 or -1, which shows whether a call replaces, extends or leaves
 * what was there.
 */
#include "foundation/math/Curves.h"
#include "engine/support/EngineTest.h"
#include "foundation/math/Geometry.h"
#include "foundation/math/MathHelper.h"
#include "foundation/math/VectorInt.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using glm::vec3;
using Testing::IsNear;

const vec3 Start{0, 0, 0};
const vec3 Control{2, 4, 0};
const vec3 End{4, 0, 2};

TEST(CurvesTest, SampledBeziersLeaveOutTheStartAndEndOnTheEnd)
{
    const std::vector<vec3> quadratic = BezierUtils::Get2OrderPoints(Start, Control, End, 4);
    ASSERT_EQ(quadratic.size(), 4u);
    EXPECT_TRUE(IsNear(quadratic[0], BezierUtils::Calculate2OrderPoint(0.25f, Start, Control, End)));
    // Sample 1 of 4 stands at progress (1 + 1) / 4 = 0.5. A quarter of Start, half of Control and
    // a quarter of End give {2, 2, 0.5}.
    EXPECT_TRUE(IsNear(quadratic[1], {2, 2, 0.5f}));
    EXPECT_TRUE(IsNear(quadratic.back(), End));

    std::array<vec3, 3> cubic;
    BezierUtils::Get3OrderPoints(Start, Control, Control, End, cubic);
    EXPECT_TRUE(IsNear(cubic[0], BezierUtils::Calculate3OrderPoint(1 / 3.0f, Start, Control, Control, End)));
    EXPECT_TRUE(IsNear(cubic.back(), End));
}

TEST(CurvesTest, OnlyTheHelperFormsHoldProgressWithinTheCurve)
{
    EXPECT_TRUE(IsNear(Helper::Bezier2Vector3(Start, Control, End, 2), End));
    EXPECT_TRUE(IsNear(Helper::Bezier3Vector3(Start, Control, Control, End, -1), Start));
    // Nothing holds progress here: at 2 the weights are 1, -4 and 4, so x = -4 * 2 + 4 * 4 = 8 and
    // y = -4 * 4 = -16.
    EXPECT_TRUE(IsNear(BezierUtils::Calculate2OrderPoint(2, Start, Control, End), {8, -16, 8}));

    std::vector<vec3> path{{9, 9, 9}};
    Helper::Beizier(Start, Control, End, 4, path);
    // Four steps make five points because this form includes the start. The old {9, 9, 9} is gone.
    ASSERT_EQ(path.size(), 5u);
    EXPECT_TRUE(IsNear(path[2], Helper::Bezier2Vector3(Start, Control, End, 0.5f)));
    EXPECT_TRUE(IsNear(path.front(), Start) && IsNear(path.back(), End));
    Helper::Beizier(Start, Control, End, 1, path);
    EXPECT_EQ(path, (std::vector<vec3>{Start, End}));
}

TEST(CurvesTest, AThrowPeaksAtItsHeightAndLandsOnItsEnd)
{
    const vec3 from{0, 1, 0};
    const vec3 to{4, 0, 4};
    constexpr float Gravity = 10;
    constexpr float Height = 5;
    // It rises for 1 second and falls 6 metres for sqrt(1.2) seconds.
    const float peak = 1 / (1 + std::sqrt(1.2f));

    EXPECT_TRUE(IsNear(Helper::ParabolaLerp(from, to, Gravity, Height, 0), from));
    EXPECT_NEAR(Helper::ParabolaLerp(from, to, Gravity, Height, peak).y, 6, 1e-4);
    EXPECT_TRUE(IsNear(Helper::ParabolaLerp(from, to, Gravity, Height, 1.5f), to));
    // The target at 9 lies above the peak at 1 + 5 = 6, so there is no fall to it.
    EXPECT_NEAR(Helper::ParabolaLerp(from, {0, 9, 0}, Gravity, Height, 1).y, 6, 1e-4) << "it stops at its peak";

    // Without gravity, the height is added to the straight line: halfway that is 0.5 + 2 = 2.5.
    EXPECT_TRUE(IsNear(Helper::ParabolaLerp(from, to, 2, 0.5f), {2, 2.5f, 2}));
    EXPECT_TRUE(IsNear(Helper::ParabolaLerp(from, to, 2, 1), to));
}

TEST(CurvesTest, APathIsResampledFromItsEndTowardsThePlayer)
{
    std::vector<vec3> samples{{9, 9, 9}};
    Helper::GetSplitPointList({0, 0, 0}, std::vector<vec3>{{1.2f, 0, 0}}, 0.1f, samples);
    // A step of 0.1 was asked for, yet the samples lie 0.5 apart. The next one would be at -0.3,
    // beyond the player.
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_TRUE(IsNear(samples[0], {1.2f, 0, 0}));
    EXPECT_TRUE(IsNear(samples[1], {0.7f, 0, 0}));
    EXPECT_TRUE(IsNear(samples[2], {0.2f, 0, 0}));

    Helper::GetSplitPointList({0, 0, 0}, std::vector<vec3>{{0, 0, 1}, {0, 0, 2}}, 1, samples, false);
    // With false as the last argument the old samples stay, so 3 + 2 = 5.
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_TRUE(IsNear(samples[3], {0, 0, 2}));
    EXPECT_TRUE(IsNear(samples[4], {0, 0, 1})) << "the player's own place is not sampled";
    EXPECT_FLOAT_EQ(Helper::GetPathCost(std::vector<vec3>{{0, 0, 0}, {3, 4, 0}, {3, 4, 1}}), 6);
}

TEST(GeometryTest, DirectionsHaveTheirDocumentedEdges)
{
    using enum eMovingDir;
    // The edges are not symmetric: right reaches up to 30 degrees but down to -45. The edges 30,
    // 90, -45, -90 and -135 belong to the sector nearer to 0.
    const std::vector<std::pair<float, eMovingDir>> directions{
        {30, kRight},  {30.5f, kUp_Right}, {90, kUp_Right},    {91, kUp_Left},    {150, kUp_Left},    {170, kLeft},
        {-45, kRight}, {-46, kDown_Right}, {-90, kDown_Right}, {-91, kDown_Left}, {-135, kDown_Left}, {-136, kLeft}};
    for (const auto& [angle, direction] : directions)
        EXPECT_EQ(MathHelper::Angle2AnimDir(angle), direction) << angle;

    // Both points share one place on the ground, so there is no direction to scale to length 1,
    // and a fixed {1, 1, 1} comes back.
    EXPECT_EQ(Helper::Direction2D({1, 0, 1}, {1, 5, 1}), vec3(1, 1, 1));
    EXPECT_TRUE(IsNear(Helper::Direction2D({0, 0, 0}, {3, 7, 4}), {0.6f, 0, 0.8f}));
    EXPECT_NEAR(Helper::DotAngle2D({-1, 0, 0}), 270, 1e-4);
    EXPECT_NEAR(Helper::ForwardToEuler({0, -1, 1}).x, 30, 1e-4) << "the pitch is limited";

    glm::vec2 crossing{7, 7};
    // These lines are parallel. The output must then keep its old value.
    EXPECT_FALSE(Helper::GetCrossPoint({0, 0}, {1, 1}, {0, 1}, {1, 2}, crossing));
    EXPECT_EQ(crossing, glm::vec2(7, 7));
    EXPECT_TRUE(Helper::GetCrossPoint({0, 0}, {2, 2}, {1, -5}, {1, 5}, crossing));
    EXPECT_EQ(crossing, glm::vec2(1, 1));
}

TEST(GeometryTest, WholeNumberVectorsTruncateAndNeverDivideByZero)
{
    EXPECT_EQ((Vector2Int{7, -7} / 2), (Vector2Int{3, -3}));
    EXPECT_EQ((Vector2Int{7, -7} / 0), Vector2Int::zero);
    // Doubling 2147483647 wraps round in 32 bits to -2.
    EXPECT_EQ((2 * Vector3Int{1, 2, INT32_MAX}), (Vector3Int{2, 4, -2}));
    EXPECT_EQ((Vector3Int{1, 2, 3}[3]), 0);

    float hp = -1;
    float shield = -1;
    Helper::GetHpRatio(50, 100, 0, hp, shield);
    EXPECT_EQ(std::pair(hp, shield), std::pair(0.5f, 0.0f));
    // Zero of zero must give 0, as a plain division would give NaN.
    Helper::GetHpRatio(0, 0, 0, hp, shield);
    EXPECT_EQ(std::pair(hp, shield), std::pair(0.0f, 0.0f));
}

} // namespace
} // namespace Brell
