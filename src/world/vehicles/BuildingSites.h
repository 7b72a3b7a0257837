#pragma once

#include "world/vehicles/VehicleLinks.h"

namespace Brell {

// The vehicles' questions answered by the buildings of the world: the factory controllers' road index, their
// carrier endpoints, and the trash cans. Buildings are found through their kernel objects' "StaticObject".
class BuildingSites final : public IVehicleSites {
public:
    std::optional<int> GetFactoryIndex(DruneEngine::ObjectID building) override;
    std::string GetOutItemID(DruneEngine::ObjectID factory) override;
    bool AddOutRole(DruneEngine::ObjectID factory, DruneEngine::ObjectID role) override;
    void RemoveOutRole(DruneEngine::ObjectID factory, DruneEngine::ObjectID role) override;

    bool IsTrashCan(DruneEngine::ObjectID building) override;
    void AddRecycle(DruneEngine::ObjectID trashCan, DruneEngine::ObjectID role) override;
    void RemoveRecycle(DruneEngine::ObjectID trashCan, DruneEngine::ObjectID role) override;
    bool IsTrashCanOpen(DruneEngine::ObjectID trashCan) override;
    bool RecycleItem(DruneEngine::ObjectID trashCan, DruneEngine::ObjectID role) override;
};

} // namespace Brell
