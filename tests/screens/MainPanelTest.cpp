#include "screens/MainPanel.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "screens/CurrencyPage.h"
#include "screens/support/HudWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

namespace Brell {
namespace {

using namespace DruneEngine;

using MainPanelTest = Testing::HudWorld;

TEST_F(MainPanelTest, ThePubFeaturesAppearWhenThePubIsUnlockedAndTheOffersGoOncePurchased)
{
    ASSERT_TRUE(OpenHud());
    for (const char* path : {"Hud/Pub", "Hud/Shop", "Hud/Engineer", "Hud/FirstRecharge", "Hud/SkipAds"})
        EXPECT_FALSE(Shown(path)) << path;
    EXPECT_TRUE(Shown("Hud/Setting"));

    UnlockPub();
    for (const char* path : {"Hud/Pub", "Hud/Shop", "Hud/Engineer", "Hud/FirstRecharge", "Hud/SkipAds"})
        EXPECT_TRUE(Shown(path)) << path;

    kernel().SetInt(kernel().GetWorld(), "IsOwningVehicles", 1);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnIAPPurchasedInfoRecLastChanged, VarList{});
    EXPECT_FALSE(Shown("Hud/FirstRecharge"));
    EXPECT_TRUE(Shown("Hud/SkipAds"));
    kernel().SetInt(kernel().GetWorld(), "IsNoAdsMode", 1);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnIAPPurchasedInfoRecLastChanged, VarList{});
    EXPECT_FALSE(Shown("Hud/SkipAds"));
}

TEST_F(MainPanelTest, TheHudHidesUnderFeaturePanelsAndComesBackWhenTheLastOfThemCloses)
{
    MainPanel* const hud = OpenHud();
    ASSERT_TRUE(hud);
    auto* const group = Child("Hud").GetComponent<Engine::CanvasGroup>();
    EXPECT_TRUE(hud->isHudShown());

    Open(UIID::BuildingUpgradePanel);
    EXPECT_FALSE(hud->isHudShown());
    EXPECT_EQ(group->alpha(), 0);
    // The joystick hides with the HUD.
    EXPECT_FALSE(ui().IsPanelVisible(UIID::JoystickTouchPanel));
    Open(UIID::StarUpgradePanel);
    Close(UIID::StarUpgradePanel);
    // The upgrade panel is still open under the star panel that closed.
    EXPECT_FALSE(hud->isHudShown());
    EXPECT_EQ(group->alpha(), 0);
    Close(UIID::BuildingUpgradePanel);
    EXPECT_TRUE(hud->isHudShown());
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_TRUE(ui().IsPanelVisible(UIID::JoystickTouchPanel));

    // A panel that is not a feature panel changes nothing.
    ui().OpenPanel(UIID::JoystickTouchPanel);
    RunFrames();
    EXPECT_TRUE(hud->isHudShown());

    // A feature panel that closes itself while it opens leaves the HUD shown.
    Testing::probe().onOpen = [](AbstractPage& page, ArgSpan) { page.CloseSelf(); };
    ui().OpenPanel(UIID::RolePanel);
    RunFrames(3);
    EXPECT_FALSE(ui().IsOpened(UIID::RolePanel));
    EXPECT_TRUE(hud->isHudShown());
}

TEST_F(MainPanelTest, AHudOpenedUnderAFeaturePanelStartsHiddenAndComesBackWhenItCloses)
{
    // As the welcome back after a long absence does: it opens as the scene is ready, before the HUD listens.
    Open(UIID::BuildingUpgradePanel);
    MainPanel* const hud = OpenHud();
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->isHudShown());
    EXPECT_EQ(Child("Hud").GetComponent<Engine::CanvasGroup>()->alpha(), 0);
    Close(UIID::BuildingUpgradePanel);
    EXPECT_TRUE(hud->isHudShown());
}

TEST_F(MainPanelTest, ButtonsOpenTheirPanelsAndTheFullPubRefusesTheRecruitPanel)
{
    ASSERT_TRUE(OpenHud());
    UnlockPub();
    RunFrames();

    Tap(At(-800, 400));
    EXPECT_TRUE(RunUntil([] { return ui().FindPanel(UIID::SettingPanel) != nullptr; }, 5));
    Close(UIID::SettingPanel);

    Tap(At(-800, 0));
    EXPECT_TRUE(RunUntil([] { return ui().FindPanel(UIID::ShopPanel) != nullptr; }, 5));
    Close(UIID::ShopPanel);

    // The one engineer is not at its last level: the pub opens the recruit panel.
    Tap(At(800, 0));
    EXPECT_TRUE(RunUntil([] { return ui().FindPanel(UIID::RecruitPanel) != nullptr; }, 5));
    Close(UIID::RecruitPanel);

    // At its last level it does not, and the module tells the player.
    Testing::LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level", "CostChip"},
                      {{4001, 40, 1, 1, 5}});
    Tap(At(800, 0));
    RunFrames(5);
    EXPECT_FALSE(ui().IsOpened(UIID::RecruitPanel));
}

TEST_F(MainPanelTest, TheRedPointShowsWhileAnOwnedEngineerHasThePiecesForItsNextStep)
{
    ASSERT_TRUE(OpenHud());
    EXPECT_FALSE(Shown("Hud/Engineer/RedPoint"));
    UnlockPub();

    m_Role->AddChipNum("Engineer_001", 4);
    EXPECT_FALSE(Shown("Hud/Engineer/RedPoint"));
    m_Role->AddChipNum("Engineer_001", 1);
    EXPECT_TRUE(Shown("Hud/Engineer/RedPoint"));

    // On the last step there is nothing to take.
    m_Role->SetStep("Engineer_001", 2);
    m_Role->AddChipNum("Engineer_001", 20);
    EXPECT_FALSE(Shown("Hud/Engineer/RedPoint"));
}

} // namespace
} // namespace Brell
