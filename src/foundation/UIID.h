#pragma once

#include "foundation/Names.h"

#include <cstdint>
#include <string_view>

namespace Brell {

// The ids of the panels, pages and assist templates that the UI opens. Pages nested in panel templates get ids above
// GMPanel at run time, so a value that is no member is still a valid id. 8 is unassigned.
enum class UIID : std::int32_t {
    NONE = 0,
    MainPanel = 1,
    CurrencyPage = 2,
    TaskPage = 3,
    DebugInfoPage = 4,
    TruckOrderPage = 5,
    JoystickTouchPanel = 6,
    FloatMessagePanel = 7,
    ShopRewardPanel = 9,
    SettingPanel = 10,
    MsgBoxPanel = 11,
    SystemMsgBoxPanel = 12,
    AdsMsgBoxPanel = 13,
    LoadingPanel = 14,
    WorldNormalUIPanel = 15,
    FlyItemRewardPanel = 16,
    RafflePanel = 17,
    ShopPanel = 18,
    BuildingUpgradePanel = 19,
    EngineerPanel = 20,
    EngineerSelectPanel = 21,
    EngineerUpgradePanel = 22,
    CustomPanelBegin = 23,
    InnerPageBegin = 24,
    StarUpgradePanel = 25,
    EngineerIcon = 26,
    RolePanel = 27,
    RecruitPanel = 28,
    AdDisplayerPanel = 29,
    PubUpgradePanel = 30,
    OfflineRewardPanel = 31,
    GoldFactoryPanel = 32,
    GMPanel = 33,
};

template <>
struct EnumRange<UIID> {
    static constexpr int first = 0;
    static constexpr int last = 33;
};

// The id of a panel by its name key, as the UI's data table registers it: "RolePanel" gives RolePanel, and so does
// the name of a nested page once its panel has been created. NONE for an unknown name. Until the UI installs its
// table, the names of the members alone are known.
UIID PanelName2UIID(std::string_view name);

using PanelNameLookup = UIID (*)(std::string_view name);
// The UI's table installs itself here; null goes back to the member names.
void SetPanelNameLookup(PanelNameLookup lookup);

} // namespace Brell
