#include "screens/BuildingUpgradePanel.h"
#include "engine/canvas/Label.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "screens/AdReadiness.h"
#include "screens/FeatureScreens.h"
#include "screens/RewardAds.h"
#include "screens/support/CurrencyBridge.h"
#include "screens/support/ScreensWorld.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDProp.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using DruneEngine::ObjectID;
using Testing::ButtonNode;
using Testing::ComponentData;
using Testing::RectAt;
using Testing::TemplateNode;

std::vector<TemplateNode> UpgradePanelNodes()
{
    using Engine::Data;
    std::vector<TemplateNode> nodes = Testing::PanelNodes("BuildingUpgradePanel", "BuildingUpgradePanel",
                                                          {{"m_CloseBtn", 2},
                                                           {"m_BuildingName", 3},
                                                           {"m_StarRoot", 4},
                                                           {"m_StarCell", 5},
                                                           {"m_UpgradeStarBtn", 7},
                                                           {"m_EngineerRoot", 8},
                                                           {"m_EngineerEmptyBtn", 9},
                                                           {"m_ManagerReignRoot", 10},
                                                           {"m_UpgradeRoot", 11},
                                                           {"m_UpgradeCell", 12}});
    nodes.push_back(ButtonNode("Close", 0, {800, 450}));                                                  // 2
    nodes.push_back({"Name", 0, {RectAt({0, 450}, {600, 80}), ComponentData("Label")}});                  // 3
    nodes.push_back({"Stars", 0, {RectAt({0, 350}, {400, 60}), ComponentData("HorizontalLayoutGroup")}}); // 4
    nodes.push_back({"StarCell", 4, {RectAt({0, 0}, {60, 60})}});                                         // 5
    nodes.push_back({"Star", 5, {RectAt({0, 0}, {50, 50})}});                                             // 6
    nodes.push_back(ButtonNode("StarBtn", 0, {400, 350}, {120, 100}));                                    // 7
    nodes.push_back({"Engineer", 0, {RectAt({-700, 0}, {200, 200})}});                                    // 8
    nodes.push_back(ButtonNode("Empty", 8, {0, 0}, {180, 180}));                                          // 9
    nodes.push_back(ButtonNode("Reign", 8, {0, 0}, {180, 180}));                                          // 10
    nodes.push_back(
        {"Rows",
         0,
         {RectAt({0, -100}, {1200, 600}),
          ComponentData("VerticalLayoutGroup", {{"spacing", 20}, {"childAlignment", "UpperCenter"}})}}); // 11
    nodes.push_back({"Row",
                     11,
                     {RectAt({0, 0}, {1200, 160}), ComponentData("BuildingUpgradeCell", {{"m_LvTxt", 13},
                                                                                         {"m_UpgradeInfoRoot", 14},
                                                                                         {"m_CusValue", 15},
                                                                                         {"m_NextInfo", 16},
                                                                                         {"m_MaxInfo", 17},
                                                                                         {"m_PlayAdvBtn", 18},
                                                                                         {"m_UpgradeBtn", 19},
                                                                                         {"m_CannotEnoughFlag", 20},
                                                                                         {"m_CostValue", 21},
                                                                                         {"m_MaxTips", 22}})}}); // 12
    nodes.push_back({"Level", 12, {RectAt({-450, 0}, {200, 60}), ComponentData("Label")}});                      // 13
    nodes.push_back({"Info", 12, {RectAt({-100, 0}, {400, 100})}});                                              // 14
    nodes.push_back({"Cus", 14, {RectAt({-100, 0}, {150, 60}), ComponentData("Label")}});                        // 15
    nodes.push_back({"Next", 14, {RectAt({100, 0}, {150, 60}), ComponentData("Label")}});                        // 16
    nodes.push_back({"Max", 12, {RectAt({-100, 0}, {150, 60}), ComponentData("Label")}});                        // 17
    nodes.push_back(ButtonNode("Ad", 12, {250, 0}, {200, 120}));                                                 // 18
    nodes.push_back(ButtonNode("Upgrade", 12, {470, 0}, {200, 120}));                                            // 19
    nodes.push_back({"Short", 19, {RectAt({0, 50}, {40, 40})}});                                                 // 20
    nodes.push_back({"Cost", 19, {RectAt({0, 0}, {150, 60}), ComponentData("Label")}});                          // 21
    nodes.push_back({"MaxTips", 12, {RectAt({470, 0}, {200, 120})}});                                            // 22
    return nodes;
}

// A saw (uid 20) with one upgrade type, the worker count, at levels 1 to 3 for 100 and 250 cash, two star levels,
// and a pub that the test may activate.
class BuildingUpgradePanelTest : public Testing::ScreensWorld {
protected:
    static constexpr int SawUID = 20;
    static constexpr int PubUID = 8;
    static constexpr int Workers = static_cast<int>(PropType::WorkerNum);

    BuildingUpgradePanelTest()
    {
        RegisterFeatureScreens(Engine::Runtime::registry());
        Testing::RegisterProbes();
        Testing::ResetProbe();
        Testing::LoadRows(
            TDBuildingTable::metaData(),
            {"UID", "Script", "BuildingName", "LvUpgradeID", "StarUpgradeID", "LimitEngineerTyps", "UnlockCost"},
            {{SawUID, "Factory", "Saw", 1, 2, 1, ""}, {PubUID, "Deliciousness", "Pub", 0, 0, 0, "ItemCash,5"}});
        Testing::LoadRows(TDBuildingUpgradeTable::metaData(),
                          {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "Param", "UpgradeCost", "AdUpdate"},
                          {{1, 1, Workers, 1, 2.0f, "ItemCash,100", true},
                           {2, 1, Workers, 2, 3.0f, "ItemCash,250", false},
                           {3, 1, Workers, 3, 4.0f, "", false},
                           {10, 2, 1001, 0, 1.0f, "ItemCash,1000", false},
                           {11, 2, 1001, 1, 2.0f, "", false},
                           {12, 2, 1001, 2, 3.0f, "", false}});
        Testing::LoadRows(TDPropTable::metaData(), {"ID", "PropName", "ShowType"}, {{Workers, "Prop_Workers", 1}});
        Testing::LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"}, {{"ItemCash", "Icon_Cash"}});
        const auto probe = [](std::string name) { return Testing::PanelNodes(name, "ProbePanel"); };
        WriteUIBundles({{"ui/upgrade",
                         {{"BuildingUpgradePanel", UpgradePanelNodes()},
                          {"StarUpgradePanel", probe("StarUpgradePanel")},
                          {"EngineerSelectPanel", probe("EngineerSelectPanel")},
                          {"FloatMessagePanel", probe("FloatMessagePanel")}}}});
        m_Role = Make<RoleModule>();
        m_Engineer = Make<EngineerModule>();
        m_Bridge = Testing::MakeScreensCurrencyBridge();
        StartUI({&DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), m_Role, m_Engineer, m_Bridge.get()});
        m_Saw = CreateBuilding(SawUID, "Factory");
        m_Pub = CreateBuilding(PubUID, "Deliciousness");
        RewardAds::SetPlayer([this](std::string_view, RewardAds::Granted granted, RewardAds::Failed) {
            m_Granted.push_back(std::move(granted));
        });
    }
    ~BuildingUpgradePanelTest() override
    {
        RewardAds::SetPlayer({});
        AdReadiness::SetQuery({});
        StopWorld();
    }

    BuildingUpgradePanel* OpenFor(ObjectID building)
    {
        ui().OpenPanel(UIID::BuildingUpgradePanel, {Arg(building)});
        RunUntil([] { return ui().FindPanel<BuildingUpgradePanel>() != nullptr; }, 5);
        RunFrames(2);
        return ui().FindPanel<BuildingUpgradePanel>();
    }
    // The node at `path` under the panel; a missing one fails the test and gives the panel's root.
    static Engine::Node& Node(std::string_view path)
    {
        Engine::Node& root = ui().FindPanel<BuildingUpgradePanel>()->node();
        Engine::Node* const found = root.Find(path);
        if (!found)
            ADD_FAILURE() << "no node " << path;
        return found ? *found : root;
    }
    static bool Shown(std::string_view path) { return Node(path).activeInHierarchy(); }
    static std::string Text(std::string_view path)
    {
        const Engine::Label* const label = Node(path).GetComponent<Engine::Label>();
        return label ? label->text() : "<no label>";
    }
    static std::int64_t Cash() { return DataBaseModule::S().GetCurrencyCount("ItemCash"); }
    static void GiveCash(std::int64_t amount) { DataBaseModule::S().AddCurrency("ItemCash", amount, "Test"); }
    int Level() const { return BuildingModule::S().GetUpgradeTypeLevel(m_Saw, PropType::WorkerNum); }
    static bool Toasted() { return ui().FindRunningPanel(UIID::FloatMessagePanel) != nullptr; }

    RoleModule* m_Role = nullptr;
    EngineerModule* m_Engineer = nullptr;
    std::unique_ptr<DruneEngine::ILogicModule> m_Bridge;
    ObjectID m_Saw;
    ObjectID m_Pub;
    std::vector<RewardAds::Granted> m_Granted;
};

TEST_F(BuildingUpgradePanelTest, ARowShowsItsLevelValuesAndTheFullPrice)
{
    GiveCash(1000);
    ASSERT_TRUE(OpenFor(m_Saw));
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
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Cash(), 900);
    TapOn(Node("Rows/Row/Upgrade"));
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Cash(), 650);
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
    GiveCash(99);
    ASSERT_TRUE(OpenFor(m_Saw));
    EXPECT_TRUE(Shown("Rows/Row/Upgrade/Short"));
    TapOn(Node("Rows/Row/Upgrade"));
    EXPECT_EQ(Cash(), 99);
    EXPECT_EQ(Level(), 1);
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
}

TEST_F(BuildingUpgradePanelTest, AnAdRaisesOneLevelFromTheLevelOfItsGrantEvenAfterTheClose)
{
    AdReadiness::SetQuery([] { return true; });
    ASSERT_TRUE(OpenFor(m_Saw));
    EXPECT_TRUE(Shown("Rows/Row/Ad"));
    EXPECT_FALSE(Shown("Rows/Row/Upgrade"));
    TapOn(Node("Rows/Row/Ad"));
    TapOn(Node("Rows/Row/Ad"));
    ASSERT_EQ(m_Granted.size(), 2u);
    TapOn(Node("Close"));
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpened(UIID::BuildingUpgradePanel));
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
    kernel().SetInt(m_Saw, "StarLevel", 2);
    RunFrames(2);
    EXPECT_FALSE(Shown("StarBtn"));
    EXPECT_TRUE(Shown("Stars/StarCell/Star"));
}

TEST_F(BuildingUpgradePanelTest, AnActivatedPubShowsTheEngineerSlotThatOpensTheChoiceWithTheUid)
{
    BuildingModule::S().AddUnlockNeedValue(PubUID, "ItemCash", 5);
    ASSERT_TRUE(OpenFor(m_Saw));
    ASSERT_TRUE(Shown("Engineer"));
    EXPECT_TRUE(Shown("Engineer/Empty"));
    int opened = -1;
    Testing::probe().onOpen = [&](AbstractPage&, ArgSpan args) { opened = Helper::QueryIntArgs(args, 0, -2); };
    TapOn(Node("Engineer/Empty"));
    RunUntil([] { return ui().FindPanel(UIID::EngineerSelectPanel) != nullptr; }, 5);
    EXPECT_TRUE(ui().IsOpened(UIID::EngineerSelectPanel));
    EXPECT_EQ(opened, SawUID);
}

TEST_F(BuildingUpgradePanelTest, AnOpeningWithoutABuildingClosesAtOnce)
{
    ui().OpenPanel(UIID::BuildingUpgradePanel, {Arg(7)});
    RunSeconds(2);
    EXPECT_FALSE(ui().IsOpened(UIID::BuildingUpgradePanel));
}

} // namespace
} // namespace Brell
