/*
 * Checks the panel that sets a pub level against the next one, by reading labels and node
 * visibility after a change to the pub's kernel values. A test writes the star level or the
 * recruit count first and then opens the panel, and the helpers look nodes up in that open panel.
 * Later taps go through the real upgrade, so level, purse and redrawn texts are checked together.
 */
#include "screens/PubUpgradePanel.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/PubModule.h"
#include "screens/support/RecruitScreensWorld.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

class PubUpgradePanelTest : public Testing::RecruitScreensWorld {
protected:
    AbstractPanel* OpenPanel() { return Open(UIID::PubUpgradePanel); }
    static bool Shown(std::string_view path) { return ShownIn(UIID::PubUpgradePanel, path); }
    static std::string Text(std::string_view path) { return TextIn(UIID::PubUpgradePanel, path); }
    static Engine::Node& Node(std::string_view path) { return NodeOf(UIID::PubUpgradePanel, path); }
    // Row 0 is the template, whose first copy it is; rows are qualities blue, purple and golden.
    static std::string RowText(int row, std::string_view path)
    {
        // The path must lead to an existing node of the row; only a node without a label is turned
        // into "<no label>".
        const Engine::Label* const label = Node("Rows").child(row).Find(path)->GetComponent<Engine::Label>();
        return label ? label->text() : "<no label>";
    }
    static bool RowShown(int row, std::string_view path)
    {
        return Node("Rows").child(row).Find(path)->activeInHierarchy();
    }
    void SetRecruits(int valid) { kernel().SetInt(m_Pub, "PubValidRecruitCount", valid); }
};

TEST_F(PubUpgradePanelTest, ComparesTheLevelWithTheNextAndTellsHowManyRecruitsAreMissing)
{
    // One recruit is one short of the two with which the next test gets the upgrade button.
    SetRecruits(1);
    ASSERT_TRUE(OpenPanel());
    EXPECT_EQ(Text("Cus"), "100");
    EXPECT_EQ(Text("Next"), "150");
    EXPECT_TRUE(Shown("Arrow"));
    EXPECT_EQ(RowText(0, "ChanceCus"), "80%");
    EXPECT_EQ(RowText(0, "ChanceNext"), "70%");
    EXPECT_EQ(RowText(0, "PieceCus"), "2");
    EXPECT_EQ(RowText(0, "PieceNext"), "3");
    // The three chances of level 2 add up to 100: 70 + 17.5 + 12.5. The half percents must survive
    // the formatting.
    EXPECT_EQ(RowText(1, "ChanceNext"), "17.5%");
    EXPECT_EQ(RowText(2, "ChanceCus"), "5%");
    EXPECT_EQ(RowText(2, "ChanceNext"), "12.5%");
    EXPECT_EQ(RowText(2, "PieceNext"), "2");
    EXPECT_TRUE(Shown("Missing"));
    EXPECT_EQ(Text("Missing"), "UI_PubUpgradePanel_CannotReachTips");
    EXPECT_FALSE(Shown("Upgrade"));
    EXPECT_FALSE(Shown("Max"));
}

TEST_F(PubUpgradePanelTest, ANewPubGoesToLevelTwoForThePriceOnceItsRecruitsAreMade)
{
    // A new pub has no star yet and reads as level 1.
    ASSERT_EQ(kernel().GetInt(m_Pub, "StarLevel"), 0);
    SetRecruits(2);
    // One short of the price of 1000, so the tap must change neither level nor purse and end in a
    // toast.
    GiveCash(999);
    ASSERT_TRUE(OpenPanel());
    EXPECT_TRUE(Shown("Upgrade"));
    EXPECT_FALSE(Shown("Missing"));
    EXPECT_EQ(Text("Upgrade/Cost"), "1K");
    TapOn(Node("Upgrade"));
    EXPECT_EQ(PubLevel(), 1);
    EXPECT_EQ(Cash(), 999);
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));

    // The purse now holds 999 + 1001 = 2000. One upgrade leaves 1000, while a second one let
    // through by the double tap would show in both the level and the cash.
    GiveCash(1001);
    TapOn(Node("Upgrade"));
    TapOn(Node("Upgrade"));
    EXPECT_EQ(PubLevel(), 2);
    EXPECT_EQ(Cash(), 1000);
    // The panel now compares level 2 with 3, whose recruits are still to be made.
    EXPECT_EQ(Text("Cus"), "150");
    EXPECT_EQ(Text("Next"), "200");
    EXPECT_EQ(RowText(0, "ChanceCus"), "70%");
    EXPECT_FALSE(Shown("Upgrade"));
    EXPECT_TRUE(Shown("Missing"));
}

TEST_F(PubUpgradePanelTest, TheTopLevelShowsItsOwnValuesWithoutArrowsOrButton)
{
    kernel().SetInt(m_Pub, "StarLevel", 3);
    ASSERT_TRUE(OpenPanel());
    EXPECT_FALSE(Shown("Cus"));
    EXPECT_FALSE(Shown("Arrow"));
    EXPECT_EQ(Text("Next"), "200");
    // The top level's own value stands in the Next label, which therefore has to take the color of
    // the hidden Cus label.
    EXPECT_EQ(Node("Next").GetComponent<Engine::Label>()->color(), Node("Cus").GetComponent<Engine::Label>()->color());
    EXPECT_FALSE(RowShown(2, "ChanceCus"));
    EXPECT_FALSE(RowShown(2, "ChanceArrow"));
    EXPECT_EQ(RowText(2, "ChanceNext"), "0%");
    EXPECT_TRUE(Shown("Max"));
    EXPECT_FALSE(Shown("Upgrade"));
    EXPECT_FALSE(Shown("Missing"));
}

TEST_F(PubUpgradePanelTest, ALevelWithoutARowClosesThePanel)
{
    // Level 9 lies past the top level 3, so opening must end without a panel.
    kernel().SetInt(m_Pub, "StarLevel", 9);
    EXPECT_FALSE(OpenPanel());
}

} // namespace
} // namespace Brell
