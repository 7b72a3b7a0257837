/*
 * Checks the two screens that list engineers: the overview of owned and unowned ones, and the
 * choice of an engineer for one building. Each has a fixture that binds the shared helpers to its
 * panel, over the same world with a blue, a purple and a golden engineer. Tests hand out chips to
 * make engineers owned, then compare the ids listed, in order. Most checks follow a change without
 * running frames, so they also require the panels to refresh within the call that caused it.
 */
#include "screens/EngineerPanel.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "screens/EngineerIcon.h"
#include "screens/EngineerSelectPanel.h"
#include "screens/support/RecruitScreensWorld.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

class EngineerPanelTest : public Testing::RecruitScreensWorld {
protected:
    static std::string Text(std::string_view path) { return TextIn(UIID::EngineerPanel, path); }
    static bool Shown(std::string_view path) { return ShownIn(UIID::EngineerPanel, path); }
    // The engineers of a group's active cells, in their order.
    static std::vector<std::string> Group(std::string_view list)
    {
        std::vector<std::string> ids;
        // Hidden cells are skipped, as a list may hold cells it does not use at the moment.
        for (const Engine::Node& cell : NodeOf(UIID::EngineerPanel, list).children()) {
            if (!cell.activeSelf())
                continue;
            const EngineerIcon* const card = cell.GetComponentInChildren<EngineerIcon>();
            // A cell without a card adds a mark in its place, so the comparison fails visibly and
            // the other positions keep their meaning.
            ids.push_back(card ? card->engineerUID() : "<no card>");
        }
        return ids;
    }
    // The index counts all children, hidden ones included, so it matches a position in Group only
    // while no hidden cell comes before it.
    static bool MaskShown(std::string_view list, int cell)
    {
        return NodeOf(UIID::EngineerPanel, list).child(cell).Find("Mask")->activeSelf();
    }
};

TEST_F(EngineerPanelTest, WithoutEngineersEveryOneIsInTheCoveredGroup)
{
    ASSERT_TRUE(Open(UIID::EngineerPanel));
    // A group without engineers is hidden as a whole, heading and count included.
    EXPECT_FALSE(Shown("Owned"));
    EXPECT_EQ(Text("Unowned/Count"), "3");
    EXPECT_EQ(Group("Unowned/List"), (std::vector<std::string>{"Golden_1", "Purple_1", "Blue_1"}));
    EXPECT_TRUE(MaskShown("Unowned/List", 0));
}

TEST_F(EngineerPanelTest, OwnedEngineersMoveToTheirGroupInQualityOrderAsTheirPiecesCome)
{
    m_Role->AddChipNum(Blue, 1);
    ASSERT_TRUE(Open(UIID::EngineerPanel));
    EXPECT_EQ(Group("Owned/List"), std::vector<std::string>{"Blue_1"});
    EXPECT_FALSE(MaskShown("Owned/List", 0));
    EXPECT_EQ(Text("Unowned/Count"), "2");
    // The engineers arrive as blue, golden, purple and are listed as golden, purple, blue, so the
    // order comes from quality and not from the time of arrival.
    m_Role->AddChipNum(Golden, 1);
    m_Role->AddChipNum(Purple, 1);
    // Read with no frame in between: the open panel has to regroup while the chips are being
    // added.
    EXPECT_EQ(Text("Owned/Count"), "3");
    EXPECT_EQ(Group("Owned/List"), (std::vector<std::string>{"Golden_1", "Purple_1", "Blue_1"}));
    EXPECT_FALSE(Shown("Unowned"));
}

class EngineerSelectPanelTest : public Testing::RecruitScreensWorld {
protected:
    // Null when the panel is not open afterwards, which is how the tests below detect an opening
    // that was refused.
    EngineerSelectPanel* OpenFor(int uid)
    {
        return dynamic_cast<EngineerSelectPanel*>(Open(UIID::EngineerSelectPanel, {Arg(std::int32_t{uid})}));
    }
    static Engine::Node& Node(std::string_view path) { return NodeOf(UIID::EngineerSelectPanel, path); }
    static std::string Text(std::string_view path) { return TextIn(UIID::EngineerSelectPanel, path); }
    static bool Shown(std::string_view path) { return ShownIn(UIID::EngineerSelectPanel, path); }
    // Counts the rows switched on, since the list may also hold rows that are off.
    static int ShownPropRows()
    {
        int rows = 0;
        for (const Engine::Node& row : Node("Props").children())
            rows += row.activeSelf() ? 1 : 0;
        return rows;
    }
};

TEST_F(EngineerSelectPanelTest, WithoutOneBuildingUIDThePanelCloses)
{
    EXPECT_FALSE(Open(UIID::EngineerSelectPanel));
    // One argument too many is refused just like none, even though each of the two would be valid
    // by itself.
    EXPECT_FALSE(Open(UIID::EngineerSelectPanel, {Arg(std::int32_t{SawUID}), Arg(std::int32_t{SawUID})}));
    EXPECT_FALSE(OpenFor(77));
}

TEST_F(EngineerSelectPanelTest, AnEmptyBuildingOffersTheOwnedIdleEngineersOfItsType)
{
    // All three are owned and idle, so the building's type is the one thing that can keep an
    // engineer off the list.
    for (std::string_view id : {Blue, Purple, Golden})
        m_Role->AddChipNum(id, 1);
    EngineerSelectPanel* const panel = OpenFor(SawUID);
    ASSERT_TRUE(panel);
    EXPECT_EQ(Text("Name"), "Saw");
    EXPECT_TRUE(Shown("Empty"));
    EXPECT_FALSE(Shown("Regin"));
    EXPECT_FALSE(Shown("Recall"));
    // Two effect rows even without an engineer, with nothing in them.
    EXPECT_EQ(ShownPropRows(), 2);
    // The row itself is on and just its value is off, which is why the count above still finds
    // two.
    EXPECT_FALSE(Node("Props").child(0).Find("PropValue")->activeSelf());
    // The golden engineer is of another type.
    EXPECT_EQ(panel->candidates(), (std::vector<std::string>{"Purple_1", "Blue_1"}));
}

TEST_F(EngineerSelectPanelTest, AssigningShowsTheEngineerWithItsEffectsAndATheRecallLeavesTheSlotEmpty)
{
    m_Role->AddChipNum(Blue, 1);
    m_Role->AddChipNum(Purple, 1);
    EngineerSelectPanel* const panel = OpenFor(SawUID);
    ASSERT_TRUE(panel);
    // The first candidate row holds the purple engineer: its special effect works in the saw.
    Engine::Node& row = Node("List").child(0);
    EXPECT_TRUE(row.Find("Special/Active")->activeSelf());
    EXPECT_FALSE(row.Find("Special/Inactive")->activeSelf());
    // The candidate row already shows the value the building gets from this engineer; the same 3
    // appears in the panel's own row once it is assigned.
    EXPECT_EQ(row.Find("Props/Prop/PropValue")->GetComponent<Engine::Label>()->text(), "3");
    TapOn(*row.Find("Assign"));
    EXPECT_EQ(m_Engineer->GetBuildingWorkEngineer(SawUID), Purple);
    // The assignment holds at once, but the toast needs time to come up.
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
    EXPECT_TRUE(Shown("Regin"));
    EXPECT_TRUE(Shown("Recall"));
    EXPECT_TRUE(Shown("Regin/Special/Active"));
    EXPECT_EQ(Text("Regin/Special/Des"), "Des_Special");
    EXPECT_EQ(Text("Props/Prop/PropValue"), "3");
    EXPECT_EQ(ShownPropRows(), 2);
    // An engineer at work leaves the list of candidates, and the recall further down brings it
    // back to its place ahead of the blue one.
    EXPECT_EQ(panel->candidates(), std::vector<std::string>{"Blue_1"});

    TapOn(Node("Recall"));
    // An empty id means that nobody works in the building.
    EXPECT_EQ(m_Engineer->GetBuildingWorkEngineer(SawUID), "");
    EXPECT_TRUE(Shown("Empty"));
    EXPECT_FALSE(Shown("Regin"));
    // Reads the part's own flag, because its parent is hidden by now and would conceal a special
    // effect that was left switched on.
    EXPECT_FALSE(Node("Regin/Special").activeSelf());
    EXPECT_EQ(panel->candidates(), (std::vector<std::string>{"Purple_1", "Blue_1"}));
}

TEST_F(EngineerSelectPanelTest, ARecallShowsNoToast)
{
    m_Role->AddChipNum(Blue, 1);
    // Assigned through the module before the panel opens, so no toast from an assignment made in
    // the panel can be mistaken for one from the recall.
    m_Engineer->AssignEngineerToBuilding(SawUID, Blue);
    ASSERT_TRUE(OpenFor(SawUID));
    EXPECT_TRUE(Shown("Recall"));
    TapOn(Node("Recall"));
    // A few frames give a toast the chance to appear before its absence is checked.
    RunFrames(3);
    EXPECT_FALSE(Toasted());
    EXPECT_TRUE(Shown("Empty"));
}

} // namespace
} // namespace Brell
