/*
 * Reacts to parking space and forklift factory commands by creating forklifts and updating their
 * speed and capacity. A parking space command leads through an activation check to
 * RefreshXTruckNpc, which restores or creates the forklift, places it and then refreshes the
 * properties. A factory command goes straight to the property update. That update walks a list
 * kept by the entry and leave events, so a forklift gets its values only while it is listed.
 */
#include "logic/XTruckModule.h"

#include "kernel/IKernel.h"
#include "logic/Numbers.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDRole.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view FORKLIFT_SCRIPT = "XTruckNpc";
constexpr std::string_view BELONG_BUILDING_ID = "BelongBuildingID";
constexpr std::uint32_t FORKLIFT_SERIAL = 2;

// The ID follows from the space alone, so the same forklift can be looked up in the scene and in
// the save without storing a link. A space with building UID 7 gives (7, 2).
ObjectID ForkliftOf(ObjectID parkingSpace)
{
    return ObjectID(static_cast<std::uint32_t>(BuildingUIDOf(parkingSpace)), FORKLIFT_SERIAL);
}

} // namespace

void XTruckModule::OnInit()
{
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_SaveDataModule = FindModuleOf<ISavedObjects>(*m_Kernel);
    m_Kernel->AddEventHook(FORKLIFT_SCRIPT, LogicEvent::OnEntry, {this, &XTruckModule::OnForkliftEntry});
    m_Kernel->AddEventHook(FORKLIFT_SCRIPT, LogicEvent::OnLeave, {this, &XTruckModule::OnForkliftLeave});
    KernelExtend::AddCommandHook(*m_Kernel, FORKLIFT_SCRIPT, CommandID::OnAvatarGenerate,
                                 {this, &XTruckModule::OnAvatarGenerate});
    // Either command may be the one that finds the space activated. Handling both is harmless,
    // since RefreshXTruckNpc returns early for a forklift that exists.
    for (const CommandID command : {CommandID::OnStaticObjectReady, CommandID::OnBuildingUnlock})
        KernelExtend::AddCommandHook(*m_Kernel, BuildingScript::ParkingSpace, command,
                                     {this, &XTruckModule::OnParkingSpaceChanged});
    for (const CommandID command :
         {CommandID::OnStaticObjectReady, CommandID::OnBuildingUnlock, CommandID::OnBuildingUpgradeInfoRecChanged,
          CommandID::OnBuildingWorkEngineerChanged})
        KernelExtend::AddCommandHook(*m_Kernel, BuildingScript::ForkliftFactory, command,
                                     {this, &XTruckModule::OnForkliftFactoryChanged});
}

bool XTruckModule::IsBuildingActive(ObjectID building) const
{
    return m_BuildingModule && m_BuildingModule->IsActivated(building);
}

void XTruckModule::OnParkingSpaceChanged(ObjectID self, ObjectID, const IVarList&)
{
    if (IsBuildingActive(self))
        RefreshXTruckNpc(self);
}

void XTruckModule::OnForkliftFactoryChanged(ObjectID, ObjectID, const IVarList&)
{
    UpdateXTruckNpcProps();
}

// A forklift with saved data is rebuilt from it, otherwise a new one is made. If creation fails,
// nothing is placed, yet the properties of the listed forklifts are still refreshed.
void XTruckModule::RefreshXTruckNpc(ObjectID parkingSpace)
{
    const ObjectID forklift = ForkliftOf(parkingSpace);
    if (m_Kernel->Exists(forklift))
        return;
    const std::string saved = m_SaveDataModule ? m_SaveDataModule->GetSerializeInfo(forklift) : std::string();
    if (saved.empty()) {
        CreateNewXTruckNpc(parkingSpace);
    } else if (!m_Kernel
                    ->CreateObject(forklift, FORKLIFT_SCRIPT, TDRoleTable::RandomID(RoleType::XTruck), VarList::empty(),
                                   saved, ',', '|')
                    .isZero()) {
        // BelongBuildingID is not set on this path, so the placement depends on the value restored
        // with the saved data.
        PlaceToScene(forklift);
    }
    UpdateXTruckNpcProps();
}

ObjectID XTruckModule::CreateNewXTruckNpc(ObjectID parkingSpace)
{
    const ObjectID forklift = ForkliftOf(parkingSpace);
    if (m_Kernel
            ->CreateObject(forklift, FORKLIFT_SCRIPT, TDRoleTable::RandomID(RoleType::XTruck), VarList::empty(), {},
                           ',', '|')
            .isZero())
        return {};
    // This must come before PlaceToScene, which reads the property to find the space whose start
    // point it uses.
    m_Kernel->SetInt(forklift, BELONG_BUILDING_ID, BuildingUIDOf(parkingSpace));
    PlaceToScene(forklift);
    return forklift;
}

void XTruckModule::PlaceToScene(ObjectID forklift)
{
    IYardWorld* world = YardLinks::Get().world;
    if (!world)
        return;
    const std::optional<WorldPoint> start =
        world->GetForkliftPoint(BuildingObjectOf(m_Kernel->GetInt(forklift, BELONG_BUILDING_ID)));
    // Without a start point the forklift is left where it is.
    if (start)
        m_Kernel->PlaceTo(forklift, start->position.x, start->position.y, start->position.z, start->yaw);
}

void XTruckModule::UpdateXTruckNpcProps()
{
    if (!m_BuildingModule)
        return;
    const ObjectID tradeCenter = m_BuildingModule->GetBuildingObject(BuildingScript::ForkliftFactory);
    if (tradeCenter.isZero() || !m_BuildingModule->IsActivated(tradeCenter))
        return;
    const int capacity = Numbers::ToInt32(m_BuildingModule->GetAdditiveInfo(tradeCenter, PropType::BagCapacity));
    const float speed = m_BuildingModule->GetAdditiveInfo(tradeCenter, PropType::MoveSpeed);
    // The loop runs over a copy, so it stays valid even if a property change leads to a forklift
    // being added to or removed from the list.
    for (const ObjectID forklift : std::vector<ObjectID>(m_XTruckList)) {
        m_Kernel->SetFloat(forklift, ObjectPropName::MoveSpeed, speed);
        m_Kernel->SetInt(forklift, ObjectPropName::BagMaxCapacity, capacity);
    }
}

void XTruckModule::OnForkliftEntry(ObjectID self, ObjectID, const IVarList&)
{
    // A repeated entry event must not list a forklift twice.
    if (std::ranges::find(m_XTruckList, self) == m_XTruckList.end())
        m_XTruckList.push_back(self);
}

void XTruckModule::OnForkliftLeave(ObjectID self, ObjectID, const IVarList&)
{
    std::erase(m_XTruckList, self);
}

void XTruckModule::OnAvatarGenerate(ObjectID self, ObjectID, const IVarList&)
{
    AttachWorldBehaviour(*m_Kernel, self, WorldBehaviour::Forklift);
}

} // namespace Brell
