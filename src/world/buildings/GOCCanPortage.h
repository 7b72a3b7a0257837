#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "shell/GOComponentBase.h"
#include "world/roles/Workplaces.h"

#include <string>
#include <vector>

namespace Brell {

class BagModule;
class BuildingModule;
class IPutInStore;
class ITakeOutStore;

// The carriers' side of a store or factory: two lines of carriers, those who take goods out and those who put goods
// in. It writes each carrier's spot into its "ToTargetPosX/Y/Z" and serves the head of each line every 0.1 s once the
// carrier has set "CanTakeOut" or "CanPut": one unit between the store records and the carrier's bag per store.
class GOCCanPortage final : public GOComponentBase, public IOutBuilding, public IPutBuilding {
public:
    // Each line runs straight from its head, a metre a place along world z: the take-out line towards -z, the put
    // line towards +z.
    static constexpr Engine::Vec3 OutLineStep{0, 0, -1};
    static constexpr Engine::Vec3 PutLineStep{0, 0, 1};

    // The stores are engine components of the owning building.
    void SetInfo(Engine::Node* outPoint, Engine::Node* putPoint, ITakeOutStore* outStore,
                 std::vector<IPutInStore*> putStores);

    // The item of the store carriers take from.
    std::string outItemID() const;
    int GetOutItemCount(DruneEngine::ObjectID role) override;
    bool HasOutItemFor(DruneEngine::ObjectID role) override;
    int AddOutRole(DruneEngine::ObjectID role) override;
    void RemoveOutRole(DruneEngine::ObjectID role) override;
    void AddPutRole(DruneEngine::ObjectID role) override;
    void RemovePutRole(DruneEngine::ObjectID role) override;
    // The activated building whose carrier side hands out what this one needs most, with the most units left for the
    // role; zero when there is none.
    DruneEngine::ObjectID GetGoToTargetBuilding(DruneEngine::ObjectID role) override;

    void Reset2Cache() override;

    // The heads of the two lines.
    const Engine::Node* outPoint() const { return m_OutPos.get(); }
    const Engine::Node* putPoint() const { return m_PutPos.get(); }
    const std::vector<DruneEngine::ObjectID>& outRoles() const { return m_OutRoleList; }
    const std::vector<DruneEngine::ObjectID>& putRoles() const { return m_PutRoleList; }

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    void RefreshPorterTargetPos(std::vector<DruneEngine::ObjectID>& roles, const Engine::Node* head, Engine::Vec3 step);
    void TakeOutService();
    void PutInService();
    ITakeOutStore* outStore() const;
    std::vector<IPutInStore*> putStores() const;
    // The same, into `stores`.
    void CollectPutStores(std::vector<IPutInStore*>& stores) const;

    std::vector<DruneEngine::ObjectID> m_OutRoleList;
    std::vector<DruneEngine::ObjectID> m_PutRoleList;
    Base::Handle<Engine::Node> m_OutPos;
    Base::Handle<Engine::Node> m_PutPos;
    // The stores are engine components, which may go before this one.
    Base::Handle<Engine::Component> m_OutStore;
    std::vector<Base::Handle<Engine::Component>> m_PutStoreList;
    // Kept for its capacity: the stores that a frame's putting in goes through.
    std::vector<IPutInStore*> m_ServiceStores;
    float m_CheckTime = 0;
    BagModule* m_BagModule = nullptr;
    BuildingModule* m_BuildingModule = nullptr;
};

} // namespace Brell
