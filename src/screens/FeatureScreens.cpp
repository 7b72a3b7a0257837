/*
 * Registers the panel and cell classes of the feature screens as components, in one call that
 * takes the registry to fill.
 */
#include "screens/FeatureScreens.h"

#include "engine/core/Registry.h"
#include "screens/BuildingUpgradePanel.h"
#include "screens/EngineerIcon.h"
#include "screens/EngineerPanel.h"
#include "screens/EngineerSelectPanel.h"
#include "screens/EngineerUpgradePanel.h"
#include "screens/PubUpgradePanel.h"
#include "screens/RecruitCell.h"
#include "screens/RecruitPanel.h"
#include "screens/RolePanel.h"
#include "screens/ShopCells.h"
#include "screens/ShopPanel.h"
#include "screens/ShopRewardPanel.h"
#include "screens/StarUpgradePanel.h"

namespace Brell {

// Cells are listed beside their panels because each class is registered in its own right;
// registering a panel does not bring its cells along. A new screen therefore needs both its panel
// and its cell classes added here.
void RegisterFeatureScreens(Engine::Registry& registry)
{
    registry.components.Add<BuildingUpgradePanel, BuildingUpgradeCell, StarUpgradePanel, EngineerIcon, RolePanel>();
    registry.components.Add<EngineerUpgradePanel>();
    registry.components
        .Add<ShopPanel, PackShopCtrl, PackShopCell, PrivilegeShopCell, SpecialShopCell, ShopRewardPanel>();
    registry.components.Add<EngineerPanel, EngineerSelectPanel, EngineerSelectCell>();
    registry.components.Add<RecruitPanel, RecruitCell, PubUpgradePanel, PubUpgradeCell>();
}

} // namespace Brell
