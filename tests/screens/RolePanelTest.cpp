/*
 * Opens the role upgrade panel, taps its buttons and compares three things: the nodes it shows,
 * the cash it takes and the step the role module reports. Nodes are read by path, while the step
 * comes from the module itself, so a stale display and a wrong charge fail separately. Ad grants
 * are held by the fixture as callbacks and answered when the test chooses.
 */
#include "screens/RolePanel.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "logic/RoleModule.h"
#include "screens/AdReadiness.h"
#include "screens/support/UpgradeScreensWorld.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

class RolePanelTest : public Testing::UpgradeScreensWorld {
protected:
    // The cast gives null when no panel of this type came up, so the cases assert the result
    // before they touch a node.
    RolePanel* Open() { return dynamic_cast<RolePanel*>(OpenWith(UIID::RolePanel, {})); }
    static Engine::Node& Node(std::string_view path) { return NodeOf(UIID::RolePanel, path); }
    static bool Shown(std::string_view path) { return ShownIn(UIID::RolePanel, path); }
    static std::string Text(std::string_view path) { return TextIn(UIID::RolePanel, path); }
    int Step() const { return m_Role->GetStep(PlayerID); }
};

TEST_F(RolePanelTest, AFreshRoleShowsTheFirstStepItsEffectsAndTheCutPrice)
{
    GiveCash(1000);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text("Lv"), "1");
    EXPECT_EQ(Text("Steps"), "0/1");
    EXPECT_FALSE(Shown("Flags/Flag/Fill"));
    EXPECT_EQ(Text("Props/Prop/CusValue"), "2");
    EXPECT_EQ(Text("Props/Prop/NewValue"), "3");
    EXPECT_EQ(Text("Upgrade/Cost"), "100");
    EXPECT_EQ(Text("Upgrade/Text"), "UI_RolePanel_StrengthBtnTxt");
    EXPECT_TRUE(Shown("Tips"));
    EXPECT_FALSE(Shown("Ad"));
}

TEST_F(RolePanelTest, EachTapChargesTheShownPriceOnceUpToTheTopStep)
{
    GiveCash(1000);
    ASSERT_TRUE(Open());
    TapOn(Node("Upgrade"));
    // The module reports 0 for a role not raised yet, which counts as the first step: one purchase
    // reads 2 and the next reads 3, the top.
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(Cash(), 900);
    // The last step of the level raises the level: its own label, and no hint.
    EXPECT_EQ(Text("Upgrade/Cost"), "200");
    EXPECT_EQ(Text("Upgrade/Text"), "UI_RolePanel_UpgradeBtnTxt");
    EXPECT_FALSE(Shown("Tips"));
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Cash(), 700);
    // At the top: no buttons, the top hint, the previous level's bar full, and only the value of now.
    EXPECT_FALSE(Shown("Upgrade"));
    EXPECT_FALSE(Shown("Ad"));
    EXPECT_EQ(Text("Tips"), "UI_RolePanel_MaxTips");
    EXPECT_TRUE(Shown("Flags/Flag/Fill"));
    EXPECT_FALSE(Shown("Props/Prop/CusValue"));
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Cash(), 700);
    EXPECT_EQ(Step(), 3);
}

TEST_F(RolePanelTest, AShortPurseChargesNothingAndShowsTheToast)
{
    GiveCash(100);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Shown("Upgrade/Short"));
    EXPECT_FALSE(Node("Upgrade").GetComponent<Engine::Image>()->enabled());
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Cash(), 100);
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
}

TEST_F(RolePanelTest, EveryGrantedAdRaisesOneStepFromTheStepOfThenAndNeverPastTheTop)
{
    AdReadiness::SetQuery([] { return true; });
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Shown("Ad"));
    EXPECT_FALSE(Shown("Upgrade"));
    // No tap is answered yet, so three callbacks pile up while the step is still the old one.
    for (int tap = 0; tap < 3; ++tap)
        TapOn(Node("Ad"));
    ASSERT_EQ(m_Granted.size(), 3u);
    TapOn(Node("Return"));
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpened(UIID::RolePanel));
    // The panel is already closed, so the callbacks must work without it. The first grant leads to
    // step 2, the second to 3, and the third finds the top and changes nothing.
    for (const RewardAds::Granted& grant : m_Granted)
        grant(false);
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Cash(), 0);
}

} // namespace
} // namespace Brell
