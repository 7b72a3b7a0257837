/*
 * Keeps two queues of carriers at a building and moves goods for whoever stands first in each.
 * Joining or leaving a queue sorts it by distance and rewrites the waiting spots; the timed update
 * then serves the two fronts, first taking out and then putting in. Store and bag records change
 * at once during a service, and the flights only decide when a unit becomes visible. SetInfo has
 * to supply the stores and OnAwake the modules before a service does anything.
 */
#include "world/buildings/GOCCanPortage.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "shell/LocalHelper.h"
#include "world/buildings/ItemFlights.h"
#include "world/buildings/StoreMono.h"

#include <algorithm>
#include <limits>

namespace Brell {

using namespace DruneEngine;
using Engine::Vec3;

namespace {

constexpr float ServiceSeconds = 0.1f;

// Stores are kept as component handles, so the interface is cast across to the component here and
// back again in outStore and CollectPutStores. A store that is no component becomes null and then
// counts as absent.
Base::Handle<Engine::Component> HandleOf(IStore* store)
{
    return dynamic_cast<Engine::Component*>(store);
}

} // namespace

void GOCCanPortage::OnAwake()
{
    GOComponentBase::OnAwake();
    m_BuildingModule = m_Kernel->GetModule<BuildingModule>();
    m_BagModule = m_Kernel->GetModule<BagModule>();
}

void GOCCanPortage::SetInfo(Engine::Node* outPoint, Engine::Node* putPoint, ITakeOutStore* outStore,
                            std::vector<IPutInStore*> putStores)
{
    m_OutPos = outPoint;
    m_PutPos = putPoint;
    m_OutStore = HandleOf(outStore);
    m_PutStoreList.clear();
    for (IPutInStore* store : putStores)
        m_PutStoreList.push_back(HandleOf(store));
}

ITakeOutStore* GOCCanPortage::outStore() const
{
    return dynamic_cast<ITakeOutStore*>(m_OutStore.get());
}

std::vector<IPutInStore*> GOCCanPortage::putStores() const
{
    std::vector<IPutInStore*> stores;
    CollectPutStores(stores);
    return stores;
}

// Stores that have gone are left out, so the result can be shorter than the list given to SetInfo.
void GOCCanPortage::CollectPutStores(std::vector<IPutInStore*>& stores) const
{
    stores.clear();
    for (const auto& handle : m_PutStoreList) {
        if (auto* store = dynamic_cast<IPutInStore*>(handle.get()))
            stores.push_back(store);
    }
}

std::string GOCCanPortage::outItemID() const
{
    const ITakeOutStore* store = outStore();
    return store ? store->itemID() : std::string();
}

// Assumes that each carrier ahead fills its bag: with 10 units and free space of 4 and 3 ahead, 3
// are left for the role. A role that is not queued counts as standing behind the whole queue. The
// result can be negative: 5 units would give -2 here.
int GOCCanPortage::GetOutItemCount(ObjectID role)
{
    const ITakeOutStore* store = outStore();
    int count = store ? store->GetItemCount() : 0;
    for (const ObjectID ahead : m_OutRoleList) {
        if (ahead == role)
            break;
        if (m_BagModule)
            count -= m_BagModule->GetFreeSpaceCount(ahead);
    }
    return count;
}

bool GOCCanPortage::HasOutItemFor(ObjectID role)
{
    // The count only falls along the queue, so it may stop at the first carrier that uses up what is left.
    const ITakeOutStore* store = outStore();
    int count = store ? store->GetItemCount() : 0;
    for (const ObjectID ahead : m_OutRoleList) {
        if (count <= 0 || ahead == role)
            break;
        if (m_BagModule)
            count -= m_BagModule->GetFreeSpaceCount(ahead);
    }
    return count > 0;
}

// Returns the place after sorting, since a newcomer standing closer moves ahead: at distance 3 it
// gets index 1 between carriers at 2 and 5. A role that does not exist or is already queued gives
// -1, which keeps each role in the line once.
int GOCCanPortage::AddOutRole(ObjectID role)
{
    if (!m_Kernel->Exists(role) || std::ranges::find(m_OutRoleList, role) != m_OutRoleList.end())
        return -1;
    m_OutRoleList.push_back(role);
    RefreshPorterTargetPos(m_OutRoleList, m_OutPos.get(), OutLineStep);
    const auto at = std::ranges::find(m_OutRoleList, role);
    return static_cast<int>(at - m_OutRoleList.begin());
}

void GOCCanPortage::RemoveOutRole(ObjectID role)
{
    if (std::erase(m_OutRoleList, role) > 0)
        RefreshPorterTargetPos(m_OutRoleList, m_OutPos.get(), OutLineStep);
}

void GOCCanPortage::AddPutRole(ObjectID role)
{
    if (!m_Kernel->Exists(role) || std::ranges::find(m_PutRoleList, role) != m_PutRoleList.end())
        return;
    m_PutRoleList.push_back(role);
    RefreshPorterTargetPos(m_PutRoleList, m_PutPos.get(), PutLineStep);
}

void GOCCanPortage::RemovePutRole(ObjectID role)
{
    if (std::erase(m_PutRoleList, role) > 0)
        RefreshPorterTargetPos(m_PutRoleList, m_PutPos.get(), PutLineStep);
}

// The order is settled when someone joins or leaves, so walking carriers do not swap places in
// between. With the head at z 10 and a step of -1, the places lie at z 10, 9 and 8. Without a
// head, neither order nor spots change.
void GOCCanPortage::RefreshPorterTargetPos(std::vector<ObjectID>& roles, const Engine::Node* head, Vec3 step)
{
    if (!head)
        return;
    const Vec3 spot = head->position();
    // Stable, so that carriers at equal distances keep their order and the line does not flicker.
    std::ranges::stable_sort(roles, std::less<>(),
                             [&spot](ObjectID role) { return glm::distance(LocalHelper::GetPosition(role), spot); });
    for (std::size_t i = 0; i < roles.size(); ++i) {
        const float place = static_cast<float>(i);
        m_Kernel->SetFloat(roles[i], "ToTargetPosX", spot.x + step.x * place);
        m_Kernel->SetFloat(roles[i], "ToTargetPosY", 0);
        m_Kernel->SetFloat(roles[i], "ToTargetPosZ", spot.z + step.z * place);
    }
}

void GOCCanPortage::OnUpdate()
{
    if (m_CheckTime > 0) {
        m_CheckTime -= Engine::Time::deltaTime();
        return;
    }
    // Restarted before the unlock check, so a locked building is also asked only once per
    // interval. The frame that uses up the timer still returns: at 0.04 s a frame, three frames
    // count 0.1 down to -0.02 and the fourth serves.
    m_CheckTime = ServiceSeconds;
    if (!m_Kernel->GetBool(m_Self, "IsUnlock"))
        return;
    TakeOutService();
    PutInService();
}

void GOCCanPortage::TakeOutService()
{
    ITakeOutStore* store = outStore();
    if (!store || m_OutRoleList.empty() || !m_BagModule)
        return;
    // A copy, not a reference, because RemoveOutRole erases this entry from the list.
    const ObjectID role = m_OutRoleList.front();
    if (!m_Kernel->GetBool(role, "CanTakeOut"))
        return;
    // A full bag takes nothing, so that no unit leaves the store without a place to go.
    if (m_BagModule->IsExistFreeSpace(role)) {
        if (store->TakeOut(true)) {
            const std::string item = store->itemID();
            // The bag's record gets the unit now and ShowItem follows when the flight lands. The
            // callback copies role and item because it runs after this call has ended.
            m_BagModule->AddItem(role, item, false);
            if (auto* pile = dynamic_cast<StoreMono*>(store)) {
                Helper::PlayTakeOutAnimation(*pile, role, [role, item] { BagModule::S().ShowItem(role, item); });
            }
        }
    }
    // Tested again after the transfer, so a carrier whose last place was just filled leaves in the
    // same service, as does one that arrived full.
    if (!m_BagModule->IsExistFreeSpace(role))
        RemoveOutRole(role);
}

void GOCCanPortage::PutInService()
{
    if (m_PutRoleList.empty() || !m_BagModule)
        return;
    std::vector<IPutInStore*>& stores = m_ServiceStores;
    CollectPutStores(stores);
    if (stores.empty())
        return;
    const ObjectID role = m_PutRoleList.front();
    if (!m_Kernel->GetBool(role, "CanPut"))
        return;
    // Tested before anything is put in, so a carrier that hands over its last unit leaves the line
    // one service later.
    if (m_BagModule->IsBagEmpty(role)) {
        RemovePutRole(role);
        return;
    }
    for (IPutInStore* store : stores) {
        const std::string item = store->itemID();
        // Free space is tested first, because RemoveItem would otherwise take a unit from the bag
        // that the store has no room for.
        if (!store->IsExistFreeSpace() || !m_BagModule->RemoveItem(role, item))
            continue;
        store->PutIn(item, false);
        if (auto* pile = dynamic_cast<StoreMono*>(store)) {
            Helper::PlayPutInAnimation(*pile, role, [pile = Base::Handle<StoreMono>(pile), item] {
                if (StoreMono* target = pile.get())
                    target->ShowItem(item);
            });
        }
    }
}

// First finds the put-in store with the fewest units, then the activated building that hands out
// its item and has the most left for the role. Only a strictly better count replaces the current
// choice, so ties go to the first one found: with stores holding 4, 2 and 2 units, the second
// decides the item.
ObjectID GOCCanPortage::GetGoToTargetBuilding(ObjectID role)
{
    const std::vector<IPutInStore*> stores = putStores();
    if (!m_Kernel->Exists(role) || stores.empty() || !m_BuildingModule)
        return ObjectID::zero;
    const IPutInStore* fewest = stores.front();
    for (const IPutInStore* store : stores) {
        if (store->GetItemCount() < fewest->GetItemCount())
            fewest = store;
    }
    const std::string needed = fewest->itemID();
    ObjectID best;
    // Starts at the lowest int so that a building whose queue makes its count negative can still
    // be chosen.
    int bestCount = std::numeric_limits<int>::min();
    for (ObjectID child = m_Kernel->GetFirstChild(m_Kernel->GetScene()); !child.isZero();
         child = m_Kernel->GetNextChild(m_Kernel->GetScene())) {
        auto* candidate = m_Kernel->GetComponent<GOCCanPortage>(child);
        if (!candidate || candidate->outItemID() != needed ||
            m_BuildingModule->GetBuildingState(BuildingModule::GetBuildingId(child)) != BuildingStateEnum::Activated)
            continue;
        const int count = candidate->GetOutItemCount(role);
        if (count > bestCount) {
            bestCount = count;
            best = child;
        }
    }
    return best;
}

// The module pointers are dropped too, so the services stay idle until OnAwake has fetched them
// again.
void GOCCanPortage::Reset2Cache()
{
    GOComponentBase::Reset2Cache();
    m_CheckTime = 0;
    m_OutPos = nullptr;
    m_PutPos = nullptr;
    m_OutStore = nullptr;
    m_PutStoreList.clear();
    m_BagModule = nullptr;
    m_BuildingModule = nullptr;
    m_OutRoleList.clear();
    m_PutRoleList.clear();
}

} // namespace Brell
