/*
 * Moves a placed object towards one current destination, m_Dest, which client calls and server
 * messages both replace. Update turns the object, advances it by the rule for its mode and then
 * looks at the queue of server motions. A client path is walked leg by leg: StartClientMove takes
 * one way point, and OnReach calls it again until the path is used up. Server motions wait in
 * m_WaitingDests, and so can stops and relocations close enough to walk to, while jumps and
 * flights take effect directly.
 */
#include "kernel/motion/GameMotion.h"

#include "base/Statics.h"
#include "kernel/Const.h"
#include "kernel/GameWorld.h"
#include "kernel/host/ILocalSystem.h"
#include "kernel/host/ISceneMap.h"
#include "kernel/host/IServerLink.h"
#include "kernel/motion/PosUtil.h"
#include "kernel/objects/GameObject.h"

#include <cmath>

namespace DruneEngine {

namespace {

constexpr float FullTurn = 360;
constexpr float HalfTurn = 180;
constexpr float RequestRadiansPerDegree = 3.1415927f / HalfTurn;
constexpr int ValuesPerWayPoint = 3;

// Starting a client move.
constexpr float SourceSampleDistance = 0.5f;
constexpr float DestinationSampleDistance = 30;
constexpr float ShortestMove = 0.25f;

// Catching up with the server.
constexpr float CatchUpSpeed = 5;
constexpr float SlowestUsableSpeed = 1;
constexpr float CatchUpBoost = 1.4f;
constexpr float LongestCatchUpTime = 1;
constexpr float NearStopDistance = 2;
constexpr float SamePlaceDistance = 0.01f;

struct MotionOptions {
    bool useMotionOpt = true;
};

constinit Base::Static<MotionOptions> s_Options;

} // namespace

void GameMotion::Init(GameObject& self, ISceneMap& sceneMap, const OuterPost& pos, const OuterDest& dest)
{
    m_GameObject = &self;
    m_SceneMap = &sceneMap;
    // Set before ServerMoving, which reads it to decide whether an answer may be dropped.
    // ForceLocate has to come first as well, because the server handlers measure their distances
    // from m_Pos.
    m_CanOperateMotion = self.isMainPlayer() || self.isLocalCreated();
    ForceLocate(pos);
    ServerMoving(pos, dest);
}

void GameMotion::ForceLocate(const OuterPost& pos)
{
    SetLocation(pos.x, pos.y, pos.z, TranslateOrient(pos.orient));
}

void GameMotion::SetLocation(float x, float y, float z, float orient)
{
    MoveTo(x, y, z);
    TurnTo(orient);
    // Rotate runs at rest too, so an old target angle left here would turn the object away again
    // on the next Update.
    m_Dest.orient = m_Pos.orient;
    StopMove();
}

void GameMotion::MoveTo(float x, float y, float z)
{
    m_Pos = {x, y, z, m_Pos.orient};
    if (m_GameObject && m_GameObject->localObject())
        m_GameObject->localObject()->SetPostion(x, y, z);
}

void GameMotion::TurnTo(float orient)
{
    m_Pos.orient = NormalizeAngle(orient);
    if (m_GameObject && m_GameObject->localObject())
        m_GameObject->localObject()->SetOrient(m_Pos.orient);
}

void GameMotion::Raise(LogicEvent event)
{
    if (m_GameObject)
        m_GameObject->SendEvent(event);
}

float GameMotion::DistanceTo(const OuterDest& dest) const
{
    return Distance2D(m_Pos.x, m_Pos.z, dest.x, dest.z);
}

void GameMotion::Update(float deltaTime)
{
    if (!m_GameObject || m_GameObject->isLinked())
        return;
    // Turning doesn't depend on the mode, so a turn begun during a move goes on after the stop.
    Rotate(deltaTime);

    const float step = m_Dest.moveSpeed * deltaTime;
    if (m_Dest.mode == MotionMode::Motion)
        Walk(step);
    else if (m_Dest.mode == MotionMode::Fly)
        Fly(step);
    else if (m_Dest.mode == MotionMode::Jump)
        Jump(step, deltaTime);

    if (m_WaitingTime > 0)
        m_WaitingTime -= deltaTime;
    else if (CheckNeedStart())
        StartNextMotion();
}

void GameMotion::Rotate(float deltaTime)
{
    const float diff = m_Dest.orient - m_Pos.orient;
    if (std::abs(diff) <= EPSLON)
        return;
    const float step = (m_Dest.rotateSpeed > 0 ? m_Dest.rotateSpeed : ROTATE_SPEED) * deltaTime;
    // Takes the shorter way round. From 10 to 350 diff is 340, so the object turns down through 0,
    // where TurnTo wraps the angle; a diff of exactly 180 or -180 turns upwards.
    const bool backwards = diff > HalfTurn || (diff > -HalfTurn && diff < 0);
    TurnTo(std::abs(step) >= std::abs(diff) ? m_Dest.orient : m_Pos.orient + (backwards ? -step : step));
}

void GameMotion::Walk(float step)
{
    const float distance = DistanceTo(m_Dest);
    if (step >= distance || distance == 0) {
        MoveTo(m_Dest.x, m_Pos.y, m_Dest.z);
        OnReach();
        return;
    }
    // The fraction is of the way still left, which keeps the speed even: at distance 10 a step of
    // 2 gives 0.2, and at the remaining 8 it gives 0.25.
    const float part = step / distance;
    MoveTo(std::lerp(m_Pos.x, m_Dest.x, part), m_Pos.y, std::lerp(m_Pos.z, m_Dest.z, part));
}

void GameMotion::Fly(float step)
{
    const float distance = Distance3D(m_Pos.x, m_Pos.y, m_Pos.z, m_Dest.x, m_Dest.y, m_Dest.z);
    if (step >= distance || distance == 0) {
        MoveTo(m_Dest.x, m_Dest.y, m_Dest.z);
        StopMove();
        return;
    }
    const float part = step / distance;
    MoveTo(std::lerp(m_Pos.x, m_Dest.x, part), std::lerp(m_Pos.y, m_Dest.y, part), std::lerp(m_Pos.z, m_Dest.z, part));
}

void GameMotion::Jump(float step, float deltaTime)
{
    const float distance = DistanceTo(m_Dest);
    if (step >= distance || distance == 0) {
        MoveTo(m_Dest.x, m_Dest.y, m_Dest.z);
        StopMove();
        return;
    }
    const float part = step / distance;
    // Gravity changes the speed before the speed changes the height: a jumpSpeed of 10 with
    // gravity 20 and 0.1 s becomes 8 and lifts the object by 0.8. Arrival is judged on x and z
    // alone, and the height then snaps to the destination's.
    m_Dest.jumpSpeed -= m_Dest.gravity * deltaTime;
    MoveTo(std::lerp(m_Pos.x, m_Dest.x, part), m_Pos.y + m_Dest.jumpSpeed * deltaTime,
           std::lerp(m_Pos.z, m_Dest.z, part));
}

// StopMove would also drop the queued server motions, so while some wait the mode stays Motion and
// Update can go on to the next one.
void GameMotion::OnReach()
{
    if (std::ssize(m_ClientPathList) >= ValuesPerWayPoint)
        StartClientMove(m_Dest.moveSpeed, m_Dest.isFixOrient, m_Dest.orient);
    else if (!m_Dest.isFixOrient && m_WaitingDests.empty())
        StopMove();
}

// The queue and the waiting time are cleared even at rest, but OnStop is raised just when a move
// was running. The mode changes before the event, so a handler that calls StopMove again raises
// nothing more. m_Dest.orient stays, and Rotate finishes the turn.
void GameMotion::StopMove()
{
    m_WaitingDests.clear();
    m_LastMotionData.reset();
    m_WaitingTime = 0;
    if (m_Dest.mode == MotionMode::Stop)
        return;
    m_ClientPathList.clear();
    m_Dest.mode = MotionMode::Stop;
    m_IsInClientMoving = false;
    Raise(LogicEvent::OnStop);
}

void GameMotion::SetMotion(float x, float z, float orient, float rotateSpeed, float moveSpeed, bool isFixOrient)
{
    m_Dest = {.x = x,
              .z = z,
              .orient = NormalizeAngle(orient),
              .moveSpeed = moveSpeed,
              .rotateSpeed = rotateSpeed,
              .mode = MotionMode::Motion,
              .isFixOrient = isFixOrient};
    m_LastMoveSpeed = moveSpeed;
    Raise(x == m_Pos.x && z == m_Pos.z ? LogicEvent::OnRotate : LogicEvent::OnMotion);
}

void GameMotion::SetFly(float dx, float dy, float dz, float orient, float moveSpeed)
{
    m_Dest = {.x = dx,
              .y = dy,
              .z = dz,
              .orient = orient,
              .moveSpeed = moveSpeed,
              .rotateSpeed = ROTATE_SPEED,
              .mode = MotionMode::Fly};
    Raise(LogicEvent::OnMotion);
}

void GameMotion::SetJump(float dx, float dy, float dz, float /*orient*/, float moveSpeed, float jumpSpeed,
                         float gravity)
{
    m_Dest = {.x = dx,
              .y = dy,
              .z = dz,
              .orient = GetLineOrient(m_Pos.x, m_Pos.z, dx, dz),
              .moveSpeed = moveSpeed,
              .rotateSpeed = ROTATE_SPEED,
              .jumpSpeed = jumpSpeed,
              .gravity = gravity,
              .mode = MotionMode::Jump};
    Raise(LogicEvent::OnMotion);
}

// Needs a walkable start and end, and tries SamplePoint for either one that isn't. When no start
// is found, the request still goes out but nothing moves here and the result is false. A failed
// search leaves the path in use untouched, since the new one is built in a local list.
bool GameMotion::CheckMotion(float x, float y, float z, float radius, float moveSpeed, bool isFixOrient,
                             float fixOrient)
{
    if (!m_GameObject || m_GameObject->isLinked())
        return false;
    OuterPost from = m_Pos;
    if (!m_SceneMap->CanWalk(from.x, from.y, from.z)) {
        if (!m_SceneMap->SamplePoint(m_Pos.x, m_Pos.y, m_Pos.z, SourceSampleDistance, from.x, from.y, from.z)) {
            SendMotionRequest(x, y, z, moveSpeed, isFixOrient, fixOrient);
            return false;
        }
        m_Pos.x = from.x;
        m_Pos.z = from.z;
    }
    if (!m_SceneMap->CanWalk(x, y, z) && !m_SceneMap->SamplePoint(x, y, z, DestinationSampleDistance, x, y, z))
        return false;
    if (Distance2D(from.x, from.z, x, z) < ShortestMove)
        return false;

    std::vector<float> path;
    if (!(radius > 0 ? m_SceneMap->FindPathWithRadius(from.x, from.y, from.z, x, y, z, radius, path)
                     : m_SceneMap->FindPath(from.x, from.y, from.z, x, y, z, path)))
        return false;
    m_ClientPathList = std::move(path);
    StartClientMove(moveSpeed, isFixOrient, fixOrient);
    return true;
}

void GameMotion::StartClientMove(float moveSpeed, bool isFixOrient, float fixOrient)
{
    if (std::ssize(m_ClientPathList) < ValuesPerWayPoint)
        return;
    m_IsInClientMoving = true;
    const float x = m_ClientPathList[0], y = m_ClientPathList[1], z = m_ClientPathList[2];
    m_ClientPathList.erase(m_ClientPathList.begin(), m_ClientPathList.begin() + ValuesPerWayPoint);
    if (moveSpeed <= 0)
        moveSpeed = m_Dest.moveSpeed;
    SetMotion(x, z, isFixOrient ? fixOrient : GetLineOrient(m_Pos.x, m_Pos.z, x, z), ROTATE_SPEED, moveSpeed,
              isFixOrient);
    SendMotionRequest(x, y, z, moveSpeed, isFixOrient, fixOrient);
}

bool GameMotion::Motion(float x, float y, float z, float moveSpeed)
{
    if (!m_GameObject || m_GameObject->isLinked())
        return false;
    m_ClientPathList.clear();
    SetMotion(x, z, GetLineOrient(m_Pos.x, m_Pos.z, x, z), ROTATE_SPEED, moveSpeed, false);
    SendMotionRequest(x, y, z, moveSpeed, false, 0);
    return true;
}

bool GameMotion::CheckRotate(float newOrient)
{
    m_IsInClientMoving = true;
    // The goal is the object's own place, so OnRotate is raised and the next Walk arrives at
    // distance 0, while Rotate does the turning. It also sets m_LastMoveSpeed to 0, a case that
    // TryMotionToStop handles with CatchUpSpeed.
    SetMotion(m_Pos.x, m_Pos.z, newOrient, ROTATE_SPEED, 0, false);
    SendStopRequest();
    return true;
}

bool GameMotion::CheckStop()
{
    if (!m_CanOperateMotion || !m_IsInClientMoving || m_Dest.mode == MotionMode::Stop)
        return false;
    StopMove();
    SendStopRequest();
    return true;
}

bool GameMotion::StopAt(float x, float y, float z)
{
    if (m_Dest.mode == MotionMode::Stop || m_IsInClientMoving)
        return false;
    MoveTo(x, y, z);
    StopMove();
    return true;
}

void GameMotion::StopClientMove()
{
    if (m_IsInClientMoving)
        StopMove();
}

void GameMotion::SendMotionRequest(float x, float y, float z, float moveSpeed, bool isFixOrient, float fixOrient)
{
    Send({.mode = MotionMode::Motion,
          .srcX = m_Pos.x,
          .srcY = m_Pos.y,
          .srcZ = m_Pos.z,
          .orient = isFixOrient ? fixOrient : m_Dest.orient * RequestRadiansPerDegree,
          .destX = x,
          .destY = y,
          .destZ = z,
          .speed = moveSpeed,
          .isFixOrient = isFixOrient});
}

void GameMotion::SendStopRequest()
{
    Send({.mode = MotionMode::Stop,
          .srcX = m_Pos.x,
          .srcZ = m_Pos.z,
          .orient = m_Dest.orient * RequestRadiansPerDegree});
}

void GameMotion::Send(const MoveRequest& request)
{
    // The order of the tests matters: Reset2Cache clears m_CanOperateMotion together with
    // m_GameObject, so a call that goes on after an event destroyed the owner ends here and
    // doesn't touch the null pointer. Objects created locally move without telling the server.
    if (m_CanOperateMotion && !m_GameObject->isLocalCreated())
        m_GameObject->gameWorld()->gameNetwork().RequestMove(request);
}

bool GameMotion::GetMotionDestination(float& x, float& z, float& orient, bool& isFixOrient) const
{
    if (!GetMotionDestinationInStage(x, z, orient, isFixOrient))
        return false;
    if (std::ssize(m_ClientPathList) >= ValuesPerWayPoint) {
        // The path holds x, y, z triples, so with six values x comes from index 3 and z from index
        // 5. The orient stays that of the current leg.
        x = *(m_ClientPathList.end() - ValuesPerWayPoint);
        z = m_ClientPathList.back();
    }
    return true;
}

bool GameMotion::GetMotionDestinationInStage(float& x, float& z, float& orient, bool& isFixOrient) const
{
    const bool isMoving = m_Dest.mode != MotionMode::Stop;
    const OuterDest dest = isMoving ? m_Dest : OuterDest();
    x = dest.x;
    z = dest.z;
    orient = dest.orient;
    isFixOrient = dest.isFixOrient;
    return isMoving;
}

float GameMotion::GetTime() const
{
    return m_GameObject ? m_GameObject->gameWorld()->localSystem().GetTime() : 0;
}

void GameMotion::ServerMoving(const OuterPost& pos, OuterDest dest)
{
    dest.orient = TranslateOrient(dest.orient);
    // An answer to this client's own stop or motion is dropped, as applying it would end the
    // client move that is still running. Jumps, flights and relocations are applied even when they
    // are answers.
    const bool answersOwnRequest = dest.isClientRequest() && m_CanOperateMotion;
    switch (dest.mode) {
    case MotionMode::Stop:
        if (!answersOwnRequest)
            OnServerStop(pos, dest);
        break;
    case MotionMode::Motion:
        if (!answersOwnRequest)
            OnServerMotion(pos, dest);
        break;
    case MotionMode::Jump: OnServerJump(dest); break;
    case MotionMode::Fly: OnServerFly(dest); break;
    case MotionMode::Locate: OnServerLocate(pos, dest); break;
    default: break;
    }
}

void GameMotion::OnServerStop(const OuterPost& pos, const OuterDest& dest)
{
    // The flag is cleared without StopMove, so the mode and the destination survive for
    // TryMotionToStop to compare, and no OnStop is raised yet.
    if (std::exchange(m_IsInClientMoving, false))
        m_ClientPathList.clear();
    if (!TryMotionToStop(pos, dest))
        SetLocation(dest.x, dest.y, dest.z, dest.orient);
}

bool GameMotion::TryMotionToStop(const OuterPost& pos, OuterDest dest)
{
    const float distance = DistanceTo(dest);
    const bool isHeadingThere =
        m_Dest.mode == MotionMode::Motion && Distance2D(m_Dest.x, m_Dest.z, dest.x, dest.z) < EPSLON;
    if (isHeadingThere && distance < NearStopDistance)
        return true;
    const float speed = m_LastMoveSpeed < SlowestUsableSpeed ? CatchUpSpeed : m_LastMoveSpeed;
    if (distance < EPSLON || distance / speed > LongestCatchUpTime)
        return false;
    m_WaitingTime = 0;
    m_WaitingDests.clear();
    dest.mode = MotionMode::Motion;
    dest.moveSpeed = speed * CatchUpBoost;
    AddServerMotion(pos, dest);
    return true;
}

void GameMotion::OnServerMotion(const OuterPost& pos, const OuterDest& dest)
{
    StopClientMove();
    AddServerMotion(pos, dest);
    if (!dest.isClientRequest())
        m_WaitingTime = 0;
}

void GameMotion::OnServerFly(const OuterDest& dest)
{
    StopClientMove();
    SetFly(dest.x, dest.y, dest.z, dest.orient, dest.moveSpeed);
}

void GameMotion::OnServerJump(const OuterDest& dest)
{
    StopClientMove();
    SetJump(dest.x, dest.y, dest.z, dest.orient, dest.moveSpeed, dest.jumpSpeed, dest.gravity);
}

void GameMotion::OnServerLocate(const OuterPost& pos, OuterDest dest)
{
    const float distance = DistanceTo(dest);
    if (distance < SamePlaceDistance) {
        StopMove();
        m_Dest.rotateSpeed = ROTATE_SPEED;
        m_Dest.orient = dest.orient;
        return;
    }
    StopClientMove();
    dest.moveSpeed = std::max(m_Dest.moveSpeed, CatchUpSpeed);
    if (distance / dest.moveSpeed > LongestCatchUpTime) {
        SetLocation(dest.x, dest.y, dest.z, dest.orient);
        return;
    }
    StopMove();
    AddServerMotion(pos, dest);
}

void GameMotion::AddServerMotion(const OuterPost& pos, const OuterDest& dest)
{
    if (m_WaitingDests.size() >= MAX_WAIT_DEST_SIZE)
        m_WaitingDests.erase(m_WaitingDests.begin());
    m_WaitingDests.push_back({pos, dest});
    if (m_Dest.mode != MotionMode::Motion && m_WaitingDests.size() == 1)
        m_WaitingTime = MAX_WAIT_MOTION_TIME;
    else if (CheckNeedStart())
        StartNextMotion();
}

bool GameMotion::CheckNeedStart() const
{
    if (m_WaitingDests.empty())
        return false;
    if (!s_Options->useMotionOpt)
        return true;
    if (m_WaitingTime > 0)
        return false;
    if (m_Dest.mode != MotionMode::Motion || !m_LastMotionData)
        return true;
    // Compares distances from where the last motion began: if the server saw it start at x 0 and
    // the next one at x 6, an object at 4 walks on and one at 6 changes over, which keeps it from
    // cutting the corner.
    const OuterPost& start = m_LastMotionData->pos;
    const OuterPost& next = m_WaitingDests.front().pos;
    return Distance2D(start.x, start.z, m_Pos.x, m_Pos.z) >= Distance2D(start.x, start.z, next.x, next.z);
}

// The queue must not be empty; both callers ask CheckNeedStart first. The entry is removed before
// SetMotion, as its event may clear the queue. rotateSpeed is still in radians here, unlike
// orient, which ServerMoving converted; a rate of 0 makes Rotate use ROTATE_SPEED.
void GameMotion::StartNextMotion()
{
    m_LastMotionData = m_WaitingDests.front();
    m_WaitingDests.erase(m_WaitingDests.begin());
    const OuterDest dest = m_LastMotionData->dest;
    SetMotion(dest.x, dest.z, dest.orient, std::abs(dest.rotateSpeed * Const::RAD_TO_DEG), dest.moveSpeed, false);
}

void GameMotion::SetUseMotionOpt(bool on)
{
    s_Options->useMotionOpt = on;
}

float GameMotion::NormalizeAngle(float angle)
{
    // fmod keeps the sign, so -90 needs the added turn to become 270, while 725 gives 5 at once.
    angle = std::fmod(angle, FullTurn);
    if (angle < 0)
        angle += FullTurn;
    // A tiny negative angle rounds up to a full turn; a NaN fails the test too.
    return angle < FullTurn ? angle : 0;
}

float GameMotion::TranslateOrient(float radians)
{
    return NormalizeAngle(radians * Const::RAD_TO_DEG);
}

// x goes first into atan2, which puts +z at 0: a step of (-1, 0) gives -90 and comes out as 270.
// Points that coincide have no direction and give 0.
float GameMotion::GetLineOrient(float x1, float z1, float x2, float z2)
{
    return Distance2D(x1, z1, x2, z2) < EPSLON ? 0 : TranslateOrient(std::atan2(x2 - x1, z2 - z1));
}

float GameMotion::Distance2D(float x1, float z1, float x2, float z2)
{
    return PosUtil::Distance2D(x1, z1, x2, z2);
}

float GameMotion::Distance3D(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return std::hypot(x1 - x2, y1 - y2, z1 - z2);
}

// m_Dest is emptied before StopMove, so the mode is already Stop and the call just clears the
// queue, the last motion and the time, with no event.
void GameMotion::Reset2Cache()
{
    m_GameObject = nullptr;
    m_SceneMap = nullptr;
    m_Pos = {};
    m_Dest = {};
    m_CanOperateMotion = m_IsInClientMoving = false;
    m_ClientPathList.clear();
    m_LastMoveSpeed = 0;
    StopMove();
}

} // namespace DruneEngine
