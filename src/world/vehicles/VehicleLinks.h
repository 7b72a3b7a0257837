#pragma once

#include "kernel/values/ObjectID.h"

#include <optional>
#include <string>
#include <string_view>

// What the forklifts ask of the buildings beside them: the factories' loading side and the trash can. The application
// connects the implementations; while one is absent the vehicles get a neutral answer and skip what needs it.
namespace Brell {

// The buildings' side of the vehicles. Buildings and roles are named by their kernel objects.
class IVehicleSites {
public:
    virtual ~IVehicleSites() = default;

    // Factories. The index is the factory's place in the forklift road directory; none for a building that is no
    // factory.
    virtual std::optional<int> GetFactoryIndex(DruneEngine::ObjectID building) = 0;
    // The item that the factory's carrier endpoint hands out; empty without one.
    virtual std::string GetOutItemID(DruneEngine::ObjectID factory) = 0;
    // From AddOutRole to RemoveOutRole the endpoint puts one item at a time into the role's bag while the role heads
    // its queue and has "CanTakeOut" set. False without an endpoint.
    virtual bool AddOutRole(DruneEngine::ObjectID factory, DruneEngine::ObjectID role) = 0;
    virtual void RemoveOutRole(DruneEngine::ObjectID factory, DruneEngine::ObjectID role) = 0;

    // The trash can of a building; false for a building that is no trash can.
    virtual bool IsTrashCan(DruneEngine::ObjectID building) = 0;
    // The first user opens the lid.
    virtual void AddRecycle(DruneEngine::ObjectID trashCan, DruneEngine::ObjectID role) = 0;
    virtual void RemoveRecycle(DruneEngine::ObjectID trashCan, DruneEngine::ObjectID role) = 0;
    virtual bool IsTrashCanOpen(DruneEngine::ObjectID trashCan) = 0;
    // Throws one item of the role's bag into the can; false when the bag is empty.
    virtual bool RecycleItem(DruneEngine::ObjectID trashCan, DruneEngine::ObjectID role) = 0;
};

// Not owned; the application sets it before the world starts.
struct VehicleLinks {
    IVehicleSites* sites = nullptr;

    static VehicleLinks& Get();
};

} // namespace Brell
