/*
 * Checks that GameUILink maps game panels to UI screens and that the arguments given to OpenPanel
 * reach the panel with their types intact. The fixture builds two probe panels and the test
 * records what each receives on opening. Opening takes frames, so the results are read after
 * RunUntil has seen both.
 */
#include "app/GameLinks.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/values/VarList.h"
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

class GameUILinkTest : public Testing::UIWorld {
protected:
    GameUILinkTest()
    {
        Testing::RegisterProbes();
        Testing::ResetProbe();
        // PanelOf is checked for five panels, but only these two are opened, so only they need
        // nodes and panel data.
        WriteUIBundles({{"ui/rules",
                         {{"BuildingUpgradePanel", Testing::PanelNodes("BuildingUpgradePanel", "ProbePanel")},
                          {"OfflineRewardPanel", Testing::PanelNodes("OfflineRewardPanel", "ProbePanel")}}}});
        StartUI();
        UIDataTable::AddPanelData(UIID::BuildingUpgradePanel, {}, "Rules/BuildingUpgradePanel", true, 0);
        UIDataTable::AddPanelData(UIID::OfflineRewardPanel, {}, "Rules/OfflineRewardPanel", true, 0);
    }
    // Stopping in the destructor body keeps m_Link alive until the world has gone.
    ~GameUILinkTest() override { StopWorld(); }

    GameUILink m_Link;
};

TEST_F(GameUILinkTest, EachRulesPanelIsItsScreenAndKeepsItsArgumentsTypes)
{
    for (const auto& [panel, id] :
         {std::pair{GamePanel::BuildingUpgradePanel, UIID::BuildingUpgradePanel},
          std::pair{GamePanel::RolePanel, UIID::RolePanel}, std::pair{GamePanel::RecruitPanel, UIID::RecruitPanel},
          std::pair{GamePanel::GoldFactoryPanel, UIID::GoldFactoryPanel},
          std::pair{GamePanel::OfflineRewardPanel, UIID::OfflineRewardPanel}})
        EXPECT_EQ(GameUILink::PanelOf(panel), id);

    std::vector<Args> opened;
    // Entries land in the order of opening, so opened[0] must belong to the building panel and
    // opened[1] to the reward panel.
    Testing::probe().onOpen = [&](AbstractPage&, ArgSpan args) { opened.emplace_back(args.begin(), args.end()); };
    const ObjectID building(3, 7);
    m_Link.OpenPanel(GamePanel::BuildingUpgradePanel, VarList{building});
    // The first argument is spelled as a 64-bit integer and the second as a std::string, so that
    // the typed queries below have exact types to find.
    m_Link.OpenPanel(GamePanel::OfflineRewardPanel, VarList{std::int64_t{1500}, std::string("ItemCash")});
    ASSERT_TRUE(RunUntil([&] { return opened.size() == 2; }, 5));
    EXPECT_EQ(QueryStructArgs<ObjectID>(opened[0], 0), building) << "the building object stays an object";
    EXPECT_EQ(QueryInt64Args(opened[1], 0), 1500);
    EXPECT_EQ(QueryStringArgs(opened[1], 1), "ItemCash");
}

} // namespace
