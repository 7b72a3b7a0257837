/*
 * Runs the shop panel with goods loaded by each case and follows a good from its cell to the
 * store, the ad or the exchange, and on to the gems or cash it grants. Taps leave store requests
 * and ad callbacks in the fixture, and the case answers them itself, by a purchase command or by
 * calling the callback. Balances change within that answer, while cells are checked after frames
 * have run, so the order of tap, answer, frames and check matters. Goods are loaded before the
 * shop is opened or reopened.
 */
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/DataBaseModule.h"
#include "logic/ShopModule.h"
#include "screens/ShopCells.h"
#include "screens/support/ShopWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDLanguage.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace std::chrono_literals;
using DruneEngine::VarList;
using testing::ElementsAre;

class ShopPanelTest : public Testing::ShopWorld {
protected:
    ShopPanelTest()
    {
        // The limit of 50 returns in the privilege cell's texts as "Skip50ads" and "Skipped0/50".
        Testing::LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"DailyCancelAd", "50"}});
        // Without spaces, which the language table turns into no-break ones.
        Testing::LoadRows(TDLanguageTable::metaData(), {"Id", "Content"},
                          {{"UI_ShopPanel_SpecialBuyBtnTxt", "Only${0}"},
                           {"UI_ShopPanel_SkipAdsTips", "Skip{0}ads"},
                           {"UI_ShopPanel_SkipedAdsTips", "Skipped{0}/{1}"}});
    }

    // Plays the store's answer by sending the purchase command with the product id, then runs two
    // frames so that the cells redraw. It needs no earlier request: a product can be delivered
    // without a tap.
    void Deliver(std::string_view product)
    {
        KernelExtend::CommandDynamic(kernel(), CommandID::OnPurchaseSuccess, VarList{product});
        RunFrames(2);
    }
    static std::int64_t Cash() { return DataBaseModule::S().GetCurrencyCount("ItemCash"); }
    static bool Interactable(const Engine::Node& button)
    {
        return button.GetComponent<Engine::Button>()->interactable();
    }
};

TEST_F(ShopPanelTest, WithoutArgumentsTheSpecialTabIsSelectedAndTheTabsScrollToTheirSections)
{
    LoadGoods({{"bike", 1, 1, 4.99f, 100, 0, 0, 0, false}, {"gems", 4, 2, 0.99f, 80, 0, 0, 0, false}});
    OpenShop();
    ASSERT_TRUE(IsOpen(UIID::ShopPanel));
    // Position 1 is the top, and the value falls as the content scrolls down.
    EXPECT_FLOAT_EQ(ScrollPosition(), 1);
    EXPECT_TRUE(Shown("SpecialTab/Select"));
    EXPECT_FALSE(Shown("SpecialTab/Common"));
    EXPECT_TRUE(Shown("CurrencyTab/Common"));

    TapOn(Node("CurrencyTab"));
    // The target is the section's top as a share of the range that can be scrolled, counted down
    // from 1.
    EXPECT_FLOAT_EQ(ScrollPosition(), 1 - CurrencyTop / ScrollRange);
    EXPECT_TRUE(Shown("CurrencyTab/Select"));
    EXPECT_TRUE(Shown("SpecialTab/Common"));
    EXPECT_FALSE(Shown("SpecialTab/Select"));
    TapOn(Node("SpecialTab"));
    EXPECT_FLOAT_EQ(ScrollPosition(), 1);

    // Content no taller than the view stays at the top.
    auto& content = *Node("Scroll/Content").GetComponent<Engine::RectTransform>();
    // A content height of 600 leaves no range to scroll, yet the tab's selection must still
    // change.
    content.SetSizeDelta({1500, 600});
    TapOn(Node("CurrencyTab"));
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3);
    EXPECT_TRUE(Shown("CurrencyTab/Select"));
}

TEST_F(ShopPanelTest, APositionIsScrolledToAFifthOfASecondAfterTheLastOpeningAndSelectsTheSpecialTab)
{
    LoadGoods({{"gems", 4, 2, 0.99f, 80, 0, 0, 0, false}});
    OpenShop({Arg(0.1f)});
    // Opened again from its own currency bar before the first scroll: the later position wins.
    OpenShop({Arg(0.385f)});
    // The scroll is delayed: nothing has moved at once or after 0.1 s, and by 0.3 s the position
    // is reached, on either side of the 0.2 s delay.
    EXPECT_FLOAT_EQ(ScrollPosition(), 1);
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(ScrollPosition(), 1);
    RunSeconds(0.2);
    EXPECT_NEAR(ScrollPosition(), 0.385f, 1e-4);
    // The selected tab does not follow from the position: at 0.385 the special tab is still the
    // selected one.
    EXPECT_TRUE(Shown("SpecialTab/Select"));
    // Runs on so that the replaced request for 0.1 would show if it were still pending.
    RunSeconds(0.5);
    EXPECT_NEAR(ScrollPosition(), 0.385f, 1e-4);

    // Closed before its scroll, the shop is gone and nothing calls into it.
    OpenShop({Arg(0.5f)});
    ui().ClosePanel(UIID::ShopPanel);
    // Half a second is well past the delay, so a scroll left pending would have had its turn on
    // the closed panel.
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(UIID::ShopPanel));
}

TEST_F(ShopPanelTest, PacksShowTheirPriceRewardAndBonusAsTheShopWillGrantThem)
{
    // The seventh value is the bonus of the first purchase and the eighth that of later ones:
    // gems_half shows +50 now and +10 after its delivery. The last value marks an exchange whose
    // first use of the day pays double. The amount 3 of an exchange appears as 300 in this world.
    LoadGoods({{"gems_first", 4, 2, 0.99f, 100, 0, 100, 0, false},
               {"gems_half", 4, 2, 1.99f, 100, 0, 50, 10, false},
               {"cash_double", 6, 2, 20.0f, 3, 0, 0, 0, true},
               {"cash_plain", 6, 2, 90.0f, 5, 0, 0, 0, false}});
    GiveGems(100);
    OpenShop();
    // A null means that the part must be hidden. Exactly one of the two prices is set in each row.
    struct Case {
        const char* price;
        const char* gemPrice;
        const char* reward;
        const char* ratio;
        const char* bonus;
    };
    // The ratio is shown as a whole number: gems_half gives 100 + 50 for 100, which is 1.5 and
    // reads "x1".
    const Case before[] = {
        {"$0.99", nullptr, "100", "x2", "+100"},
        {"$1.99", nullptr, "100", "x1", "+50"},
        {nullptr, "20", "300", "x2", "+300"},
        {nullptr, "90", "500", nullptr, nullptr},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Case& c = before[i];
        EXPECT_EQ(GoodShown(i, "Buy/Price"), c.price != nullptr);
        EXPECT_EQ(GoodShown(i, "Buy/Gems"), c.gemPrice != nullptr);
        // Reads the text of whichever price part this good should show.
        EXPECT_EQ(GoodText(i, c.price ? "Buy/Price" : "Buy/Gems"), c.price ? c.price : c.gemPrice);
        EXPECT_EQ(GoodText(i, "Reward"), c.reward);
        EXPECT_EQ(GoodShown(i, "Extra"), c.ratio != nullptr);
        EXPECT_EQ(GoodShown(i, "Bonus"), c.bonus != nullptr);
        if (c.ratio) {
            EXPECT_EQ(GoodText(i, "Extra/Text"), c.ratio);
        }
        if (c.bonus) {
            EXPECT_EQ(GoodText(i, "Bonus/Text"), c.bonus);
        }
        EXPECT_FALSE(GoodShown(i, "Free"));
        EXPECT_FALSE(GoodShown(i, "Claim"));
    }

    // A pack goes to the store, once however often it is tapped; what it grants comes with the delivery.
    TapOn(GoodPart(0, "Buy"));
    TapOn(GoodPart(0, "Buy"));
    EXPECT_THAT(m_Store.requests, ElementsAre("gems_first"));
    Deliver("gems_first");
    // This pack was never tapped; the delivery alone is enough for the grant and for using up its
    // first bonus.
    Deliver("gems_half");
    // The 100 given at the start, then 100 + 100 from the first pack and 100 + 50 from the second.
    EXPECT_EQ(Gems(), 100 + 200 + 150);
    EXPECT_FALSE(GoodShown(0, "Extra"));
    EXPECT_FALSE(GoodShown(0, "Bonus"));
    // Two taps sent one request before; after the delivery the button must take taps again.
    EXPECT_TRUE(Interactable(GoodPart(0, "Buy")));
    EXPECT_FALSE(GoodShown(1, "Extra"));
    EXPECT_EQ(GoodText(1, "Bonus/Text"), "+10");

    // The day's first exchange pays double; the next one of the day shows no bonus.
    TapOn(GoodPart(2, "Buy"));
    // The shown 300 plus its bonus of 300. Both balances are checked before a frame runs, because
    // the exchange pays inside the tap; only the cell's redraw needs the frames below.
    EXPECT_EQ(Cash(), 600);
    EXPECT_EQ(Gems(), 450 - 20);
    RunFrames(2);
    EXPECT_FALSE(GoodShown(2, "Extra"));
    EXPECT_FALSE(GoodShown(2, "Bonus"));
}

TEST_F(ShopPanelTest, OnlyExchangesCostGemsAndOnlyFreeGoodsNeedAnAd)
{
    struct Case {
        int kind;
        const char* costItem;
        bool ad;
    };
    // Kind 5 has no row, so an index is not simply the kind less one: index 4 is kind 6.
    const Case cases[] = {{1, "", false}, {2, "", false},         {3, "", false},
                          {4, "", false}, {6, "ItemGems", false}, {7, "ItemGems", false},
                          {8, "", true},  {9, "", true},          {10, "", true}};
    std::vector<std::vector<FieldData>> goods;
    for (const Case& c : cases)
        goods.push_back({"good" + std::to_string(c.kind), c.kind, 2, 1.0f, 10, 0, 0, 0, false});
    LoadGoods(goods);
    OpenShop();
    // Relies on the cells standing in the order in which the goods were loaded, so that cell i
    // belongs to case i.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].kind);
        const auto* const cell = Good(i).GetComponent<PackShopCell>();
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCostConfigId(), cases[i].costItem);
        EXPECT_EQ(cell->IsNeedShowAdsGood(), cases[i].ad);
    }

    // An index past the list gives the cell no good, which hides it.
    Engine::Node& first = Good(0);
    PackShopCtrl::RefreshShopCell(first, 1, {"good3"});
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(first.GetComponent<PackShopCell>()->goodData(), nullptr);
    // A valid index brings the same cell back, so hiding it is not final.
    PackShopCtrl::RefreshShopCell(first, 0, {"good3"});
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(first.GetComponent<PackShopCell>()->goodData()->productID(), "good3");
}

TEST_F(ShopPanelTest, AnExchangeWithTooFewGemsToastsChangesNothingAndKeepsItsButtonDisabled)
{
    LoadGoods({{"cash", 6, 2, 20.0f, 3, 0, 0, 0, false}});
    // One gem short of the price of 20.
    GiveGems(19);
    OpenShop();
    TapOn(GoodPart(0, "Buy"));
    // The disabled button still answers a tap, with a toast.
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
    EXPECT_EQ(Gems(), 19);
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(Interactable(GoodPart(0, "Buy")));
}

TEST_F(ShopPanelTest, AFreeGoodIsClaimedFirstWithoutAnAdThenByAdAfterEachCooldownUpToTheDailyLimit)
{
    // The constant's default: 20 gems, three claims by ad a day, 300 s apart.
    LoadGoods({{"gems_free", 8, 2, 0.0f, 0, 0, 0, 0, false}});
    OpenShop();
    // The row's own amount is 0; the 20 comes from the constant.
    EXPECT_EQ(GoodText(0, "Reward"), "20");
    EXPECT_TRUE(GoodShown(0, "Claim"));
    for (const char* hidden : {"Free", "Cooldown", "Max", "Buy"})
        EXPECT_FALSE(GoodShown(0, hidden)) << hidden;

    // Both taps come before a redraw, so the Claim button is still there for the second one, which
    // must grant nothing: 20 gems, not 40.
    TapOn(GoodPart(0, "Claim"));
    TapOn(GoodPart(0, "Claim"));
    EXPECT_EQ(Gems(), 20);
    RunFrames(2);
    EXPECT_TRUE(GoodShown(0, "Cooldown"));
    EXPECT_FALSE(GoodShown(0, "Claim"));
    EXPECT_EQ(GoodText(0, "Cooldown/Time"), "05:00");
    Wait(10s);
    EXPECT_EQ(GoodText(0, "Cooldown/Time"), "04:48");

    // Each round waits out the cooldown of 300 s, asks for one ad with two taps and then grants
    // it. The gems go 40, 60, 80, and after the third claim the Max part takes the place of the
    // cooldown.
    for (int claim = 1; claim <= 3; ++claim) {
        SCOPED_TRACE(claim);
        Wait(300s);
        ASSERT_TRUE(GoodShown(0, "Free"));
        EXPECT_FALSE(GoodShown(0, "Cooldown"));
        TapOn(GoodPart(0, "Free"));
        TapOn(GoodPart(0, "Free"));
        ASSERT_EQ(m_Granted.size(), 1u);
        m_Granted.front()(false);
        // Emptied so that a size of one in the next round means one new request.
        m_Granted.clear();
        EXPECT_EQ(Gems(), 20 + claim * 20);
        RunFrames(2);
    }
    EXPECT_TRUE(GoodShown(0, "Max"));
    EXPECT_FALSE(GoodShown(0, "Cooldown"));
    EXPECT_FALSE(GoodShown(0, "Free"));
}

TEST_F(ShopPanelTest, AnAdGrantedAfterTheShopClosedStillPays)
{
    LoadGoods({{"gems_free", 8, 2, 0.0f, 0, 0, 0, 0, false}});
    // Uses up the claim without an ad through the module, which pays 20 and starts the cooldown
    // before the shop exists.
    ShopModule::S().GetExchangeReward("gems_free");
    Wait(300s);
    OpenShop();
    // A cooldown that ended while the shop was closed offers the ad at once.
    ASSERT_TRUE(GoodShown(0, "Free"));
    TapOn(GoodPart(0, "Free"));
    ui().ClosePanel(UIID::ShopPanel);
    RunFrames(2);
    ASSERT_EQ(m_Granted.size(), 1u);
    // The callback outlives the panel that asked for the ad and must still pay: 20 from before
    // plus 20 now.
    m_Granted.front()(false);
    EXPECT_EQ(Gems(), 40);
}

TEST_F(ShopPanelTest, TheNoAdsPrivilegeIsBoughtFromTheStoreAndItsDailyGemsAreClaimedOnce)
{
    // 200 is what the purchase grants at once, and 30 is the daily amount.
    LoadGoods({{"vip", 2, 1, 6.99f, 200, 30, 0, 0, false}});
    OpenShop();
    EXPECT_EQ(Text("Scroll/Content/Special/Privilege/Purchase/Price"), "$6.99");
    EXPECT_EQ(Text("Scroll/Content/Special/Privilege/Now"), "200");
    EXPECT_EQ(Text("Scroll/Content/Special/Privilege/Daily"), "30");
    EXPECT_EQ(Text("Scroll/Content/Special/Privilege/SkipAds"), "Skip50ads");
    EXPECT_FALSE(Shown("Scroll/Content/Special/Privilege/Receive"));

    TapOn(Node("Scroll/Content/Special/Privilege/Purchase"));
    EXPECT_THAT(m_Store.requests, ElementsAre("vip"));
    Deliver("vip");
    EXPECT_EQ(Gems(), 200);
    EXPECT_FALSE(Shown("Scroll/Content/Special/Privilege/Purchase"));
    EXPECT_TRUE(Shown("Scroll/Content/Special/Privilege/Receive"));
    EXPECT_EQ(Text("Scroll/Content/Special/Privilege/SkipAds"), "Skipped0/50");

    // The second tap finds the day's gems already taken, so 200 + 30 is reached and not 260.
    TapOn(Node("Scroll/Content/Special/Privilege/Receive"));
    TapOn(Node("Scroll/Content/Special/Privilege/Receive"));
    EXPECT_EQ(Gems(), 230);
    RunFrames(2);
    EXPECT_TRUE(Shown("Scroll/Content/Special/Privilege/Received"));
    EXPECT_FALSE(Shown("Scroll/Content/Special/Privilege/Receive"));
    // The shop connects the popup that tells what came.
    ASSERT_TRUE(RunUntil([] { return IsOpen(UIID::ShopRewardPanel); }, 5));
    RunFrames(2);
    EXPECT_EQ(NodeIn(UIID::ShopRewardPanel, "Root/Items/Item/ValueText").GetComponent<Engine::Label>()->text(), "+30");
}

TEST_F(ShopPanelTest, TheVehicleCellGoesForGoodOnceTheVehicleIsOwned)
{
    LoadGoods({{"bike", 1, 1, 4.99f, 100, 0, 0, 0, false}});
    OpenShop();
    EXPECT_EQ(Text("Scroll/Content/Special/Vehicle/Buy/Cost"), "Only$4.99");
    EXPECT_EQ(Text("Scroll/Content/Special/Vehicle/Reward"), "100");
    TapOn(Node("Scroll/Content/Special/Vehicle/Buy"));
    EXPECT_THAT(m_Store.requests, ElementsAre("bike"));
    Deliver("bike");
    EXPECT_FALSE(Shown("Scroll/Content/Special/Vehicle"));
    ui().ClosePanel(UIID::ShopPanel);
    RunFrames(2);
    // The reopened shop has no delivery to react to, so the cell has to be hidden because the
    // vehicle is owned.
    OpenShop();
    EXPECT_FALSE(Shown("Scroll/Content/Special/Vehicle"));
}

TEST_F(ShopPanelTest, CellsThatHoldNoGoodIgnoreCommandsAndTaps)
{
    // Only the gems have goods: the coins and cash sections keep their template cell, which holds none.
    LoadGoods({{"gems", 4, 2, 0.99f, 80, 0, 0, 0, false}});
    OpenShop();
    std::vector<Engine::Node*> empty;
    // Gathers the visible cells without a good. The pointers are used while the shop stays open.
    Node("Scroll/Content/Currency").ForEachInSubtree([&](Engine::Node& node) {
        const auto* const cell = node.GetComponent<PackShopCell>();
        if (cell && !cell->goodData() && node.activeInHierarchy())
            empty.push_back(&node);
    });
    // Without an empty cell the loops below would pass while checking nothing.
    ASSERT_FALSE(empty.empty());
    // Reaches the cells with no arguments, so one without a good must cope with the command before
    // any tap.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnIAPPurchasedInfoRecLastChanged);
    for (Engine::Node* cell : empty) {
        for (const char* button : {"Buy", "Free", "Claim"}) {
            // A cell may lack a part, which Find reports as null, and a hidden part is not tapped.
            if (Engine::Node* const part = cell->Find(button); part && part->activeInHierarchy())
                TapOn(*part);
        }
    }
    RunFrames(2);
    EXPECT_TRUE(m_Store.requests.empty());
    EXPECT_TRUE(m_Granted.empty());
    EXPECT_FALSE(Toasted());
}

} // namespace
} // namespace Brell
