/*
 * Measures shapes against each other with Bullet's GJK and EPA solvers. Each Shape is wrapped for
 * the length of one query in a GrownBox, whose box core and radius are handled apart. GapBetween
 * measures between the cores and takes off the radii, which settles everything but touching cores.
 * Overlap, Penetrate and RayDistance build on it, and only Penetrate needs the costlier EPA
 * solver, for cores that meet.
 */
#include "engine/physics/Shape.h"

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace Engine {

namespace {

btVector3 ToBullet(Vec3 vector)
{
    return {vector.x, vector.y, vector.z};
}

Vec3 FromBullet(const btVector3& vector)
{
    return {vector.x(), vector.y(), vector.z()};
}

// A Shape as Bullet sees it: the box is the core and the radius its margin.
class GrownBox final : public btConvexInternalShape {
public:
    explicit GrownBox(const Shape& shape)
        : placement(btQuaternion(shape.rotation.x, shape.rotation.y, shape.rotation.z, shape.rotation.w),
                    ToBullet(shape.center)),
          m_HalfSize(shape.halfSize)
    {
        m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
        m_collisionMargin = shape.radius;
    }

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override
    {
        // Picks the corner farthest along the direction, by sign: half size (1, 2, 3) and
        // direction (-1, 0, 5) give (-1, 2, 3). A zero component takes the positive side.
        return ToBullet(glm::mix(m_HalfSize, -m_HalfSize, glm::lessThan(FromBullet(direction), Vec3(0))));
    }
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* vertices,
                                                           int count) const override
    {
        for (int i = 0; i < count; ++i)
            vertices[i] = localGetSupportingVertexWithoutMargin(directions[i]);
    }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "GrownBox"; }

    btTransform placement;

private:
    Vec3 m_HalfSize;
};

// The distance between two surfaces, below 0 where they overlap, and the direction from the second to the first.
struct Gap {
    float distance;
    Vec3 normal;
};

// None when even the cores touch.
std::optional<Gap> GapBetween(const Shape& first, const Shape& second)
{
    const GrownBox a(first);
    const GrownBox b(second);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&a, a.placement, &b, b.placement, ToBullet(first.center - second.center), result))
        return std::nullopt;
    // The solver measured the cores without their margins, so both radii come off here: two
    // spheres of radius 1 with centers 1.5 apart give -0.5. Its normal is in the first shape's own
    // frame and has to be turned into the world's.
    return Gap{result.distance - first.radius - second.radius, FromBullet(a.placement.getBasis() * result.normal)};
}

} // namespace

Bounds Shape::bounds() const
{
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // Adds up how far each turned half axis reaches along each world axis. Half size (2, 1, 1)
    // turned a quarter about the third axis reaches (1, 2, 1), plus the radius on every side.
    const Vec3 reach =
        glm::abs(axes[0]) * halfSize.x + glm::abs(axes[1]) * halfSize.y + glm::abs(axes[2]) * halfSize.z + radius;
    return {center - reach, center + reach};
}

bool Overlap(const Shape& first, const Shape& second)
{
    const auto gap = GapBetween(first, second);
    // No gap means touching cores, which counts as overlap; grown surfaces exactly 0 apart do not.
    return !gap || gap->distance < 0;
}

std::optional<Penetration> Penetrate(const Shape& intruder, const Shape& obstacle)
{
    // Shallow contact, where only the grown margins overlap, is answered from the gap alone.
    if (const auto gap = GapBetween(intruder, obstacle))
        return gap->distance < 0 ? std::optional(Penetration{gap->normal, -gap->distance}) : std::nullopt;

    const GrownBox a(intruder);
    const GrownBox b(obstacle);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Penetration(&a, a.placement, &b, b.placement, ToBullet(Axis::Right), result))
        return std::nullopt;
    // Leads from the intruder's deepest point to the obstacle's surface, so its length is the
    // depth and moving the intruder by it parts the two.
    const Vec3 wayOut = FromBullet(result.witnesses[1] - result.witnesses[0]);
    return Penetration{Normalized(wayOut), glm::length(wayOut)};
}

// Advances to the plane that touches the shape at its nearest point, which can never pass the surface.
std::optional<float> RayDistance(const Shape& shape, const Ray& ray, float length)
{
    constexpr int MaxAdvances = 32;
    constexpr float Touching = 1e-3f;

    float distance = 0;
    for (int advance = 0; advance < MaxAdvances && distance <= length; ++advance) {
        const auto gap = GapBetween({.center = ray.At(distance)}, shape);
        // Only the first step can tell a ray that starts inside from one that has arrived.
        if (advance == 0 && (!gap || gap->distance <= 0))
            return std::nullopt;
        // Within `Touching` of the surface counts as arrived. The first step is exempt, so a ray
        // that starts just off the surface and leaves it is still a miss.
        if (!gap || (advance > 0 && gap->distance < Touching))
            return distance;
        // How much of each unit travelled closes the gap. With a gap of 3 and an approach of 0.5
        // the ray advances 6; at 0 or below it runs alongside or away and can never hit a convex
        // shape.
        const float approach = -glm::dot(gap->normal, ray.direction);
        if (approach <= 0)
            return std::nullopt;
        distance += gap->distance / approach;
    }
    // Running past the length, or out of advances, is a miss.
    return std::nullopt;
}

} // namespace Engine
