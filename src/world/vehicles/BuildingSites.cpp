/*
 * Answers questions about buildings by looking up the component behind an object id and passing
 * the call on to it. Factory index and trash can calls go through the building's static object and
 * a cast to the wanted controller, while item and role calls go through the carrier endpoint
 * component. The lookup is repeated on every call and no pointer is kept, so a failed one ends in
 * nullopt, an empty string, false or no action.
 */
#include "world/vehicles/BuildingSites.h"

#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/buildings/GOCCanPortage.h"
#include "world/buildings/TrashCanController.h"

namespace Brell {

using DruneEngine::ObjectID;

namespace {

// The cast doubles as the type test: a building with a controller of another class gives null,
// just as a missing kernel does.
template <class T>
T* ControllerOf(ObjectID building)
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    return kernel ? dynamic_cast<T*>(GetStaticObject(*kernel, building)) : nullptr;
}

// Existence is asked first, so the component lookup is not reached with an id the kernel does not
// hold.
GOCCanPortage* EndpointOf(ObjectID factory)
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    return kernel && kernel->Exists(factory) ? kernel->GetComponent<GOCCanPortage>(factory) : nullptr;
}

} // namespace

std::optional<int> BuildingSites::GetFactoryIndex(ObjectID building)
{
    const auto* factory = ControllerOf<FactoryBuildingController>(building);
    return factory ? std::optional(factory->xTruckIndex()) : std::nullopt;
}

std::string BuildingSites::GetOutItemID(ObjectID factory)
{
    const GOCCanPortage* endpoint = EndpointOf(factory);
    return endpoint ? endpoint->outItemID() : std::string();
}

// True means an endpoint was found and handed the role. After false nothing was registered.
bool BuildingSites::AddOutRole(ObjectID factory, ObjectID role)
{
    GOCCanPortage* endpoint = EndpointOf(factory);
    if (endpoint)
        endpoint->AddOutRole(role);
    return endpoint != nullptr;
}

void BuildingSites::RemoveOutRole(ObjectID factory, ObjectID role)
{
    if (GOCCanPortage* endpoint = EndpointOf(factory))
        endpoint->RemoveOutRole(role);
}

bool BuildingSites::IsTrashCan(ObjectID building)
{
    return ControllerOf<TrashCanController>(building) != nullptr;
}

void BuildingSites::AddRecycle(ObjectID trashCan, ObjectID role)
{
    if (auto* can = ControllerOf<TrashCanController>(trashCan))
        can->AddRecycle(role);
}

void BuildingSites::RemoveRecycle(ObjectID trashCan, ObjectID role)
{
    if (auto* can = ControllerOf<TrashCanController>(trashCan))
        can->RemoveRecycle(role);
}

bool BuildingSites::IsTrashCanOpen(ObjectID trashCan)
{
    auto* can = ControllerOf<TrashCanController>(trashCan);
    return can && can->isTrashCanOpen();
}

bool BuildingSites::RecycleItem(ObjectID trashCan, ObjectID role)
{
    auto* can = ControllerOf<TrashCanController>(trashCan);
    return can && can->RecycleItem(role);
}

} // namespace Brell
