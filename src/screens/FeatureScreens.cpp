#include "screens/FeatureScreens.h"

#include "engine/core/Registry.h"
#include "screens/BuildingUpgradePanel.h"
#include "screens/EngineerIcon.h"
#include "screens/RolePanel.h"
#include "screens/StarUpgradePanel.h"

namespace Brell {

void RegisterFeatureScreens(Engine::Registry& registry)
{
    registry.components.Add<BuildingUpgradePanel, BuildingUpgradeCell, StarUpgradePanel, EngineerIcon, RolePanel>();
}

} // namespace Brell
