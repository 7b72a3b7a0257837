/*
 * Hands the screen classes to the registry's component list as template arguments, in one pass and
 * with no state of its own. Some headers bring several of these classes, so a screen's cells and
 * helper components are listed beside it.
 */
#include "screens/Registration.h"

#include "engine/core/Registry.h"
#include "screens/BuildingLabels.h"
#include "screens/CurrencyPage.h"
#include "screens/DebugPages.h"
#include "screens/FlyItemRewardPanel.h"
#include "screens/GoldFactoryPanel.h"
#include "screens/JoystickTouchPanel.h"
#include "screens/MainPanel.h"
#include "screens/OfflineRewardPanel.h"
#include "screens/RafflePanel.h"
#include "screens/SettingPanel.h"
#include "screens/TaskPage.h"
#include "screens/TruckOrderPage.h"
#include "screens/WorldDesc.h"
#include "screens/WorldNormalUIPanel.h"

namespace Brell {

void RegisterScreens(Engine::Registry& registry)
{
    // The HUD
    registry.components.Add<MainPanel, CurrencyPage, TaskPage, JoystickTouchPanel, TruckOrderPage, TruckOrderCell>();
    // The world labels
    registry.components.Add<WorldNormalUIPanel, CountDesc, StoreDesc, IconBtn, HelpDesc, TruckDesc, PopupItem>();
    // Continues the world labels: the calls go to the same component list, so a group can be split
    // over several of them.
    registry.components.Add<CashBoxDesc, WorldPosGuide, BuildingHeadUI, UpgradeDesc>();
    // Rewards
    registry.components.Add<FlyItemRewardPanel, ShakeRotation, OfflineRewardPanel, RafflePanel>();
    // Feature screens
    registry.components.Add<SettingPanel>();
    registry.components.Add<GoldFactoryPanel>();
    // Developer screens
    registry.components.Add<DebugInfoPage, GMPanel, GMButton>();
}

} // namespace Brell
