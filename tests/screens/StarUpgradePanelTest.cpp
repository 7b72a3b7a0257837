/*
 * Opens the star upgrade panel for a sawmill and checks what it shows, when it refuses and what it
 * charges. An upgrade needs both a condition on the building and enough cash, so each refusal is
 * tested with the other requirement met. Stars and cash are read from the fixture right after a
 * tap, because the upgrade happens inside it. Reaching the top star or lacking an upgrade row
 * makes the panel close itself.
 */
#include "screens/StarUpgradePanel.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "screens/support/UpgradeScreensWorld.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using DruneEngine::ObjectID;

class StarUpgradePanelTest : public Testing::UpgradeScreensWorld {
protected:
    // The building travels as the panel's opening argument; the result is null if the panel is not
    // there.
    StarUpgradePanel* OpenFor(ObjectID building)
    {
        return dynamic_cast<StarUpgradePanel*>(OpenWith(UIID::StarUpgradePanel, building));
    }
    static Engine::Node& Node(std::string_view path) { return NodeOf(UIID::StarUpgradePanel, path); }
    static bool Shown(std::string_view path) { return ShownIn(UIID::StarUpgradePanel, path); }
    static std::string Text(std::string_view path) { return TextIn(UIID::StarUpgradePanel, path); }
    // Two levels of this upgrade type on the sawmill satisfy the condition that the Limits row
    // displays.
    void MeetTheCondition() { BuildingModule::S().AddUpgradeTypeLevel(m_Saw, PropType::WorkerNum, 2); }
    // The button's picture is switched off when cash is short, while the node itself still takes
    // taps.
    static bool FaceShown() { return Node("Upgrade").GetComponent<Engine::Image>()->enabled(); }
};

TEST_F(StarUpgradePanelTest, ShowsTheStarsTheEffectsTheConditionAndTheFullPrice)
{
    GiveCash(2000000);
    ASSERT_TRUE(OpenFor(m_Saw));
    EXPECT_EQ(Text("Upgrade/Cost"), "1500000");
    // With no star reached, the row of current stars is empty, while the row of next stars holds
    // one.
    EXPECT_FALSE(Shown("CusStars/Cell"));
    EXPECT_TRUE(Shown("NextStars/Cell"));
    EXPECT_EQ(Text("Effects/Row/CusValue"), "+10%");
    EXPECT_EQ(Text("Effects/Row/NextValue"), "+20%");
    EXPECT_TRUE(Shown("Limits/Limit/CompleteBg/UnCompleteFlag"));
    EXPECT_FALSE(Shown("Limits/Limit/CompleteBg/CompleteFlag"));
    EXPECT_FALSE(Shown("Upgrade/Short"));
    EXPECT_TRUE(FaceShown());
}

TEST_F(StarUpgradePanelTest, AnUnmetConditionOrAShortPurseChangesNothingAndShowsItsToast)
{
    // More than the price of 1500000, so it is the condition alone that refuses here.
    GiveCash(2000000);
    ASSERT_TRUE(OpenFor(m_Saw));
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Star(), 0);
    EXPECT_EQ(Cash(), 2000000);
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
}

TEST_F(StarUpgradePanelTest, AShortPurseGreysTheButtonAndATapChargesNothing)
{
    MeetTheCondition();
    // One below the price, with the condition met, so only the cash refuses.
    GiveCash(1499999);
    ASSERT_TRUE(OpenFor(m_Saw));
    EXPECT_TRUE(Shown("Upgrade/Short"));
    EXPECT_FALSE(FaceShown());
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Star(), 0);
    EXPECT_EQ(Cash(), 1499999);
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
}

TEST_F(StarUpgradePanelTest, EachStarIsChargedItsShownPriceOnceAndTheTopStarClosesThePanel)
{
    MeetTheCondition();
    // Exactly the two prices, 1500000 and 10: a purse equal to the price is enough, and any double
    // charge would show.
    GiveCash(1500010);
    ASSERT_TRUE(OpenFor(m_Saw));
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Star(), 1);
    EXPECT_EQ(Cash(), 10);
    // The step's redraw came at once: the next price is shown, with the star reached.
    EXPECT_EQ(Text("Upgrade/Cost"), "10");
    EXPECT_TRUE(Shown("CusStars/Cell"));
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Star(), 2);
    // The top star closed the panel during its redraw, and the price was taken all the same.
    EXPECT_EQ(Cash(), 0);
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpened(UIID::StarUpgradePanel));
}

TEST_F(StarUpgradePanelTest, ABuildingWithoutARowClosesThePanel)
{
    // Type 99 has no upgrade row. The panel is opened directly and given 2 s to come up and close
    // itself, since there may be no panel left to return.
    const ObjectID stranger = CreateBuilding(99, "Factory");
    ui().OpenPanel(UIID::StarUpgradePanel, {Arg(stranger)});
    RunSeconds(2);
    EXPECT_FALSE(ui().IsOpened(UIID::StarUpgradePanel));
}

} // namespace
} // namespace Brell
