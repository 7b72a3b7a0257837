#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Routine.h"
#include "kernel/values/ObjectID.h"
#include "world/roles/EntityMonoBase.h"
#include "world/vehicles/XTruckPath.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Engine {
class BoxCollider;
class Collider;
class Node;
} // namespace Engine

namespace Brell {

class IBagItems;
class IBuildingQueries;
class IVehicleSites;
class ParkingSpaceController;
class TruckModule;

// The forklift of a parking space. It works in rounds, 1 s apart: when a truck is parked in its bay it unloads what
// it carries into the truck, picks a factory that makes something the truck still needs and has a free loading point,
// drives there along the forklift roads (tipping leftovers into the trash can on the way), queues at the factory door,
// loads at its loading point, and drives back to unload. It drives itself: straight moves at its kernel MoveSpeed,
// turns at m_SteerSpeed, and a collision test after each checked step. Forklifts share the roads through traffic
// zones and the door queues of the road directory, and name themselves there by their body box.
class XTruckController : public RoleWorkerController {
public:
    static void Describe(Engine::Fields<XTruckController>& fields);

    // The loading point held or last held; null before the first trip.
    Engine::Node* factoryPoint() const { return m_FactoryPoint.get(); }

protected:
    // After the role's own readiness: takes the modules and the parking space.
    void OnObjectReady() override;
    // Starts the work rounds, unless a round of an earlier enabling still runs.
    void OnEnable() override;
    // Gives back the loading point, the places in door queues and the zones it holds or asked for.
    void OnDestroy() override;

private:
    using Route = XTruckPathMgr::Route;
    using ZoneList = std::vector<Base::Handle<TrafficObstacle>>;

    // The work cycle
    Engine::Routine Working();
    Engine::Routine DoWork();
    Engine::Routine CarryOutToTruck();
    Engine::Routine CarryInItems(DruneEngine::ObjectID truck);
    Engine::Routine CarryInItemsFromBuilding(DruneEngine::ObjectID factory);
    Engine::Routine MoveToBuilding(DruneEngine::ObjectID factory);
    Engine::Routine RequestFactoryPos(int factoryIndex);
    Engine::Routine WaitRequestFactoryDoor();
    Engine::Routine CarryInFromBuilding(DruneEngine::ObjectID factory);
    Engine::Routine WaitCarryInFinish(std::string item);
    Engine::Routine BackToParkingSpace(DruneEngine::ObjectID factory);
    Engine::Routine CarryOutToTrash(Base::Handle<Engine::Node> nowPoint, Base::Handle<Engine::Node> trashPoint);
    Engine::Routine WaitObstacleEmpty(Base::Handle<TrafficObstacle> zone);

    // Motion
    Engine::Routine MoveToPath(Route path, int start);
    Engine::Routine MoveToPoint(Base::Handle<Engine::Node> point, bool syncForward, bool checkObstacle);
    Engine::Routine RotateToPointForward(Base::Handle<Engine::Node> point);
    Engine::Routine RotateToForward(Engine::Vec3 forward, bool checkObstacle);
    // Spends the time budget `dt` on a straight step; true on arrival.
    bool UpdateMoveToPos(Engine::Vec3 destination, bool syncForward, bool checkObstacle, float& dt);
    bool UpdateRotateToForward(Engine::Vec3 target, bool checkObstacle);
    // Takes the pose, or keeps the old one when a checked pose is refused.
    bool ApplyMove(Engine::Vec3 position, Engine::Vec3 forward, bool checkObstacle);

    // Collision
    bool CheckHitTrafficObstacle(Engine::Vec3 oldPosition, Engine::Vec3 oldForward);
    void GetHitTrafficObstacleList(ZoneList& list);
    bool IsHitOtherObstacle();
    bool IsTrafficObstacleEmpty(const TrafficObstacle* zone);
    // Whether the forklift's box lies in the zone as its own zone test sees it.
    bool OccupiesZone(const TrafficObstacle* zone);
    // The body box and whatever else lies in the forklift's own model, such as the driver in its seat.
    bool IsOwnCollider(const Engine::Collider* collider) const;
    int OverlapOwnBox(Engine::LayerMask layers);
    int OverlapZoneBox(const TrafficObstacle& zone, float margin);

    // Zones
    void TakeZone(TrafficObstacle* zone);
    static void FreeZone(TrafficObstacle* zone);
    void RequestZone(TrafficObstacle* zone);
    void GiveUpZone(TrafficObstacle* zone);

    // Questions
    DruneEngine::ObjectID GetCurrentTruck() const;
    DruneEngine::ObjectID FindCarryInFactory(DruneEngine::ObjectID truck) const;
    DruneEngine::ObjectID FindProductBuilding(std::string_view item) const;
    int GetFreeFactoryPointNum(DruneEngine::ObjectID building) const;
    DruneEngine::ObjectID FindNearestTrash() const;
    std::optional<int> FactoryIndexOf(DruneEngine::ObjectID building) const;
    // Every road, namesake and zone of a trip to that factory and back is in the scene; logs what is missing.
    bool CanTravelTo(int factoryIndex);
    int BagCount() const;
    int BagItemNum(std::string_view item) const;
    bool BagHasFreeSlot() const;
    Engine::Node& body() const;
    Engine::Node* homePoint() const;
    void LeaveFactoryDoor();

    Base::Handle<Engine::BoxCollider> m_BoxCollider;
    float m_SteerSpeed = 90;

    DruneEngine::IKernel* m_Kernel = nullptr;
    TruckModule* m_TruckModule = nullptr;
    IBuildingQueries* m_BuildingModule = nullptr;
    IBagItems* m_BagModule = nullptr;
    DruneEngine::ObjectID m_ParkingSpace;
    Base::Handle<ParkingSpaceController> m_ParkingSpaceController;
    Base::Handle<Engine::Node> m_FactoryPoint;
    bool m_HoldsFactoryPoint = false;
    int m_DoorPlaces = 0;
    Route m_PathList;
    ZoneList m_UsingObstacles;
    ZoneList m_NewTrafficObstacles;
    ZoneList m_OldTrafficObstacles;
    std::array<Engine::Collider*, 16> m_Found{};
    Engine::RoutineHandle m_Working;
    std::set<int> m_ReportedRoads;
};

} // namespace Brell
