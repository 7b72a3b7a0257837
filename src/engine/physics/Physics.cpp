/*
 * Answers ray and box queries in two steps: CollisionWorld supplies the solids near the bounds of
 * the query, then the exact tests from Shape.h decide. CheckBox is an OverlapBox with room for one
 * result. No state is kept here; layer changes go straight to CollisionWorld.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Registry.h"
#include "engine/physics/Body.h"
#include "engine/physics/CollisionWorld.h"

namespace Engine {

void CollisionTable::Describe(Fields<CollisionTable>& fields)
{
    fields.Add("pairs", &CollisionTable::pairs);
}

void CollisionTable::FromData(const Data& data, AssetSource& source)
{
    // The base call fills `pairs`, so it comes before the check. A pair such as {3} is refused by
    // its size before pair[1] is read.
    FieldAsset::FromData(data, source);
    for (const auto& pair : pairs) {
        if (pair.size() != 2 || !MaskOf(pair[0]) || !MaskOf(pair[1]))
            throw DataError("a collision pair is two layers from 0 to 31");
    }
}

std::optional<RayHit> Physics::Raycast(const Ray& ray, float length, LayerMask layers)
{
    constexpr float LongestRay = 1e5f;

    const Ray unit{ray.origin, Normalized(ray.direction)};
    // Keeps the searched bounds finite even for an infinite length.
    length = std::min(length, LongestRay);
    Bounds reach{unit.origin, unit.origin};
    reach.Include(unit.At(length));

    std::optional<RayHit> nearest;
    for (Collider* solid : CollisionWorld::Get().SolidsNear(reach, layers)) {
        // Each hit shortens the ray for the solids after it: once one is found at 4, a solid at 7
        // counts as a miss, so the last hit stored is the nearest.
        if (const auto distance = RayDistance(solid->shape(), unit, nearest ? nearest->distance : length))
            nearest = RayHit{solid, unit.At(*distance), *distance};
    }
    return nearest;
}

bool Physics::CheckBox(Vec3 center, Vec3 halfSize, Quat rotation, LayerMask layers)
{
    Collider* first = nullptr;
    return OverlapBox(center, halfSize, rotation, {&first, 1}, layers) > 0;
}

int Physics::OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation, std::span<Collider*> found, LayerMask layers)
{
    const Shape box{center, rotation, glm::abs(halfSize)};
    std::size_t count = 0;
    for (Collider* solid : CollisionWorld::Get().SolidsNear(box.bounds(), layers)) {
        // Once `found` is full the exact test is skipped, so the count never exceeds its size, and
        // an empty span gives 0.
        if (count < found.size() && Overlap(box, solid->shape()))
            found[count++] = solid;
    }
    return static_cast<int>(count);
}

void Physics::SetLayersCollide(int first, int second, bool collide)
{
    CollisionWorld::Get().SetLayersCollide(first, second, collide);
}

void RegisterPhysics(Registry& registry)
{
    registry.components.Add<BoxCollider, SphereCollider, CapsuleCollider, Body>();
    registry.assets.Add<CollisionTable>();
}

} // namespace Engine
