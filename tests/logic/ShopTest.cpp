/*
 * Runs purchases through the shop on a small table of goods and checks balances, messages,
 * purchase records and counts per day. SetUp loads the goods, starts the modules and sets the
 * figures that the expected sums build on: 1000 gems and a stage output of 100 cash, beside a
 * truck price of 50. The modules are singletons reached through S(), and their outward effects are
 * read from m_Outlets and m_Log. Tests about days move a manual clock with SetClock first, since
 * counts and bonuses turn over at local midnight.
 */
#include "engine/core/Time.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/LocalPurchaseStore.h"
#include "logic/ModuleLinks.h"
#include "logic/ShopModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/format/FieldData.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDShopGood.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace DruneEngine;
using namespace std::chrono;
using testing::HasSubstr;

// The coin goods pay a multiple of this price, so 50 makes "coins" worth 50 * 2 = 100 and
// "freecoins" 50 * 20 = 1000.
class FakeTrucks final : public ILogicModule, public ITruckPrice {
public:
    std::int64_t GetTruckOrderPrice() override { return 50; }
};

class ShopTest : public Testing::LogicWorld {
protected:
    void SetUp() override
    {
        // Columns: id, kind, gem cost, reward, daily gems, first bonus, common bonus, first exchange of a day doubles.
        Testing::LoadRows(TDShopGoodTable::metaData(),
                          {"ProductID", "IAPType", "GoodIcon", "BuyCost", "RewardParam", "DayReward", "FirstBouns",
                           "CommonBonus", "IsDayFirstDouble"},
                          {{"car", 1, "", 0.0f, 100, 0, 0, 0, false},
                           {"vip", 2, "icon_vip", 0.0f, 200, 30, 0, 0, false},
                           {"tickets", 3, "", 0.0f, 5, 0, 0, 1, false},
                           {"gems", 4, "", 0.0f, 1000, 0, 500, 100, false},
                           {"cash", 6, "", 10.5f, 3, 0, 0, 0, true},
                           {"coins", 7, "", 20.0f, 2, 0, 0, 0, false},
                           {"freegems", 8, "", 0.0f, 0, 0, 0, 0, false},
                           {"freecoins", 9, "", 0.0f, 0, 0, 0, 0, false},
                           {"freecash", 10, "", 0.0f, 0, 0, 0, 0, false},
                           {"odd", 5, "", 0.0f, 1, 0, 0, 0, false}});
        StartLogic({&m_Trucks, &DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S()});
        KernelExtend::AddDynamicCommand(
            kernel(), CommandID::OnIsOwningVehiclesPropChanged,
            [this](ObjectID, ObjectID, const IVarList& args) { m_VehicleNews.push_back(args.GetBool(0)); });
        currencies().SetCurrency("ItemGems", 1000);
        kernel().SetInt64(world(), "EachStageOutputCash", 100);
    }

    // The local time of day, in a zone two hours east of UTC.
    void SetClock(int day, hours hour, minutes minute = {})
    {
        // The zone's two hours are taken off to get UTC: 3 June 00:01 local becomes 2 June 22:01
        // UTC, and the second argument gives the offset for local time.
        Engine::Time::UseManualClock(sys_days(2025y / June / day) + hour + minute - 2h, 2h);
        RunFrames();
    }

    ObjectID world() { return kernel().GetWorld(); }
    ShopModule& shop() { return ShopModule::S(); }
    DataBaseModule& currencies() { return DataBaseModule::S(); }
    std::int64_t Balance(std::string_view currency) { return currencies().GetCurrencyCount(currency); }

    FakeTrucks m_Trucks;
    std::vector<bool> m_VehicleNews;
};

TEST_F(ShopTest, EveryKindOfGoodDeliversItsReward)
{
    struct Case {
        std::string_view product;
        std::string_view currency;
        int gained;
        int gemsSpent;
    };
    // Tickets are 5 + 1 common bonus = 6; for gems the first bonus of 500 takes the place of the
    // common 100, which gives 1500. Cash is the stage output 100 * 3, doubled as the day's first
    // exchange, and of its cost of 10.5 the shop takes 10 gems.
    const Case cases[] = {
        {"car", "ItemGems", 100, 0},           {"vip", "ItemGems", 200, 0},
        {"tickets", "ItemAdTicket", 6, 0},     {"gems", "ItemGems", 1500, 0},
        {"cash", "ItemCash", 100 * 2 * 3, 10}, {"coins", "ItemCoins", 50 * 2, 20},
        {"freegems", "ItemGems", 20, 0},       {"freecoins", "ItemCoins", 50 * 20, 0},
        {"freecash", "ItemCash", 100 * 50, 0},
    };
    for (const Case& good : cases) {
        SCOPED_TRACE(good.product);
        // Balances carry over from one good to the next, so each gain is measured from here.
        const std::int64_t before = Balance(good.currency);
        const std::int64_t gems = Balance("ItemGems");
        m_Outlets.messages.clear();
        ASSERT_TRUE(shop().GetReward(good.product));
        EXPECT_EQ(Balance(good.currency) - before, good.gained);
        if (good.currency != "ItemGems") {
            EXPECT_EQ(gems - Balance("ItemGems"), good.gemsSpent);
        }
        EXPECT_THAT(m_Outlets.messages,
                    testing::ElementsAre(HasSubstr(std::string(good.currency) + " " + std::to_string(good.gained))));
        EXPECT_EQ(m_Outlets.purchases.back().productID, good.product);
        EXPECT_EQ(m_Outlets.purchases.back().isFree, good.product.starts_with("free"));
        int today = 0;
        EXPECT_EQ(shop().GetLastPurchasTimestamp(good.product, today), KernelExtend::GetClientTimeStamp());
        // The count is kept per product: it is 1 for each good although others were bought earlier
        // in the loop.
        EXPECT_EQ(today, 1);
    }
    EXPECT_TRUE(shop().IsPurchasedVehicle());
    EXPECT_TRUE(shop().IsPurchasedRemoveAd());
    // This row exists, but its kind 5 is not one that the shop delivers; "unknown" has no row at
    // all.
    EXPECT_FALSE(shop().GetReward("odd"));
    EXPECT_FALSE(shop().GetReward("unknown"));
}

TEST_F(ShopTest, OnlyTheFirstPurchaseOfAPackPaysItsFirstBonus)
{
    shop().GetReward("gems");
    shop().GetReward("gems");
    EXPECT_EQ(Balance("ItemGems"), 1000 + 1500 + 1100);
}

TEST_F(ShopTest, TheFirstExchangeOfEachLocalDayPaysDouble)
{
    SetClock(2, 23h, 58min);
    shop().GetReward("cash");
    shop().GetReward("cash");
    EXPECT_EQ(Balance("ItemCash"), 600 + 300);
    int today = 0;
    shop().GetLastPurchasTimestamp("cash", today);
    EXPECT_EQ(today, 2);

    // Local midnight passes at 22:00 UTC.
    SetClock(3, 0h, 1min);
    // Three minutes have passed and in UTC it is still 2 June, so only a count by local days gives
    // the double again. It is asked before the purchase, which uses it up.
    EXPECT_TRUE(shop().IsDailyFirstExchange("cash"));
    shop().GetLastPurchasTimestamp("cash", today);
    EXPECT_EQ(today, 0);
    shop().GetReward("cash");
    EXPECT_EQ(Balance("ItemCash"), 900 + 600);
    shop().GetLastPurchasTimestamp("cash", today);
    EXPECT_EQ(today, 1);
}

TEST_F(ShopTest, AnExchangeThatWouldYieldNothingOrCannotBePaidTakesNothing)
{
    // 3 * 0 cash is nothing, so the shop refuses without taking gems or noting a time; a timestamp
    // of 0 means that the product was not bought.
    kernel().SetInt64(world(), "EachStageOutputCash", 0);
    EXPECT_FALSE(shop().GetReward("cash"));
    EXPECT_EQ(Balance("ItemGems"), 1000);
    EXPECT_EQ(shop().GetLastPurchasTimestamp("cash"), 0);

    kernel().SetInt64(world(), "EachStageOutputCash", 100);
    // The full price of 10.5 must be covered, so 10 gems are refused although a paid exchange
    // takes just 10.
    currencies().SetCurrency("ItemGems", 10);
    EXPECT_FALSE(shop().GetReward("cash"));
    EXPECT_EQ(Balance("ItemGems"), 10);
    EXPECT_EQ(Balance("ItemCash"), 0);
}

TEST_F(ShopTest, TheNoAdsModeSkipsAdsAndPaysItsGemsOnceADay)
{
    EXPECT_FALSE(shop().CanRemoveAd());
    shop().GetDailyRemoveAdReward();
    EXPECT_EQ(Balance("ItemGems"), 1000);

    SetClock(2, 10h);
    shop().GetReward("vip");
    // Without the constant no ad may be skipped.
    EXPECT_FALSE(shop().CanRemoveAd());
    // Allows one skip a day. The table arrives after the modules have started, so the limit is
    // looked up when asked for.
    Testing::LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"DailyCancelAd", "1"}});
    EXPECT_TRUE(shop().CanRemoveAd());
    shop().UseRemoveAdCount();
    EXPECT_FALSE(shop().CanRemoveAd());

    shop().GetDailyRemoveAdReward();
    // The second call on the same day pays nothing and shows no reward: 1000 + 200 for the
    // purchase + 30 once.
    shop().GetDailyRemoveAdReward();
    EXPECT_EQ(Balance("ItemGems"), 1000 + 200 + 30);
    ASSERT_EQ(m_Outlets.rewards.size(), 1u);
    EXPECT_EQ(m_Outlets.rewards[0].first, "icon_vip");
    EXPECT_EQ(m_Outlets.rewards[0].second, "+30");

    // A new local day restores both the ad skip and the daily gems, with no new purchase.
    SetClock(3, 0h, 5min);
    EXPECT_TRUE(shop().CanRemoveAd());
    EXPECT_EQ(shop().GetDailyRemoveAdReceiveCount(), 0);
    shop().GetDailyRemoveAdReward();
    EXPECT_EQ(Balance("ItemGems"), 1000 + 200 + 60);
}

TEST_F(ShopTest, BuyingTheVehicleAgainBringsNoNewsOfIt)
{
    shop().GetReward("car");
    // The vehicle is already owned, so the property does not change and raises no news, but the
    // 100 gems are paid both times.
    shop().GetReward("car");
    EXPECT_EQ(m_VehicleNews, std::vector<bool>{true});
    EXPECT_EQ(Balance("ItemGems"), 1200);
}

TEST_F(ShopTest, TheTestStoreSaysNoMoneyIsChargedAndDeliversOnlyWhatIsConfirmed)
{
    LocalPurchaseStore store;
    LogicLinks::Get().purchaseStore = &store;
    Testing::LoadRows(TDItemTable::metaData(), {"ConfigID", "Name"},
                      {{"ItemGems", "Gems"}, {"ItemAdTicket", "Ticket"}});
    // A request only asks for confirmation; nothing is delivered until the player's answer comes
    // through onConfirm.
    shop().RequestBuyShopGood("gems");
    shop().RequestBuyShopGood("tickets");
    shop().RequestBuyShopGood("unsold");
    EXPECT_EQ(Balance("ItemGems"), 1000);
    ASSERT_EQ(m_Outlets.confirms.size(), 3u);
    // The player reads what the shop shows, not the product's id; only a product the shop does not sell keeps it.
    EXPECT_THAT(m_Outlets.confirms[0].text, HasSubstr("no money is charged. Take \"Gems x1000\" for free?"));
    EXPECT_THAT(m_Outlets.confirms[1].text, HasSubstr("\"Ticket x5\""));
    EXPECT_THAT(m_Outlets.confirms[2].text, HasSubstr("\"unsold\""));

    // Delivery must not depend on analytics: the 1500 gems arrive though the report throws, and
    // the error goes to the log.
    m_Outlets.analyticsThrows = true;
    m_Outlets.confirms[0].onConfirm();
    m_Outlets.confirms[1].onCancel();
    EXPECT_EQ(Balance("ItemGems"), 2500);
    EXPECT_EQ(Balance("ItemAdTicket"), 0);
    EXPECT_TRUE(m_Log.Contains("purchase reward evt error: the analytics service is down"));

    LogicLinks::Get().purchaseStore = nullptr;
    shop().RequestBuyShopGood("gems");
    EXPECT_TRUE(m_Log.Contains("there is no purchase store"));
    EXPECT_EQ(ShopHelper::GetRewardIdByIAPType(7), "ItemCoins");
    EXPECT_EQ(ShopHelper::GetRewardIdByIAPType(3), "");
}

} // namespace
} // namespace Brell
