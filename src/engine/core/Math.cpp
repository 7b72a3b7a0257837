/*
 * Implements the engine's arithmetic for angles, vectors, rotations and boxes, without shared
 * state. Both Normalized overloads go through DirectionOf, whose zero result tells AngleAxis and
 * LookRotation that an axis is missing. RotateTowards measures the turn with AngleBetween and
 * hands Slerp a fraction of it. FromEuler and ToEuler depend on the same turning order, so a
 * change to one needs the matching change in the other.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float FullTurn = 360;
constexpr float HalfTurn = 180;
constexpr float ShortestDirection = 1e-5f;
// Closer to straight up or down than this, yaw and roll turn about one axis.
constexpr double GimbalLockCosine = 1e-4;
// Rounding leaves angles this far below zero, which would read back as almost a full turn.
constexpr double AngleNoise = 1e-4;

template <class Vector>
Vector DirectionOf(Vector vector)
{
    const float length = glm::length(vector);
    return length > ShortestDirection ? vector / length : Vector(0);
}

float ToEulerAngle(double radians)
{
    const double degrees = glm::degrees(radians);
    return std::abs(degrees) < AngleNoise ? 0.0f : WrapAngle(static_cast<float>(degrees));
}

} // namespace

float InverseLerp(float from, float to, float value)
{
    // The equality test prevents a division by zero. Reversed bounds work too: from 10 to 0, the
    // value 2.5 gives -7.5 / -10 = 0.75.
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}

float MoveTowards(float from, float to, float maxStep)
{
    if (std::abs(to - from) <= maxStep)
        return to;
    return to > from ? from + maxStep : from - maxStep;
}

float WrapAngle(float degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float wrapped = std::fmod(degrees, FullTurn);
    if (wrapped < 0)
        wrapped += FullTurn;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which is outside the
    // range, so it becomes 0. NaN fails both comparisons and gives 0 as well.
    return wrapped > 0 && wrapped < FullTurn ? wrapped : 0.0f;
}

float DeltaAngle(float from, float to)
{
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and comes
    // back as -20. Exactly 180 stays positive.
    const float turn = WrapAngle(to - from);
    return turn > HalfTurn ? turn - FullTurn : turn;
}

Vec2 Normalized(Vec2 vector)
{
    return DirectionOf(vector);
}

Vec3 Normalized(Vec3 vector)
{
    return DirectionOf(vector);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep)
{
    const float distance = glm::distance(from, to);
    // The test for zero distance matters when maxStep is negative: the first test then fails and
    // the division would be by zero.
    return distance <= maxStep || distance == 0 ? to : from + (to - from) / distance * maxStep;
}

float AngleBetween(Vec3 a, Vec3 b)
{
    if (a == Vec3(0) || b == Vec3(0))
        return 0;
    // The arc tangent needs no unit vectors, and it stays accurate near 0 and 180 degrees, where
    // an arc cosine loses precision.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

Quat FromEuler(Vec3 degrees)
{
    const Vec3 radians = glm::radians(degrees);
    // The rightmost factor acts first, which gives the order z, x, y.
    return glm::angleAxis(radians.y, Vec3(0, 1, 0)) * glm::angleAxis(radians.x, Vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation)
{
    // The conversion to a matrix assumes a unit quaternion. Working in double keeps rounding small
    // beside the gimbal lock threshold.
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const glm::dvec3& right = axes[0];
    const glm::dvec3& up = axes[1];
    const glm::dvec3& forward = axes[2];

    // This is never negative, so pitch lies within 90 degrees of level before wrapping. A pitch of
    // 100 with no yaw or roll therefore reads back as (80, 180, 180), the same rotation.
    const double pitchCosine = std::hypot(forward.x, forward.z);
    const float pitch = ToEulerAngle(std::atan2(-forward.y, pitchCosine));
    // Near the poles the inputs for yaw and roll below shrink towards zero, so the whole turn is
    // read from the right axis as yaw and roll is set to 0.
    if (pitchCosine < GimbalLockCosine)
        return {pitch, ToEulerAngle(std::atan2(-right.z, right.x)), 0};
    return {pitch, ToEulerAngle(std::atan2(forward.x, forward.z)), ToEulerAngle(std::atan2(right.y, up.y))};
}

Quat AngleAxis(float degrees, Vec3 axis)
{
    const Vec3 direction = Normalized(axis);
    return direction == Vec3(0) ? NoRotation : glm::angleAxis(glm::radians(degrees), direction);
}

Quat LookRotation(Vec3 forward, Vec3 up)
{
    const Vec3 z = Normalized(forward);
    if (z == Vec3(0))
        return NoRotation;
    Vec3 x = Normalized(glm::cross(up, z));
    // The cross product vanishes when up is zero or parallel to forward. World up is tried next,
    // and when forward is itself vertical, the right axis serves.
    if (x == Vec3(0))
        x = Normalized(glm::cross(Axis::Up, z));
    if (x == Vec3(0))
        x = Axis::Right;
    return glm::normalize(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

float AngleBetween(Quat a, Quat b)
{
    const Quat turn = glm::conjugate(a) * b;
    // A quaternion and its negative are the same rotation, so the sign of w is dropped; the result
    // is the shorter turn, at most 180.
    return glm::degrees(2 * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

Quat Slerp(Quat from, Quat to, float t)
{
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees)
{
    const float angle = AngleBetween(from, to);
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t,
    // which Slerp clamps to 0, so the rotation stays at from.
    return angle <= maxDegrees || angle == 0 ? to : Slerp(from, to, maxDegrees / angle);
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale)
{
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

bool Bounds::Contains(Vec3 point) const
{
    // A point is tested as a box of no size, so points on the faces count as inside.
    return Intersects({point, point});
}

bool Bounds::Intersects(const Bounds& other) const
{
    return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
}

void Bounds::Include(Vec3 point)
{
    Include(Bounds{point, point});
}

void Bounds::Include(const Bounds& other)
{
    // A default box is the point at the origin, not an empty box, so growing one keeps the origin
    // inside. Start from the first point instead.
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

Bounds Bounds::Transformed(const Mat4& matrix) const
{
    // Absolute values add up how far each box axis reaches along each world axis, without visiting
    // eight corners. A cube of size 2 turned 45 degrees about y becomes about 2.83 wide in x and
    // z.
    const glm::mat3 reach(glm::abs(Vec3(matrix[0])), glm::abs(Vec3(matrix[1])), glm::abs(Vec3(matrix[2])));
    return Around(Vec3(matrix * Vec4(center(), 1)), reach * size());
}

} // namespace Engine
