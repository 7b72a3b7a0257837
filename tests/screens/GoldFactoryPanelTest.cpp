/*
 * Runs the gold factory panel over a few table rows written by hand: one building whose upgrade
 * group holds two properties with three levels each. The fixture loads the rows, writes a bundle
 * with a small copy of the panel's node tree, starts the modules and creates the building. The
 * tests then open the panel, tap its button and compare two sides: what the labels and nodes show,
 * and the levels and coins the modules hold.
 */
#include "screens/GoldFactoryPanel.h"
#include "engine/canvas/Label.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "screens/support/ScreensWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDProp.h"
#include "tables/support/LoadRows.h"
#include "ui/FloatMessage.h"
#include "ui/UIModule.h"

namespace Brell {
namespace {

using Testing::ComponentData;
using Testing::RectAt;

// Builds the panel's node list. The numbers bound to the member names, and the parent numbers
// below, are positions in this list, so a node put in or moved shifts them all. PanelNodes
// supplies positions 0 and 1, which makes Close 2, Props 6, Cell 7, Unlock 13 and Cannot 15.
std::vector<Testing::TemplateNode> GoldFactoryNodes()
{
    std::vector<Testing::TemplateNode> nodes = Testing::PanelNodes("GoldFactoryPanel", "GoldFactoryPanel",
                                                                   {{"m_CloseBtn", 2},
                                                                    {"m_CusLvTips", 3},
                                                                    {"m_Arrow", 4},
                                                                    {"m_NextLvTips", 5},
                                                                    {"m_PropRoot", 6},
                                                                    {"m_PropCell", 7},
                                                                    {"m_UnlockBtn", 13},
                                                                    {"m_UnlockCostValue", 14},
                                                                    {"m_CannotUpgrade", 15}});
    const auto label = [](std::string name, int parent) {
        return Testing::TemplateNode{std::move(name), parent, {RectAt({0, 0}, {100, 40}), ComponentData("Label")}};
    };
    nodes.push_back(Testing::ButtonNode("Close", 0, {800, 400}));
    nodes.push_back(label("CusLv", 0));
    nodes.push_back({"LvArrow", 0, {RectAt({0, 0}, {10, 10})}});
    nodes.push_back(label("NextLv", 0));
    nodes.push_back({"Props", 0, {RectAt({0, 0}, {600, 300})}});
    // Parent 6 is Props, and the row's own parts name 7, this cell, as their parent.
    nodes.push_back({"Cell", 6, {RectAt({0, 0}, {600, 60})}});
    nodes.push_back({"PropIcon", 7, {RectAt({0, 0}, {40, 40}), ComponentData("Image")}});
    nodes.push_back(label("PropTitle", 7));
    nodes.push_back(label("CusValue", 7));
    nodes.push_back(label("NewValue", 7));
    nodes.push_back({"Arrow", 7, {RectAt({0, 0}, {10, 10})}});
    nodes.push_back(Testing::ButtonNode("Unlock", 0, {0, -400}));
    // Parent 13 is the Unlock button, which is why the tests read this label as Unlock/Cost.
    nodes.push_back(label("Cost", 13));
    nodes.push_back({"Cannot", 0, {RectAt({0, 0}, {10, 10})}});
    return nodes;
}

class GoldFactoryPanelTest : public Testing::ScreensWorld {
protected:
    GoldFactoryPanelTest()
    {
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "LvUpgradeID"}, {{12, "CoinsFactory", 80}});
        // A row's price is for the step up from its level: 100 from level 1 to 2, then 200 from 2
        // to 3. Both properties carry the same prices, but a step is paid once and not once per
        // property. Property 1013 stays at 50 from level 1 to 2, which gives the test a row
        // without a change.
        Testing::LoadRows(TDBuildingUpgradeTable::metaData(),
                          {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "Param", "UpgradeCost"},
                          {{8001, 80, 1011, 1, 5.0f, "ItemCoins,100"},
                           {8002, 80, 1011, 2, 8.0f, "ItemCoins,200"},
                           {8003, 80, 1011, 3, 12.0f, ""},
                           {8011, 80, 1013, 1, 50.0f, "ItemCoins,100"},
                           {8012, 80, 1013, 2, 50.0f, "ItemCoins,200"},
                           {8013, 80, 1013, 3, 90.0f, ""}});
        Testing::LoadRows(TDPropTable::metaData(), {"ID", "PropName", "ShowType"},
                          {{1011, "Prop_Coins", 1}, {1013, "Prop_Limit", 1}});
        Testing::LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"}, {{"ItemCoins", "Icon_Coins"}});
        WriteUIBundles({{"ui/factory", {{"GoldFactoryPanel", GoldFactoryNodes()}}}});
        StartUI({&DataBaseModule::S(), &BuildingModule::S()});
        m_Factory = CreateBuilding(12, "CoinsFactory");
    }

    // Waits for the panel to be found, since opening may take several frames. If the wait runs out
    // the result is null, so a test asserts on it before it reads anything.
    GoldFactoryPanel* Open()
    {
        ui().OpenPanel(UIID::GoldFactoryPanel);
        RunUntil([] { return ui().FindPanel<GoldFactoryPanel>() != nullptr; }, 5);
        return ui().FindPanel<GoldFactoryPanel>();
    }
    // The panel must be open and the path must lead to a node with a label, as nothing on the way
    // is checked for null.
    std::string Text(std::string_view path) const
    {
        return ui().FindPanel<GoldFactoryPanel>()->node().Find(path)->GetComponent<Engine::Label>()->text();
    }
    // Reads the node's own switch, so a node under a hidden parent can still count as shown.
    bool Shown(std::string_view path) const
    {
        return ui().FindPanel<GoldFactoryPanel>()->node().Find(path)->activeSelf();
    }
    // Asks the module and not the panel, so a test can tell a real upgrade from a changed label.
    int Level(int type) const
    {
        return BuildingModule::S().GetUpgradeTypeLevel(m_Factory, static_cast<PropType>(type));
    }
    // The button's middle in screen pixels. The node sits 400 below the centre, and with the
    // centre at (960, 540) that gives (960, 140).
    static Engine::Vec2 Unlock() { return {960, 140}; }

    DruneEngine::ObjectID m_Factory;
};

TEST_F(GoldFactoryPanelTest, OneLevelRaisesEveryTypeAndTheTopLevelSellsNothing)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text("CusLv"), "1");
    EXPECT_EQ(Text("NextLv"), "2");
    EXPECT_TRUE(Shown("LvArrow"));
    EXPECT_EQ(Text("Unlock/Cost"), "100");
    // The purse is still empty here, so the price of 100 cannot be met.
    EXPECT_TRUE(Shown("Cannot"));
    // The limit does not change from 1 to 2: no arrow and no new value in its row.
    EXPECT_TRUE(Shown("Props/Cell/Arrow"));
    // Child 0 is the row of property 1011, reached above as Props/Cell; child 1 is the row of
    // property 1013.
    Engine::Node& limitRow = ui().FindPanel<GoldFactoryPanel>()->node().Find("Props")->child(1);
    EXPECT_FALSE(limitRow.Find("Arrow")->activeSelf());
    EXPECT_FALSE(limitRow.Find("NewValue")->activeSelf());

    // Too little: nothing spent, nothing raised.
    DataBaseModule::S().AddCurrency("ItemCoins", 50, "Normal");
    // 50 coins do not meet the price of 100.
    Tap(Unlock());
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemCoins"), 50);
    EXPECT_EQ(Level(1011), 1);

    // Two taps in one frame: each reads the level the one before wrote, so each pays for its own step.
    DataBaseModule::S().AddCurrency("ItemCoins", 950, "Normal");
    RunFrames();
    Engine::Input::FeedPress(Unlock());
    Engine::Input::FeedRelease(Unlock());
    Engine::Input::FeedPress(Unlock());
    Engine::Input::FeedRelease(Unlock());
    RunFrames(2);
    EXPECT_EQ(Level(1011), 3);
    EXPECT_EQ(Level(1013), 3);
    // 50 + 950 = 1000 coins, less 100 for the first step and 200 for the second, leaves 700. Had
    // both taps read level 1, the level would be 2 or the sum would differ.
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemCoins"), 700);

    // At the top: one level shown, no button, and a further tap takes nothing.
    EXPECT_FALSE(Shown("CusLv"));
    // The level reached moves into the label that held the next level, while the label of the
    // current level is hidden.
    EXPECT_EQ(Text("NextLv"), "3");
    EXPECT_FALSE(Shown("Unlock"));
    // 700 coins are left, so at the top this mark does not depend on the purse.
    EXPECT_TRUE(Shown("Cannot"));
}

TEST_F(GoldFactoryPanelTest, WithoutTheFactoryRowThePanelClosesItself)
{
    // These rows take the place of the fixture's, so building 12 is no longer in the table
    // although it was created from it.
    Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "LvUpgradeID"}, {{13, "Factory", 80}});
    ui().OpenPanel(UIID::GoldFactoryPanel);
    // Runs a fixed number of frames in place of the wait in Open, which looks for a panel that may
    // be gone before it is seen.
    RunFrames(5);
    EXPECT_FALSE(ui().IsOpened(UIID::GoldFactoryPanel));
}

} // namespace
} // namespace Brell
