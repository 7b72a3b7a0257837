/*
 * Answers where things stand in the yard: a carrier's hand-in spot, the player's spot at a
 * building, a free tree. Nothing is cached, so an answer holds only until a node is hidden or a
 * tree is claimed.
 */
#include "world/buildings/CarryInPos.h"

#include "logic/AbstractStaticObject.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/buildings/RawStoreController.h"
#include "world/roles/TreeController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"

namespace Brell {

std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::IKernel& kernel, DruneEngine::ObjectID building, int index)
{
    AbstractStaticObject* controller = GetStaticObject(kernel, building);
    // The casts also cover a null controller: dynamic_cast of null gives null, so both tests fail
    // and the result is none.
    if (const auto* store = dynamic_cast<const RawStoreController*>(controller))
        return store->GetCarryInPos(index);
    if (const auto* factory = dynamic_cast<const FactoryBuildingController*>(controller))
        return factory->GetCarryInPos(index);
    return std::nullopt;
}

std::optional<Engine::Vec3> GetBuildingSpot(DruneEngine::IKernel& kernel, DruneEngine::ObjectID building,
                                            BuildingSpot spot)
{
    const auto* site = dynamic_cast<const BuildingController*>(GetStaticObject(kernel, building));
    if (!site)
        return std::nullopt;
    std::string_view name;
    switch (spot) {
    case BuildingSpot::TakeOut: name = "ActiveRoot/OutTrigger"; break;
    case BuildingSpot::Use: name = "ActiveRoot/MainTrigger"; break;
    // The coin mint pays into its currency area, a truck bay into a pile on each side of its forklift.
    case BuildingSpot::Coins:
        // The presence of the node tells the two layouts apart, hidden or not; whether it is shown
        // is checked below.
        name = site->node().Find("ActiveRoot/CurrencyArea") ? "ActiveRoot/CurrencyArea" : "ActiveRoot/Point001";
        break;
    case BuildingSpot::Gems: name = "ActiveRoot/Point002"; break;
    }
    const Engine::Node* node = site->node().Find(name);
    // A spot under a hidden parent counts as absent, so a building whose active root is hidden
    // gives none.
    if (!node || !node->activeInHierarchy())
        return std::nullopt;
    return node->position();
}

std::optional<Engine::Vec3> FindStandingTree(std::string_view itemID, Engine::Vec3 near)
{
    std::optional<Engine::Vec3> nearest;
    float best = 0;
    for (const IMineable* tree : Engine::Scenes::FindComponents<IMineable>()) {
        // The search does not claim the tree, so two callers may get the same one until aiOwner is
        // set.
        if (tree->state != IMineable::TreeStateEnum::Stand || !tree->aiOwner.isZero() ||
            (!itemID.empty() && tree->outputItemID() != itemID))
            continue;
        const Engine::Vec3 at = tree->node().position();
        const Engine::Vec2 offset(at.x - near.x, at.z - near.z);
        // The squared distance orders the trees just as the real one would, without a root; height
        // is left out.
        const float distance = glm::dot(offset, offset);
        if (!nearest || distance < best) {
            nearest = at;
            best = distance;
        }
    }
    return nearest;
}

Engine::Vec3 PairedCarryInPos(Engine::Vec3 origin, int index)
{
    // Index 5 gives pair 2 and is odd, so it stands two units to the left; 0 and 1 both give pair
    // 0.
    const int pair = index / 2;
    const float shift = static_cast<float>(pair);
    return origin + Engine::Axis::Right * (index % 2 == 0 ? shift : -shift);
}

} // namespace Brell
