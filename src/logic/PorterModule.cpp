/*
 * Staffs activated factories with porters and keeps their speed and bag size in step with the
 * factory's effects. The BUILDING_CHANGES commands on "Factory" objects lead to
 * RefreshFactoryPorters, which can run repeatedly because porter ids are derived from the building
 * UID and a number. Hooks on the porter script handle the role at entry and the world behaviour
 * once the avatar is generated.
 */
#include "logic/PorterModule.h"

#include "logic/Numbers.h"
#include "logic/WorkerHelper.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"

namespace Brell {

using namespace DruneEngine;
using namespace WorkerHelper;

namespace {
constexpr std::string_view PORTER_SCRIPT = "PorterNpc";
}

void PorterModule::OnInit()
{
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_SaveDataModule = FindModuleOf<ISavedObjects>(*m_Kernel);
    for (const CommandID command : BUILDING_CHANGES)
        KernelExtend::AddCommandHook(*m_Kernel, "Factory", command, {this, &PorterModule::OnFactoryChanged});
    m_Kernel->AddEventHook(PORTER_SCRIPT, LogicEvent::OnEntry, {this, &PorterModule::OnWorkerEntry});
    KernelExtend::AddCommandHook(*m_Kernel, PORTER_SCRIPT, CommandID::OnAvatarGenerate,
                                 {this, &PorterModule::OnAvatarGenerate});
}

void PorterModule::OnFactoryChanged(ObjectID self, ObjectID, const IVarList&)
{
    RefreshFactoryPorters(self);
}

void PorterModule::RefreshFactoryPorters(ObjectID factory)
{
    IYardWorld* world = YardLinks::Get().world;
    if (!m_BuildingModule || !world || !m_BuildingModule->IsActivated(factory))
        return;
    // The factory's controller gives the start points; without it there is no factory in the world yet.
    if (!world->GetCarryInPos(factory, 0))
        return;
    const int count = Numbers::ToInt32(m_BuildingModule->GetAdditiveInfo(factory, PropType::WorkerNum));
    const int bag = Numbers::ToInt32(m_BuildingModule->GetAdditiveInfo(factory, PropType::BagCapacity));
    const float speed = m_BuildingModule->GetFixedMoveSpeed(factory);
    // Porters that already exist are left as they are when the count drops to 0.
    if (count <= 0)
        return;
    const int uid = BuildingUIDOf(factory);
    // With a count of 3 and porters 1 and 2 present, only number 3 is created, but all three get
    // the current speed and bag size.
    for (int number = 1; number <= count; ++number) {
        const ObjectID porter = WorkerIDOf(uid, number);
        if (!m_Kernel->Exists(porter)) {
            // Restored and new porters share one path: an empty text simply means there is nothing
            // to restore.
            const std::string saved = m_SaveDataModule ? m_SaveDataModule->GetSerializeInfo(porter) : std::string();
            const std::string role = TDRoleTable::RandomID(RoleType::Porter);
            if (!m_Kernel->CreateObject(porter, PORTER_SCRIPT, role, VarList::empty(), saved, ',', '|').isZero()) {
                m_Kernel->SetString(porter, ObjectPropName::ConfigID, role);
                // Role and owner are written after creation, for restored porters as well, so they
                // replace any values from the saved text.
                m_Kernel->SetObjectID(porter, "Owner", factory);
                // The check above asked only about number 0, so a number without a start point
                // still falls back to the origin.
                const Engine::Vec3 born = world->GetCarryInPos(factory, number).value_or(Engine::Vec3(0));
                m_Kernel->PlaceTo(porter, born.x, CHARACTER_HEIGHT, born.z, 0);
            }
        }
        m_Kernel->SetFloat(porter, ObjectPropName::MoveSpeed, speed);
        m_Kernel->SetInt(porter, ObjectPropName::BagMaxCapacity, bag);
    }
}

void PorterModule::OnWorkerEntry(ObjectID self, ObjectID, const IVarList&)
{
    FallBackRole(*m_Kernel, self, RoleType::Porter);
}

void PorterModule::OnAvatarGenerate(ObjectID self, ObjectID, const IVarList&)
{
    AttachWorldBehaviour(*m_Kernel, self, WorldBehaviour::Porter);
}

} // namespace Brell
