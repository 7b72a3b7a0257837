#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
class BoxCollider;
class Collider;
class Node;
} // namespace Engine

namespace Brell {

// A traffic zone: a box on a forklift road held by at most one user at a time. The forklifts take, request and free
// zones; a holder that has been destroyed counts as none.
class TrafficObstacle : public Engine::Component {
public:
    static void Describe(Engine::Fields<TrafficObstacle>& fields);

    Engine::BoxCollider* boxCollider() const { return m_BoxCollider.get(); }
    bool isUsed() const { return static_cast<bool>(user); }

    Base::Handle<Engine::Node> user;

private:
    Base::Handle<Engine::BoxCollider> m_BoxCollider;
};

// The scene's directory of the two one-way forklift roads. Points elsewhere in the scene (the forklifts' home points,
// the factory loading points, the trash point) are matched by name to their namesake waypoints among a road's direct
// children, and a waypoint that guards a stretch of road has a child "Obstacle" with its zone. It also keeps the
// forklifts' shared bookkeeping: reserved loading points, the queue at each factory door, and each forklift's last
// waypoint. Forklifts name themselves by their body box.
class XTruckPathMgr : public Engine::Component {
public:
    using Route = std::vector<Base::Handle<Engine::Node>>;

    static void Describe(Engine::Fields<XTruckPathMgr>& fields);

    // The instance that woke last; otherwise the first one found in the scene. Null when there is none.
    static XTruckPathMgr* S();

    Engine::Node* trashPoint() const { return m_TrashPoint.get(); }

    // Namesakes and routes. A route runs from the begin waypoint to the first later one named like the end, both
    // included; it is empty when either is missing or the end lies before the begin.

    Engine::Node* GetEnterPoint(const Engine::Node* point) const;
    Engine::Node* GetLeavePoint(const Engine::Node* point) const;
    void GetEnterPath(const Engine::Node* begin, const Engine::Node* end, Route& results) const;
    void GetLeavePath(const Engine::Node* begin, const Engine::Node* end, Route& results) const;
    static void GetPath(const Engine::Node* road, std::string_view beginName, std::string_view endName, Route& results);

    // Loading points. Indices out of range give none or 0 and change nothing.

    Engine::Node* GetFactoryPoint(int factory, int pos) const;
    int GetFreeFactoryPointNum(int factory) const;
    bool IsFactoryPointUsed(const Engine::Node* point) const;
    // Reserves the first free point of the factory, in child order.
    Engine::Node* RequestFactoryPoint(int factory);
    void ReleaseFactoryPoint(const Engine::Node* point);

    // The queue at the door of a loading point's factory. A requester may stand in it more than once.

    void RequestFactoryDoor(const Engine::Node* point, const Engine::Collider* requester);
    void ReleaseFactoryDoor(const Engine::Node* point, const Engine::Collider* requester);
    bool IsOwnFactoryDoor(const Engine::Node* point, const Engine::Collider* requester) const;

    // Zones: the TrafficObstacle of the namesake's child "Obstacle"; none when any step finds nothing.

    TrafficObstacle* GetEnterObstacle(const Engine::Node* point) const
    {
        return FindObstacle(m_EnterPath.get(), point);
    }
    TrafficObstacle* FindEnterObstacle(const Engine::Node* point) const { return GetEnterObstacle(point); }
    TrafficObstacle* GetLeaveObstacle(const Engine::Node* point) const
    {
        return FindObstacle(m_LeavePath.get(), point);
    }
    TrafficObstacle* FindLeaveObstacle(const Engine::Node* point) const { return GetLeaveObstacle(point); }
    TrafficObstacle* GetTrashObstacle() const { return FindObstacle(m_EnterPath.get(), m_TrashPoint.get()); }
    static TrafficObstacle* FindObstacle(const Engine::Node* road, const Engine::Node* point);

    // Last waypoints, never removed.

    Engine::Node* GetWaypoint(const Engine::Collider* requester) const;
    void SetWaypoint(const Engine::Collider* requester, const Engine::Node* waypoint);
    // The requester's last waypoint is a loading point.
    bool IsStopInFactory(const Engine::Collider* requester) const;

protected:
    void OnAwake() override;

private:
    using ColliderKey = Base::Handle<const Engine::Collider>;
    using NodeKey = Base::Handle<const Engine::Node>;

    static Engine::Node* NamedChild(const Engine::Node* road, std::string_view name);
    Engine::Node* FactoryGroup(int factory) const;

    Base::Handle<Engine::Node> m_EnterPath;
    Base::Handle<Engine::Node> m_LeavePath;
    Base::Handle<Engine::Node> m_Factories;
    Base::Handle<Engine::Node> m_TrashPoint;
    std::unordered_set<NodeKey> m_UsingFactoryPoints;
    std::unordered_map<ColliderKey, Base::Handle<Engine::Node>> m_WaypointOwners;
    std::unordered_map<NodeKey, std::vector<ColliderKey>> m_FactoryDoorQueue;
};

// A trigger area that makes the player get off the vehicle while inside it. The count is shared by every area, so
// that overlapping areas work together.
class ProhibitedRidingArea : public Engine::Component {
public:
    static int enterCount();
    // Each world starts with nobody inside.
    static void ResetEnterCount();

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static void Refresh();
};

} // namespace Brell
