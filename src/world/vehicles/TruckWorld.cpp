/*
 * Carries out the rules' truck questions and orders on the scene. A kernel ID is first resolved to
 * a live object: a truck ID to the TruckEntity under its model, a parking space ID to its
 * ParkingSpaceController. Orders then go to that object, while questions about roads are answered
 * from the TruckPathMgr directory. Nothing is cached, so each call sees the scene as it stands.
 * When a lookup finds nothing, orders do nothing and questions give false, an empty result or a
 * default point.
 */
#include "world/vehicles/TruckWorld.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "kernel/GameWorld.h"
#include "shell/LocalHelper.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/TruckEntity.h"
#include "world/vehicles/TruckPath.h"

namespace Brell::TruckWorld {

using DruneEngine::ObjectID;

namespace {

// Keeps the position and the yaw alone. A null node gives a default WorldPoint, so callers that
// must tell an absent point apart test the node first.
WorldPoint PointOf(const Engine::Node* node)
{
    return node ? WorldPoint{node->position(), node->eulerAngles().y} : WorldPoint{};
}

} // namespace

// The search includes inactive nodes; otherwise a truck hidden by ShowTruck could not be found
// again to be shown.
TruckEntity* GetTruckEntity(ObjectID truck)
{
    const Engine::Node* body = LocalHelper::GetTransform(truck);
    return body ? body->GetComponentInChildren<TruckEntity>(Engine::Inactive::Include) : nullptr;
}

// Null also when the ID names a static object of another class, through the dynamic_cast.
ParkingSpaceController* GetParkingSpaceController(ObjectID parkingSpace)
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    return kernel ? dynamic_cast<ParkingSpaceController*>(GetStaticObject(*kernel, parkingSpace)) : nullptr;
}

bool HasTruckEntity(ObjectID truck)
{
    return GetTruckEntity(truck) != nullptr;
}

void BindTruck(ObjectID truck)
{
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->SetObject(truck);
}

void RefreshTruckState(ObjectID truck)
{
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->RefreshState();
}

void ChangeTruckGoods(ObjectID truck, std::string_view itemID, int change)
{
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->ChangeGoods(itemID, change);
}

void ShowTruck(ObjectID truck, bool show)
{
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->node().SetActive(show);
}

void ResetEnterTruck(ObjectID truck)
{
    Engine::Node* body = LocalHelper::GetTransform(truck);
    if (!body)
        return;
    // Tweens and the entity's own motion end before the truck is placed, so neither can pull it
    // off the entry point. Without an entry point the truck is stopped where it is.
    Engine::Tweens::Kill(*body);
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->Stop();
    const TruckPathMgr* roads = TruckPathMgr::S();
    if (const Engine::Node* enter = roads ? roads->enterPoint() : nullptr) {
        body->SetPosition(enter->position());
        body->SetRotation(enter->rotation());
    }
}

void MoveToWait(ObjectID truck)
{
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->MoveToWait();
}

void MoveToPark(ObjectID truck, ObjectID parkingSpace)
{
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->MoveToPark(parkingSpace);
}

void LeavePark(ObjectID truck, ObjectID parkingSpace)
{
    if (TruckEntity* entity = GetTruckEntity(truck))
        entity->LeavePark(parkingSpace);
}

bool IsTruckIdle(ObjectID truck)
{
    const TruckEntity* entity = GetTruckEntity(truck);
    return entity && entity->IsIdle();
}

std::optional<Engine::Vec3> GetTruckHeadPos(ObjectID truck)
{
    const TruckEntity* entity = GetTruckEntity(truck);
    const Engine::Node* head = entity ? entity->headPos() : nullptr;
    return head ? std::optional(head->position()) : std::nullopt;
}

WorldPoint GetEnterPoint()
{
    const TruckPathMgr* roads = TruckPathMgr::S();
    return PointOf(roads ? roads->enterPoint() : nullptr);
}

WorldPoint GetWaitPoint(int waitPos)
{
    const TruckPathMgr* roads = TruckPathMgr::S();
    if (!roads)
        return {};
    const TruckPathMgr::Pose pose = roads->GetWaitPoint(waitPos);
    return {pose.position, pose.eulerAngles.y};
}

std::vector<ObjectID> GetParkingSpaces()
{
    std::vector<ObjectID> spaces;
    if (const TruckPathMgr* roads = TruckPathMgr::S()) {
        for (const Base::Handle<ParkingSpaceController>& space : roads->parkingSpaces()) {
            // Handles that no longer lead to a controller are skipped, so the result can be
            // shorter than the directory's list while keeping its order.
            if (const ParkingSpaceController* controller = space.get())
                spaces.push_back(controller->objectID());
        }
    }
    return spaces;
}

std::optional<WorldPoint> GetParkStopPoint(ObjectID parkingSpace)
{
    const ParkingSpaceController* controller = GetParkingSpaceController(parkingSpace);
    const TruckPath* path = controller ? controller->truckPath() : nullptr;
    // An absent stop point is reported as nullopt, since PointOf would turn it into a default
    // point that looks real.
    if (!path || !path->stopPoint())
        return std::nullopt;
    return PointOf(path->stopPoint());
}

std::optional<WorldPoint> GetForkliftPoint(ObjectID parkingSpace)
{
    const ParkingSpaceController* controller = GetParkingSpaceController(parkingSpace);
    if (!controller || !controller->xTruckPoint())
        return std::nullopt;
    return PointOf(controller->xTruckPoint());
}

} // namespace Brell::TruckWorld
