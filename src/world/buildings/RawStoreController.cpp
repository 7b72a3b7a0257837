/*
 * Moves units between role bags and one building's store along two routes. A repeating timer
 * serves the queue of waiting roles, while trigger callbacks bound in OnObjectReady serve the
 * player. Every hand-in takes the unit out of the bag, puts it into the store record hidden, and
 * reveals it when its flight animation lands. Both routes do nothing until OnAwake has found the
 * bag module and the store handle resolves.
 */
#include "world/buildings/RawStoreController.h"

#include "engine/core/Time.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "logic/LogicLinks.h"
#include "logic/YardGuide.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/CarryInPos.h"
#include "world/buildings/GOCCanPortage.h"
#include "world/buildings/ItemFlights.h"
#include "world/buildings/StoreMono.h"
#include "world/roles/RoleHelper.h"
#include "world/roles/TreeController.h"

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr float QueueSeconds = 0.1f;
constexpr double PlayerSeconds = 0.1;

// Shows the unit in the store once its flight lands.
Helper::FlightDone ShowInStore(StoreMono& store, std::string item)
{
    // The flight outlives this call, so the closure owns its copy of the item ID and reaches the
    // store through a handle, doing nothing when the handle yields null.
    return [store = Base::Handle<StoreMono>(store), item = std::move(item)] {
        if (StoreMono* target = store.get())
            target->ShowItem(item);
    };
}

} // namespace

void RawStoreController::Describe(Engine::Fields<RawStoreController>& fields)
{
    fields.Inherit<BuildingController>()
        .Add("m_StoreMono", &RawStoreController::m_StoreMono)
        .Add("m_InTrigger", &RawStoreController::m_InTrigger)
        .Add("m_OutTrigger", &RawStoreController::m_OutTrigger)
        .Add("m_MainTrigger", &RawStoreController::m_MainTrigger)
        .Add("m_StoreTrigger", &RawStoreController::m_StoreTrigger)
        .Add("m_MineableGroupMgr", &RawStoreController::m_MineableGroupMgr);
}

void RawStoreController::OnAwake()
{
    ModelBuildingController::OnAwake();
    if (IKernel* kernel = GameWorld::gameKernel())
        m_BagModule = kernel->GetModule<BagModule>();
}

void RawStoreController::OnEnable()
{
    ModelBuildingController::OnEnable();
    // OnDisable cancels with the same object and method pair, so the two must be changed together.
    StartRepeating({this, &RawStoreController::ServeQueue}, 0, QueueSeconds);
}

void RawStoreController::OnDisable()
{
    ModelBuildingController::OnDisable();
    CancelRepeating({this, &RawStoreController::ServeQueue});
}

void RawStoreController::OnObjectReady()
{
    ModelBuildingController::OnObjectReady();
    IKernel* kernel = GameWorld::gameKernel();
    StoreMono* store = m_StoreMono.get();
    // The store is bound before the triggers get their callbacks below, because every hand-in and
    // take-out asks it for its item ID.
    if (const TDBuilding* row = TDBuildingTable::GetData(m_UID); row && store)
        store->SetInfo(m_ObjectID, row->inStoreItem1());
    if (kernel) {
        // The take-out spot goes first and the hand-in spot second, with null for a missing
        // trigger. The same store is passed alone and as the only entry of the put-in list.
        if (auto* portage = kernel->AddComponent<GOCCanPortage>(m_ObjectID, true)) {
            std::vector<IPutInStore*> putStores;
            if (store)
                putStores.push_back(store);
            portage->SetInfo(m_OutTrigger ? &m_OutTrigger->node() : nullptr,
                             m_InTrigger ? &m_InTrigger->node() : nullptr, store, std::move(putStores));
        }
    }
    if (BuildingTrigger* trigger = m_MainTrigger.get()) {
        trigger->onEnter = {this, &RawStoreController::ShowUpgradeDesc};
        trigger->onExit = {this, &RawStoreController::HideUpgradeDesc};
    }
    if (BuildingTrigger* trigger = m_StoreTrigger.get()) {
        trigger->onEnter = {this, &RawStoreController::ShowStoreBubble};
        trigger->onExit = {this, &RawStoreController::HideStoreBubble};
    }
    // Stay callbacks repeat while the player stands in a spot, so both handlers go through
    // Throttled to space out the units.
    if (BuildingTrigger* trigger = m_InTrigger.get())
        trigger->onStay = {this, &RawStoreController::OnPlayerPutIn};
    if (BuildingTrigger* trigger = m_OutTrigger.get())
        trigger->onStay = {this, &RawStoreController::OnPlayerTakeOut};
}

Engine::Node* RawStoreController::playerPad() const
{
    const BuildingTrigger* trigger = m_MainTrigger.get();
    return trigger ? &trigger->node() : nullptr;
}

Engine::Vec3 RawStoreController::GetCarryInPos(int n) const
{
    // Without a hand-in trigger the spots are laid out around the building's own position.
    const BuildingTrigger* spot = m_InTrigger.get();
    return PairedCarryInPos(spot ? spot->node().position() : node().position(), n);
}

void RawStoreController::AddToWaitPutQueue(ObjectID role)
{
    m_WaitPutQueue.push_back(role);
}

void RawStoreController::ServeQueue()
{
    // A zero m_PutRole means nobody is being served. A role is taken and served in the same tick:
    // with 3 matching logs, nothing else in the bag and room in the store, it hands in on ticks 1,
    // 2 and 3, is cleared on tick 3, and the next role starts on tick 4.
    if (m_PutRole.isZero() && !m_WaitPutQueue.empty()) {
        m_PutRole = m_WaitPutQueue.front();
        m_WaitPutQueue.pop_front();
    }
    if (m_PutRole.isZero() || !m_BagModule)
        return;
    // The result is not needed: after a failed hand-in, such as to a full store, a role with goods
    // left stays current and is tried again next tick, while the others wait behind it.
    PutInItem(m_PutRole);
    if (m_BagModule->IsBagEmpty(m_PutRole))
        m_PutRole = ObjectID::zero;
}

bool RawStoreController::PutInItem(ObjectID role)
{
    StoreMono* store = m_StoreMono.get();
    // Room is checked before the bag is touched, because nothing here puts a removed item back.
    if (!store || !m_BagModule || !store->IsExistFreeSpace())
        return false;
    const std::optional<VarList> removed = m_BagModule->RemoveItem(role, store->itemID());
    if (!removed)
        return false;
    const std::string item = removed->GetString(0);
    // The hidden unit takes up its place in the record at once, so later hand-ins see the reduced
    // space while the model is still flying.
    store->PutIn(item, false);
    Helper::PlayPutInAnimation(*store, role, ShowInStore(*store, item));
    return true;
}

bool RawStoreController::Throttled()
{
    const double now = Engine::Time::time();
    // Only a call that passes stamps the time, so refused calls do not lengthen the wait: after a
    // pass at 5.0, a call at 5.05 is refused and one at 5.2 passes. Passing uses up the turn, so
    // callers test this last.
    if (now - m_CheckTime < PlayerSeconds)
        return true;
    m_CheckTime = now;
    return false;
}

void RawStoreController::OnPlayerPutIn(Engine::Collider& other)
{
    ObjectID player;
    StoreMono* store = m_StoreMono.get();
    IKernel* kernel = GameWorld::gameKernel();
    // The idle player first, so that the head porter standing in a spot cannot use up the throttle.
    if (!store || !kernel || !m_BagModule || !Helper::IsIdlePlayer(other, player) || Throttled())
        return;
    store->ShowCapacity(true, 0);
    VarList building;
    building << m_ObjectID;
    // A full store leaves the bag as it is. The command goes out on each throttled pass, while the
    // message in TellFull has its own longer pause.
    if (!store->IsExistFreeSpace()) {
        KernelExtend::CommandDynamic(*kernel, CommandID::OnPlayerCarryFullStore, building);
        TellFull(*kernel, player);
        return;
    }
    const std::optional<VarList> removed = m_BagModule->RemoveItem(player, store->itemID());
    if (!removed)
        return;
    const std::string item = removed->GetString(0);
    // Listeners get the item ID, the amount 1 and the building, and only when the store accepted
    // the unit.
    if (store->PutIn(item, false)) {
        VarList carried;
        carried << item << 1 << m_ObjectID;
        KernelExtend::CommandDynamic(*kernel, CommandID::OnPlayerCarry, carried);
    }
    Helper::PlayPutInAnimation(*store, player, ShowInStore(*store, item));
}

void RawStoreController::TellFull(IKernel& kernel, ObjectID player)
{
    // A player who brings goods that a full store turns away is told where else they go, at most every few seconds.
    constexpr double Pause = 6;
    const StoreMono* store = m_StoreMono.get();
    IGameUI* ui = LogicLinks::Get().ui;
    const double now = Engine::Time::time();
    // The caller must already have checked m_BagModule. A player carrying none of this store's
    // item is told nothing. After a message at 10 s the next can come at 16 s, and the large
    // negative start value lets the first one through.
    if (!ui || !store || m_BagModule->GetItemNum(player, store->itemID()) == 0 || now - m_ToldFullAt < Pause)
        return;
    if (const std::optional<GuideSpot> unload = YardGuide::Unload(kernel, store->itemID(), m_ObjectID)) {
        // The pause starts only when a message is shown, so a search that finds no other place is
        // repeated on the next pass.
        m_ToldFullAt = now;
        ui->ShowMessage(unload->hint);
    }
}

void RawStoreController::OnPlayerTakeOut(Engine::Collider& other)
{
    ObjectID player;
    StoreMono* store = m_StoreMono.get();
    if (!store || !m_BagModule || !Helper::IsIdlePlayer(other, player) || Throttled())
        return;
    store->ShowCapacity(true, 0);
    // Bag space is checked before TakeOut, since that call removes the unit from the record.
    if (store->GetItemCount() == 0 || !m_BagModule->IsExistFreeSpace(player))
        return;
    // Asking for the show check refuses a unit that is still hidden, so the player cannot take one
    // whose hand-in flight has yet to land.
    if (!store->TakeOut(true))
        return;
    const std::string item = store->itemID();
    // The unit enters the bag hidden and is revealed when the flight ends. The closure holds
    // copies and uses the module's singleton, so it does not depend on this building still being
    // there.
    m_BagModule->AddItem(player, item, false);
    Helper::PlayTakeOutAnimation(*store, player, [player, item] { BagModule::S().ShowItem(player, item); });
}

void RawStoreController::ShowStoreBubble(Engine::Collider&)
{
    if (StoreMono* store = m_StoreMono.get())
        store->ShowCapacity(true, 0);
}

void RawStoreController::HideStoreBubble(Engine::Collider&)
{
    if (StoreMono* store = m_StoreMono.get())
        store->ShowCapacity(false, 0);
}

} // namespace Brell
