/*
 * Checks the currency bar of the main screen: when its counts redraw, how it builds cells from a
 * list of ids, and where a tap on a cell leads. The tests change the purse or a world property,
 * advance time by small steps and read the labels. Cells are addressed by position, so the order
 * of the bar's item ids decides which currency an index means.
 */
#include "screens/CurrencyPage.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/DataBaseModule.h"
#include "screens/MainPanel.h"
#include "screens/support/HudWorld.h"
#include "shell/KernelExtend.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

namespace Brell {
namespace {

using namespace DruneEngine;

class CurrencyPageTest : public Testing::HudWorld {
protected:
    // Null when the main screen did not open or has no such page attached.
    CurrencyPage* OpenBar()
    {
        MainPanel* const hud = OpenHud();
        return hud ? hud->FindPage<CurrencyPage>() : nullptr;
    }

    // The cells under the bar's root, the template first.
    static Engine::Node& Cell(CurrencyPage& bar, int index) { return bar.node().Find("Cells")->child(index); }

    static std::string Count(CurrencyPage& bar, int index)
    {
        return Cell(bar, index).Find("CountText")->GetComponent<Engine::Label>()->text();
    }
};

TEST_F(CurrencyPageTest, CountsRedrawOnceARunOfChangesHasBeenQuietForATenthOfASecond)
{
    CurrencyPage* const bar = OpenBar();
    ASSERT_TRUE(bar);
    // Fixes the order the indexes below rely on: 0 is cash, 1 coins, 2 gems.
    ASSERT_EQ(bar->itemIDs(), (std::vector<std::string>{"ItemCash", "ItemCoins", "ItemGems"}));
    EXPECT_EQ(Count(*bar, 0), "0");

    DataBaseModule::S().AddCurrency("ItemCash", 1000, "Normal");
    RunSeconds(0.06);
    DataBaseModule::S().AddCurrency("ItemCash", 500, "Normal");
    RunSeconds(0.06);
    // 0.12 s after the first change, but only 0.06 s after the last.
    EXPECT_EQ(Count(*bar, 0), "0");
    // Now 0.12 s have passed since the last change, more than the tenth of a second needed, and
    // both grants appear in one redraw: 1000 + 500 reads 1.5K.
    RunSeconds(0.06);
    EXPECT_EQ(Count(*bar, 0), "1.5K");
    EXPECT_EQ(Count(*bar, 1), "0");
}

TEST_F(CurrencyPageTest, TheIncomeLineAndCellsOfAnOwnList)
{
    CurrencyPage* const bar = OpenBar();
    ASSERT_TRUE(bar);
    // The property holds the value and the command announces it, so the property has to be written
    // first.
    kernel().SetInt64(kernel().GetWorld(), "EachStageOutputCash", 2500);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnEachStageOutputCashPropChanged, VarList{});
    RunSeconds(0.12);
    EXPECT_EQ(bar->node().Find("Income")->GetComponent<Engine::Label>()->text(), "+2.5K/5s");

    DataBaseModule::S().AddCurrency("ItemGems", 7, "Normal");
    // An id without an item row gets a hidden cell; empty tokens are skipped.
    bar->SetInfo("ItemGems;;Wood|ItemCoins");
    // Both the semicolon and the bar separate ids, and the order of the text is kept.
    EXPECT_EQ(bar->itemIDs(), (std::vector<std::string>{"ItemGems", "Wood", "ItemCoins"}));
    EXPECT_TRUE(Cell(*bar, 0).activeSelf());
    // The gems were granted before the list was set, and the new cell shows them without any wait.
    EXPECT_EQ(Count(*bar, 0), "7");
    EXPECT_FALSE(Cell(*bar, 1).activeSelf());
    EXPECT_TRUE(Cell(*bar, 2).activeSelf());
}

TEST_F(CurrencyPageTest, ACellOpensTheShopAtItsSectionOnlyOnceThePubIsActivated)
{
    CurrencyPage* const bar = OpenBar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(Cell(*bar, 2).Find("AddFlag")->activeSelf());
    // The gems cell, third of three 280-unit cells 20 apart.
    const Engine::Vec2 gems = At(300, 450);
    Tap(gems);
    RunFrames(3);
    EXPECT_FALSE(ui().IsOpened(UIID::ShopPanel));

    UnlockPub();
    RunSeconds(0.12);
    EXPECT_TRUE(Cell(*bar, 2).Find("AddFlag")->activeSelf());
    // A value of -1 means the shop never opened, -2 that it opened without a scroll position.
    float scroll = -1;
    Testing::probe().onOpen = [&scroll](AbstractPage&, ArgSpan args) { scroll = Helper::QueryFloatArgs(args, 0, -2); };
    Tap(gems);
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::ShopPanel) != nullptr; }, 5));
    EXPECT_FLOAT_EQ(scroll, 0.385f);
    // The shop has to be gone before the next tap, or the wait below could be met by the one
    // already open.
    Close(UIID::ShopPanel);

    // The first cell: cells of 280 with gaps of 20 lie 300 apart, so the three centres are at
    // -300, 0 and 300.
    Tap(At(-300, 450));
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::ShopPanel) != nullptr; }, 5));
    EXPECT_FLOAT_EQ(scroll, 0);
}

} // namespace
} // namespace Brell
