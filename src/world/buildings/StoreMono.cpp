/*
 * Keeps a pile of item models in step with one store record of a building, and passes store
 * operations on to the building module. Putting in and taking out change the record only; the pile
 * follows when the store-changed command arrives, which is heard while the component is enabled.
 * The building ID and the record name together select the record, so both have to be set before
 * any count or transfer means anything.
 */
#include "world/buildings/StoreMono.h"

#include "engine/scene/InstancePool.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "shell/KernelExtend.h"
#include "world/buildings/BuildingLinks.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

void StoreMono::Describe(Engine::Fields<StoreMono>& fields)
{
    fields.Inherit<ItemStackArea>()
        .Add("m_ItemID", &StoreMono::m_ItemID)
        .Add("m_StoreRecName", &StoreMono::m_StoreRecName);
}

BuildingModule* StoreMono::buildingModule() const
{
    // While no kernel exists the pointer stays null, so each later call tries again.
    if (!mm_BuildingModule) {
        if (IKernel* kernel = GameWorld::gameKernel())
            mm_BuildingModule = kernel->GetModule<BuildingModule>();
    }
    return mm_BuildingModule;
}

void StoreMono::SetInfo(ObjectID building, std::string_view itemID)
{
    m_Build = building;
    m_ItemID = itemID;
    RefreshBagInfo();
}

int StoreMono::GetItemCount() const
{
    IKernel* kernel = GameWorld::gameKernel();
    // A missing kernel, record name or record counts as an empty store.
    const RecordPtr record = kernel && !m_StoreRecName.empty() ? kernel->FindRecord(m_Build, m_StoreRecName) : nullptr;
    return record ? record->rowCount() : 0;
}

bool StoreMono::IsExistFreeSpace() const
{
    BuildingModule* buildings = buildingModule();
    // Without the module the store reports no room, which stops callers before they take an item
    // out of a bag.
    if (!buildings)
        return false;
    int current = 0;
    int maximum = 0;
    buildings->GetSpaceInfo(m_Build, m_StoreRecName, current, maximum);
    return current < maximum;
}

bool StoreMono::PutIn(std::string_view itemID, bool isShow)
{
    BuildingModule* buildings = buildingModule();
    // Room is checked again here, so a caller that skipped the check gets false from a full store.
    return buildings && IsExistFreeSpace() && buildings->AddItem(m_Build, m_StoreRecName, itemID, isShow);
}

bool StoreMono::ShowItem(std::string_view itemID)
{
    BuildingModule* buildings = buildingModule();
    return buildings && buildings->ShowItem(m_Build, m_StoreRecName, itemID);
}

std::optional<VarList> StoreMono::TakeOut(bool checkShow)
{
    BuildingModule* buildings = buildingModule();
    return buildings ? buildings->RemoveLastItem(m_Build, m_StoreRecName, checkShow) : std::nullopt;
}

void StoreMono::ShowCapacity(bool isShow, int storeID)
{
    IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles;
    BuildingModule* buildings = buildingModule();
    if (!bubbles || !buildings)
        return;
    // Hiding needs no counts, so it returns before the space is queried.
    if (!isShow) {
        bubbles->HideStoreDesc(m_Build, storeID);
        return;
    }
    int current = 0;
    int maximum = 0;
    buildings->GetSpaceInfo(m_Build, m_StoreRecName, current, maximum);
    bubbles->ShowStoreDesc(m_Build, storeID, node().position(), m_ItemID, current, maximum);
}

void StoreMono::RefreshBagInfo()
{
    IKernel* kernel = GameWorld::gameKernel();
    if (!kernel || !kernel->Exists(m_Build) || m_StoreRecName.empty())
        return;
    const RecordPtr record = kernel->FindRecord(m_Build, m_StoreRecName);
    if (!record)
        return;
    const std::int64_t now = KernelExtend::GetClientTimeStamp();
    int visible = 0;
    for (int row = 0; row < record->rowCount(); ++row) {
        // The cell is compared as a time, not read as a flag: with now at 5000, rows holding 0 or
        // 5000 are visible and one holding 5001 is not.
        if (record->GetInt64(row, BuildingDefine::IsShow) <= now)
            ++visible;
    }
    // The count is taken once because pushing and popping change it inside the loop. With 5 models
    // and 3 visible rows, steps 3 and 4 pop two models; with 3 models and 5 visible rows, the same
    // steps push rows 3 and 4, unless the pile is full.
    const int shown = count();
    for (int i = 0; i < std::max(visible, shown); ++i) {
        if (i >= visible)
            Engine::InstancePool::Despawn(PopItem());
        else if (i >= shown && !IsFull())
            PushItem(record->GetString(i, BuildingDefine::ItemID));
    }
}

void StoreMono::OnStoreChanged(ObjectID, ObjectID, const IVarList& args)
{
    // The command carries the building and the record name, and changes to other stores are
    // ignored.
    if (args.GetObject(0) == m_Build && args.GetString(1) == m_StoreRecName)
        RefreshBagInfo();
}

void StoreMono::OnEnable()
{
    ItemStackArea::OnEnable();
    if (IKernel* kernel = GameWorld::gameKernel()) {
        KernelExtend::AddDynamicCommand(*kernel, CommandID::OnBuildingStoreRecLateChanged, listener());
        // Remembers that the listener was added, so OnDisable removes only what was registered.
        m_Listening = true;
    }
}

void StoreMono::OnDisable()
{
    IKernel* kernel = GameWorld::gameKernel();
    if (kernel && m_Listening)
        KernelExtend::RemoveDynamicCommand(*kernel, CommandID::OnBuildingStoreRecLateChanged, listener());
    m_Listening = false;
}

} // namespace Brell
