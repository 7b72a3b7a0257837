/*
 * Drives a forklift that fills the truck in its parking space. While the component is enabled, a
 * routine looks for a parked truck, hands over what the bag holds, fetches goods the truck still
 * lacks from a factory, drives back and unloads, with a second's pause between rounds. The steps
 * are coroutines awaited one after another, and their motion ends in ApplyMove, which tries a pose
 * and takes it back if the way is blocked. Zones, factory points and door places are claims shared
 * with other forklifts, so the order of taking, waiting and releasing matters throughout.
 */
#include "world/vehicles/XTruckController.h"

#include "base/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "logic/ModuleLinks.h"
#include "logic/TruckModule.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDBuilding.h"
#include "world/QueryLayers.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/TruckEntity.h"
#include "world/vehicles/VehicleLinks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brell {

using DruneEngine::ObjectID;
using Engine::NextFrame;
using Engine::Routine;
using Engine::WaitSeconds;

namespace {

constexpr float HeartBeatSeconds = 1;
constexpr float MomentSeconds = 0.2f;
constexpr float ItemInOutSeconds = 0.1f;
constexpr float TakeInOutSeconds = 0.5f;
constexpr float TakeLeaveSeconds = 1;
// About the square of 1e-5; it is compared with a squared length, so the arrival test needs no
// root.
constexpr float ArrivedDistanceSquared = 9.9999994e-11f;
// A shorter difference is treated as having no direction, which avoids dividing by a tiny length.
constexpr float MinDirectionLength = 1e-5f;
// How much larger than its zone the search for forklifts in it is, well above the rounding of the box tests.
constexpr float ZoneTouchMargin = 0.01f;
constexpr std::string_view BelongBuildingID = "BelongBuildingID";
constexpr std::string_view CanTakeOut = "CanTakeOut";
const Engine::Vec3 Down{0, -1, 0};

Engine::Node* PositionOf(const XTruckPathMgr::Route& route, std::size_t index)
{
    return index < route.size() ? route[index].get() : nullptr;
}

} // namespace

void XTruckController::Describe(Engine::Fields<XTruckController>& fields)
{
    fields.Inherit<RoleWorkerController>()
        .Add("m_BoxCollider", &XTruckController::m_BoxCollider)
        .Add("m_SteerSpeed", &XTruckController::m_SteerSpeed);
}

// ---- Binding

void XTruckController::OnObjectReady()
{
    RoleWorkerController::OnObjectReady();
    m_Kernel = DruneEngine::GameWorld::gameKernel();
    if (!m_Kernel)
        return;
    m_TruckModule = m_Kernel->GetModule<TruckModule>();
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_BagModule = FindModuleOf<IBagItems>(*m_Kernel);
    // The parking space is read from a property of the forklift's own kernel object once, here;
    // the work cycle later asks for the truck parked in this stored space.
    m_ParkingSpace = BuildingObjectOf(m_Kernel->GetInt(self(), BelongBuildingID));
    m_ParkingSpaceController = Base::Handle<ParkingSpaceController>(
        dynamic_cast<ParkingSpaceController*>(GetStaticObject(*m_Kernel, m_ParkingSpace)));
}

void XTruckController::OnEnable()
{
    RoleWorkerController::OnEnable();
    // A loop that is still running is kept, so switching the component off and on quickly does not
    // leave two loops driving one forklift.
    if (!m_Working.isRunning())
        m_Working = StartRoutine(Working());
}

// Gives back the factory point, the door places and the requested zones of a drive that was cut
// short, so that other forklifts do not wait for them.
void XTruckController::OnDestroy()
{
    RoleWorkerController::OnDestroy();
    // A scene that unloads takes the road directory and the zones with it.
    if (Engine::Scenes::isUnloading())
        return;
    XTruckPathMgr* roads = XTruckPathMgr::S();
    if (roads && m_HoldsFactoryPoint)
        roads->ReleaseFactoryPoint(m_FactoryPoint.get());
    m_HoldsFactoryPoint = false;
    LeaveFactoryDoor();
    for (const Base::Handle<TrafficObstacle>& zone : m_UsingObstacles) {
        // A requested zone may be held by another forklift by now, and that claim must stay.
        if (zone && zone->user == &node())
            zone->user.Reset();
    }
    m_UsingObstacles.clear();
}

// Returns as many door places as WaitRequestFactoryDoor counted, so calling it again does nothing.
// It finds the door through m_FactoryPoint, which therefore has to keep naming the same point
// until this has run, even after the point itself was released.
void XTruckController::LeaveFactoryDoor()
{
    XTruckPathMgr* roads = XTruckPathMgr::S();
    for (; m_DoorPlaces > 0; --m_DoorPlaces) {
        if (roads)
            roads->ReleaseFactoryDoor(m_FactoryPoint.get(), m_BoxCollider.get());
    }
}

// ---- The work cycle

Routine XTruckController::Working()
{
    while (isActiveAndEnabled()) {
        co_await DoWork();
        co_await WaitSeconds{HeartBeatSeconds};
    }
}

// The bag is emptied into the truck before a factory is chosen, so goods left from an earlier
// round are used first and the choice rests on what the truck lacks afterwards.
Routine XTruckController::DoWork()
{
    const ObjectID truck = GetCurrentTruck();
    if (truck.isZero())
        co_return;
    co_await CarryOutToTruck();
    co_await CarryInItems(truck);
}

Routine XTruckController::CarryOutToTruck()
{
    for (;;) {
        // Asked anew for each item, because the truck may leave during the pause. A truck that is
        // not zero also proves that m_TruckModule is set.
        const ObjectID truck = GetCurrentTruck();
        if (truck.isZero() || !m_TruckModule->PutInOneItem(self(), truck))
            co_return;
        co_await WaitSeconds{ItemInOutSeconds};
    }
}

Routine XTruckController::CarryInItems(ObjectID truck)
{
    const ObjectID factory = FindCarryInFactory(truck);
    if (!factory.isZero())
        co_await CarryInItemsFromBuilding(factory);
}

Routine XTruckController::CarryInItemsFromBuilding(ObjectID factory)
{
    const std::optional<int> index = FactoryIndexOf(factory);
    // Checked before a loading point is reserved. MoveToBuilding relies on it: it takes the front
    // of a route without testing for an empty one.
    if (index && !CanTravelTo(*index))
        co_return;
    co_await MoveToBuilding(factory);
    co_await WaitSeconds{TakeInOutSeconds};
    co_await CarryInFromBuilding(factory);
    co_await WaitSeconds{TakeLeaveSeconds};
    co_await BackToParkingSpace(factory);
    co_await WaitSeconds{TakeInOutSeconds};
    co_await CarryOutToTruck();
}

// Drives from the parking space past the trash point to a reserved loading point. The point is
// reserved before the forklift moves, so it waits at home and not on the road. Goods still in the
// bag at this stage are ones the truck did not take, and they are thrown away on the way.
Routine XTruckController::MoveToBuilding(ObjectID factory)
{
    const std::optional<int> index = FactoryIndexOf(factory);
    XTruckPathMgr* roads = XTruckPathMgr::S();
    if (!m_ParkingSpaceController || !index || !roads)
        co_return;
    co_await RequestFactoryPos(*index);

    roads->GetEnterPath(homePoint(), roads->trashPoint(), m_PathList);
    // A copy, because m_PathList is filled again for the second half of the drive.
    const Route toTrash = m_PathList;
    TrafficObstacle* zoneA = roads->FindEnterObstacle(PositionOf(toTrash, 0));
    // The claim comes before the wait: it keeps others from newly entering while those already
    // inside drive out.
    TakeZone(zoneA);
    co_await WaitObstacleEmpty(zoneA);
    // The heading is kept on this stretch; the turn follows once the point is reached.
    co_await MoveToPoint(toTrash.front(), false, true);
    co_await RotateToPointForward(toTrash.front());

    FreeZone(zoneA);
    // Remembered now, as the bag is empty after the trash stop and the zone would then not be
    // given up.
    const bool toTrashCan = BagCount() > 0;
    TrafficObstacle* trashZone = roads->GetTrashObstacle();
    if (toTrashCan)
        RequestZone(trashZone);
    // Starts at 1, since the first point was reached above.
    co_await MoveToPath(toTrash, 1);
    if (toTrashCan) {
        co_await CarryOutToTrash(toTrash.back(), Base::Handle<Engine::Node>(roads->trashPoint()));
        GiveUpZone(trashZone);
    }

    const Base::Handle<Engine::Node> end = m_FactoryPoint;
    TrafficObstacle* zoneB = roads->FindEnterObstacle(end.get());
    // Only requested, not taken: the zone becomes this forklift's when its box enters it while it
    // is unused. Until then others may pass.
    RequestZone(zoneB);
    roads->GetEnterPath(roads->trashPoint(), end.get(), m_PathList);
    const Route toDoor = m_PathList;
    co_await MoveToPath(toDoor, 1);
    co_await WaitObstacleEmpty(zoneB);
    co_await RotateToPointForward(toDoor.back());
    // The door place is won before the zone at the door is taken, so a forklift queuing for the
    // door does not block that zone.
    co_await WaitRequestFactoryDoor();

    const Base::Handle<Engine::Node> leavePoint(roads->GetLeavePoint(end.get()));
    TrafficObstacle* zoneC = roads->FindLeaveObstacle(end.get());
    TakeZone(zoneC);
    co_await WaitObstacleEmpty(zoneC);
    co_await MoveToPoint(leavePoint, true, true);
    // The forklift now stands at the leave point, so the approach zone can serve the next one
    // while the last stretch is driven.
    GiveUpZone(zoneB);
    co_await MoveToPoint(end, true, true);
    FreeZone(zoneC);
    LeaveFactoryDoor();
    co_await RotateToPointForward(end);
}

// Asks every 0.2 seconds until the directory hands out a point, without a time limit.
// m_HoldsFactoryPoint marks the reservation for OnDestroy.
Routine XTruckController::RequestFactoryPos(int factoryIndex)
{
    for (;;) {
        XTruckPathMgr* roads = XTruckPathMgr::S();
        if (Engine::Node* point = roads ? roads->RequestFactoryPoint(factoryIndex) : nullptr) {
            m_FactoryPoint = Base::Handle<Engine::Node>(point);
            m_HoldsFactoryPoint = true;
            co_return;
        }
        co_await WaitSeconds{MomentSeconds};
    }
}

Routine XTruckController::WaitRequestFactoryDoor()
{
    XTruckPathMgr* roads = XTruckPathMgr::S();
    if (!roads)
        co_return;
    roads->RequestFactoryDoor(m_FactoryPoint.get(), m_BoxCollider.get());
    // Counted before the wait, so that a forklift destroyed while queuing still gives its place
    // back.
    ++m_DoorPlaces;
    while (!roads->IsOwnFactoryDoor(m_FactoryPoint.get(), m_BoxCollider.get()))
        co_await NextFrame{};
}

Routine XTruckController::CarryInFromBuilding(ObjectID factory)
{
    IVehicleSites* sites = VehicleLinks::Get().sites;
    const std::string item = sites ? sites->GetOutItemID(factory) : std::string();
    if (item.empty())
        co_return;
    // The endpoint hands items only to a role with this property set, so it is set before joining
    // the queue and cleared after leaving it.
    m_Kernel->SetBool(self(), CanTakeOut, true);
    sites->AddOutRole(factory, self());
    co_await WaitCarryInFinish(item);
    // Read again, because the link may have changed during the wait.
    if ((sites = VehicleLinks::Get().sites))
        sites->RemoveOutRole(factory, self());
    m_Kernel->SetBool(self(), CanTakeOut, false);
}

// Waits until the bag is full, the truck is gone, or the bag covers the truck's need. With a need
// of 5 and 3 such items in the bag it goes on; at 5 it ends. The need is read each frame, since it
// can change meanwhile. The item is taken by value so that it outlives the suspensions.
Routine XTruckController::WaitCarryInFinish(std::string item)
{
    for (;;) {
        const ObjectID truck = GetCurrentTruck();
        if (!BagHasFreeSlot() || truck.isZero())
            co_return;
        const int need = m_TruckModule->GetTruckNeedItemNum(truck, item);
        if (need <= 0 || BagItemNum(item) >= need)
            co_return;
        co_await NextFrame{};
    }
}

// The drive home mirrors MoveToBuilding: door and zone at the factory first, then the road, then
// the two zones at the parking space.
Routine XTruckController::BackToParkingSpace(ObjectID factory)
{
    XTruckPathMgr* roads = XTruckPathMgr::S();
    if (!m_ParkingSpaceController || !FactoryIndexOf(factory) || !roads)
        co_return;
    const Base::Handle<Engine::Node> begin = m_FactoryPoint;
    const Base::Handle<Engine::Node> end(homePoint());
    roads->GetLeavePath(begin.get(), end.get(), m_PathList);
    const Route route = m_PathList;
    // Another forklift may reserve the point from here on, although this one has not left yet.
    // m_FactoryPoint itself is kept, as the door calls below still need it.
    roads->ReleaseFactoryPoint(begin.get());
    m_HoldsFactoryPoint = false;
    if (route.size() < 2)
        co_return;
    co_await RotateToPointForward(route[0]);
    co_await WaitRequestFactoryDoor();

    TrafficObstacle* zoneD = roads->FindLeaveObstacle(begin.get());
    TakeZone(zoneD);
    co_await WaitObstacleEmpty(zoneD);
    co_await MoveToPoint(route[0], false, true);
    // The forklift left the loading point with its heading unchanged, so it is turned along the
    // first stretch of road before it drives on.
    if (route[0] && route[1])
        co_await RotateToForward(route[1]->position() - route[0]->position(), true);

    FreeZone(zoneD);
    LeaveFactoryDoor();
    TrafficObstacle* zoneE = roads->FindLeaveObstacle(end.get());
    RequestZone(zoneE);
    co_await MoveToPath(route, 1);
    co_await WaitObstacleEmpty(zoneE);
    co_await RotateToPointForward(end);

    const Base::Handle<Engine::Node> enterPoint(roads->GetEnterPoint(end.get()));
    TrafficObstacle* zoneF = roads->FindEnterObstacle(end.get());
    TakeZone(zoneF);
    co_await WaitObstacleEmpty(zoneF);
    co_await MoveToPoint(enterPoint, true, true);
    GiveUpZone(zoneE);
    co_await MoveToPoint(end, true, true);
    FreeZone(zoneF);
    co_await RotateToPointForward(end);
}

// Turns to the trash point's heading, empties the bag into the nearest can and turns back to the
// heading of the road point. Without a can or the buildings' link it returns at once and the bag
// stays as it is.
Routine XTruckController::CarryOutToTrash(Base::Handle<Engine::Node> nowPoint, Base::Handle<Engine::Node> trashPoint)
{
    const ObjectID trash = FindNearestTrash();
    IVehicleSites* sites = VehicleLinks::Get().sites;
    if (trash.isZero() || !sites)
        co_return;
    co_await RotateToPointForward(trashPoint);
    sites->AddRecycle(trash, self());
    while (!sites->IsTrashCanOpen(trash))
        co_await WaitSeconds{MomentSeconds};
    while (sites->RecycleItem(trash, self()))
        co_await WaitSeconds{ItemInOutSeconds};
    // Pairs with AddRecycle above, so the can no longer counts this forklift as a user.
    sites->RemoveRecycle(trash, self());
    co_await RotateToPointForward(nowPoint);
}

// Waits for bodies to leave the zone, whoever is entered as its user. A null zone counts as empty.
Routine XTruckController::WaitObstacleEmpty(Base::Handle<TrafficObstacle> zone)
{
    while (!IsTrafficObstacleEmpty(zone.get()))
        co_await NextFrame{};
}

// ---- Motion

Routine XTruckController::MoveToPath(Route path, int start)
{
    XTruckPathMgr* roads = XTruckPathMgr::S();
    auto index = static_cast<std::size_t>(std::max(start, 0));
    while (index < path.size()) {
        float dt = Engine::Time::deltaTime();
        // Spends one frame's time over as many points as it covers, so closely spaced points do
        // not cost a frame each and the speed stays even. Points that are gone are skipped. A
        // refused move ends the frame and is tried again in the next.
        while (dt > 0 && index < path.size()) {
            const Engine::Node* point = path[index].get();
            if (point && !UpdateMoveToPos(point->position(), true, true, dt))
                break;
            if (roads && point)
                roads->SetWaypoint(m_BoxCollider.get(), point);
            ++index;
        }
        if (index < path.size())
            co_await NextFrame{};
    }
}

// The target is fetched again each frame, so a moving point is followed and a destroyed one ends
// the drive. Time left over on arrival is dropped, unlike in MoveToPath.
Routine XTruckController::MoveToPoint(Base::Handle<Engine::Node> point, bool syncForward, bool checkObstacle)
{
    while (const Engine::Node* target = point.get()) {
        float dt = Engine::Time::deltaTime();
        if (UpdateMoveToPos(target->position(), syncForward, checkObstacle, dt)) {
            if (XTruckPathMgr* roads = XTruckPathMgr::S())
                roads->SetWaypoint(m_BoxCollider.get(), target);
            co_return;
        }
        co_await NextFrame{};
    }
}

Routine XTruckController::RotateToPointForward(Base::Handle<Engine::Node> point)
{
    if (const Engine::Node* target = point.get())
        co_await RotateToForward(target->forward(), true);
}

Routine XTruckController::RotateToForward(Engine::Vec3 forward, bool checkObstacle)
{
    while (!UpdateRotateToForward(forward, checkObstacle))
        co_await NextFrame{};
}

// Makes one step towards the destination and answers whether it was reached. On return dt holds
// the unspent time, which the caller may use for the next point; it is zero when the step was
// refused.
bool XTruckController::UpdateMoveToPos(Engine::Vec3 destination, bool syncForward, bool checkObstacle, float& dt)
{
    const Engine::Vec3 p = body().position();
    const Engine::Vec3 d = destination - p;
    if (glm::dot(d, d) < ArrivedDistanceSquared)
        return true;
    const float dist = glm::length(d);
    const Engine::Vec3 dir = dist > MinDirectionLength ? d / dist : Engine::Vec3(0);
    const float speed = m_Kernel ? m_Kernel->GetFloat(self(), ObjectPropName::MoveSpeed) : 0.0f;
    if (!(speed > 0)) {
        // A forklift without speed stays where it is.
        dt = 0;
        return false;
    }
    const float budget = dt;
    const float step = std::min(speed * budget, dist);
    if (!ApplyMove(p + dir * step, syncForward ? dir : body().forward(), checkObstacle)) {
        dt = 0;
        return false;
    }
    // At speed 2 with 0.1 seconds the reach is 0.2. A point 0.05 away takes 0.025 seconds, leaves
    // 0.075 and counts as reached; one 0.5 away uses up the time and does not.
    dt -= step / speed;
    return dist <= speed * budget;
}

// Turns by at most one frame's step, the shorter way round. The sign comes from the side on which
// the target lies about the Down axis; for a target straight behind, the cross product vanishes
// and the positive sense is used. A step of 3 against a remaining 2 turns by 2 and finishes,
// provided the pose is accepted.
bool XTruckController::UpdateRotateToForward(Engine::Vec3 target, bool checkObstacle)
{
    const Engine::Vec3 forward = body().forward();
    const float size = AngleBetweenForwards(forward, target);
    const float sign = glm::dot(Down, glm::cross(forward, target)) < 0 ? -1.0f : 1.0f;
    const float step = m_SteerSpeed * Engine::Time::deltaTime();
    const Engine::Vec3 turned = Engine::AngleAxis(sign * std::min(step, size), Down) * forward;
    return ApplyMove(body().position(), turned, checkObstacle) && size <= step;
}

// The tests read the box from the node's present pose, so the new pose is set first and undone on
// a hit. Zones claimed during the first test stay claimed even if the second one refuses the move.
bool XTruckController::ApplyMove(Engine::Vec3 position, Engine::Vec3 forward, bool checkObstacle)
{
    Engine::Node& moved = body();
    const Engine::Vec3 oldPosition = moved.position();
    const Engine::Vec3 oldForward = moved.forward();
    moved.SetPosition(position);
    moved.SetForward(forward);
    if (!checkObstacle)
        return true;
    if (CheckHitTrafficObstacle(oldPosition, oldForward) || IsHitOtherObstacle()) {
        moved.SetPosition(oldPosition);
        moved.SetForward(oldForward);
        return false;
    }
    return true;
}

// ---- Collision

int XTruckController::OverlapOwnBox(Engine::LayerMask layers)
{
    const Engine::BoxCollider* box = m_BoxCollider.get();
    // Without a box nothing is ever hit, and the forklift drives unhindered.
    if (!box)
        return 0;
    const Engine::Node& root = node();
    // The query takes half extents: a box of size (2, 2, 4) is passed as (1, 1, 2). Results land
    // in m_Found, which the next query overwrites, so callers read just the first count entries
    // before asking again.
    return Engine::Physics::OverlapBox(root.TransformPoint(box->center()), box->size() * 0.5f, root.rotation(), m_Found,
                                       layers);
}

// Copies the zones out of m_Found into handles, so that two such lists can be compared although
// both queries share the buffer.
void XTruckController::GetHitTrafficObstacleList(ZoneList& list)
{
    list.clear();
    const int count = OverlapOwnBox(QueryLayers::TrafficZones);
    for (int i = 0; i < count; ++i) {
        if (TrafficObstacle* zone = m_Found[static_cast<std::size_t>(i)]->node().GetComponent<TrafficObstacle>())
            list.emplace_back(zone);
    }
}

bool XTruckController::IsHitOtherObstacle()
{
    const XTruckPathMgr* roads = XTruckPathMgr::S();
    const int count = OverlapOwnBox(QueryLayers::PlayerAndNpc);
    for (int i = 0; i < count; ++i) {
        const Engine::Collider* other = m_Found[static_cast<std::size_t>(i)];
        if (IsOwnCollider(other))
            continue;
        // A box the road directory reports as stopped in a factory does not block, so forklifts
        // can pass one standing at its loading point.
        if (roads && dynamic_cast<const Engine::BoxCollider*>(other) && roads->IsStopInFactory(other))
            continue;
        return true;
    }
    return false;
}

// A forklift counts as inside a zone exactly when its own zone test finds it there. Box tests of two shapes that just
// touch can answer differently from either side, and a forklift that stopped at the edge of a zone held by another,
// refused by its own test, must not keep the holder waiting for the zone to empty. So forklifts are first found with a
// zone box grown by a hair, then asked; any other body counts once it comes within that hair.
bool XTruckController::IsTrafficObstacleEmpty(const TrafficObstacle* zone)
{
    if (!zone || !zone->boxCollider())
        return true;
    const int count = OverlapZoneBox(*zone, ZoneTouchMargin);
    for (int i = 0; i < count; ++i) {
        const Engine::Collider* found = m_Found[static_cast<std::size_t>(i)];
        if (IsOwnCollider(found))
            continue;
        // A body that belongs to no forklift keeps the zone occupied merely by being found;
        // another forklift is asked for its own view.
        XTruckController* other = found->node().GetComponentInParent<XTruckController>();
        if (!other || other->OccupiesZone(zone))
            return false;
    }
    return true;
}

// Uses the same box and layers as the test that refuses a forklift entry, so the two answers
// agree.
bool XTruckController::OccupiesZone(const TrafficObstacle* zone)
{
    const int count = OverlapOwnBox(QueryLayers::TrafficZones);
    for (int i = 0; i < count; ++i) {
        if (m_Found[static_cast<std::size_t>(i)]->node().GetComponent<TrafficObstacle>() == zone)
            return true;
    }
    return false;
}

// The zone must have a box. The margin is added to each half extent: a side of 4 with 0.01 is
// searched from -2.01 to 2.01 around the centre.
int XTruckController::OverlapZoneBox(const TrafficObstacle& zone, float margin)
{
    const Engine::BoxCollider& box = *zone.boxCollider();
    const Engine::Node& at = zone.node();
    return Engine::Physics::OverlapBox(at.TransformPoint(box.center()), box.size() * 0.5f + margin, at.rotation(),
                                       m_Found, QueryLayers::NpcOnly);
}

// Own means the box itself or anything on this node or below it, found by walking up the parents.
bool XTruckController::IsOwnCollider(const Engine::Collider* collider) const
{
    if (collider == m_BoxCollider.get())
        return true;
    for (const Engine::Node* at = &collider->node(); at; at = at->parent()) {
        if (at == &node())
            return true;
    }
    return false;
}

// True when the tried pose newly enters a zone held by another. Zones the forklift already stood
// in do not count, so it can always drive out of one that someone else has claimed meanwhile.
// Expects the body at the new pose and leaves it there.
bool XTruckController::CheckHitTrafficObstacle(Engine::Vec3 oldPosition, Engine::Vec3 oldForward)
{
    GetHitTrafficObstacleList(m_NewTrafficObstacles);
    ZoneList& entered = m_NewTrafficObstacles;
    if (entered.empty())
        return false;
    const auto requested = [&](const Base::Handle<TrafficObstacle>& zone) {
        return std::ranges::find(m_UsingObstacles, zone) != m_UsingObstacles.end();
    };
    // Requested zones that are unused become this forklift's on entry. The walk runs backwards so
    // that erasing an entry does not shift those still to be visited.
    for (auto i = static_cast<std::ptrdiff_t>(entered.size()) - 1; i >= 0 && !m_UsingObstacles.empty(); --i) {
        TrafficObstacle* zone = entered[static_cast<std::size_t>(i)].get();
        if (zone && !zone->isUsed() && requested(entered[static_cast<std::size_t>(i)])) {
            TakeZone(zone);
            entered.erase(entered.begin() + i);
        }
    }
    // Unused zones and its own do not block; what remains is held by others.
    std::erase_if(entered, [&](const Base::Handle<TrafficObstacle>& handle) {
        const TrafficObstacle* zone = handle.get();
        return !zone || !zone->isUsed() || zone->user == &node();
    });
    if (entered.empty())
        return false;

    Engine::Node& moved = body();
    const Engine::Vec3 newPosition = moved.position();
    const Engine::Vec3 newForward = moved.forward();
    // Back to the old pose for one query, to learn which of the remaining zones were touched
    // before the move.
    moved.SetPosition(oldPosition);
    moved.SetForward(oldForward);
    GetHitTrafficObstacleList(m_OldTrafficObstacles);
    moved.SetPosition(newPosition);
    moved.SetForward(newForward);
    std::erase_if(entered, [&](const Base::Handle<TrafficObstacle>& zone) {
        return std::ranges::find(m_OldTrafficObstacles, zone) != m_OldTrafficObstacles.end();
    });
    return !entered.empty();
}

// ---- Zones

void XTruckController::TakeZone(TrafficObstacle* zone)
{
    // The user is set whatever it was before. It is the forklift's node, not the body that moves,
    // and the tests for the own claim compare with that same node.
    if (zone)
        zone->user = Base::Handle<Engine::Node>(&node());
}

void XTruckController::FreeZone(TrafficObstacle* zone)
{
    if (zone)
        zone->user.Reset();
}

// Notes the wish; CheckHitTrafficObstacle turns it into a claim when the box enters the zone while
// it is unused.
void XTruckController::RequestZone(TrafficObstacle* zone)
{
    if (zone)
        m_UsingObstacles.emplace_back(zone);
}

// The request is removed along with the claim; if it stayed, the forklift would claim the zone
// again at its next move inside it.
void XTruckController::GiveUpZone(TrafficObstacle* zone)
{
    if (!zone)
        return;
    std::erase(m_UsingObstacles, Base::Handle<TrafficObstacle>(zone));
    FreeZone(zone);
}

// ---- Questions

Engine::Node& XTruckController::body() const
{
    // The node that motion moves: the root where there is one, else the component's own node.
    Engine::Node* found = root();
    return found ? *found : node();
}

Engine::Node* XTruckController::homePoint() const
{
    const ParkingSpaceController* space = m_ParkingSpaceController.get();
    return space ? space->xTruckPoint() : nullptr;
}

// Zero until the truck in the space counts as parked, so a truck that is still manoeuvring is not
// loaded. Zero also without the truck module, which lets callers use the module after a non-zero
// answer.
ObjectID XTruckController::GetCurrentTruck() const
{
    if (m_ParkingSpace.isZero() || !m_TruckModule)
        return {};
    const ObjectID truck = m_TruckModule->GetParkedTruck(m_ParkingSpace);
    return !truck.isZero() && m_TruckModule->IsParked(truck) ? truck : ObjectID();
}

// Among the goods the truck still lacks, picks the producing building with the most free loading
// points. Free counts of 1, 3 and 3 choose the second, as a tie keeps the earlier row. A building
// without a free point is never chosen, so the result can be zero although goods are missing.
ObjectID XTruckController::FindCarryInFactory(ObjectID truck) const
{
    const DruneEngine::RecordPtr record =
        m_Kernel ? m_Kernel->FindRecord(truck, TruckModule::TRUCK_GOODS_REC) : DruneEngine::RecordPtr();
    ObjectID best;
    int bestFree = 0;
    for (int row = 0; record && row < record->rowCount(); ++row) {
        if (record->GetInt(row, TruckGoodsRecCol::CurNum) >= record->GetInt(row, TruckGoodsRecCol::NeedNum))
            continue;
        const ObjectID building = FindProductBuilding(record->GetString(row, TruckGoodsRecCol::ItemID));
        if (building.isZero())
            continue;
        if (const int free = GetFreeFactoryPointNum(building); free > bestFree) {
            best = building;
            bestFree = free;
        }
    }
    return best;
}

// The first active building whose output is this item and which has some in stock; later ones are
// not compared.
ObjectID XTruckController::FindProductBuilding(std::string_view item) const
{
    if (!m_BuildingModule)
        return {};
    for (const ObjectID building : m_BuildingModule->GetActiveBuildings()) {
        const TDBuilding* row = TDBuildingTable::GetData(BuildingUIDOf(building));
        if (row && row->outStoreItem() == item && m_BuildingModule->GetOutputItemNum(building) > 0)
            return building;
    }
    return {};
}

std::optional<int> XTruckController::FactoryIndexOf(ObjectID building) const
{
    IVehicleSites* sites = VehicleLinks::Get().sites;
    return sites ? sites->GetFactoryIndex(building) : std::nullopt;
}

int XTruckController::GetFreeFactoryPointNum(ObjectID building) const
{
    const std::optional<int> index = FactoryIndexOf(building);
    const XTruckPathMgr* roads = XTruckPathMgr::S();
    return index && roads ? roads->GetFreeFactoryPointNum(*index) : 0;
}

// Compares squared distances, which gives the same order without a root. Zero when no active
// building is a trash can.
ObjectID XTruckController::FindNearestTrash() const
{
    IVehicleSites* sites = VehicleLinks::Get().sites;
    if (!sites || !m_BuildingModule)
        return {};
    const Engine::Vec3 here = KernelExtend::GetPosition(*m_Kernel, self());
    ObjectID nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const ObjectID building : m_BuildingModule->GetActiveBuildings()) {
        if (!sites->IsTrashCan(building))
            continue;
        const Engine::Vec3 d = LocalHelper::GetPosition(building) - here;
        if (const float distance = glm::dot(d, d); distance < nearestDistance) {
            nearest = building;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Walks through everything a round trip needs, from the road directory to the way home, and names
// the first piece that is missing. The order matters: each test uses what the ones before it have
// proved present.
bool XTruckController::CanTravelTo(int factoryIndex)
{
    const XTruckPathMgr* roads = XTruckPathMgr::S();
    const Engine::Node* home = homePoint();
    std::string missing;
    Route route;
    if (!roads)
        missing = "the forklift road directory";
    else if (!home)
        missing = "the parking space's forklift point";
    else if (!roads->trashPoint())
        missing = "the trash point";
    else if (roads->GetEnterPath(home, roads->trashPoint(), route); route.empty())
        missing = "the enter road from " + home->name() + " to the trash point";
    else if (!roads->FindEnterObstacle(home))
        missing = "the enter-road zone of " + home->name();
    else if (!roads->GetTrashObstacle())
        missing = "the zone of the trash point";
    else if (!roads->GetEnterPoint(home))
        missing = "the enter-road point of " + home->name();
    else if (!roads->FindLeaveObstacle(home))
        missing = "the leave-road zone of " + home->name();
    else if (!roads->GetFactoryPoint(factoryIndex, 0))
        missing = "the loading points of factory " + std::to_string(factoryIndex);
    // All loading points are checked, as it is not known yet which one will be handed out. Testing
    // missing first also keeps a null directory from being used here.
    for (int pos = 0; missing.empty() && roads->GetFactoryPoint(factoryIndex, pos); ++pos) {
        const Engine::Node* point = roads->GetFactoryPoint(factoryIndex, pos);
        const std::string name = point->name();
        if (roads->GetEnterPath(roads->trashPoint(), point, route); route.empty())
            missing = "the enter road from the trash point to " + name;
        else if (!roads->FindEnterObstacle(point))
            missing = "the enter-road zone of " + name;
        else if (!roads->GetLeavePoint(point) || !roads->FindLeaveObstacle(point))
            missing = "the leave-road point and zone of " + name;
        else if (roads->GetLeavePath(point, home, route); route.size() < 2)
            missing = "the leave road from " + name + " to " + home->name();
    }
    if (missing.empty())
        return true;
    // The insert succeeds once per factory index, so the error is logged a single time although
    // the work cycle asks again each round.
    if (m_ReportedRoads.insert(factoryIndex).second)
        Base::Log::Error("[XTruckController]The forklift of {0} cannot reach factory {1}: {2} is missing.",
                         m_ParkingSpace.ToString(), factoryIndex, missing);
    return false;
}

int XTruckController::BagCount() const
{
    return m_BagModule ? m_BagModule->GetItemCount(self()) : 0;
}

// Counts matching slots, one item each: slots holding a, b, a give 2 for a.
int XTruckController::BagItemNum(std::string_view item) const
{
    int count = 0;
    for (int slot = 0; m_BagModule && slot < BagCount(); ++slot)
        count += m_BagModule->GetItemID(self(), slot) == item ? 1 : 0;
    return count;
}

// False without a kernel, which ends the loading wait instead of prolonging it.
bool XTruckController::BagHasFreeSlot() const
{
    return m_Kernel && BagCount() < m_Kernel->GetInt(self(), ObjectPropName::BagMaxCapacity);
}

} // namespace Brell
