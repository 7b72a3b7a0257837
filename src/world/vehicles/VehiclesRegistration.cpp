/*
 * Registers the vehicle component classes with the engine in a single call; a further vehicle
 * component that content should name has to join this list.
 */
#include "world/vehicles/VehiclesRegistration.h"

#include "engine/core/Registry.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/TruckEntity.h"
#include "world/vehicles/TruckPath.h"
#include "world/vehicles/XTruckController.h"
#include "world/vehicles/XTruckPath.h"

namespace Brell {

void RegisterWorldVehicles(Engine::Registry& registry)
{
    registry.components.Add<TruckEntity, TruckPath, TruckPathMgr, EllipsePath, ParkingSpaceController, AutomaticBrake,
                            XTruckController, XTruckPathMgr, TrafficObstacle, ProhibitedRidingArea>();
}

} // namespace Brell
