/*
 * Checks the currency balances that DataBaseModule keeps in a record on the kernel's world object,
 * together with its item recycling, exchange base value and ad counter. The fixture starts that
 * module and the building module, and a handler for OnCurrencyChanged counts the notifications.
 * The tests change balances through the module, or write the record and the save text directly to
 * reach values the module would not store itself. They then compare balances, notifications,
 * record rows and log messages.
 */
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDItem.h"
#include "tables/support/LoadRows.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using namespace DruneEngine;

class CurrencyTest : public Testing::LogicWorld {
protected:
    void SetUp() override
    {
        StartLogic({&DataBaseModule::S(), &BuildingModule::S()});
        KernelExtend::AddDynamicCommand(kernel(), CommandID::OnCurrencyChanged,
                                        [this](ObjectID, ObjectID, const IVarList&) { ++m_Changes; });
    }

    DataBaseModule& currencies() { return DataBaseModule::S(); }

    // googletest builds a new fixture object for each test, so the count starts at 0 every time.
    int m_Changes = 0;
};

TEST_F(CurrencyTest, BalancesStartAtZeroAndChangeOnlyByWhatIsThere)
{
    EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 0);
    // Reading a balance must not create the record: it is still absent after the read above.
    EXPECT_EQ(kernel().FindRecord(kernel().GetWorld(), DataBaseDefine::CURRENCY_REC), nullptr);

    EXPECT_TRUE(currencies().AddCurrency("ItemGems", 30, "Normal"));
    EXPECT_TRUE(currencies().AddCurrency("ItemCash", 5, "Normal"));
    // Spending exactly what is there is allowed: 30 - 30 leaves 0.
    EXPECT_TRUE(currencies().UseCurrency("ItemGems", 30, "Normal"));
    EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 0);
    EXPECT_FALSE(currencies().UseCurrency("ItemCash", 6, "Normal"));
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCash"), 5);
    // The two additions and the one successful spend make 3; the attempt to take 6 out of 5 is
    // refused and not counted.
    EXPECT_EQ(m_Changes, 3);

    // Refusals send nothing.
    for (const std::int64_t amount : {0, -4}) {
        EXPECT_FALSE(currencies().AddCurrency("ItemCash", amount, "Normal"));
        EXPECT_FALSE(currencies().UseCurrency("ItemCash", amount, "Normal"));
    }
    EXPECT_FALSE(currencies().AddCurrency("", 5, "Normal"));
    EXPECT_EQ(m_Changes, 3);

    // The record keeps the order in which ids were first written.
    const RecordPtr record = kernel().FindRecord(kernel().GetWorld(), DataBaseDefine::CURRENCY_REC);
    ASSERT_NE(record, nullptr);
    // The gems were spent down to 0 but their row stays at index 0, so a zero balance does not
    // remove a row or shift the later ones.
    EXPECT_EQ(record->GetString(0, 0), "ItemGems");
    EXPECT_EQ(record->GetString(1, 0), "ItemCash");
}

TEST_F(CurrencyTest, ANegativeBalanceIsStoredAsZeroAndAHugeSumSaturates)
{
    // The call still succeeds and notifies although the amount it stores, 0, differs from the one
    // it was given.
    EXPECT_TRUE(currencies().SetCurrency("ItemCoins", -50));
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCoins"), 0);
    EXPECT_EQ(m_Changes, 1);

    currencies().SetCurrency("ItemCoins", std::numeric_limits<std::int64_t>::max() - 1);
    // The plain sum would be 9 above the largest 64-bit value, so the balance stops at that value
    // instead of wrapping to a negative one.
    currencies().AddCurrency("ItemCoins", 10, "Normal");
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCoins"), std::numeric_limits<std::int64_t>::max());

    // An edited save may hold a negative balance; adding to it neither overflows nor keeps it below 0.
    const RecordPtr record = kernel().FindRecord(kernel().GetWorld(), DataBaseDefine::CURRENCY_REC);
    ASSERT_NE(record, nullptr);
    // Column 1 holds the balance. Writing it here goes round the module and its lower bound;
    // adding 10 then gives the minimum plus 15, still far below 0, so 0 is stored.
    record->SetInt64(0, 1, std::numeric_limits<std::int64_t>::min() + 5);
    EXPECT_TRUE(currencies().AddCurrency("ItemCoins", 10, "Normal"));
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCoins"), 0);
}

TEST_F(CurrencyTest, ALoadedBalanceThatNoPlayGivesIsBroughtToTheNearestOne)
{
    // As a save holds them: -1 cash, -(2^63 - 1) coins, 10^23 gems (more than 64 bits hold), 230 tickets.
    kernel().SetPropListSerialized(kernel().GetWorld(),
                                   "@Currency_Rec,6^3,ItemCash^-1^ItemCoins^-9223372036854775807^ItemGems^"
                                   "100000000000000000000000^ItemAdTicket^230",
                                   ',', '|');
    // The save text must already be in the world when this command reports the end of loading; the
    // balances are read only after it.
    KernelExtend::CommandDynamic(kernel(), CommandID::LoadSaveDataFinish);

    EXPECT_EQ(currencies().GetCurrencyCount("ItemCash"), 0);
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCoins"), 0);
    EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(currencies().GetCurrencyCount("ItemAdTicket"), 230);
    EXPECT_TRUE(m_Log.Contains("the save has -1 ItemCash, which no play gives; the balance is 0 now."));
    EXPECT_TRUE(m_Log.Contains("the save has -9223372036854775807 ItemCoins"));
    EXPECT_TRUE(m_Log.Contains("100000000000000000000000 is beyond what a 64-bit value holds"));
}

TEST_F(CurrencyTest, RecyclingPaysCoinsForKnownItemsOnly)
{
    Testing::LoadRows(TDItemTable::metaData(), {"ConfigID", "RecyclePrice"}, {{"ItemBoard", 7}});
    currencies().RecycleItem("ItemBoard", 3);
    // 3 items at a recycle price of 7 pay 21 coins.
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCoins"), 21);

    currencies().RecycleItem("ItemNothing", 3);
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCoins"), 21);
    EXPECT_TRUE(m_Log.Contains("can not find TDItem 'ItemNothing'"));
}

TEST_F(CurrencyTest, WithoutTrucksOrParkingSpacesTheExchangeBaseIsNothing)
{
    EXPECT_EQ(currencies().GetExchangeCoinBaseValue(), 0);
    currencies().AddPlayAdCount();
    currencies().AddPlayAdCount();
    EXPECT_EQ(kernel().GetInt(kernel().GetWorld(), DataBaseDefine::PLAY_AD_COUNT), 2);
}

} // namespace
} // namespace Brell
