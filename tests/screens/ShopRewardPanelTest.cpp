/*
 * Shows rewards in the popup by each of its entry points and reads back the cells, the icon and
 * the opacity. The first call opens the popup after a wait, while later calls reach the open one
 * and need only a few frames. The last case measures the closing fade by running time between two
 * presses.
 */
#include "screens/ShopRewardPanel.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "screens/support/ShopWorld.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

class ShopRewardPanelTest : public Testing::ShopWorld {
protected:
    static ShopRewardPanel* Popup() { return dynamic_cast<ShopRewardPanel*>(ui().FindPanel(UIID::ShopRewardPanel)); }
    // The popup does not exist right after a reward is shown, so this waits for it and then runs
    // on before the cells are read. Gives null if it does not come.
    static ShopRewardPanel* WaitForPopup()
    {
        RunUntil([] { return Popup() != nullptr; }, 1);
        RunFrames();
        return Popup();
    }
    // The values of the cells that are shown.
    static std::vector<std::string> Values()
    {
        std::vector<std::string> values;
        // Cells outlast the reward they were used for, so the hidden ones are skipped.
        for (const Engine::Node& cell : NodeIn(UIID::ShopRewardPanel, "Root/Items").children()) {
            if (cell.activeSelf())
                values.push_back(cell.Find("ValueText")->GetComponent<Engine::Label>()->text());
        }
        return values;
    }
    static float Alpha() { return NodeIn(UIID::ShopRewardPanel, "Root").GetComponent<Engine::CanvasGroup>()->alpha(); }
};

TEST_F(ShopRewardPanelTest, EachPairOfTextsAndEachItemGroupShowsOneReward)
{
    // Texts are taken as pairs of icon and value; the third has no partner and adds no cell.
    const std::string texts[] = {"Icon_Gems", "+30", "Icon_Cash"};
    ShopRewardPanel::ShowReward(std::span<const std::string>(texts));
    ASSERT_TRUE(WaitForPopup());
    EXPECT_EQ(Values(), std::vector<std::string>{"+30"});

    // Reaching the open popup replaces what it shows.
    const ItemGroup groups[] = {{"ItemGems", 250}, {"ItemCash", 1500}};
    ShopRewardPanel::ShowReward(std::span<const ItemGroup>(groups));
    RunFrames(2);
    EXPECT_EQ(Values(), (std::vector<std::string>{"+250", "+1.5K"}));
    EXPECT_EQ(Popup()->items().front().imageName, "Icon_Gems");

    // A reward without a picture keeps its cell and hides the icon.
    const std::string unnamed[] = {"", "+5"};
    ShopRewardPanel::ShowReward(std::span<const std::string>(unnamed));
    RunFrames(2);
    EXPECT_EQ(Values(), std::vector<std::string>{"+5"});
    EXPECT_FALSE(NodeIn(UIID::ShopRewardPanel, "Root/Items/Item/Icon").GetComponent<Engine::Image>()->enabled());

    // An empty list leaves the popup open with no cell shown.
    ShopRewardPanel::ShowReward(std::span<const std::string>());
    RunFrames(2);
    EXPECT_TRUE(Values().empty());
}

TEST_F(ShopRewardPanelTest, ThePopupFadesInAndItsCloseFadesOutFromFullOpacityOnceHoweverOftenPressed)
{
    m_RewardScreens.ShowReward("Icon_Gems", "+30");
    ASSERT_TRUE(WaitForPopup());
    EXPECT_LT(Alpha(), 1);
    TapOn(NodeIn(UIID::ShopRewardPanel, "Root/Close"));
    // The press came during the fade-in, yet the opacity is already near full: closing starts from
    // there and not from the value reached so far.
    EXPECT_GT(Alpha(), 0.9f);
    RunSeconds(0.2);
    // A second press starts the fade again; the panel closes once, at its end.
    TapOn(NodeIn(UIID::ShopRewardPanel, "Root/Close"));
    RunSeconds(0.2);
    // 0.4 s after the first press the popup is still open, because the second press restarted the
    // fade. 0.4 s after the second press it is gone.
    EXPECT_TRUE(IsOpen(UIID::ShopRewardPanel));
    RunSeconds(0.2);
    EXPECT_FALSE(IsOpen(UIID::ShopRewardPanel));
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(UIID::ShopRewardPanel));
}

} // namespace
} // namespace Brell
