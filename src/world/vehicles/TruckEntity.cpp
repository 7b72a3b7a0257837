/*
 * Drives one truck as a state machine stepped once a frame, and mirrors its load as models on the
 * bed. Arrival runs ToBackBegin, ToBackMid, Backup and BackToStop; departure runs StopToBack,
 * BackupLeave, Leave and LeaveToEnd; ToWait serves the line and None is idle. Trucks share a bay
 * through the occupied flag of its path, taken at the back-begin point and given up after the turn
 * out. SetObject has to come before any order, since kernel reads and writes go by the id it
 * stores.
 */
#include "world/vehicles/TruckEntity.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "logic/AbstractStaticObject.h"
#include "logic/TruckModule.h"
#include "shell/LocalHelper.h"
#include "world/QueryLayers.h"
#include "world/buildings/ItemStackArea.h"
#include "world/roles/RoleHelper.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/TruckPath.h"

#include <algorithm>
#include <cmath>

namespace Brell {

using DruneEngine::ObjectID;

namespace {

constexpr std::string_view TruckStateProp = "TruckState";
constexpr float ArrivedDistanceSquared = 9.9999994e-11f;
constexpr float MinDirectionLength = 1e-5f;
constexpr float MinLengthProduct = 1e-15f;
constexpr float DegToRad = 0.017453292f;
constexpr float RadToDeg = 57.29578f;
constexpr float RightAngle = 90;
constexpr float RestBeforeTurn = 0.5f;
const Engine::Vec3 Down{0, -1, 0};

} // namespace

// Gives the unsigned angle, 0 to 180, so the callers must know which way to turn. The clamp keeps
// a cosine that rounding pushed just past 1 from making acos return NaN.
float AngleBetweenForwards(Engine::Vec3 a, Engine::Vec3 b)
{
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < MinLengthProduct)
        return 0;
    return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) * RadToDeg;
}

// The ellipse is centred on (endPoint.x, backPoint.z), and theta is the polar angle about that
// centre. The signs assume the back point at the smaller x and the end point at the smaller z.
// With backPoint (0, 0, 4), endPoint (3, 0, 0) and theta 45, t is 1 and k is 1 / sqrt(1/9 + 1/16)
// = 2.4, which gives (0.6, 0, 1.6).
Engine::Vec3 CalcBackupPos(Engine::Vec3 backPoint, Engine::Vec3 endPoint, float theta)
{
    const Engine::Vec3& p = backPoint;
    const Engine::Vec3& s = endPoint;
    // The tangent has no usable value at 90 degrees, so the end of the arc is written out
    // directly.
    if (theta >= RightAngle)
        return {s.x, 0, p.z - std::abs(s.z - p.z)};
    const float t = std::tan(theta * DegToRad);
    const float dx = s.x - p.x;
    const float dz = s.z - p.z;
    const float k = 1 / std::sqrt(1 / (dx * dx) + t * t / (dz * dz));
    return {s.x - k, 0, p.z - t * k};
}

void TruckEntity::Describe(Engine::Fields<TruckEntity>& fields)
{
    fields.Add("m_GoodsArea", &TruckEntity::m_GoodsArea)
        .Add("m_SensorLength", &TruckEntity::m_SensorLength)
        .Add("m_HeadPos", &TruckEntity::m_HeadPos)
        .Add("m_TriggerInterval", &TruckEntity::m_TriggerInterval)
        .Add("m_MoveSpeed", &TruckEntity::m_MoveSpeed)
        .Add("m_MoveSpeedLow", &TruckEntity::m_MoveSpeedLow)
        .Add("m_BackSpeed", &TruckEntity::m_BackSpeed)
        .Add("m_SteerSpeed", &TruckEntity::m_SteerSpeed);
}

// ---- Links

TruckModule* TruckEntity::truckModule() const
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    return kernel ? kernel->GetModule<TruckModule>() : nullptr;
}

// Falls back to the component's own node, so the motion steps have something to move even when the
// lookup by id finds no body.
Engine::Node* TruckEntity::truckNode() const
{
    Engine::Node* body = LocalHelper::GetTransform(m_TruckObject);
    return body ? body : &node();
}

TruckPath* TruckEntity::bay() const
{
    const ParkingSpaceController* space = m_ParkingSpace.get();
    return space ? space->truckPath() : nullptr;
}

void TruckEntity::SetTruckState(int state)
{
    if (DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel())
        kernel->SetInt(m_TruckObject, TruckStateProp, state);
}

namespace {

// An id without a parking space controller ends as an empty handle, which makes bay() null and
// holds the bay states.
Base::Handle<ParkingSpaceController> ControllerOf(ObjectID parkingSpace)
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    AbstractStaticObject* component = kernel ? GetStaticObject(*kernel, parkingSpace) : nullptr;
    return Base::Handle<ParkingSpaceController>(dynamic_cast<ParkingSpaceController*>(component));
}

} // namespace

// ---- Operations of the truck module

void TruckEntity::SetObject(ObjectID truck)
{
    m_TruckObject = truck;
    RefreshGoods();
    TruckModule* trucks = truckModule();
    if (trucks && trucks->IsParked(truck)) {
        m_ParkingSpace = ControllerOf(trucks->GetBelongParkingSpace(truck));
        if (TruckPath* path = bay())
            path->isOccupied = true;
    }
    RefreshState();
}

void TruckEntity::MoveToPark(ObjectID parkingSpace)
{
    m_ParkingSpace = ControllerOf(parkingSpace);
    m_State = MoveState::ToBackBegin;
}

// Takes the space again instead of relying on MoveToPark, so a truck restored as parked can leave
// too. The bay stays occupied until the turn out is finished.
void TruckEntity::LeavePark(ObjectID parkingSpace)
{
    m_ParkingSpace = ControllerOf(parkingSpace);
    m_State = MoveState::StopToBack;
}

void TruckEntity::RefreshState()
{
    // Goes by the module's view of the truck and not by m_State, which is None both in a bay and
    // in the waiting line. Spheres that are not triggers are left alone.
    TruckModule* trucks = truckModule();
    const bool parked = trucks && trucks->IsParked(m_TruckObject);
    for (Engine::SphereCollider* sphere : node().GetComponents<Engine::SphereCollider>()) {
        if (sphere->isTrigger())
            sphere->SetEnabled(parked);
    }
}

// ---- Goods pile

void TruckEntity::RefreshGoods()
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!kernel || !kernel->Exists(m_TruckObject))
        return;
    // The old pile has to go first, otherwise the recorded goods would be stacked on top of it.
    ReleaseAllGoods();
    GenerateAllGoods();
}

void TruckEntity::ChangeGoods(std::string_view itemID, int change)
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!kernel || !kernel->Exists(m_TruckObject))
        return;
    if (change > 0)
        AddGoodsItem(itemID, change);
    else if (change < 0)
        RemoveGoodsItem(itemID, -change);
}

void TruckEntity::ReleaseAllGoods()
{
    // The name list and the area are emptied together, because an index into one is used as an
    // index into the other.
    m_GoodsStackList.clear();
    // Each model goes back to the instance pool.
    if (ItemStackArea* goods = m_GoodsArea.get())
        goods->Clear();
}

void TruckEntity::GenerateAllGoods()
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    const DruneEngine::RecordPtr record =
        kernel ? kernel->FindRecord(m_TruckObject, TruckModule::TRUCK_GOODS_REC) : DruneEngine::RecordPtr();
    for (int row = 0; record && row < record->rowCount(); ++row)
        AddGoodsItem(record->GetString(row, TruckGoodsRecCol::ItemID), record->GetInt(row, TruckGoodsRecCol::CurNum));
}

// A name is listed only when the area accepted its model. That keeps entry i and model i the same
// piece, which RemoveGoodsItem depends on; pieces the area refuses are simply not shown.
void TruckEntity::AddGoodsItem(std::string_view itemID, int count)
{
    ItemStackArea* goods = m_GoodsArea.get();
    for (int i = 0; goods && i < count; ++i) {
        if (goods->PushItem(itemID))
            m_GoodsStackList.emplace_back(itemID);
    }
}

void TruckEntity::RemoveGoodsItem(std::string_view itemID, int count)
{
    ItemStackArea* goods = m_GoodsArea.get();
    // Searches from the top of the pile, so erasing an entry does not shift those still to be
    // looked at. Taking one A from [A, B, A, B] skips the B at index 3, removes the A at 2 and
    // leaves [A, B, B]. A count larger than the pile holds ends quietly at the bottom.
    for (int index = static_cast<int>(m_GoodsStackList.size()) - 1; index >= 0 && count > 0; --index) {
        if (m_GoodsStackList[static_cast<std::size_t>(index)] != itemID)
            continue;
        // The area gives up the model before it is despawned, so it does not keep a piece that has
        // gone back to the pool.
        if (Engine::Node* model = goods ? goods->RemoveItem(index) : nullptr)
            Engine::InstancePool::Despawn(model);
        m_GoodsStackList.erase(m_GoodsStackList.begin() + index);
        --count;
    }
}

// ---- Engine hooks

void TruckEntity::OnDestroy()
{
    ReleaseAllGoods();
}

void TruckEntity::OnTriggerStay(Engine::Collider& other)
{
    // The truck's own body lies in the sphere and is reported on every step; counted against the interval it would
    // shut the player out for good.
    for (const Engine::Node* at = &other.node(); at; at = at->parent()) {
        if (at == &node())
            return;
    }
    const double now = Engine::Time::time();
    // The physics step reports a lasting contact again and again; at an interval of 0.1 s this
    // lets through about ten tries a second.
    if (now - m_LastTriggerTime < m_TriggerInterval)
        return;
    m_LastTriggerTime = now;
    ObjectID role;
    if (!Helper::IsIdlePlayer(other.node(), role))
        return;
    if (TruckModule* trucks = truckModule())
        trucks->PutInOneItem(role, m_TruckObject);
}

void TruckEntity::OnUpdate()
{
    const float dt = Engine::Time::deltaTime();
    // The three road states are handled before the bay is looked up, because they must go on
    // without one: a leaving truck has already given its bay up. A change of state takes effect in
    // the next frame, as one step runs per call.
    if (m_State == MoveState::ToWait) {
        UpdateToWait(dt);
        return;
    }
    if (m_State == MoveState::Leave) {
        UpdateLeave(dt);
        return;
    }
    if (m_State == MoveState::LeaveToEnd) {
        UpdateLeaveToEnd(dt);
        return;
    }
    // Without a bay the truck stands still but keeps its state, so it carries on if the bay can be
    // found again.
    TruckPath* path = bay();
    if (!path)
        return;
    switch (m_State) {
    case MoveState::ToBackBegin: UpdateToBackBegin(*path, dt); break;
    case MoveState::ToBackMid: UpdateToBackMid(*path, dt); break;
    case MoveState::Backup: UpdateBackup(*path, dt); break;
    case MoveState::BackToStop: UpdateBackToStop(*path, dt); break;
    case MoveState::StopToBack: UpdateStopToBack(*path, dt); break;
    case MoveState::BackupLeave: UpdateBackupLeave(*path, dt); break;
    default: break;
    }
}

// ---- Motion states

void TruckEntity::UpdateToWait(float dt)
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    TruckPathMgr* roads = TruckPathMgr::S();
    if (!kernel || !roads)
        return;
    // The slot is read anew each frame, so a truck already rolling turns to its new place when the
    // line moves up.
    const Engine::Vec3 target = roads->GetWaitPoint(kernel->GetInt(m_TruckObject, "WaitPos")).position;
    // A truck already in state Wait is just closing up in the line and goes at the low speed.
    const bool movingUp = kernel->GetInt(m_TruckObject, TruckStateProp) == static_cast<int>(TruckState::Wait);
    if (!UpdateMoveToPos(target, movingUp ? m_MoveSpeedLow : m_MoveSpeed, dt, false, true))
        return;
    // The report may send this truck on at once.
    m_State = MoveState::None;
    SetTruckState(static_cast<int>(TruckState::Wait));
    if (TruckModule* trucks = truckModule())
        trucks->OnReachWaitPos();
}

void TruckEntity::UpdateToBackBegin(TruckPath& path, float dt)
{
    // The move comes first in the condition, so the truck drives up even to an occupied bay and
    // waits at the back-begin point. Standing there, the move reports arrival each frame until the
    // flag is cleared.
    if (!UpdateMoveToPoint(path.backBeginPoint(), m_MoveSpeedLow, dt, false, true) || path.isOccupied)
        return;
    m_State = MoveState::ToBackMid;
    path.EnableBackObstacle(true);
    // Claimed in the same step that saw the bay free, so that another truck updated later in the
    // frame finds it taken.
    path.isOccupied = true;
}

void TruckEntity::UpdateToBackMid(TruckPath& path, float dt)
{
    // The bay's own box never stops its truck's ray.
    path.EnableBackObstacle(false);
    const bool arrived = UpdateMoveToPoint(path.backPoint(), m_MoveSpeedLow, dt, false, true);
    path.EnableBackObstacle(true);
    if (!arrived)
        return;
    m_State = MoveState::Backup;
    // The rest has to be set on entering Backup, which counts it down before the first degree of
    // the turn.
    m_RestTime = RestBeforeTurn;
}

void TruckEntity::UpdateBackup(TruckPath& path, float dt)
{
    if (m_RestTime > 0) {
        m_RestTime -= dt;
        return;
    }
    if (!path.backPoint() || !path.backEndPoint() || !UpdateBackupMove(*path.backPoint(), *path.backEndPoint(), dt))
        return;
    m_State = MoveState::BackToStop;
    // The box stays off while the truck is parked, and UpdateStopToBack reads that as the sign
    // that the way out has not been checked yet.
    path.EnableBackObstacle(false);
}

void TruckEntity::UpdateBackToStop(TruckPath& path, float dt)
{
    // Reversing: the truck moves towards the stop point with its forward turned the opposite way,
    // and no ray is cast.
    if (!UpdateMoveToPoint(path.stopPoint(), m_BackSpeed, dt, true, false))
        return;
    m_State = MoveState::None;
    SetTruckState(static_cast<int>(TruckState::Parked));
}

void TruckEntity::UpdateStopToBack(TruckPath& path, float dt)
{
    // The way out is tested until no player or NPC overlaps the box. Switching the box on then
    // also marks the test as passed, so later frames go straight to the move.
    if (!path.isBackObstacleEnabled()) {
        if (IsHitBackObstacle(path))
            return;
        path.EnableBackObstacle(true);
    }
    if (UpdateMoveToPoint(path.backEndPoint(), m_BackSpeed, dt, false, false))
        m_State = MoveState::BackupLeave;
}

void TruckEntity::UpdateBackupLeave(TruckPath& path, float dt)
{
    if (!path.backPoint() || !path.backEndPoint() ||
        !UpdateBackupLeaveMove(*path.backPoint(), *path.backEndPoint(), dt))
        return;
    m_State = MoveState::Leave;
    path.EnableBackObstacle(false);
    // The bay is free from here on, and a truck waiting at its back-begin point can take it in its
    // next step.
    path.isOccupied = false;
    // The route is copied into the truck's own queue, since it is used up point by point while the
    // manager's list serves the other trucks. Without a manager the queue stays empty.
    m_LeavePoints.clear();
    m_LeavePoint.Reset();
    if (TruckPathMgr* roads = TruckPathMgr::S()) {
        for (const Base::Handle<Engine::Node>& point : roads->leavePath())
            m_LeavePoints.push_back(point);
    }
}

void TruckEntity::UpdateLeave(float dt)
{
    // Reaching a point empties the handle, and the next frame fetches the following one. A point
    // destroyed while the truck drives towards it empties the handle as well, so the truck goes on
    // to the next.
    if (!m_LeavePoint) {
        // A point destroyed since the path was read is passed over.
        while (!m_LeavePoints.empty() && !m_LeavePoint) {
            m_LeavePoint = m_LeavePoints.front();
            m_LeavePoints.pop_front();
        }
        if (!m_LeavePoint) {
            m_State = MoveState::LeaveToEnd;
            return;
        }
    }
    if (UpdateMoveToPoint(m_LeavePoint.get(), m_MoveSpeedLow, dt, false, true))
        m_LeavePoint.Reset();
}

void TruckEntity::UpdateLeaveToEnd(float dt)
{
    TruckPathMgr* roads = TruckPathMgr::S();
    if (!roads || !UpdateMoveToPoint(roads->leavePoint(), m_MoveSpeed, dt, false, true))
        return;
    // Set before the report, because this component may no longer exist when the call returns.
    m_State = MoveState::None;
    // Destroys the truck and makes it anew under its id.
    if (TruckModule* trucks = truckModule())
        trucks->OnTruckLeave(m_TruckObject);
}

// ---- Steps

bool TruckEntity::UpdateMoveToPoint(const Engine::Node* point, float speed, float dt, bool isBack, bool checkObstacle)
{
    return point && UpdateMoveToPos(point->position(), speed, dt, isBack, checkObstacle);
}

// At speed 5 and dt 0.02 a step is 0.1: with 0.06 left the truck moves 0.06 and has arrived, so it
// does not overshoot. While the ray is blocked the result is false, even if the destination lies
// within the step.
bool TruckEntity::UpdateMoveToPos(Engine::Vec3 destination, float speed, float dt, bool isBack, bool checkObstacle)
{
    Engine::Node& truck = *truckNode();
    const Engine::Vec3 p = truck.position();
    const Engine::Vec3 d = destination - p;
    // Must precede SetForward: on the spot there is no direction to face, and the truck keeps its
    // heading.
    if (glm::dot(d, d) < ArrivedDistanceSquared)
        return true;
    const float dist = glm::length(d);
    const Engine::Vec3 dir = dist > MinDirectionLength ? d / dist : Engine::Vec3(0);
    const float step = speed * dt;
    const bool arrived = dist <= step;
    const float move = std::min(dist, step);
    if (checkObstacle && IsHitObstacle(p, dir, move))
        return false;
    truck.SetForward(isBack ? -dir : dir);
    truck.SetPosition(p + dir * move);
    return arrived;
}

bool TruckEntity::IsHitObstacle(Engine::Vec3 position, Engine::Vec3 direction, float move) const
{
    if (direction == Engine::Vec3(0))
        return false;
    const Engine::Ray ray{position + Engine::Vec3(0, SensorHeight, 0), direction};
    // The ray is longer by the coming move, so the full sensor length is still clear once the step
    // is done.
    return Engine::Physics::Raycast(ray, m_SensorLength + move, QueryLayers::PlayerNpcAndObstacles).has_value();
}

bool TruckEntity::IsHitBackObstacle(const TruckPath& path) const
{
    const Engine::BoxCollider* box = path.backObstacle();
    if (!box)
        return false;
    const Engine::Node& at = box->node();
    // CheckBox works in world space with half extents, hence the transformed centre and the halved
    // size. The shape is read from the collider even while that is disabled, which is its state
    // whenever this test runs.
    return Engine::Physics::CheckBox(at.TransformPoint(box->center()), box->size() * 0.5f, at.rotation(),
                                     QueryLayers::PlayerAndNpc);
}

// The place follows from the heading, so the two cannot drift apart. With 60 degrees to go and a
// step of 1.2, theta is 1.2 - 60 + 90 = 31.2. Turning about Down must bring the truck nearer to
// the end point's forward, since the angle itself has no sign.
bool TruckEntity::UpdateBackupMove(const Engine::Node& backPoint, const Engine::Node& backEndPoint, float dt)
{
    Engine::Node& truck = *truckNode();
    const float b = AngleBetweenForwards(truck.forward(), backEndPoint.forward());
    const float step = m_SteerSpeed * dt;
    // The last step is cut to what remains, which brings theta to 90 and the truck to the end of
    // the arc.
    const float a = std::min(b, step);
    const Engine::Vec3 forward = Engine::AngleAxis(a, Down) * truck.forward();
    const float theta = std::clamp(a - b + RightAngle, 0.0f, RightAngle);
    truck.SetForward(forward);
    truck.SetPosition(CalcBackupPos(backPoint.position(), backEndPoint.position(), theta));
    return b < step;
}

// The same arc run backwards: theta is the angle still to go, falling from 90 at the back end
// point to 0 at the back point, and the turn is about Up instead of Down.
bool TruckEntity::UpdateBackupLeaveMove(const Engine::Node& backPoint, const Engine::Node& backEndPoint, float dt)
{
    Engine::Node& truck = *truckNode();
    const float b = AngleBetweenForwards(truck.forward(), backPoint.forward());
    const float step = m_SteerSpeed * dt;
    const float a = std::min(b, step);
    const Engine::Vec3 forward = Engine::AngleAxis(a, Engine::Axis::Up) * truck.forward();
    const float theta = std::clamp(b - a, 0.0f, RightAngle);
    truck.SetForward(forward);
    truck.SetPosition(CalcBackupPos(backPoint.position(), backEndPoint.position(), theta));
    return b < step;
}

} // namespace Brell
