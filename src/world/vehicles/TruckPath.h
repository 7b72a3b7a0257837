#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class BoxCollider;
class Node;
} // namespace Engine

namespace Brell {

class ParkingSpaceController;

// One parking bay: the four points a truck drives through as it backs in, the box that keeps people out while it
// turns, and whether a truck holds the bay.
class TruckPath : public Engine::Component {
public:
    static void Describe(Engine::Fields<TruckPath>& fields);

    // Null when the scene left them unset.
    Engine::Node* stopPoint() const { return m_StopPoint.get(); }
    Engine::Node* backPoint() const { return m_BackPoint.get(); }
    Engine::Node* backBeginPoint() const { return m_BackBeginPoint.get(); }
    // Its forward is the heading of a truck in the bay.
    Engine::Node* backEndPoint() const { return m_BackEndPoint.get(); }
    Engine::BoxCollider* backObstacle() const { return m_BackObstacle.get(); }

    bool isOccupied = false;

    void EnableBackObstacle(bool enable);
    bool isBackObstacleEnabled() const;

protected:
    // The box starts switched off.
    void OnStart() override { EnableBackObstacle(false); }

private:
    Base::Handle<Engine::Node> m_StopPoint;
    Base::Handle<Engine::Node> m_BackPoint;
    Base::Handle<Engine::Node> m_BackBeginPoint;
    Base::Handle<Engine::Node> m_BackEndPoint;
    Base::Handle<Engine::BoxCollider> m_BackObstacle;
};

// The scene's directory of the truck roads: the parking spaces in the order they are served, the entry point, the
// waiting line, the leave path and its final point.
class TruckPathMgr : public Engine::Component {
public:
    static void Describe(Engine::Fields<TruckPathMgr>& fields);

    // The instance that woke last; otherwise the first one found in the scene. Null when there is none.
    static TruckPathMgr* S();

    struct Pose {
        Engine::Vec3 position{0};
        Engine::Vec3 eulerAngles{0};
    };

    const std::vector<Base::Handle<ParkingSpaceController>>& parkingSpaces() const { return m_ParkingSpaces; }
    Engine::Node* enterPoint() const { return m_EnterPoint.get(); }
    Engine::Node* leavePoint() const { return m_LeavePoint.get(); }

    // Slot 0 is the wait point itself; slot n lies n offsets behind it, in world axes, without bound.
    Pose GetWaitPoint(int slot) const;
    // The children of the leave path, in child order, as they were on first use.
    const std::vector<Base::Handle<Engine::Node>>& leavePath();

protected:
    void OnAwake() override;

private:
    std::vector<Base::Handle<ParkingSpaceController>> m_ParkingSpaces;
    Base::Handle<Engine::Node> m_EnterPoint;
    Base::Handle<Engine::Node> m_LeavePoint;
    Base::Handle<Engine::Node> m_LeavePath;
    Base::Handle<Engine::Node> m_WaitPoint;
    Engine::Vec3 m_WaitOffset{0, 0, -5};
    std::vector<Base::Handle<Engine::Node>> m_LeavePoints;
    bool m_LeavePointsBuilt = false;
};

// A layout aid for the scene: lays marker copies of the start point along a quarter ellipse between two points. The
// trucks work out their own curve; nothing calls this while the game runs.
class EllipsePath : public Engine::Component {
public:
    enum class Quadrant { First, Second, Third, Fourth };

    static void Describe(Engine::Fields<EllipsePath>& fields);

    Engine::Node* startPoint() const { return (m_Inverse ? m_EndPoint : m_StartPoint).get(); }
    Engine::Node* endPoint() const { return (m_Inverse ? m_StartPoint : m_EndPoint).get(); }
    int segmentNum() const { return m_SegNum; }

    // Index 0 and below is the start point, segmentNum and above the end point. Zero without the points.
    void GetPoint(int index, Engine::Vec3& position, Engine::Vec3& forward) const;

    // Rebuild, then lay the markers of the inner indices under the point root.
    void Generate();
    // The centre and semi-axes from the two points as they stand, whatever the direction.
    void Rebuild();
    // Takes the markers away from the point root and destroys them.
    void Clear();

    // The point of the first quadrant at that angle in degrees, relative to the centre; angles wrap every 90.
    Engine::Vec3 Calculate(float angle) const;
    // The world point at t in [0, 1] along the chosen quadrant and direction.
    Engine::Vec3 Evaluate(float t) const;
    void EvaluatePointAt(int index, Engine::Vec3& position, Engine::Vec3& forward) const;

private:
    void GeneratePoints();

    Base::Handle<Engine::Node> m_StartPoint;
    Base::Handle<Engine::Node> m_EndPoint;
    Base::Handle<Engine::Node> m_PointRoot;
    int m_SegNum = 64;
    Quadrant m_Quadrant = Quadrant::First;
    bool m_Inverse = false;
    Engine::Vec3 m_Center{0};
    float m_A = 0;
    float m_B = 0;
};

} // namespace Brell
