#pragma once

#include "kernel/containers/ICacheAble.h"
#include "kernel/hooks/LogicEvent.h"
#include "kernel/motion/MotionTypes.h"

#include <optional>
#include <vector>

namespace DruneEngine {

class GameObject;
class ISceneMap;
struct MoveRequest;

// The position of a placed object, and the moves that this client or a server starts on it. The OnMotion, OnRotate and
// OnStop events may destroy the owner; the motion is then reset, and what is left of the call does nothing.
class GameMotion final : public ICacheAble {
public:
    static constexpr float ROTATE_SPEED = 720; // degrees per second
    static constexpr float EPSLON = 0.00001f;
    static constexpr float MAX_WAIT_MOTION_TIME = 0.1f;
    static constexpr std::size_t MAX_WAIT_DEST_SIZE = 16;

    // These three take angles in radians.
    void Init(GameObject& self, ISceneMap& sceneMap, const OuterPost& pos, const OuterDest& dest);
    void ForceLocate(const OuterPost& pos);
    void ServerMoving(const OuterPost& pos, OuterDest dest);

    // From here on angles are in degrees.
    void SetLocation(float x, float y, float z, float orient);
    void Update(float deltaTime);

    // Walks along a path that the map finds. True also when that path is empty.
    bool CheckMotion(float x, float y, float z, float radius, float moveSpeed, bool isFixOrient, float fixOrient);
    // Walks in a straight line.
    bool Motion(float x, float y, float z, float moveSpeed);
    bool CheckRotate(float newOrient);
    // Stops a move of this client.
    bool CheckStop();
    // Stops any other move, at that point.
    bool StopAt(float x, float y, float z);
    void StopMove();

    MotionMode motionMode() const { return m_Dest.mode; }
    float moveSpeed() const { return m_Dest.moveSpeed; }
    // The end of the path, and of its current leg. False at rest.
    bool GetMotionDestination(float& x, float& z, float& orient, bool& isFixOrient) const;
    bool GetMotionDestinationInStage(float& x, float& z, float& orient, bool& isFixOrient) const;
    float GetTime() const;

    // On by default: a queued server motion starts only once the object has caught up with the one before.
    static void SetUseMotionOpt(bool on);

    // Each gives degrees in [0, 360), with +z at 0 and +x at 90; 0 for what is not a number.
    static float NormalizeAngle(float angle);
    static float TranslateOrient(float radians);
    static float GetLineOrient(float x1, float z1, float x2, float z2);
    static float Distance2D(float x1, float z1, float x2, float z2);
    static float Distance3D(float x1, float y1, float z1, float x2, float y2, float z2);

    void Reset2Cache() override;

private:
    struct MotionData {
        OuterPost pos; // where the server saw the object
        OuterDest dest;
    };

    void MoveTo(float x, float y, float z);
    void TurnTo(float orient);
    void Raise(LogicEvent event);
    float DistanceTo(const OuterDest& dest) const;

    void Rotate(float deltaTime);
    void Walk(float step);
    void Fly(float step);
    void Jump(float step, float deltaTime);
    void OnReach();

    void SetMotion(float x, float z, float orient, float rotateSpeed, float moveSpeed, bool isFixOrient);
    // A server's flight or jump; the orient of a jump is the way to its destination, whatever is given.
    void SetFly(float dx, float dy, float dz, float orient, float moveSpeed);
    void SetJump(float dx, float dy, float dz, float orient, float moveSpeed, float jumpSpeed, float gravity);
    void StartClientMove(float moveSpeed, bool isFixOrient, float fixOrient);
    void StopClientMove();
    void SendMotionRequest(float x, float y, float z, float moveSpeed, bool isFixOrient, float fixOrient);
    void SendStopRequest();
    void Send(const MoveRequest& request);

    void OnServerStop(const OuterPost& pos, const OuterDest& dest);
    void OnServerMotion(const OuterPost& pos, const OuterDest& dest);
    void OnServerLocate(const OuterPost& pos, OuterDest dest);
    void OnServerFly(const OuterDest& dest);
    void OnServerJump(const OuterDest& dest);
    bool TryMotionToStop(const OuterPost& pos, OuterDest dest);
    void AddServerMotion(const OuterPost& pos, const OuterDest& dest);
    bool CheckNeedStart() const;
    void StartNextMotion();

    GameObject* m_GameObject = nullptr;
    OuterPost m_Pos;
    OuterDest m_Dest;
    float m_WaitingTime = 0;
    std::vector<MotionData> m_WaitingDests;
    std::optional<MotionData> m_LastMotionData;
    float m_LastMoveSpeed = 0;
    ISceneMap* m_SceneMap = nullptr;
    bool m_CanOperateMotion = false;
    bool m_IsInClientMoving = false;
    std::vector<float> m_ClientPathList; // x, y and z of each way point still ahead
};

} // namespace DruneEngine
