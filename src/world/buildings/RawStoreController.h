#pragma once

#include "engine/core/Math.h"
#include "world/buildings/BuildingController.h"
#include "world/roles/Workplaces.h"

#include <deque>

namespace Brell {

class BagModule;
class BuildingTrigger;
class StoreMono;

// The wood store at the forest's edge. Lumberjacks queue to hand in their logs, one log every 0.1 s, serving each
// until its bag is empty; the player hands in and takes out by standing idle in its two spots; porters fetch through
// its carrier component.
class RawStoreController : public ModelBuildingController, public IWoodStore {
public:
    // The building's fields, "m_StoreMono", "m_InTrigger", "m_OutTrigger", "m_MainTrigger", "m_StoreTrigger" and
    // "m_MineableGroupMgr" (the store's grove).
    static void Describe(Engine::Fields<RawStoreController>& fields);

    // The hand-in spot of lumberjack n; 0 and 1 share the first spot, and the spots spread along world x.
    Engine::Vec3 GetCarryInPos(int n) const override;
    // No duplicate check: a role queued twice is served twice.
    void AddToWaitPutQueue(DruneEngine::ObjectID role) override;
    // Hands one item from the role's bag into the store; true when one moved.
    bool PutInItem(DruneEngine::ObjectID role);

    StoreMono* storeMono() const { return m_StoreMono.get(); }
    MineableGroupMgr* grove() const override { return m_MineableGroupMgr.get(); }
    DruneEngine::ObjectID putRole() const { return m_PutRole; }

    void OnObjectReady() override;
    // The spot of the upgrade bubble: the hand-in and take-out spots are the workers' too.
    Engine::Node* playerPad() const override;

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ServeQueue();
    void OnPlayerPutIn(Engine::Collider& other);
    void OnPlayerTakeOut(Engine::Collider& other);
    void TellFull(DruneEngine::IKernel& kernel, DruneEngine::ObjectID player);
    void ShowStoreBubble(Engine::Collider& other);
    void HideStoreBubble(Engine::Collider& other);
    // The shared throttle of both spots, on scaled game time.
    bool Throttled();

    Base::Handle<StoreMono> m_StoreMono;
    Base::Handle<BuildingTrigger> m_InTrigger;
    Base::Handle<BuildingTrigger> m_OutTrigger;
    Base::Handle<BuildingTrigger> m_MainTrigger;
    Base::Handle<BuildingTrigger> m_StoreTrigger;
    Base::Handle<MineableGroupMgr> m_MineableGroupMgr;
    BagModule* m_BagModule = nullptr;
    double m_CheckTime = 0;
    // When the player bringing this store's goods was last told that it is full.
    double m_ToldFullAt = -1e9;
    std::deque<DruneEngine::ObjectID> m_WaitPutQueue;
    DruneEngine::ObjectID m_PutRole;
};

} // namespace Brell
