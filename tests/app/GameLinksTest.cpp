/*
 * Runs a UI world over small written bundles to check the panel link and the cash-box link of the
 * yard. The fixture writes the bundles, starts the UI and adds panel data, and each test then
 * pumps frames with RunUntil because opening and loading finish later than the call that asks for
 * them. Panel arguments are seen through the shared probe's onOpen hook, load results through a
 * callback that appends to a list.
 */
#include "app/GameLinks.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/values/VarList.h"
#include "support/LogCapture.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"
#include "ui/support/UIWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace Brell;
using namespace Brell::Helper;
using DruneEngine::ObjectID;
using DruneEngine::VarList;

class AppLinksTest : public Testing::UIWorld {
protected:
    AppLinksTest()
    {
        Testing::RegisterProbes();
        Testing::ResetProbe();
        // Both panels carry the ProbePanel component, which is how their opening reaches the
        // probe's onOpen. The cash-box bundle holds a single prefab, so any other prefab name is a
        // load that must fail.
        WriteUIBundles({{"ui/rules",
                         {{"BuildingUpgradePanel", Testing::PanelNodes("BuildingUpgradePanel", "ProbePanel")},
                          {"OfflineRewardPanel", Testing::PanelNodes("OfflineRewardPanel", "ProbePanel")}}},
                        {"prefab/cashbox", {{"Pre_MoneyBag001", {{"Pre_MoneyBag001", -1, {}, true, 0}}}}}});
        StartUI();
        UIDataTable::AddPanelData(UIID::BuildingUpgradePanel, {}, "Rules/BuildingUpgradePanel", true, 0);
        UIDataTable::AddPanelData(UIID::OfflineRewardPanel, {}, "Rules/OfflineRewardPanel", true, 0);
    }
    // The body runs before the members are destroyed, so the world stops while m_Link still
    // exists.
    ~AppLinksTest() override { StopWorld(); }

    GameUILink m_Link;
};

TEST_F(AppLinksTest, EachRulesPanelIsItsScreenAndKeepsItsArgumentsTypes)
{
    for (const auto& [panel, id] :
         {std::pair{GamePanel::BuildingUpgradePanel, UIID::BuildingUpgradePanel},
          std::pair{GamePanel::RolePanel, UIID::RolePanel}, std::pair{GamePanel::RecruitPanel, UIID::RecruitPanel},
          std::pair{GamePanel::GoldFactoryPanel, UIID::GoldFactoryPanel},
          std::pair{GamePanel::OfflineRewardPanel, UIID::OfflineRewardPanel}})
        EXPECT_EQ(GameUILink::PanelOf(panel), id);

    std::vector<Args> opened;
    // The arguments arrive as a span, so they are copied into a list that can be read after the
    // callback has returned.
    Testing::probe().onOpen = [&](AbstractPage&, ArgSpan args) { opened.emplace_back(args.begin(), args.end()); };
    const ObjectID building(3, 7);
    m_Link.OpenPanel(GamePanel::BuildingUpgradePanel, VarList{building});
    m_Link.OpenPanel(GamePanel::OfflineRewardPanel, VarList{std::int64_t{1500}, std::string("ItemCash")});
    // The indexing below needs both entries, so a timeout has to end the test here.
    ASSERT_TRUE(RunUntil([&] { return opened.size() == 2; }, 5));
    EXPECT_EQ(QueryStructArgs<ObjectID>(opened[0], 0), building) << "the building object stays an object";
    EXPECT_EQ(QueryInt64Args(opened[1], 0), 1500);
    EXPECT_EQ(QueryStringArgs(opened[1], 1), "ItemCash");
}

TEST_F(AppLinksTest, TheCashBoxBagWaitsHiddenUntilPlacedAndANewLoadReplacesIt)
{
    YardWorldLink world(kernel());
    // A list shows the number of answers as well as their values: {true} means one answer, and it
    // was a success.
    std::vector<bool> answers;
    world.LoadCashBox("Pre_MoneyBag001", [&](bool loaded) { answers.push_back(loaded); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 5));
    EXPECT_EQ(answers, std::vector<bool>{true});
    Engine::Node* bag = Engine::Scenes::Find("Pre_MoneyBag001");
    ASSERT_NE(bag, nullptr);
    // Find returns the bag although it is inactive, and the missing parent shows that it stands at
    // the root.
    EXPECT_EQ(bag->parent(), nullptr);
    EXPECT_FALSE(bag->activeSelf());
    EXPECT_NEAR(bag->eulerAngles().y, 180, 0.01);

    world.PlaceCashBox(Engine::Vec3(4, 0, -2));
    EXPECT_TRUE(bag->activeSelf());
    EXPECT_NEAR(glm::distance(bag->position(), Engine::Vec3(4, 0, -2)), 0, 1e-4);

    Testing::LogCapture log;
    // The failed load still drops the bag placed earlier, so the pointer `bag` must not be used
    // from here on.
    world.LoadCashBox("Pre_NoSuchBag", [&](bool loaded) { answers.push_back(loaded); });
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }, 5));
    EXPECT_FALSE(answers.back());
    RunFrames(1);
    EXPECT_EQ(Engine::Scenes::Find("Pre_MoneyBag001"), nullptr) << "the old bag went with the new load";
}

} // namespace
