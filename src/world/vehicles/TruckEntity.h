#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "kernel/values/ObjectID.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Node;
}

namespace Brell {

class ItemStackArea;
class ParkingSpaceController;
class TruckModule;
class TruckPath;

// An order truck in the world. The truck module decides what the truck does next and keeps its state; this component
// carries it out: it drives the truck to its slot in the waiting line, to its bay, backs it in along a quarter ellipse,
// and later drives it out and away. On the road it looks ahead and stops for anything in the way. It shows the loaded
// goods on the truck bed, and while the truck is parked it lets an idle player beside it hand in items one at a time.
// It keeps nothing that is saved.
class TruckEntity : public Engine::Component {
public:
    // The height above the truck's origin at which it looks ahead for obstacles.
    static constexpr float SensorHeight = 0.5f;

    enum class MoveState {
        None,
        ToWait,
        ToBackBegin,
        ToBackMid,
        Backup,
        BackToStop,
        StopToBack,
        BackupLeave,
        Leave,
        LeaveToEnd
    };

    static void Describe(Engine::Fields<TruckEntity>& fields);

    // Operations of the truck module

    // Rebuilds the goods pile and, for a truck restored as parked, claims its bay.
    void SetObject(DruneEngine::ObjectID truck);
    bool IsIdle() const { return m_State == MoveState::None; }
    void MoveToWait() { m_State = MoveState::ToWait; }
    // Stands still where it is; the bay it may hold stays as it is.
    void Stop() { m_State = MoveState::None; }
    // Without the parking space's controller the bay states stand still.
    void MoveToPark(DruneEngine::ObjectID parkingSpace);
    void LeavePark(DruneEngine::ObjectID parkingSpace);
    // The hand-in trigger is on exactly while the truck is parked.
    void RefreshState();
    void RefreshGoods();
    // Applies a change of one item's loaded count to the pile.
    void ChangeGoods(std::string_view itemID, int change);

    MoveState state() const { return m_State; }
    DruneEngine::ObjectID truckObject() const { return m_TruckObject; }
    ItemStackArea* itemArea() const { return m_GoodsArea.get(); }
    Engine::Node* headPos() const { return m_HeadPos.get(); }
    // The item of each model on the bed, bottom first.
    const std::vector<std::string>& goodsStackList() const { return m_GoodsStackList; }

protected:
    void OnUpdate() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnDestroy() override;

private:
    // The motion step of each state.
    void UpdateToWait(float dt);
    void UpdateToBackBegin(TruckPath& path, float dt);
    void UpdateToBackMid(TruckPath& path, float dt);
    void UpdateBackup(TruckPath& path, float dt);
    void UpdateBackToStop(TruckPath& path, float dt);
    void UpdateStopToBack(TruckPath& path, float dt);
    void UpdateBackupLeave(TruckPath& path, float dt);
    void UpdateLeave(float dt);
    void UpdateLeaveToEnd(float dt);

    // Moves the truck straight towards the destination; true on arrival. A blocked ray holds it where it is.
    bool UpdateMoveToPos(Engine::Vec3 destination, float speed, float dt, bool isBack, bool checkObstacle);
    bool UpdateMoveToPoint(const Engine::Node* point, float speed, float dt, bool isBack, bool checkObstacle);
    bool IsHitObstacle(Engine::Vec3 position, Engine::Vec3 direction, float move) const;
    bool IsHitBackObstacle(const TruckPath& path) const;
    bool UpdateBackupMove(const Engine::Node& backPoint, const Engine::Node& backEndPoint, float dt);
    bool UpdateBackupLeaveMove(const Engine::Node& backPoint, const Engine::Node& backEndPoint, float dt);

    void ReleaseAllGoods();
    void GenerateAllGoods();
    void AddGoodsItem(std::string_view itemID, int count);
    void RemoveGoodsItem(std::string_view itemID, int count);

    Engine::Node* truckNode() const;
    TruckPath* bay() const;
    void SetTruckState(int state);
    TruckModule* truckModule() const;

    Base::Handle<ItemStackArea> m_GoodsArea;
    float m_SensorLength = 0;
    Base::Handle<Engine::Node> m_HeadPos;
    float m_TriggerInterval = 0.1f;
    double m_LastTriggerTime = 0;
    DruneEngine::ObjectID m_TruckObject;
    float m_MoveSpeed = 10;
    float m_MoveSpeedLow = 5;
    float m_BackSpeed = 3;
    float m_SteerSpeed = 60;
    MoveState m_State = MoveState::None;
    std::deque<Base::Handle<Engine::Node>> m_LeavePoints;
    Base::Handle<Engine::Node> m_LeavePoint;
    float m_RestTime = 0;
    Base::Handle<ParkingSpaceController> m_ParkingSpace;
    std::vector<std::string> m_GoodsStackList;
};

// Where a truck on the quarter ellipse between the bay's back point and back-end point stands when θ degrees of the
// turn are done; the height is always 0.
Engine::Vec3 CalcBackupPos(Engine::Vec3 backPoint, Engine::Vec3 endPoint, float theta);

// The angle between two directions in degrees, as the trucks turn by it; 0 for vectors too short to have a direction.
float AngleBetweenForwards(Engine::Vec3 a, Engine::Vec3 b);

} // namespace Brell
