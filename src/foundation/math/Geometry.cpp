/*
 * Works out distances, headings, intersections and path samples from the values passed in, with no
 * state kept between calls. Ground tests drop y through IgnoreHeight, and range tests compare
 * squared lengths to save the root. Headings come out through NormalizeAngle, while AngleFit's
 * signed range serves for turns. A length of zero is caught before it can divide and gives a fixed
 * result instead.
 */
#include "foundation/math/Geometry.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brell::Helper {
namespace {

constexpr float Deg2Rad = 0.017453292f;
constexpr float Rad2Deg = 57.29578f;
constexpr float Pi = 3.1415927f;
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
constexpr float MinDirectionLength = 0.00001f;
constexpr float MinLineLength = 0.0001f;
constexpr float MaxPitch = 30;
constexpr float MinSplitLength = 0.5f;

float SquaredLength(glm::vec3 v)
{
    return glm::dot(v, v);
}

// The unsigned angle to +Z in radians. Rounding may carry the quotient just past 1.
float AngleToForward(float z, float length)
{
    // `length` must not be 0: 0 / 0 is NaN, which the clamp passes on. Both callers return before
    // that.
    return std::acos(std::clamp(z / length, -1.0f, 1.0f));
}

} // namespace

float Distance(glm::vec3 pos1, glm::vec3 pos2)
{
    return glm::distance(pos1, pos2);
}

float Distance2D(glm::vec3 pos1, glm::vec3 pos2)
{
    return std::sqrt(SQDistanceInXZ(pos1, pos2));
}

float SQDistanceInXZ(glm::vec3 src, glm::vec3 dst)
{
    return SquaredLength(IgnoreHeight(dst - src));
}

bool IsDistanceLonger(glm::vec3 pos1, glm::vec3 pos2, float distance)
{
    return SquaredLength(pos2 - pos1) > distance * distance;
}

bool IsInSQDistanceXZ(glm::vec3 src, glm::vec3 dst, float distance)
{
    return SQDistanceInXZ(src, dst) <= distance * distance;
}

bool IsInRangeXZ(glm::vec3 pos, glm::vec3 target, float range)
{
    const glm::vec3 offset = pos - target;
    // The tests on single axes are cheap and also turn down a negative `range`, which squaring
    // would let through.
    return std::abs(offset.x) <= range && std::abs(offset.z) <= range && SquaredLength(offset) <= range * range;
}

glm::vec3 IgnoreHeight(glm::vec3 point)
{
    return {point.x, 0, point.z};
}

bool FloatEqual(float a, float b)
{
    return std::abs(a - b) < Epsilon;
}

float Angle2Radian(float angle)
{
    return angle * Deg2Rad;
}

float Radian2Angle(float radian)
{
    return radian * Rad2Deg;
}

float NormalizeAngle(float angle)
{
    const float fitted = AngleFit2(angle);
    return std::isnan(fitted) ? 0 : fitted;
}

float AngleFit(float angle)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 540
    // becomes 180 and then -180, -190 becomes 170.
    angle = std::fmod(angle, 360.0f);
    if (angle < -180)
        return angle + 360;
    return angle >= 180 ? angle - 360 : angle;
}

float AngleFit2(float angle)
{
    angle = std::fmod(angle, 360.0f);
    // A tiny negative angle plus a full turn rounds to 360.
    return angle < 0 ? std::fmod(angle + 360, 360.0f) : angle;
}

glm::vec3 EulerFit(glm::vec3 euler)
{
    return {AngleFit(euler.x), AngleFit(euler.y), AngleFit(euler.z)};
}

glm::vec3 GetSmoothEulerDest(glm::vec3 begin, glm::vec3 dest)
{
    // From 350 to 10 the difference of -340 fits to 20, so the result is 370, not 10, and
    // interpolating from `begin` takes the short way. The result may therefore lie outside [0,
    // 360).
    return begin + EulerFit(dest - begin);
}

glm::vec3 TrimEulerTarget(glm::vec3 begin, glm::vec3 end)
{
    return GetSmoothEulerDest(begin, end);
}

float TranslateOrient(float angle)
{
    return NormalizeAngle(angle * 180 / Pi);
}

glm::vec3 GetForward2D(float orient)
{
    const float radian = Angle2Radian(orient);
    return {std::sin(radian), 0, std::cos(radian)};
}

glm::vec3 GetOffsetPos(glm::vec3 pos, float orient, float offsetDis)
{
    return pos + GetForward2D(orient) * offsetDis;
}

float DotAngle2D(glm::vec3 forward)
{
    const float length = glm::length(IgnoreHeight(forward));
    if (length < Epsilon)
        return 0;
    // The arc cosine covers only 0 to 180 degrees, so the sign of x picks the side: (-1, 0, 0)
    // gives 90, then -90, then 270.
    const float angle = Radian2Angle(AngleToForward(forward.z, length));
    return NormalizeAngle(forward.x < 0 ? -angle : angle);
}

glm::vec3 ForwardToEuler(glm::vec3 forward)
{
    const float length = glm::length(forward);
    if (length < Epsilon)
        return {0, 0, 0};
    const float pitch = Radian2Angle(std::asin(std::clamp(-forward.y / length, -1.0f, 1.0f)));
    return {std::clamp(pitch, -MaxPitch, MaxPitch), DotAngle2D(forward), 0};
}

float GetLineOrient(float x1, float z1, float x2, float z2)
{
    const glm::vec2 line{x2 - x1, z2 - z1};
    const float length = glm::length(line);
    if (length < MinLineLength)
        return 0;
    const float orient = TranslateOrient(AngleToForward(line.y, length));
    return NormalizeAngle(line.x < 0 ? -orient : orient);
}

glm::vec3 Direction2D(glm::vec3 pos1, glm::vec3 pos2)
{
    const glm::vec3 offset = IgnoreHeight(pos2 - pos1);
    const float length = glm::length(offset);
    return length > MinDirectionLength ? offset / length : glm::vec3(1);
}

glm::vec2 ConvertCameraForward2WorldSpace(const Engine::Camera* camera, glm::vec2 moveDir)
{
    if (!camera)
        return moveDir;
    const glm::vec3 onGround = IgnoreHeight(camera->node().forward());
    const float length = glm::length(onGround);
    const glm::vec3 forward = length > MinDirectionLength ? onGround / length : glm::vec3(0);
    // The camera's right on the ground is (forward.z, -forward.x): facing +X, a stick pushed right
    // gives (0, -1), the world's -Z. A camera that looks straight up or down gives (0, 0).
    return {moveDir.y * forward.x + moveDir.x * forward.z, moveDir.y * forward.z - moveDir.x * forward.x};
}

float Cross(glm::vec2 a, glm::vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

bool GetCrossPoint(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4, glm::vec2& result)
{
    const auto slope = [](glm::vec2 from, glm::vec2 to) { return (to.y - from.y) / (to.x - from.x); };
    const auto pointAt = [&](float x, glm::vec2 from, glm::vec2 to) {
        return glm::vec2(x, from.y + slope(from, to) * (x - from.x));
    };

    // A vertical line is handled apart, before `slope` could divide by 0. Two equal points count
    // as vertical too.
    const bool isFirstVertical = p1.x == p2.x;
    const bool isSecondVertical = p3.x == p4.x;
    if (isFirstVertical && isSecondVertical)
        return false;
    if (isFirstVertical || isSecondVertical) {
        result = isFirstVertical ? pointAt(p1.x, p3, p4) : pointAt(p3.x, p1, p2);
        return true;
    }

    const float k1 = slope(p1, p2);
    const float k2 = slope(p3, p4);
    if (k1 == k2)
        return false;
    // Both line equations set equal and solved for x. For (0, 0)-(1, 1) and (0, 2)-(1, 1) the
    // slopes are 1 and -1, x is 2 / 2 = 1, and pointAt adds y = 1.
    result = pointAt((p3.y + p1.x * k1 - p3.x * k2 - p1.y) / (k1 - k2), p1, p2);
    return true;
}

bool PolygonCheckPoint(std::span<const glm::vec2> polygon, glm::vec3 targetPos)
{
    if (polygon.size() < 3)
        return false;
    bool isInside = false;
    glm::vec2 previous = polygon.back();
    for (const glm::vec2& vertex : polygon) {
        // Counts the edges that a ray towards +X crosses. Both ends use the same strict
        // comparison, so an outline passing through a vertex level with the target counts once
        // there, and a level edge never straddles, which keeps 0 out of the divisor below.
        const bool straddles = (targetPos.z < vertex.y) != (targetPos.z < previous.y);
        if (straddles &&
            targetPos.x < (previous.x - vertex.x) * (targetPos.z - vertex.y) / (previous.y - vertex.y) + vertex.x)
            isInside = !isInside;
        previous = vertex;
    }
    return isInside;
}

bool PolygonCheckPointOnlyConvex(std::span<const glm::vec2> polygon, glm::vec3 targetPos)
{
    if (polygon.size() < 3)
        return false;
    const glm::vec2 target{targetPos.x, targetPos.z};
    bool isLeftOfAnEdge = false;
    bool isRightOfAnEdge = false;
    glm::vec2 previous = polygon.back();
    for (const glm::vec2& vertex : polygon) {
        const float side = Cross(vertex - previous, target - previous);
        isLeftOfAnEdge |= side > 0;
        isRightOfAnEdge |= side < 0;
        previous = vertex;
    }
    return !(isLeftOfAnEdge && isRightOfAnEdge);
}

float GetPathCost(std::span<const glm::vec3> path)
{
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += Distance(path[i - 1], path[i]);
    return length;
}

float GetPathAssessValue(std::span<const glm::vec3> path)
{
    return GetPathCost(path);
}

void GetSplitPointList(glm::vec3 mainPlayerPos, std::span<const glm::vec3> originalPath, float splitLength,
                       std::vector<glm::vec3>& resultPath, bool isClear)
{
    if (isClear)
        resultPath.clear();
    // A step of 0 or less would never reach the end of a leg. In this argument order NaN gives the
    // minimum too.
    splitLength = std::max(MinSplitLength, splitLength);

    // Both are distances from the path's last point: `walked` to the start of the current leg,
    // `nextSample` to the next point due. With two legs of 3 and a step of 2, points fall at 0, 2
    // and 4, the last a third into the second leg.
    float walked = 0;
    float nextSample = 0;
    for (std::size_t i = originalPath.size(); i-- > 0;) {
        const glm::vec3& from = originalPath[i];
        const glm::vec3 to = i > 0 ? originalPath[i - 1] : mainPlayerPos;
        const float length = Distance(from, to);
        // An infinite length would keep the loop below running for ever. Points found so far stay
        // in the result.
        if (!std::isfinite(length))
            return;
        // `nextSample` is never below `walked` here, so a leg of length 0 adds nothing and does
        // not divide. The strict comparison leaves out a point that falls on the very end.
        for (; nextSample < walked + length; nextSample += splitLength)
            resultPath.push_back(from + (to - from) * std::clamp((nextSample - walked) / length, 0.0f, 1.0f));
        walked += length;
    }
}

void GetHpRatio(double hp, double hpMax, double shield, float& hpRatio, float& shieldRatio)
{
    // With 80 of 100 health and a shield of 50 the bar stands for 130, so the shares are about
    // 0.62 and 0.38.
    const double whole = std::max(hp + shield, hpMax);
    hpRatio = whole > 0 ? static_cast<float>(hp / whole) : 0;
    shieldRatio = whole > 0 ? static_cast<float>(shield / whole) : 0;
}

} // namespace Brell::Helper
