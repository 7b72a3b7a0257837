#include "screens/Registration.h"

#include "engine/core/Registry.h"
#include "screens/BuildingLabels.h"
#include "screens/CurrencyPage.h"
#include "screens/FlyItemRewardPanel.h"
#include "screens/JoystickTouchPanel.h"
#include "screens/MainPanel.h"
#include "screens/OfflineRewardPanel.h"
#include "screens/SettingPanel.h"
#include "screens/TruckOrderPage.h"
#include "screens/WorldDesc.h"
#include "screens/WorldNormalUIPanel.h"

namespace Brell {

void RegisterScreens(Engine::Registry& registry)
{
    registry.components
        .Add<MainPanel, CurrencyPage, WorldNormalUIPanel, CountDesc, StoreDesc, IconBtn, HelpDesc, TruckDesc, PopupItem,
             CashBoxDesc, WorldPosGuide, BuildingHeadUI, UpgradeDesc, JoystickTouchPanel, TruckOrderPage,
             TruckOrderCell, FlyItemRewardPanel, ShakeRotation, SettingPanel, OfflineRewardPanel>();
}

} // namespace Brell
