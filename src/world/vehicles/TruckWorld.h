#pragma once

#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"
#include "logic/YardLinks.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Brell {

class ParkingSpaceController;
class TruckEntity;

// The vehicles' answers to the truck questions of the rules' world link (IYardWorld): the world's implementation of
// that link hands its truck and truck-road operations to these. A truck without its behaviour, and a scene without
// its road directory, get neutral answers.
namespace TruckWorld {

// The behaviour on the truck's model, also while the model is hidden.
TruckEntity* GetTruckEntity(DruneEngine::ObjectID truck);
ParkingSpaceController* GetParkingSpaceController(DruneEngine::ObjectID parkingSpace);

bool HasTruckEntity(DruneEngine::ObjectID truck);
void BindTruck(DruneEngine::ObjectID truck);
void RefreshTruckState(DruneEngine::ObjectID truck);
void ChangeTruckGoods(DruneEngine::ObjectID truck, std::string_view itemID, int change);
// Shows or hides the truck's model; a hidden truck stands still.
void ShowTruck(DruneEngine::ObjectID truck, bool show);
// Stops its tweens and its motion, and puts it on the entry point.
void ResetEnterTruck(DruneEngine::ObjectID truck);
void MoveToWait(DruneEngine::ObjectID truck);
void MoveToPark(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace);
void LeavePark(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace);
bool IsTruckIdle(DruneEngine::ObjectID truck);
std::optional<Engine::Vec3> GetTruckHeadPos(DruneEngine::ObjectID truck);

WorldPoint GetEnterPoint();
WorldPoint GetWaitPoint(int waitPos);
std::vector<DruneEngine::ObjectID> GetParkingSpaces();
std::optional<WorldPoint> GetParkStopPoint(DruneEngine::ObjectID parkingSpace);
std::optional<WorldPoint> GetForkliftPoint(DruneEngine::ObjectID parkingSpace);

} // namespace TruckWorld

// The truck half of the rules' world link, answered by the vehicles above; whoever completes the link derives from it.
class TruckYardWorld : public IYardWorld {
public:
    bool HasTruckEntity(DruneEngine::ObjectID truck) override { return TruckWorld::HasTruckEntity(truck); }
    void BindTruck(DruneEngine::ObjectID truck) override { TruckWorld::BindTruck(truck); }
    void RefreshTruckState(DruneEngine::ObjectID truck) override { TruckWorld::RefreshTruckState(truck); }
    void ChangeTruckGoods(DruneEngine::ObjectID truck, std::string_view itemID, int change) override
    {
        TruckWorld::ChangeTruckGoods(truck, itemID, change);
    }
    void ShowTruck(DruneEngine::ObjectID truck, bool show) override { TruckWorld::ShowTruck(truck, show); }
    void ResetEnterTruck(DruneEngine::ObjectID truck) override { TruckWorld::ResetEnterTruck(truck); }
    void MoveToWait(DruneEngine::ObjectID truck) override { TruckWorld::MoveToWait(truck); }
    void MoveToPark(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace) override
    {
        TruckWorld::MoveToPark(truck, parkingSpace);
    }
    void LeavePark(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace) override
    {
        TruckWorld::LeavePark(truck, parkingSpace);
    }
    bool IsTruckIdle(DruneEngine::ObjectID truck) override { return TruckWorld::IsTruckIdle(truck); }
    std::optional<Engine::Vec3> GetTruckHeadPos(DruneEngine::ObjectID truck) override
    {
        return TruckWorld::GetTruckHeadPos(truck);
    }
    WorldPoint GetEnterPoint() override { return TruckWorld::GetEnterPoint(); }
    WorldPoint GetWaitPoint(int waitPos) override { return TruckWorld::GetWaitPoint(waitPos); }
    std::vector<DruneEngine::ObjectID> GetParkingSpaces() override { return TruckWorld::GetParkingSpaces(); }
    std::optional<WorldPoint> GetParkStopPoint(DruneEngine::ObjectID parkingSpace) override
    {
        return TruckWorld::GetParkStopPoint(parkingSpace);
    }
    std::optional<WorldPoint> GetForkliftPoint(DruneEngine::ObjectID parkingSpace) override
    {
        return TruckWorld::GetForkliftPoint(parkingSpace);
    }
};

} // namespace Brell
