#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Layers.h"

namespace Engine {

class Collider;
struct Registry;

// Which layers push each other and raise each other's triggers: those listed as a pair, in either order. Without this
// built-in resource all do. Queries do not heed it.
class CollisionTable final : public FieldAsset<CollisionTable> {
public:
    static constexpr std::string_view ResourcePath = "Settings/Collision";

    static void Describe(Fields<CollisionTable>& fields);
    void FromData(const Data& data, AssetSource& source) override;

    // Two layer numbers each.
    std::vector<std::vector<int>> pairs;
};

struct RayHit {
    Collider* collider;
    Vec3 point;
    float distance;
};

// Queries see the enabled solids on the given layers where they stand at the moment of the call, and never a trigger.
namespace Physics {

// The nearest hit. A collider that the ray starts in is ignored.
std::optional<RayHit> Raycast(const Ray& ray, float length, LayerMask layers = AllLayers);
bool CheckBox(Vec3 center, Vec3 halfSize, Quat rotation, LayerMask layers = AllLayers);
// Fills `found` as far as it reaches, and gives the count.
int OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation, std::span<Collider*> found, LayerMask layers = AllLayers);

// Changes one pair of the CollisionTable.
void SetLayersCollide(int first, int second, bool collide);

} // namespace Physics

void RegisterPhysics(Registry& registry);

} // namespace Engine
