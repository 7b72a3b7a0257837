/*
 * Tells whether the pub's object exists and its building state is Activated; a missing kernel or
 * building module counts as not activated.
 */
#include "screens/PubState.h"

#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"

namespace Brell {

bool IsDeliciousnessActivated(DruneEngine::IKernel* kernel, BuildingModule* buildings)
{
    if (!kernel || !buildings)
        return false;
    const DruneEngine::ObjectID pub = buildings->deliciousnessObj();
    return kernel->Exists(pub) &&
           buildings->GetBuildingState(BuildingModule::GetBuildingId(pub)) == BuildingStateEnum::Activated;
}

} // namespace Brell
