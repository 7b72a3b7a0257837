/*
 * Passes each call on to the world's parts; registering covers buildings, roles, camera and
 * vehicles, while linking kernel components concerns only buildings and roles.
 */
#include "world/WorldRegistration.h"

#include "world/buildings/BuildingsRegistration.h"
#include "world/camera/CameraRegistration.h"
#include "world/roles/RoleRegistration.h"
#include "world/vehicles/VehiclesRegistration.h"

namespace Brell {

void RegisterWorld(Engine::Registry& registry)
{
    RegisterWorldBuildings(registry);
    RegisterWorldRoles(registry);
    RegisterWorldCamera(registry);
    RegisterWorldVehicles(registry);
}

void LinkWorldComponents(WorldComponents& components)
{
    LinkWorldBuildingComponents(components);
    LinkWorldRoleComponents(components);
}

} // namespace Brell
