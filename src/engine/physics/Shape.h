#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace Engine {

// A convex volume placed in the world: a box grown by a radius. A sphere is a grown point, a capsule a grown line.
struct Shape {
    Vec3 center{0};
    Quat rotation = NoRotation;
    Vec3 halfSize{0};
    float radius = 0;

    Bounds bounds() const;
};

// How deep one shape lies in another, and the direction of its shortest way out.
struct Penetration {
    Vec3 normal;
    float depth;
};

bool Overlap(const Shape& first, const Shape& second);
std::optional<Penetration> Penetrate(const Shape& intruder, const Shape& obstacle);

// The distance at which a ray enters the shape; none when it misses or starts inside. Its direction has length 1.
std::optional<float> RayDistance(const Shape& shape, const Ray& ray, float length);

} // namespace Engine
