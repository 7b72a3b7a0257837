#pragma once

#include "world/buildings/BuildingController.h"

#include <vector>

namespace Brell {

class BagModule;
class BuildingTrigger;
class StoreMono;

// A factory: one or two input stores, an output store, the player's hand-in and take-out spots and the carriers'
// points. Once activated it puts its production component on the building object, which runs the machines.
class FactoryBuildingController : public BuildingController {
public:
    // The building's fields, "m_InStores", "m_OutStore", "m_InTrigger", "m_OutTrigger", "m_MainTrigger",
    // "m_EnterPoint", "m_ExitPoint", "m_XTruckIndex".
    static void Describe(Engine::Fields<FactoryBuildingController>& fields);

    void OnObjectReady() override;

    // The hand-in spot of carrier n; 0 and 1 share the first, and the spots spread along world x.
    Engine::Vec3 GetCarryInPos(int n) const;
    int xTruckIndex() const { return m_XTruckIndex; }
    std::vector<StoreMono*> inStores() const;
    StoreMono* outStore() const { return m_OutStore.get(); }
    // The spot of the upgrade bubble: the hand-in and take-out spots are the workers' too.
    Engine::Node* playerPad() const override;

protected:
    void OnAwake() override;
    void OnRefreshBuilding(BuildingStateEnum state) override;

    // The player's spots; each takes the other collider.
    virtual void EnterTriggerIn(Engine::Collider& other);
    virtual void StayTriggerIn(Engine::Collider& other);
    virtual void ExitTriggerIn(Engine::Collider& other);
    virtual void EnterTriggerOut(Engine::Collider& other);
    virtual void StayTriggerOut(Engine::Collider& other);
    virtual void ExitTriggerOut(Engine::Collider& other);

private:
    void Initialise();
    // The shared throttle of both spots, counted in physics steps; true when this step may move goods.
    bool Tick();
    void ShowInBubbles(bool show);

    std::vector<Base::Handle<StoreMono>> m_InStores;
    Base::Handle<StoreMono> m_OutStore;
    Base::Handle<BuildingTrigger> m_InTrigger;
    Base::Handle<BuildingTrigger> m_OutTrigger;
    Base::Handle<BuildingTrigger> m_MainTrigger;
    Base::Handle<Engine::Node> m_EnterPoint;
    Base::Handle<Engine::Node> m_ExitPoint;
    int m_XTruckIndex = 0;
    float m_TickTriggerTime = 0.1f;
    BagModule* m_BagModule = nullptr;
};

class FactoryBuildingController_Normal final : public FactoryBuildingController {};

} // namespace Brell
