/*
 * Resolves points elsewhere in the scene to road waypoints, routes and zones by node name, keeps
 * the reservations and door queues that forklifts share, and turns the player's crossings of
 * no-riding areas into ride commands. Lookups pass null along: a missing road, point or child ends
 * in null, 0, false or an empty route. A forklift reserves a loading point first, because the door
 * queue is found through that point's parent, and it later gives back both. Nothing here blocks,
 * so a forklift waits by asking again whether it stands first at the door.
 */
#include "world/vehicles/XTruckPath.h"

#include "base/Statics.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/GameWorld.h"
#include "shell/KernelExtend.h"

#include <algorithm>

namespace Brell {

namespace {

constexpr std::string_view ObstacleChild = "Obstacle";

constinit Base::Static<Base::Handle<XTruckPathMgr>> s_Instance;
constinit Base::Static<int> s_EnterCount;

} // namespace

// ---- TrafficObstacle

void TrafficObstacle::Describe(Engine::Fields<TrafficObstacle>& fields)
{
    fields.Add("m_BoxCollider", &TrafficObstacle::m_BoxCollider).Add("user", &TrafficObstacle::user);
}

// ---- XTruckPathMgr

void XTruckPathMgr::Describe(Engine::Fields<XTruckPathMgr>& fields)
{
    fields.Add("m_EnterPath", &XTruckPathMgr::m_EnterPath)
        .Add("m_LeavePath", &XTruckPathMgr::m_LeavePath)
        .Add("m_Factories", &XTruckPathMgr::m_Factories)
        .Add("m_TrashPoint", &XTruckPathMgr::m_TrashPoint);
}

XTruckPathMgr* XTruckPathMgr::S()
{
    Base::Handle<XTruckPathMgr>& instance = *s_Instance;
    // While no instance is found, each call searches the scene again and may still return null.
    if (!instance)
        instance = Base::Handle<XTruckPathMgr>(Engine::Scenes::FindComponent<XTruckPathMgr>());
    return instance.get();
}

void XTruckPathMgr::OnAwake()
{
    *s_Instance = Base::Handle<XTruckPathMgr>(this);
}

// Looks at direct children only and returns the first match in child order, so a later sibling
// with the same name is never found. Accepting a null parent lets FindObstacle chain two lookups
// without a check between them.
Engine::Node* XTruckPathMgr::NamedChild(const Engine::Node* road, std::string_view name)
{
    if (!road)
        return nullptr;
    for (Engine::Node& child : road->children()) {
        if (child.name() == name)
            return &child;
    }
    return nullptr;
}

Engine::Node* XTruckPathMgr::GetEnterPoint(const Engine::Node* point) const
{
    return point ? NamedChild(m_EnterPath.get(), point->name()) : nullptr;
}

Engine::Node* XTruckPathMgr::GetLeavePoint(const Engine::Node* point) const
{
    return point ? NamedChild(m_LeavePath.get(), point->name()) : nullptr;
}

void XTruckPathMgr::GetEnterPath(const Engine::Node* begin, const Engine::Node* end, Route& results) const
{
    // GetPath is not reached when an end is null, so clearing here keeps a reused list from
    // holding its previous route.
    results.clear();
    if (begin && end)
        GetPath(m_EnterPath.get(), begin->name(), end->name(), results);
}

void XTruckPathMgr::GetLeavePath(const Engine::Node* begin, const Engine::Node* end, Route& results) const
{
    results.clear();
    if (begin && end)
        GetPath(m_LeavePath.get(), begin->name(), end->name(), results);
}

// Copies children in sibling order from the begin waypoint on. With children A, B, C, D, a route
// from B to D is B, C, D, while one from C to A runs off the end and comes back empty.
void XTruckPathMgr::GetPath(const Engine::Node* road, std::string_view beginName, std::string_view endName,
                            Route& results)
{
    results.clear();
    const Engine::Node* begin = NamedChild(road, beginName);
    // A null road also ends here, since NamedChild then finds nothing, so the loop can use the
    // road unchecked.
    if (!begin)
        return;
    for (int i = begin->siblingIndex(); i < road->childCount(); ++i) {
        Engine::Node& waypoint = road->child(i);
        results.emplace_back(&waypoint);
        // The begin waypoint never counts as the end. Equal names therefore need a second namesake
        // further on: in P, Q, P the route from P to P has all three nodes.
        if (&waypoint != begin && waypoint.name() == endName)
            return;
    }
    // The end was not met, so the partial route collected so far is dropped.
    results.clear();
}

Engine::Node* XTruckPathMgr::FactoryGroup(int factory) const
{
    const Engine::Node* factories = m_Factories.get();
    if (!factories || factory < 0 || factory >= factories->childCount())
        return nullptr;
    return &factories->child(factory);
}

Engine::Node* XTruckPathMgr::GetFactoryPoint(int factory, int pos) const
{
    const Engine::Node* group = FactoryGroup(factory);
    if (!group || pos < 0 || pos >= group->childCount())
        return nullptr;
    return &group->child(pos);
}

int XTruckPathMgr::GetFreeFactoryPointNum(int factory) const
{
    const Engine::Node* group = FactoryGroup(factory);
    if (!group)
        return 0;
    return static_cast<int>(std::ranges::count_if(
        group->children(), [&](const Engine::Node& point) { return !IsFactoryPointUsed(&point); }));
}

bool XTruckPathMgr::IsFactoryPointUsed(const Engine::Node* point) const
{
    return point && m_UsingFactoryPoints.contains(NodeKey(point));
}

Engine::Node* XTruckPathMgr::RequestFactoryPoint(int factory)
{
    const Engine::Node* group = FactoryGroup(factory);
    if (!group)
        return nullptr;
    for (Engine::Node& point : group->children()) {
        if (!IsFactoryPointUsed(&point)) {
            m_UsingFactoryPoints.insert(NodeKey(&point));
            return &point;
        }
    }
    return nullptr;
}

// No holder is recorded with a reservation, so a caller must release only a point it reserved
// itself. Releasing a free point changes nothing.
void XTruckPathMgr::ReleaseFactoryPoint(const Engine::Node* point)
{
    if (point)
        m_UsingFactoryPoints.erase(NodeKey(point));
}

// The key is the point's parent, so all loading points of one factory share a single queue. Each
// call adds another place at the back, and each place needs its own release.
void XTruckPathMgr::RequestFactoryDoor(const Engine::Node* point, const Engine::Collider* requester)
{
    if (point && point->parent() && requester)
        m_FactoryDoorQueue[NodeKey(point->parent())].emplace_back(requester);
}

void XTruckPathMgr::ReleaseFactoryDoor(const Engine::Node* point, const Engine::Collider* requester)
{
    if (!point || !point->parent() || !requester)
        return;
    const auto queue = m_FactoryDoorQueue.find(NodeKey(point->parent()));
    if (queue == m_FactoryDoorQueue.end())
        return;
    // Only the earliest place is given up: after A releases once, the queue A, B, A becomes B, A
    // and the door passes to B.
    const auto found = std::ranges::find(queue->second, ColliderKey(requester));
    if (found != queue->second.end())
        queue->second.erase(found);
}

bool XTruckPathMgr::IsOwnFactoryDoor(const Engine::Node* point, const Engine::Collider* requester) const
{
    if (!point || !point->parent() || !requester)
        return false;
    const auto queue = m_FactoryDoorQueue.find(NodeKey(point->parent()));
    // A queue stays in the map after its last place is released, so it can be empty here and must
    // be checked before its front is read.
    return queue != m_FactoryDoorQueue.end() && !queue->second.empty() &&
           queue->second.front() == ColliderKey(requester);
}

TrafficObstacle* XTruckPathMgr::FindObstacle(const Engine::Node* road, const Engine::Node* point)
{
    if (!point)
        return nullptr;
    const Engine::Node* waypoint = NamedChild(road, point->name());
    const Engine::Node* obstacle = NamedChild(waypoint, ObstacleChild);
    return obstacle ? obstacle->GetComponent<TrafficObstacle>() : nullptr;
}

Engine::Node* XTruckPathMgr::GetWaypoint(const Engine::Collider* requester) const
{
    if (!requester)
        return nullptr;
    const auto found = m_WaypointOwners.find(ColliderKey(requester));
    return found == m_WaypointOwners.end() ? nullptr : found->second.get();
}

void XTruckPathMgr::SetWaypoint(const Engine::Collider* requester, const Engine::Node* waypoint)
{
    // Replaces the requester's previous waypoint; a null waypoint leaves an entry with an empty
    // handle, which GetWaypoint returns as null.
    if (requester)
        m_WaypointOwners[ColliderKey(requester)] = Base::Handle<Engine::Node>(const_cast<Engine::Node*>(waypoint));
}

bool XTruckPathMgr::IsStopInFactory(const Engine::Collider* requester) const
{
    // Loading points lie two levels below the factories node, hence the grandparent comparison.
    // The null check before it keeps a missing grandparent from matching an unset factories node.
    const Engine::Node* waypoint = GetWaypoint(requester);
    return waypoint && waypoint->parent() && waypoint->parent()->parent() &&
           waypoint->parent()->parent() == m_Factories.get();
}

// ---- ProhibitedRidingArea

int ProhibitedRidingArea::enterCount()
{
    return *s_EnterCount;
}

void ProhibitedRidingArea::ResetEnterCount()
{
    *s_EnterCount = 0;
}

void ProhibitedRidingArea::OnTriggerEnter(Engine::Collider& other)
{
    // Enter and exit must apply the same filter, or the shared count would drift.
    if (!Helper::IsPlayer(other.node()))
        return;
    ++*s_EnterCount;
    Refresh();
}

void ProhibitedRidingArea::OnTriggerExit(Engine::Collider& other)
{
    if (!Helper::IsPlayer(other.node()))
        return;
    --*s_EnterCount;
    Refresh();
}

void ProhibitedRidingArea::Refresh()
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!kernel)
        return;
    // Sent on every crossing, not only when the state changes. Walking through two overlapping
    // areas takes the count through 1, 2, 1, 0: the first three send OnRoleRideOff and only the
    // last sends OnRoleRideOn.
    KernelExtend::CommandDynamic(*kernel, *s_EnterCount <= 0 ? CommandID::OnRoleRideOn : CommandID::OnRoleRideOff);
}

} // namespace Brell
