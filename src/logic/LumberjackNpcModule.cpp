/*
 * Staffs wood stores with lumberjacks and keeps their stats in step with the store's effects. The
 * BUILDING_CHANGES commands on "Store" objects lead to UpdateWoodStoreWorkers, which creates the
 * workers that are missing and rewrites the stats of those numbered up to the count, so it can run
 * again after each change. A worker's id is derived from the building UID and its number, which is
 * how a living or saved worker is found again. The entry and avatar hooks on the worker script
 * deal with its role and its world behaviour.
 */
#include "logic/LumberjackNpcModule.h"

#include "logic/Numbers.h"
#include "logic/WorkerHelper.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"

namespace Brell {

using namespace DruneEngine;
using namespace WorkerHelper;

namespace {
constexpr std::string_view LUMBERJACK_SCRIPT = "LumberjackNpc";
}

void LumberjackNpcModule::OnInit()
{
    m_BuildingModule = FindModuleOf<IBuildingQueries>(*m_Kernel);
    m_SaveDataModule = FindModuleOf<ISavedObjects>(*m_Kernel);
    for (const CommandID command : BUILDING_CHANGES)
        KernelExtend::AddCommandHook(*m_Kernel, "Store", command, {this, &LumberjackNpcModule::OnStoreChanged});
    m_Kernel->AddEventHook(LUMBERJACK_SCRIPT, LogicEvent::OnEntry, {this, &LumberjackNpcModule::OnWorkerEntry});
    KernelExtend::AddCommandHook(*m_Kernel, LUMBERJACK_SCRIPT, CommandID::OnAvatarGenerate,
                                 {this, &LumberjackNpcModule::OnAvatarGenerate});
}

void LumberjackNpcModule::OnStoreChanged(ObjectID self, ObjectID, const IVarList&)
{
    UpdateWoodStoreWorkers(self);
}

void LumberjackNpcModule::UpdateWoodStoreWorkers(ObjectID store)
{
    if (!m_BuildingModule)
        return;
    const auto effect = [&](PropType type) { return m_BuildingModule->GetAdditiveInfo(store, type); };
    const int count = Numbers::ToInt32(effect(PropType::WorkerNum));
    const int bag = Numbers::ToInt32(effect(PropType::BagCapacity));
    // The bonus is in ten-thousandths: damage 20 with a bonus of 2500 gives 20 * 1.25 = 25.
    const float attack = effect(PropType::Damage) * (effect(PropType::DamageBouns) / 10000.0f + 1.0f);
    const float speed = m_BuildingModule->GetFixedMoveSpeed(store);
    const int uid = BuildingUIDOf(store);
    // A count of 0 or less skips the loop. Workers numbered above the count are not visited and
    // keep the stats they last received.
    for (int number = 1; number <= count; ++number) {
        const ObjectID worker = WorkerIDOf(uid, number);
        if (!m_Kernel->Exists(worker)) {
            // Without a save module the text is empty, so the worker is made new.
            const std::string saved = m_SaveDataModule ? m_SaveDataModule->GetSerializeInfo(worker) : std::string();
            if (saved.empty()) {
                CreateWorker(store, number);
            } else {
                const std::string role = TDRoleTable::RandomID(RoleType::Lumberjack);
                if (!m_Kernel->CreateObject(worker, LUMBERJACK_SCRIPT, role, VarList::empty(), saved, ',', '|')
                         .isZero()) {
                    // Set after creation, so the role drawn above stands whatever the saved text
                    // held. Unlike CreateWorker, this branch does not write Owner,
                    // BelongBuildingID or WorkerID itself.
                    m_Kernel->SetString(worker, ObjectPropName::ConfigID, role);
                    const Engine::Vec3 born = GetWorkerBornPos(store, number);
                    m_Kernel->PlaceTo(worker, born.x, CHARACTER_HEIGHT, born.z, 0);
                }
            }
        }
        // Written for existing workers too, which is how an upgraded store passes on its new
        // values.
        m_Kernel->SetFloat(worker, ObjectPropName::MoveSpeed, speed);
        m_Kernel->SetInt(worker, ObjectPropName::BagMaxCapacity, bag);
        m_Kernel->SetFloat(worker, ObjectPropName::Attack, attack);
    }
}

ObjectID LumberjackNpcModule::CreateWorker(ObjectID store, int number)
{
    const int uid = BuildingUIDOf(store);
    const ObjectID worker = WorkerIDOf(uid, number);
    const std::string role = TDRoleTable::RandomID(RoleType::Lumberjack);
    // A failed creation returns the zero id before any property is written.
    if (m_Kernel->CreateObject(worker, LUMBERJACK_SCRIPT, role, VarList::empty(), {}, ',', '|').isZero())
        return {};
    m_Kernel->SetObjectID(worker, "Owner", store);
    m_Kernel->SetInt(worker, "BelongBuildingID", uid);
    m_Kernel->SetInt(worker, "WorkerID", number);
    m_Kernel->SetString(worker, ObjectPropName::ConfigID, role);
    const Engine::Vec3 born = GetWorkerBornPos(store, number);
    m_Kernel->PlaceTo(worker, born.x, CHARACTER_HEIGHT, born.z, 0);
    return worker;
}

Engine::Vec3 LumberjackNpcModule::GetWorkerBornPos(ObjectID store, int number)
{
    IYardWorld* world = YardLinks::Get().world;
    // Without a yard world, or without a start point for this number, the worker is placed at the
    // origin.
    return world ? world->GetCarryInPos(store, number).value_or(Engine::Vec3(0)) : Engine::Vec3(0);
}

void LumberjackNpcModule::OnWorkerEntry(ObjectID self, ObjectID, const IVarList&)
{
    FallBackRole(*m_Kernel, self, RoleType::Lumberjack);
}

void LumberjackNpcModule::OnAvatarGenerate(ObjectID self, ObjectID, const IVarList&)
{
    AttachWorldBehaviour(*m_Kernel, self, WorldBehaviour::Lumberjack);
}

} // namespace Brell
