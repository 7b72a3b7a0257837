#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "world/buildings/BuildingController.h"

namespace Engine {
class BoxCollider;
class Node;
} // namespace Engine

namespace Brell {

class TruckPath;

// The controller of a parking space: a building whose bay takes one order truck and whose forklift starts and ends
// its rounds at the home point. Its ground marker lies over the building's lock area.
class ParkingSpaceController : public BuildingController {
public:
    static void Describe(Engine::Fields<ParkingSpaceController>& fields);

    TruckPath* truckPath() const { return m_TruckPath.get(); }
    Engine::Node* xTruckPoint() const { return m_XTruckPoint.get(); }

    // The building's readiness, then the marker.
    void OnObjectReady() override;

    // Lays the marker flat over the lock area; nothing without a marker or a lock area.
    void RefreshArea();

private:
    Base::Handle<Engine::Node> m_Area;
    Base::Handle<Engine::Node> m_XTruckPoint;
    Base::Handle<TruckPath> m_TruckPath;
};

// A barrier arm on the truck road. Every 0.2 s it looks at the trucks inside its box: an entry barrier opens for a
// truck on its way to a bay, or for one in line while a bay is free; an exit barrier opens for a leaving truck.
class AutomaticBrake : public Engine::Component {
public:
    static void Describe(Engine::Fields<AutomaticBrake>& fields);

    bool isClose() const { return m_IsClose; }
    bool IsOpenBrake() const;
    void InitBrakeState();
    // The truck's position, or the origin without a body, lies in the box taken on enabling.
    bool IsTruckInRange(DruneEngine::ObjectID truck) const;
    void CheckBrakeState();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsEnterOpenBrake() const;
    bool IsLeaveOpenBrake() const;
    void RefreshAnim(bool isClose, float duration);
    // The obstacle changes only when a swing is done.
    void ShowObstacle(bool show);

    Base::Handle<Engine::Node> m_Brake;
    Base::Handle<Engine::Node> m_Obstacle;
    Engine::Vec3 m_OpenAngles{0, 0, 0};
    Engine::Vec3 m_CloseAngles{-90, 0, 0};
    float m_Duration = 0.5f;
    Base::Handle<Engine::BoxCollider> m_TriggerCollider;
    bool m_IsEnter = false;
    bool m_IsClose = false;
    Engine::Bounds m_BoxBounds;
};

} // namespace Brell
