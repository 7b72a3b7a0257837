/*
 * Implements four interfaces by forwarding each call to the module that holds the answer. OnInit
 * looks the modules up once, and the queries then test the stored pointer on each call, so a query
 * made before OnInit gets the fallback value too.
 */
#include "logic/YardBridgeModule.h"

#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveDataModule.h"

namespace Brell {

using namespace DruneEngine;

void YardBridgeModule::OnInit()
{
    m_BuildingModule = m_Kernel->GetModule<BuildingModule>();
    m_SaveDataModule = m_Kernel->GetModule<SaveDataModule>();
    m_BagModule = m_Kernel->GetModule<BagModule>();
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();
}

// The state is looked up by building ID, so the object is converted first. A missing module counts
// as not activated.
bool YardBridgeModule::IsActivated(ObjectID building)
{
    return m_BuildingModule &&
           m_BuildingModule->GetBuildingState(BuildingModule::GetBuildingId(building)) == BuildingStateEnum::Activated;
}

float YardBridgeModule::GetAdditiveInfo(ObjectID building, PropType type)
{
    return m_BuildingModule ? m_BuildingModule->GetAdditiveInfo(building, type) : 0.0f;
}

int YardBridgeModule::GetUpgradeTypeLevel(ObjectID building, int upgradeType)
{
    // The interface carries the upgrade type as a plain int, and the cast does no range check, so
    // callers must pass a PropType value.
    return m_BuildingModule ? m_BuildingModule->GetUpgradeTypeLevel(building, static_cast<PropType>(upgradeType)) : 0;
}

float YardBridgeModule::GetFixedMoveSpeed(ObjectID building)
{
    // The fallback here is 0.5 rather than 0, so a caller still gets a positive speed.
    return m_BuildingModule ? m_BuildingModule->GetFixedMoveSpeed(building) : 0.5f;
}

std::vector<ObjectID> YardBridgeModule::GetActiveBuildings()
{
    // The list is returned by value, so a caller can go through it while the active buildings
    // change.
    return m_BuildingModule ? m_BuildingModule->activeBuildingList() : std::vector<ObjectID>();
}

ObjectID YardBridgeModule::GetBuildingObject(std::string_view script)
{
    // A zero ID stands for no building, which XTruckModule::UpdateXTruckNpcProps checks before it
    // asks for effects.
    return m_BuildingModule ? m_BuildingModule->GetBuildingObject(script) : ObjectID();
}

ObjectID YardBridgeModule::FindNearestBuilding(std::string_view script)
{
    return m_BuildingModule ? m_BuildingModule->FindNearestBuilding(script) : ObjectID();
}

ObjectID YardBridgeModule::deliciousnessObj()
{
    return m_BuildingModule ? m_BuildingModule->deliciousnessObj() : ObjectID();
}

int YardBridgeModule::GetOutputItemNum(ObjectID building)
{
    return m_BuildingModule ? m_BuildingModule->GetOutputItemNum(building) : 0;
}

std::string YardBridgeModule::GetSerializeInfo(ObjectID objID)
{
    return m_SaveDataModule ? m_SaveDataModule->GetSerializeInfo(objID) : std::string();
}

int YardBridgeModule::GetItemCount(ObjectID role)
{
    return m_BagModule ? m_BagModule->GetItemCount(role) : 0;
}

std::string YardBridgeModule::GetItemID(ObjectID role, int slot)
{
    return m_BagModule ? m_BagModule->GetItemIdAt(role, slot) : std::string();
}

bool YardBridgeModule::RemoveItemAt(ObjectID role, int slot)
{
    // False covers both a missing bag module and a removal that module refused; the caller cannot
    // tell them apart.
    return m_BagModule && m_BagModule->RemoveItemAt(role, slot);
}

bool YardBridgeModule::AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view source)
{
    // Without the module no amount is booked and the result is false, so callers need to check it.
    return m_DataBaseModule && m_DataBaseModule->AddCurrency(currencyID, amount, source);
}

} // namespace Brell
