#include "screens/FeatureScreens.h"

#include "engine/core/Registry.h"
#include "screens/BuildingUpgradePanel.h"
#include "screens/EngineerIcon.h"
#include "screens/EngineerUpgradePanel.h"
#include "screens/RolePanel.h"
#include "screens/ShopCells.h"
#include "screens/ShopPanel.h"
#include "screens/ShopRewardPanel.h"
#include "screens/StarUpgradePanel.h"

namespace Brell {

void RegisterFeatureScreens(Engine::Registry& registry)
{
    registry.components.Add<BuildingUpgradePanel, BuildingUpgradeCell, StarUpgradePanel, EngineerIcon, RolePanel>();
    registry.components.Add<EngineerUpgradePanel>();
    registry.components
        .Add<ShopPanel, PackShopCtrl, PackShopCell, PrivilegeShopCell, SpecialShopCell, ShopRewardPanel>();
}

} // namespace Brell
