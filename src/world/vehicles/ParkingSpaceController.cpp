/*
 * Lays a parking space's ground marker and runs the barrier arms on the truck road. A barrier
 * copies its box on enabling, takes its first pose without a swing and then polls the truck
 * module's list, comparing kernel truck states and positions with that copy. Only a changed
 * verdict starts a swing, and the obstacle follows when the swing completes.
 */
#include "world/vehicles/ParkingSpaceController.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "kernel/GameWorld.h"
#include "logic/TruckModule.h"
#include "shell/LocalHelper.h"
#include "world/vehicles/TruckPath.h"

namespace Brell {

using DruneEngine::ObjectID;

namespace {

constexpr float CheckSeconds = 0.2f;
constexpr Engine::Vec3 FlatOnGround{90, 0, 0};

TruckModule* FindTruckModule()
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    return kernel ? kernel->GetModule<TruckModule>() : nullptr;
}

TruckState StateOf(DruneEngine::IKernel& kernel, ObjectID truck)
{
    return static_cast<TruckState>(kernel.GetInt(truck, "TruckState"));
}

} // namespace

// ---- ParkingSpaceController

void ParkingSpaceController::Describe(Engine::Fields<ParkingSpaceController>& fields)
{
    fields.Inherit<BuildingController>()
        .Add("m_Area", &ParkingSpaceController::m_Area)
        .Add("m_XTruckPoint", &ParkingSpaceController::m_XTruckPoint)
        .Add("m_TruckPath", &ParkingSpaceController::m_TruckPath);
}

void ParkingSpaceController::OnObjectReady()
{
    BuildingController::OnObjectReady();
    RefreshArea();
}

// The lock area's y runs along the ground's z, so yMin goes into z and the marker keeps its own
// height. With xMin 4, yMin 7, width 3 and height 2 the marker gets x 4, z 7 and scale (3, 2, 1).
// Its local y carries the height because the 90 degree tilt lays that axis on the ground.
void ParkingSpaceController::RefreshArea()
{
    Engine::Node* area = m_Area.get();
    const std::optional<LockArea> lock = lockArea();
    if (!area || !lock)
        return;
    area->SetLocalPosition({lock->xMin, area->localPosition().y, lock->yMin});
    area->SetLocalEulerAngles(FlatOnGround);
    area->SetLocalScale({lock->width, lock->height, 1});
}

// ---- AutomaticBrake

void AutomaticBrake::Describe(Engine::Fields<AutomaticBrake>& fields)
{
    fields.Add("m_Brake", &AutomaticBrake::m_Brake)
        .Add("m_Obstacle", &AutomaticBrake::m_Obstacle)
        .Add("m_OpenAngles", &AutomaticBrake::m_OpenAngles)
        .Add("m_CloseAngles", &AutomaticBrake::m_CloseAngles)
        .Add("m_Duration", &AutomaticBrake::m_Duration)
        .Add("m_TriggerCollider", &AutomaticBrake::m_TriggerCollider)
        .Add("m_IsEnter", &AutomaticBrake::m_IsEnter);
}

void AutomaticBrake::OnEnable()
{
    // The collider is on just long enough to read its bounds and stays off afterwards. The checks
    // work on the copy, so moving the box has no effect until the next enabling.
    if (Engine::BoxCollider* box = m_TriggerCollider.get()) {
        box->SetEnabled(true);
        m_BoxBounds = box->bounds();
        box->SetEnabled(false);
    }
    // Needs the bounds taken above. It also sets the pose at once, which is why the repeating
    // check can start one interval later.
    InitBrakeState();
    StartRepeating({this, &AutomaticBrake::CheckBrakeState}, CheckSeconds, CheckSeconds);
}

void AutomaticBrake::OnDisable()
{
    CancelRepeating({this, &AutomaticBrake::CheckBrakeState});
}

bool AutomaticBrake::IsOpenBrake() const
{
    return m_IsEnter ? IsEnterOpenBrake() : IsLeaveOpenBrake();
}

void AutomaticBrake::InitBrakeState()
{
    m_IsClose = !IsOpenBrake();
    RefreshAnim(m_IsClose, 0);
}

bool AutomaticBrake::IsTruckInRange(ObjectID truck) const
{
    return m_BoxBounds.Contains(LocalHelper::GetPosition(truck));
}

// A truck in state ToPark opens the barrier whether or not a space is free, whereas trucks in
// Enter or Wait need a free one. Two waiting trucks in the box with no free space leave it closed;
// a third in ToPark opens it. Without module or kernel it counts as closed.
bool AutomaticBrake::IsEnterOpenBrake() const
{
    TruckModule* trucks = FindTruckModule();
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!trucks || !kernel)
        return false;
    int waiting = 0;
    for (const ObjectID truck : trucks->truckList()) {
        const TruckState state = StateOf(*kernel, truck);
        const bool counts = state == TruckState::Enter || state == TruckState::Wait || state == TruckState::ToPark;
        if (!counts || !IsTruckInRange(truck))
            continue;
        if (state == TruckState::ToPark)
            return true;
        ++waiting;
    }
    return waiting > 0 && trucks->ExistsFreeParkingSpace();
}

bool AutomaticBrake::IsLeaveOpenBrake() const
{
    TruckModule* trucks = FindTruckModule();
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!trucks || !kernel)
        return false;
    for (const ObjectID truck : trucks->truckList()) {
        if (StateOf(*kernel, truck) == TruckState::Leave && IsTruckInRange(truck))
            return true;
    }
    return false;
}

void AutomaticBrake::CheckBrakeState()
{
    const bool isClose = !IsOpenBrake();
    // Without this early return the swing would be started afresh on every check and the arm would
    // hardly get anywhere.
    if (isClose == m_IsClose)
        return;
    // Flips as the swing starts, so isClose() tells where the arm is heading and not where it
    // stands.
    m_IsClose = isClose;
    RefreshAnim(isClose, m_Duration);
}

void AutomaticBrake::RefreshAnim(bool isClose, float duration)
{
    Engine::Node* brake = m_Brake.get();
    const Engine::Vec3 angles = isClose ? m_CloseAngles : m_OpenAngles;
    // The running swing is ended before a new one or a direct pose, so that two do not turn the
    // same arm.
    if (brake)
        Engine::Tweens::Kill(*brake);
    // With no arm or no duration there is no swing to wait for, so the obstacle changes at once.
    if (!brake || duration <= 0) {
        if (brake)
            brake->SetLocalEulerAngles(angles);
        ShowObstacle(isClose);
        return;
    }
    // The callback holds a handle and not a bare pointer because the barrier may be destroyed
    // during the swing. It captures the verdict of this swing, not the member, which may have
    // changed since.
    Engine::Tweens::RotateLocal(*brake, angles, duration)
        .OnComplete([self = Base::Handle<AutomaticBrake>(this), isClose] {
            if (self)
                self->ShowObstacle(isClose);
        });
}

void AutomaticBrake::ShowObstacle(bool show)
{
    if (Engine::Node* obstacle = m_Obstacle.get())
        obstacle->SetActive(show);
}

} // namespace Brell
