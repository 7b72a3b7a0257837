/*
 * Checks the income that arrives without the player acting: cash from earning buildings, coins
 * piled up by coins factories, and what both give for time away. The helpers write a building's
 * effects into the yard before adding it, and the tests then either let time run or open a saved
 * game. Opening one means setting two world timestamps and broadcasting OnSceneReady, from which
 * the modules work out the absence. Cash lands in the yard's balances, while piles and beat counts
 * are properties of the factory object.
 */
#include "logic/support/YardWorld.h"

#include "kernel/IKernel.h"
#include "logic/CashAutoOutputModule.h"
#include "logic/CoinsFactoryModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"

#include <limits>

using namespace Brell;
using namespace DruneEngine;

namespace {

// Times are in milliseconds.
constexpr std::int64_t Minute = 60'000;
constexpr std::int64_t LastSave = 1'700'000'000'000;

class IdleIncomeTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        Testing::LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "UpgradeGroupId"}, {{"Eng_A", 7, 2}});
        // Eng_A belongs to group 2, so its cash bonus is 5000 at step 1 and 10000 at step 2. 10000
        // stands for a full extra output.
        Testing::LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level", "Props"},
                          {{1, 2, 1, 1, "1010,5000"}, {2, 2, 2, 2, "1010,10000"}});
        m_Roles = Make<RoleModule>();
        m_Cash = Make<CashAutoOutputModule>();
        StartYard({m_Roles, Make<EngineerModule>(), m_Cash, Make<CoinsFactoryModule>()});
    }

    ObjectID AddEarner(int uid, float output, float bonus)
    {
        // The effects are stored under the building's id first, so they are in place when the
        // building is added.
        const ObjectID building = BuildingObjectOf(uid);
        m_Yard->effects[{building, PropType::MoneyOutputCount}] = output;
        m_Yard->effects[{building, PropType::MoneyOutputBouns}] = bonus;
        return AddBuilding(uid, "Factory");
    }
    ObjectID AddCoinsFactory(int uid, float count, float limit, float interval, bool activated = true)
    {
        const ObjectID factory = BuildingObjectOf(uid);
        m_Yard->effects[{factory, PropType::CoinOutputCount}] = count;
        m_Yard->effects[{factory, PropType::CoinOutputLimit}] = limit;
        m_Yard->effects[{factory, PropType::CoinOutputTimeInterval}] = interval;
        return AddBuilding(uid, "CoinsFactory", activated);
    }
    // Opens the scene of a saved game last saved at LastSave, `awayMs` before it was loaded.
    void OpenSavedGame(std::int64_t awayMs, std::int64_t lastSave = LastSave)
    {
        kernel().SetInt64(kernel().GetWorld(), "LastOfflineTimestamp", lastSave);
        // Both timestamps must be set before the broadcast. Their difference is the absence, and
        // it is negative when the clock was set back.
        kernel().SetInt64(kernel().GetWorld(), "OnlineTimestamp", Numbers(lastSave, awayMs));
        Broadcast(CommandID::OnSceneReady);
    }
    static std::int64_t Numbers(std::int64_t a, std::int64_t b)
    {
        // Comparing with the remaining room avoids overflowing in the check itself. With a = 1 and
        // b at the maximum, b exceeds the room and the maximum is returned. This needs a to be 0
        // or more; b may be negative.
        return b > std::numeric_limits<std::int64_t>::max() - a ? std::numeric_limits<std::int64_t>::max() : a + b;
    }
    std::int64_t cash() { return m_Yard->balances["ItemCash"]; }
    std::int64_t pile(ObjectID factory) { return kernel().GetInt64(factory, "CurCoinOutput"); }
    int stacks(ObjectID factory) { return kernel().GetInt(factory, "CoinOutNumberTimes"); }

    RoleModule* m_Roles = nullptr;
    CashAutoOutputModule* m_Cash = nullptr;
};

TEST_F(IdleIncomeTest, EachBeatPaysTheWholeBonusWhileTheStageTotalCountsItsFraction)
{
    struct Case {
        float bonus;
        std::int64_t paid;
        std::int64_t stage;
    };
    // With output 10, a bonus of 5000 makes the stage total 10 * 1.5 = 15, but only whole
    // multiples of 10000 are paid, so the beat gives 10. A bonus of 10000 gives 20 for both.
    for (const Case& c : {Case{5000, 10, 15}, Case{10000, 20, 20}}) {
        SCOPED_TRACE(c.bonus);
        const ObjectID building = AddEarner(5, 10, c.bonus);
        Broadcast(CommandID::OnSceneReady);
        EXPECT_EQ(m_Cash->GetEachStageOutputCash(), c.stage);

        const std::int64_t before = cash();
        // A beat lasts 5 seconds, so this covers exactly one.
        RunSeconds(5.1);
        EXPECT_EQ(cash() - before, c.paid);
        kernel().Destroy(building);
        // The building has to leave the yard's list as well as the kernel, or the next case would
        // count it too.
        m_Yard->allBuildings.clear();
    }
}

TEST_F(IdleIncomeTest, AnEngineersCashBonusRaisesThePayOfEveryBuildingAtOnce)
{
    AddEarner(5, 10, 0);
    AddEarner(6, 10, 0);
    Broadcast(CommandID::OnSceneReady);
    EXPECT_EQ(m_Cash->GetEachStageOutputCash(), 20);

    m_Roles->AddChipNum("Eng_A", 1);
    RunFrames();
    EXPECT_EQ(kernel().GetInt64(kernel().GetWorld(), "AllMoneyOutputBouns"), 5000);
    // Two buildings with output 10 give 20, and the engineer's 5000 raises that by half to 30. At
    // step 2 the bonus of 10000 doubles it to 40.
    EXPECT_EQ(m_Cash->GetEachStageOutputCash(), 30);

    m_Roles->SetStep("Eng_A", 2);
    EXPECT_EQ(m_Cash->GetEachStageOutputCash(), 40);
    RunSeconds(5.1);
    EXPECT_EQ(cash(), 40);
}

TEST_F(IdleIncomeTest, AShortAbsenceIsPaidAtOnceAndALongOneThroughItsScreenOnlyOnce)
{
    AddEarner(5, 100, 0);
    OpenSavedGame(30 * Minute);
    // 30 minutes hold 360 beats of 5 seconds, and 360 * 100 = 36000.
    EXPECT_EQ(cash(), 36000);
    EXPECT_TRUE(m_Outlets.offlineRewards.empty());

    m_Yard->balances.clear();
    m_Yard->allBuildings.clear();
    // The second half plays as a separate game, so balances, buildings and kernel objects are all
    // cleared before a new scene is made.
    kernel().Reset();
    kernel().CreateScene(1, 1);
    AddEarner(5, 100, 0);
    OpenSavedGame(180 * Minute);
    // 180 minutes would be 2160 beats, or 216000 cash, but the offer is capped at 150000, which is
    // 1500 beats or 125 minutes.
    ASSERT_EQ(m_Outlets.offlineRewards, std::vector<std::int64_t>{150000});
    EXPECT_EQ(cash(), 0);
    // Passing true pays twice the offer. The second call finds nothing left to claim, so the total
    // stays at 300000.
    m_Cash->GetReward(true);
    m_Cash->GetReward(false);
    EXPECT_EQ(cash(), 300000);
}

TEST_F(IdleIncomeTest, AClockSetBackOrYearsForwardGivesNoNegativeOrOverflowedAmount)
{
    const ObjectID factory = AddCoinsFactory(8, 10, 500, 30);
    AddEarner(5, 100, 0);
    kernel().SetInt64(factory, "CurCoinOutput", 700);

    // A negative absence counts as no time at all: no cash, no screen and no beats. The pile of
    // 700 is still cut to its limit of 500.
    OpenSavedGame(-600 * Minute);
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(m_Outlets.offlineRewards.empty());
    EXPECT_EQ(pile(factory), 500);
    EXPECT_EQ(stacks(factory), 0);

    for (const std::int64_t away :
         {std::int64_t{30} * 365 * 24 * 60 * Minute, std::numeric_limits<std::int64_t>::max()}) {
        m_Outlets.offlineRewards.clear();
        // Saved at time 1, the longest absence would pass the 64-bit maximum, so the online
        // timestamp is held there.
        OpenSavedGame(away, 1);
        ASSERT_EQ(m_Outlets.offlineRewards.size(), 1u);
        EXPECT_EQ(m_Outlets.offlineRewards[0], 150000);
        EXPECT_EQ(pile(factory), 500);
        // 30 years make about 31.5 million beats of 30 seconds, which fit an int; the longest
        // absence makes about 3 * 10^14, which do not, and must not turn the count negative.
        EXPECT_GE(stacks(factory), 0);
    }
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(IdleIncomeTest, ACoinsFactoryFillsItsPileUpToItsLimitOnEachBeat)
{
    const ObjectID factory = AddCoinsFactory(8, 50, 120, 30);
    kernel().SetInt64(factory, "CurCoinOutput", 100);
    Heard& stacked = Listen(CommandID::OnCoinOutNumberTimesChanged);

    RunSeconds(30.1);
    // 100 + 50 would be 150, so the pile stops at 120. The beat count goes on rising even when the
    // pile is full.
    EXPECT_EQ(pile(factory), 120);
    EXPECT_EQ(stacks(factory), 1);
    RunSeconds(30);
    EXPECT_EQ(pile(factory), 120);
    EXPECT_EQ(stacks(factory), 2);
    EXPECT_EQ(stacked.count, 2);

    m_Yard->effects[{factory, PropType::CoinOutputLimit}] = 60;
    // The command makes the factory take up the lower limit; the next beat then brings the pile
    // down from 120 to 60.
    KernelExtend::Command(kernel(), factory, CommandID::OnBuildingUpgradeInfoRecChanged);
    RunSeconds(30);
    EXPECT_EQ(pile(factory), 60);
}

TEST_F(IdleIncomeTest, TimeAwayBecomesTheWholeBeatsMissedAndALockedFactoryStaysAsItIs)
{
    const ObjectID factory = AddCoinsFactory(8, 10, 500, 30);
    // This factory is activated like the first one, but its interval is 0, so no beats can be
    // counted for it and its pile of 7 stays.
    const ObjectID locked = AddCoinsFactory(9, 10, 500, 0);
    kernel().SetInt64(locked, "CurCoinOutput", 7);

    OpenSavedGame(1'000'000);

    // 1000 seconds hold 33 whole beats of 30 seconds, worth 330 coins; the 10 seconds left over
    // add nothing.
    EXPECT_EQ(pile(factory), 330);
    EXPECT_EQ(stacks(factory), 33);
    EXPECT_EQ(pile(locked), 7);
    EXPECT_EQ(stacks(locked), 0);
}

TEST_F(IdleIncomeTest, OnlyAChangedIntervalRestartsTheBeat)
{
    const ObjectID factory = AddCoinsFactory(8, 1, 500, 30);
    RunSeconds(20);
    // The interval is unchanged, so the 20 seconds already run still count and the beat comes at
    // 30.
    KernelExtend::Command(kernel(), factory, CommandID::OnBuildingStarLevelChanged);
    RunSeconds(10.1);
    EXPECT_EQ(stacks(factory), 1);

    RunSeconds(20);
    m_Yard->effects[{factory, PropType::CoinOutputTimeInterval}] = 25;
    KernelExtend::Command(kernel(), factory, CommandID::OnBuildingStarLevelChanged);
    // On the old beat this would pass the 30 second mark. The change to 25 started the wait
    // afresh, so only 10.1 seconds have counted, and the next beat falls within the 15 seconds
    // below.
    RunSeconds(10.1);
    EXPECT_EQ(stacks(factory), 1);
    RunSeconds(15);
    EXPECT_EQ(stacks(factory), 2);
}

} // namespace
