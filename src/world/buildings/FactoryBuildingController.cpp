/*
 * Wires a factory's stores and trigger spots once its building is activated, then moves goods
 * between the player's bag and the stores while the player stands idle in a spot. OnObjectReady
 * and OnRefreshBuilding both end in Initialise, which returns early unless the building is
 * activated. The In handlers feed the input stores from the bag, and the Out handlers fill the bag
 * from the output store. Both stay handlers are paced by Tick through the one m_TickTriggerTime. A
 * transfer changes the bag and store first and leaves showing the item to the callback handed to
 * the flight animation.
 */
#include "world/buildings/FactoryBuildingController.h"

#include "engine/core/Time.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/CarryInPos.h"
#include "world/buildings/GOCCanPortage.h"
#include "world/buildings/GOCFactoryRender.h"
#include "world/buildings/ItemFlights.h"
#include "world/buildings/StoreMono.h"
#include "world/roles/RoleHelper.h"

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr float TickSeconds = 0.01f;

} // namespace

void FactoryBuildingController::Describe(Engine::Fields<FactoryBuildingController>& fields)
{
    fields.Inherit<BuildingController>()
        .Add("m_InStores", &FactoryBuildingController::m_InStores)
        .Add("m_OutStore", &FactoryBuildingController::m_OutStore)
        .Add("m_InTrigger", &FactoryBuildingController::m_InTrigger)
        .Add("m_OutTrigger", &FactoryBuildingController::m_OutTrigger)
        .Add("m_MainTrigger", &FactoryBuildingController::m_MainTrigger)
        .Add("m_EnterPoint", &FactoryBuildingController::m_EnterPoint)
        .Add("m_ExitPoint", &FactoryBuildingController::m_ExitPoint)
        .Add("m_XTruckIndex", &FactoryBuildingController::m_XTruckIndex);
}

void FactoryBuildingController::OnAwake()
{
    BuildingController::OnAwake();
    // Without a kernel the module stays null, and both stay handlers then move nothing.
    if (IKernel* kernel = GameWorld::gameKernel())
        m_BagModule = kernel->GetModule<BagModule>();
}

// Skips empty slots, so a position in the result can differ from the slot number: with slots
// {empty, B}, B is entry 0 here but store 1 for the capacity bubbles. Code that needs the slot
// number loops over m_InStores itself.
std::vector<StoreMono*> FactoryBuildingController::inStores() const
{
    std::vector<StoreMono*> stores;
    for (const auto& handle : m_InStores) {
        if (StoreMono* store = handle.get())
            stores.push_back(store);
    }
    return stores;
}

void FactoryBuildingController::OnObjectReady()
{
    BuildingController::OnObjectReady();
    if (IKernel* kernel = GameWorld::gameKernel()) {
        // This component is added whatever the building's state, since the activation check sits
        // in Initialise. SetInfo takes the exit point before the enter point; both are node
        // pointers, so swapping them would still compile.
        if (auto* portage = kernel->AddComponent<GOCCanPortage>(m_ObjectID, true)) {
            const std::vector<StoreMono*> stores = inStores();
            portage->SetInfo(m_ExitPoint.get(), m_EnterPoint.get(), m_OutStore.get(),
                             std::vector<IPutInStore*>(stores.begin(), stores.end()));
        }
    }
    Initialise();
}

void FactoryBuildingController::OnRefreshBuilding(BuildingStateEnum state)
{
    BuildingController::OnRefreshBuilding(state);
    Initialise();
}

// Can run many times, once per refresh that finds the building activated, so each step has to bear
// repetition; the trigger handlers are assigned anew each time.
void FactoryBuildingController::Initialise()
{
    IKernel* kernel = GameWorld::gameKernel();
    if (!kernel || !m_BuildingModule || !kernel->Exists(m_ObjectID) ||
        m_BuildingModule->GetBuildingState(m_UID) != BuildingStateEnum::Activated)
        return;
    if (auto* render = kernel->AddComponent<GOCFactoryRender>(m_ObjectID, true))
        render->SetInfo(std::make_unique<FactoryRuntimeData>(inStores(), m_OutStore.get()), m_ActiveRoot.get());
    // Without a table row the setup ends here: the render component already has its stores, but
    // the stores get no item and the triggers no handlers.
    const TDBuilding* row = TDBuildingTable::GetData(m_UID);
    if (!row)
        return;
    const std::string inItems[] = {row->inStoreItem1(), row->inStoreItem2()};
    // Items are matched to stores by slot, so an empty first slot does not shift the second item.
    // The row names two input items, and a third store would be given none.
    for (std::size_t i = 0; i < m_InStores.size() && i < std::size(inItems); ++i) {
        if (StoreMono* store = m_InStores[i].get())
            store->SetInfo(m_ObjectID, inItems[i]);
    }
    if (StoreMono* store = m_OutStore.get())
        store->SetInfo(m_ObjectID, row->outStoreItem());
    if (BuildingTrigger* trigger = m_InTrigger.get()) {
        trigger->onEnter = {this, &FactoryBuildingController::EnterTriggerIn};
        trigger->onStay = {this, &FactoryBuildingController::StayTriggerIn};
        trigger->onExit = {this, &FactoryBuildingController::ExitTriggerIn};
    }
    if (BuildingTrigger* trigger = m_OutTrigger.get()) {
        trigger->onEnter = {this, &FactoryBuildingController::EnterTriggerOut};
        trigger->onStay = {this, &FactoryBuildingController::StayTriggerOut};
        trigger->onExit = {this, &FactoryBuildingController::ExitTriggerOut};
    }
    if (BuildingTrigger* trigger = m_MainTrigger.get()) {
        trigger->onEnter = {this, &FactoryBuildingController::ShowUpgradeDesc};
        trigger->onExit = {this, &FactoryBuildingController::HideUpgradeDesc};
    }
}

Engine::Node* FactoryBuildingController::playerPad() const
{
    const BuildingTrigger* trigger = m_MainTrigger.get();
    return trigger ? &trigger->node() : nullptr;
}

Engine::Vec3 FactoryBuildingController::GetCarryInPos(int n) const
{
    const Engine::Node* point = m_EnterPoint.get();
    return PairedCarryInPos(point ? point->position() : node().position(), n);
}

// Counts down by one physics step per call and reports true on the call that finds the timer below
// zero. With a step of 0.02 s, the timer goes from 0.01 to -0.01 (false), and the next call
// returns true and rearms it, so goods move on every second call.
bool FactoryBuildingController::Tick()
{
    if (m_TickTriggerTime >= 0) {
        m_TickTriggerTime -= Engine::Time::FixedStep;
        return false;
    }
    m_TickTriggerTime = TickSeconds;
    return true;
}

void FactoryBuildingController::ShowInBubbles(bool show)
{
    int storeID = 0;
    for (const auto& handle : m_InStores) {
        if (StoreMono* store = handle.get())
            store->ShowCapacity(show, storeID);
        // Counts empty slots too, so that a store keeps the same bubble number here and in
        // StayTriggerIn.
        ++storeID;
    }
}

void FactoryBuildingController::EnterTriggerIn(Engine::Collider& other)
{
    if (!Helper::IsPlayer(other))
        return;
    // Rearming on entry makes goods wait out the countdown instead of moving on the first step.
    m_TickTriggerTime = TickSeconds;
    ShowInBubbles(true);
}

void FactoryBuildingController::StayTriggerIn(Engine::Collider& other)
{
    ObjectID player;
    IKernel* kernel = GameWorld::gameKernel();
    // Tick comes last because it changes the timer: the countdown advances only for an idle
    // player.
    if (!kernel || !m_BagModule || !Helper::IsIdlePlayer(other, player) || !Tick())
        return;
    int storeID = 0;
    for (const auto& handle : m_InStores) {
        StoreMono* store = handle.get();
        const int id = storeID++;
        if (!store)
            continue;
        store->ShowCapacity(true, id);
        if (!store->IsExistFreeSpace())
            continue;
        // Takes one item per store and tick, and only after the store has reported free space, so
        // a full store leaves the bag untouched. An empty result means the bag gave nothing for
        // this store.
        const std::optional<VarList> removed = m_BagModule->RemoveItem(player, store->itemID());
        if (!removed)
            continue;
        const std::string item = removed->GetString(0);
        if (store->PutIn(item, false)) {
            VarList carried;
            carried << item << 1 << m_ObjectID;
            KernelExtend::CommandDynamic(*kernel, CommandID::OnPlayerCarry, carried);
        }
        // The callback holds a handle instead of the raw pointer, because the store may be gone by
        // the time it runs.
        Helper::PlayPutInAnimation(*store, player, [store = Base::Handle<StoreMono>(store), item] {
            if (StoreMono* target = store.get())
                target->ShowItem(item);
        });
    }
}

void FactoryBuildingController::ExitTriggerIn(Engine::Collider& other)
{
    // Checks for the player but not for idleness, since a player walking out is moving and the
    // bubbles must still close.
    if (Helper::IsPlayer(other))
        ShowInBubbles(false);
}

void FactoryBuildingController::EnterTriggerOut(Engine::Collider& other)
{
    if (!Helper::IsPlayer(other))
        return;
    m_TickTriggerTime = TickSeconds;
    if (StoreMono* store = m_OutStore.get())
        store->ShowCapacity(true, 0);
}

void FactoryBuildingController::StayTriggerOut(Engine::Collider& other)
{
    ObjectID player;
    StoreMono* store = m_OutStore.get();
    if (!store || !m_BagModule || !Helper::IsIdlePlayer(other, player) || !Tick())
        return;
    store->ShowCapacity(true, 0);
    // TakeOut changes the store, so it stands last: nothing leaves the store unless the bag has
    // room for it.
    if (store->GetItemCount() == 0 || !m_BagModule->IsExistFreeSpace(player) || !store->TakeOut(true))
        return;
    const std::string item = store->itemID();
    m_BagModule->AddItem(player, item, false);
    // Captures the player and item by value and reaches the bag through its singleton, so the
    // callback does not depend on this controller still existing.
    Helper::PlayTakeOutAnimation(*store, player, [player, item] { BagModule::S().ShowItem(player, item); });
}

void FactoryBuildingController::ExitTriggerOut(Engine::Collider& other)
{
    if (!Helper::IsPlayer(other))
        return;
    if (StoreMono* store = m_OutStore.get())
        store->ShowCapacity(false, 0);
}

} // namespace Brell
