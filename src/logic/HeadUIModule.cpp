/*
 * Puts name labels over buildings in answer to two events: a building object becoming ready and a
 * building being unlocked. Both handlers end in ShowNameUI, which checks the kind of building,
 * then its state, and only then passes the object and its position to the world labels.
 */
#include "logic/HeadUIModule.h"

#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/LogicLinks.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "tables/game/TDBuilding.h"

namespace Brell {

using namespace DruneEngine;

void HeadUIModule::OnInit()
{
    m_BuildingModule = m_Kernel->GetModule<BuildingModule>();
    KernelExtend::AddCommandHook(*m_Kernel, "Building", CommandID::OnStaticObjectReady,
                                 {this, &HeadUIModule::OnStaticFactoryReady});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnBuildingUnlock, {this, &HeadUIModule::OnBuildingUnlock});
}

bool HeadUIModule::IsShowHeadName(ObjectID building) const
{
    const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(building));
    if (!row)
        return false;
    const std::string& script = row->script();
    return script == BuildingScript::Home || script == BuildingScript::Pub || script == BuildingScript::CoinsFactory;
}

void HeadUIModule::ShowNameUI(ObjectID building)
{
    if (!m_BuildingModule || !IsShowHeadName(building))
        return;
    // A building that gets ready before it is activated stops here; the unlock event sends it
    // through the same checks again.
    if (m_BuildingModule->GetBuildingState(BuildingModule::GetBuildingId(building)) != BuildingStateEnum::Activated)
        return;
    if (IWorldLabels* labels = LogicLinks::Get().worldLabels)
        labels->ShowBuildingHead(building, LocalHelper::GetPosition(building));
}

void HeadUIModule::OnStaticFactoryReady(ObjectID self, ObjectID, const IVarList&)
{
    ShowNameUI(self);
}

void HeadUIModule::OnBuildingUnlock(ObjectID, ObjectID, const IVarList& args)
{
    // The unlocked building comes as the first argument here, whereas the ready hook receives it
    // as self.
    ShowNameUI(args.GetObject(0));
}

} // namespace Brell
