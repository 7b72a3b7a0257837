#pragma once

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Space is left-handed: x right, y up, z forward. Angles are in degrees, and a positive yaw turns +z towards +x.
// Nothing here gives NaN for a zero vector or a zero scale.
namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Axis {
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Forward{0, 0, 1};
} // namespace Axis

inline const Quat NoRotation{1, 0, 0, 0};

// Numbers

constexpr float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// `t` is not clamped.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t)
{
    return from + (to - from) * t;
}

// Where `value` lies between the two, clamped to [0, 1]; 0 when they are equal.
float InverseLerp(float from, float to, float value);
float MoveTowards(float from, float to, float maxStep);

// Angles

// Into [0, 360).
float WrapAngle(float degrees);
// The shortest turn from one angle to the other, in (-180, 180].
float DeltaAngle(float from, float to);

// Vectors

// Zero for a vector too short to have a direction.
Vec2 Normalized(Vec2 vector);
Vec3 Normalized(Vec3 vector);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
// In [0, 180]; 0 when either vector is zero.
float AngleBetween(Vec3 a, Vec3 b);

// Rotations. Euler angles turn about z, then x, then y.

Quat FromEuler(Vec3 degrees);
// Each angle in [0, 360).
Vec3 ToEuler(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
// Turns +z onto `forward`, keeping +y as near to `up` as it can. No rotation for a zero `forward`.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);
float AngleBetween(Quat a, Quat b);
// The shortest way; `t` is clamped to [0, 1].
Quat Slerp(Quat from, Quat to, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Scales, then rotates, then translates.
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

// An axis-aligned box.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};

    static Bounds Around(Vec3 center, Vec3 size) { return {center - size * 0.5f, center + size * 0.5f}; }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return size() * 0.5f; }

    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    void Include(Vec3 point);
    void Include(const Bounds& other);
    // The smallest axis-aligned box around this one after `matrix` has moved it.
    Bounds Transformed(const Mat4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};

    Vec3 At(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
