/*
 * Holds the places trucks drive to, and builds chains of points along a quarter ellipse. A
 * TruckPath takes no action itself: the trucks read its points, switch its obstacle box and set
 * its occupied flag. TruckPathMgr is reached through S() and supplies the waiting line and the way
 * out. EllipsePath needs Rebuild before its inner points are read, because centre and half axes
 * are kept as fields; Generate runs both steps in order.
 */
#include "world/vehicles/TruckPath.h"

#include "base/Statics.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "world/vehicles/ParkingSpaceController.h"

#include <algorithm>
#include <cmath>

namespace Brell {

namespace {

// Held as a handle, so a destroyed manager reads as empty and S() looks for another.
constinit Base::Static<Base::Handle<TruckPathMgr>> s_Instance;

constexpr float DegToRad = 0.017453292f;
constexpr float RightAngle = 90;
constexpr float MinForwardLength = 1e-5f;

} // namespace

// ---- TruckPath

void TruckPath::Describe(Engine::Fields<TruckPath>& fields)
{
    fields.Add("m_StopPoint", &TruckPath::m_StopPoint)
        .Add("m_BackPoint", &TruckPath::m_BackPoint)
        .Add("m_BackBeginPoint", &TruckPath::m_BackBeginPoint)
        .Add("m_BackEndPoint", &TruckPath::m_BackEndPoint)
        .Add("m_BackObstacle", &TruckPath::m_BackObstacle)
        .Add("isOccupied", &TruckPath::isOccupied);
}

void TruckPath::EnableBackObstacle(bool enable)
{
    if (Engine::BoxCollider* box = m_BackObstacle.get())
        box->SetEnabled(enable);
}

// A path without a box reads as off, so a leaving truck goes through the check of the way out
// again in each frame of StopToBack.
bool TruckPath::isBackObstacleEnabled() const
{
    const Engine::BoxCollider* box = m_BackObstacle.get();
    return box && box->enabled();
}

// ---- TruckPathMgr

void TruckPathMgr::Describe(Engine::Fields<TruckPathMgr>& fields)
{
    fields.Add("m_ParkingSpaces", &TruckPathMgr::m_ParkingSpaces)
        .Add("m_EnterPoint", &TruckPathMgr::m_EnterPoint)
        .Add("m_LeavePoint", &TruckPathMgr::m_LeavePoint)
        .Add("m_LeavePath", &TruckPathMgr::m_LeavePath)
        .Add("m_WaitPoint", &TruckPathMgr::m_WaitPoint)
        .Add("m_WaitOffset", &TruckPathMgr::m_WaitOffset);
}

// Searches the scenes while no manager is known, which covers calls made before its OnAwake. The
// result is null if there is none, and the next call searches again.
TruckPathMgr* TruckPathMgr::S()
{
    Base::Handle<TruckPathMgr>& instance = *s_Instance;
    if (!instance)
        instance = Base::Handle<TruckPathMgr>(Engine::Scenes::FindComponent<TruckPathMgr>());
    return instance.get();
}

void TruckPathMgr::OnAwake()
{
    *s_Instance = Base::Handle<TruckPathMgr>(this);
}

// Slot 0 is the wait point itself. With the point at (10, 0, 0) and an offset of (0, 0, -6), slot
// 2 lies at (10, 0, -12). Without a wait point the line starts at the origin.
TruckPathMgr::Pose TruckPathMgr::GetWaitPoint(int slot) const
{
    const Engine::Node* wait = m_WaitPoint.get();
    if (!wait)
        return {m_WaitOffset * static_cast<float>(slot), Engine::Vec3(0)};
    return {wait->position() + m_WaitOffset * static_cast<float>(slot), wait->eulerAngles()};
}

const std::vector<Base::Handle<Engine::Node>>& TruckPathMgr::leavePath()
{
    // The children are read once, at the first call, and ones added later are not picked up. The
    // flag is set even when there is no path node, so the list then stays empty.
    if (!m_LeavePointsBuilt) {
        m_LeavePointsBuilt = true;
        if (const Engine::Node* path = m_LeavePath.get()) {
            for (Engine::Node& point : path->children())
                m_LeavePoints.emplace_back(&point);
        }
    }
    return m_LeavePoints;
}

// ---- EllipsePath

void EllipsePath::Describe(Engine::Fields<EllipsePath>& fields)
{
    fields.Add("m_StartPoint", &EllipsePath::m_StartPoint)
        .Add("m_EndPoint", &EllipsePath::m_EndPoint)
        .Add("m_PointRoot", &EllipsePath::m_PointRoot)
        .Add("m_SegNum", &EllipsePath::m_SegNum)
        .Add("m_Quadrant", &EllipsePath::m_Quadrant)
        .Add("m_Inverse", &EllipsePath::m_Inverse)
        .Add("m_Center", &EllipsePath::m_Center)
        .Add("m_A", &EllipsePath::m_A)
        .Add("m_B", &EllipsePath::m_B);
}

void EllipsePath::GetPoint(int index, Engine::Vec3& position, Engine::Vec3& forward) const
{
    // The two ends are taken from their nodes, and the curve is evaluated strictly between them.
    // That also keeps EvaluatePointAt from dividing by a segment count of zero. A missing end node
    // gives zero vectors.
    const Engine::Node* end = index <= 0 ? startPoint() : index >= m_SegNum ? endPoint() : nullptr;
    if (index > 0 && index < m_SegNum) {
        EvaluatePointAt(index, position, forward);
        return;
    }
    position = end ? end->position() : Engine::Vec3(0);
    forward = end ? end->forward() : Engine::Vec3(0);
}

void EllipsePath::Generate()
{
    Rebuild();
    GeneratePoints();
}

void EllipsePath::Rebuild()
{
    const Engine::Vec3 s = m_StartPoint ? m_StartPoint->position() : Engine::Vec3(0);
    const Engine::Vec3 e = m_EndPoint ? m_EndPoint->position() : Engine::Vec3(0);
    const bool firstOrThird = m_Quadrant == Quadrant::First || m_Quadrant == Quadrant::Third;
    // The centre is the corner where the axes through the two ends meet. With start (3, 0, 0), end
    // (0, 0, 4) and the first quadrant it is the origin, and the half axes are 3 and 4. A missing
    // end counts as the origin.
    m_Center = firstOrThird ? Engine::Vec3(e.x, 0, s.z) : Engine::Vec3(s.x, 0, e.z);
    m_A = std::abs(s.x - e.x);
    m_B = std::abs(s.z - e.z);
}

Engine::Vec3 EllipsePath::Calculate(float angle) const
{
    angle = std::clamp(angle - std::floor(angle / RightAngle) * RightAngle, 0.0f, RightAngle);
    if (angle >= RightAngle)
        return {0, 0, m_B};
    const float t = std::tan(angle * DegToRad);
    // Intersects the ray z = t * x with the ellipse. For half axes 6 and 8 at 45 degrees, x is 1 /
    // sqrt(1/36 + 1/64) = 4.8, and z is the same.
    const float x = std::sqrt(1 / (1 / (m_A * m_A) + t * t / (m_B * m_B)));
    return {x, 0, t * x};
}

// Calculate knows a single quarter; its point is turned about the centre by 90, 180 or 270 degrees
// for the other quadrants. With m_Inverse the quarter is run through from its far end.
Engine::Vec3 EllipsePath::Evaluate(float t) const
{
    const float theta = t < 0 ? 0 : std::min(t, 1.0f) * RightAngle;
    const Engine::Vec3 v = m_Inverse ? Calculate(RightAngle - theta) : Calculate(theta);
    switch (m_Quadrant) {
    case Quadrant::Second: return m_Center + Engine::Vec3(-v.z, 0, v.x);
    case Quadrant::Third: return m_Center + Engine::Vec3(-v.x, 0, -v.z);
    case Quadrant::Fourth: return m_Center + Engine::Vec3(v.z, 0, -v.x);
    case Quadrant::First: break;
    }
    return m_Center + v;
}

void EllipsePath::EvaluatePointAt(int index, Engine::Vec3& position, Engine::Vec3& forward) const
{
    const float t = static_cast<float>(index) / static_cast<float>(m_SegNum);
    position = Evaluate(t);
    // The direction comes from comparing the point with one slightly earlier on the curve: for
    // index 5 of 10 that is t 0.5 against 0.495. It therefore points along the travel, and is zero
    // if the two nearly coincide.
    const Engine::Vec3 back = position - Evaluate(t - t / 100);
    const float length = glm::length(back);
    forward = length > MinForwardLength ? back / length : Engine::Vec3(0);
}

void EllipsePath::Clear()
{
    Engine::Node* root = m_PointRoot.get();
    if (!root)
        return;
    // Runs backwards because taking a marker out of the root shortens the child list.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        Engine::Node& marker = root->child(i);
        // Out of the root at once, so that the new markers are its only children; freed at the end of the frame.
        marker.SetParent(nullptr);
        marker.Destroy();
    }
}

void EllipsePath::GeneratePoints()
{
    // Old markers go even when the start point is missing and no new ones can be made.
    Clear();
    Engine::Node* root = m_PointRoot.get();
    const Engine::Node* model = m_StartPoint.get();
    if (!root || !model)
        return;
    // Ten segments give nine markers, 1 to 9, since the start and end nodes already mark the ends.
    // A count below 2 gives none.
    for (int index = 1; index < m_SegNum; ++index) {
        Engine::Vec3 position;
        Engine::Vec3 forward;
        EvaluatePointAt(index, position, forward);
        Engine::Node& marker = model->Clone(root);
        marker.SetName("Point");
        marker.SetPosition(position);
        marker.SetForward(forward);
    }
}

} // namespace Brell
