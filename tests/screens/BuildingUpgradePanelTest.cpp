/*
 * Opens the upgrade panel for a saw, taps its parts by node path and checks labels, cash and
 * worker level against the expected numbers. The fixture binds the shared helpers to this one
 * panel; its base supplies the buildings, the engineer and the list of pending ad grants. Cash and
 * level are read straight after a tap, while checks on what the panel shows after a change first
 * let frames run. Later tests cover the star button, the engineer slot and openings or rows
 * without usable data.
 */
#include "screens/BuildingUpgradePanel.h"
#include "engine/scene/Node.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "screens/AdReadiness.h"
#include "screens/EngineerIcon.h"
#include "screens/support/UpgradeScreensWorld.h"
#include "shell/KernelExtend.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using DruneEngine::ObjectID;

class BuildingUpgradePanelTest : public Testing::UpgradeScreensWorld {
protected:
    // Gives null when the panel did not open or is of another type, so the callers' ASSERT_TRUE
    // stops a test before it looks up nodes.
    BuildingUpgradePanel* OpenFor(ObjectID building)
    {
        return dynamic_cast<BuildingUpgradePanel*>(OpenWith(UIID::BuildingUpgradePanel, building));
    }
    static Engine::Node& Node(std::string_view path) { return NodeOf(UIID::BuildingUpgradePanel, path); }
    static bool Shown(std::string_view path) { return ShownIn(UIID::BuildingUpgradePanel, path); }
    static std::string Text(std::string_view path) { return TextIn(UIID::BuildingUpgradePanel, path); }
    int Level() const { return WorkerLevel(); }
};

TEST_F(BuildingUpgradePanelTest, ARowShowsItsLevelValuesAndTheFullPrice)
{
    GiveCash(1000);
    ASSERT_TRUE(OpenFor(m_Saw));
    // The row shows what a level is worth, not its number: the saw starts at level 1, worth 2, and
    // the next level is worth 3.
    EXPECT_EQ(Text("Rows/Row/Info/Cus"), "2");
    EXPECT_EQ(Text("Rows/Row/Info/Next"), "3");
    EXPECT_EQ(Text("Rows/Row/Upgrade/Cost"), "100");
    EXPECT_TRUE(Shown("Rows/Row/Upgrade"));
    EXPECT_FALSE(Shown("Rows/Row/Ad"));
    EXPECT_FALSE(Shown("Rows/Row/Upgrade/Short"));
    // Two star levels, none reached yet, and the pub is not open: no engineer slot.
    EXPECT_TRUE(Shown("Stars"));
    EXPECT_TRUE(Shown("StarBtn"));
    EXPECT_FALSE(Shown("Engineer"));
}

TEST_F(BuildingUpgradePanelTest, EachTapChargesThePriceOfTheLevelItRaisesAndTheTopChargesNothing)
{
    GiveCash(1000);
    ASSERT_TRUE(OpenFor(m_Saw));
    // Three taps within one frame: the level change has not yet come back as a command.
    TapOn(Node("Rows/Row/Upgrade"));
    // Each tap pays for the level it leaves: 1000 - 100 = 900, then 900 - 250 = 650. Charging from
    // the row's displayed, not yet redrawn price would leave 800.
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Cash(), 900);
    TapOn(Node("Rows/Row/Upgrade"));
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Cash(), 650);
    // Lets the level change reach the row, so that the checks see the redrawn state.
    RunFrames(2);
    // At the top the row offers no button, and nothing is charged.
    EXPECT_FALSE(Shown("Rows/Row/Upgrade"));
    EXPECT_TRUE(Shown("Rows/Row/MaxTips"));
    EXPECT_EQ(Text("Rows/Row/Max"), "4");
    TapOn(Node("Rows/Row/Upgrade"));
    EXPECT_EQ(Cash(), 650);
    EXPECT_EQ(Level(), 3);
}

TEST_F(BuildingUpgradePanelTest, AShortPurseChangesNothingAndShowsTheToast)
{
    // One below the price of 100, the closest a purse can come and still be short.
    GiveCash(99);
    ASSERT_TRUE(OpenFor(m_Saw));
    EXPECT_TRUE(Shown("Rows/Row/Upgrade/Short"));
    TapOn(Node("Rows/Row/Upgrade"));
    EXPECT_EQ(Cash(), 99);
    EXPECT_EQ(Level(), 1);
    // The toast does not have to be there at once, so up to 5 s are allowed for it.
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
}

TEST_F(BuildingUpgradePanelTest, AnAdRaisesOneLevelFromTheLevelOfItsGrantEvenAfterTheClose)
{
    AdReadiness::SetQuery([] { return true; });
    ASSERT_TRUE(OpenFor(m_Saw));
    // With an ad ready and no cash in the purse, the row offers the ad in place of the priced
    // button.
    EXPECT_TRUE(Shown("Rows/Row/Ad"));
    EXPECT_FALSE(Shown("Rows/Row/Upgrade"));
    TapOn(Node("Rows/Row/Ad"));
    TapOn(Node("Rows/Row/Ad"));
    // Both taps have asked for an ad while the level is still 1, and neither grant has run yet.
    ASSERT_EQ(m_Granted.size(), 2u);
    TapOn(Node("Close"));
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpened(UIID::BuildingUpgradePanel));
    // The grants run after the panel has gone, so they cannot depend on it. Each raises from the
    // level it finds, 1 to 2 and then 2 to 3; a level remembered at the tap would give 2 both
    // times.
    m_Granted[0](false);
    EXPECT_EQ(Level(), 2);
    m_Granted[1](false);
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Cash(), 0);
}

TEST_F(BuildingUpgradePanelTest, TheStarButtonOpensTheStarPanelOnlyBelowTheTopStar)
{
    ASSERT_TRUE(OpenFor(m_Saw));
    TapOn(Node("StarBtn"));
    RunUntil([] { return ui().FindPanel(UIID::StarUpgradePanel) != nullptr; }, 5);
    EXPECT_TRUE(ui().IsOpened(UIID::StarUpgradePanel));
    ui().ClosePanel(UIID::StarUpgradePanel);
    // Writes the top star straight into the building's property while the panel is open, so the
    // panel has to follow the change without being opened again.
    kernel().SetInt(m_Saw, "StarLevel", 2);
    RunFrames(2);
    EXPECT_FALSE(Shown("StarBtn"));
    EXPECT_TRUE(Shown("Stars/StarCell/Star"));
}

TEST_F(BuildingUpgradePanelTest, AnActivatedPubShowsTheEngineerSlotThatOpensTheChoiceWithTheUid)
{
    ActivatePub();
    ASSERT_TRUE(OpenFor(m_Saw));
    ASSERT_TRUE(Shown("Engineer"));
    EXPECT_TRUE(Shown("Engineer/Empty"));
    // The two marks tell failures apart: -1 stays if nothing opened, and -2 means a page opened
    // without a number as its first argument.
    int opened = -1;
    Testing::probe().onOpen = [&](AbstractPage&, ArgSpan args) { opened = Helper::QueryIntArgs(args, 0, -2); };
    TapOn(Node("Engineer/Empty"));
    RunUntil([] { return ui().FindPanel(UIID::EngineerSelectPanel) != nullptr; }, 5);
    EXPECT_TRUE(ui().IsOpened(UIID::EngineerSelectPanel));
    EXPECT_EQ(opened, SawUID);
}

TEST_F(BuildingUpgradePanelTest, TheCardOfTheAssignedEngineerOpensTheChoiceNotItsOwnPanel)
{
    ActivatePub();
    // The chip makes the engineer owned, which has to come before the assignment.
    m_Role->AddChipNum(EngineerID, 1);
    m_Engineer->AssignEngineerToBuilding(SawUID, EngineerID);
    ASSERT_TRUE(OpenFor(m_Saw));
    ASSERT_TRUE(Shown("Engineer/Reign"));
    EXPECT_FALSE(Shown("Engineer/Empty"));
    const EngineerIcon* const card = Node("Engineer/Reign").GetComponentInChildren<EngineerIcon>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->engineerUID(), EngineerID);
    TapOn(card->node());
    EXPECT_TRUE(RunUntil([] { return ui().FindPanel(UIID::EngineerSelectPanel) != nullptr; }, 5));
    // A card left to itself opens the engineer's own panel on a tap, so this checks that the
    // upgrade panel has taken the tap over.
    EXPECT_FALSE(ui().IsOpened(UIID::EngineerUpgradePanel));
}

TEST_F(BuildingUpgradePanelTest, ARowWithoutItsUpgradeIgnoresCommandsAndTaps)
{
    GiveCash(1000);
    AdReadiness::SetQuery([] { return true; });
    ASSERT_TRUE(OpenFor(m_Saw));
    // A row made beside the filled one, never given an upgrade: it listens once enabled, and holds nothing to read.
    Engine::Node& row = Node("Rows/Row");
    Engine::Node& stray = row.Clone(row.parent());
    ASSERT_EQ(stray.GetComponent<BuildingUpgradeCell>()->upgradeData(), nullptr);
    for (const CommandID command : {CommandID::OnBuildingUpgradeInfoRecChanged, CommandID::OnCurrencyChanged})
        KernelExtend::CommandDynamic(kernel(), command);
    for (const char* button : {"Upgrade", "Ad"}) {
        Engine::Node* const part = stray.Find(button);
        ASSERT_NE(part, nullptr) << button;
        // Both buttons are switched on by hand, since a row normally shows one or the other, so
        // that each tap has a visible target.
        part->SetActive(true);
        TapOn(*part);
    }
    RunFrames(2);
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(Level(), 1);
    // An empty list shows that the tap on the ad button did not even ask for an ad.
    EXPECT_TRUE(m_Granted.empty());
}

TEST_F(BuildingUpgradePanelTest, AnOpeningWithoutABuildingClosesAtOnce)
{
    // A plain number stands where the building's object is expected.
    ui().OpenPanel(UIID::BuildingUpgradePanel, {Arg(7)});
    RunSeconds(2);
    EXPECT_FALSE(ui().IsOpened(UIID::BuildingUpgradePanel));
}

} // namespace
} // namespace Brell
