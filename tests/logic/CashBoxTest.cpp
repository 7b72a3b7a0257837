/*
 * Follows the money bag of the raffle module through its cycle: it waits out a cool-down, appears
 * near the player, and goes when its screen is closed or its stay runs out. The tests set an
 * income on the world object, run simulated time until the bag shows up in the recorded outlets,
 * and measure how long that took. Income comes first, because no bag appears without it.
 */
#include "logic/support/YardWorld.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "kernel/IKernel.h"
#include "logic/RaffleModule.h"
#include "shell/KernelExtend.h"

#include <glm/geometric.hpp>

using namespace Brell;
using namespace DruneEngine;

namespace {

class CashBoxTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        m_Raffle = Make<RaffleModule>();
        StartYard({m_Raffle});
    }
    void SetIncome(std::int64_t perPeriod) { kernel().SetInt64(kernel().GetWorld(), "EachStageOutputCash", perPeriod); }
    // Seconds until the bag is out; -1 when it does not come within the time.
    double SecondsUntilTheBag(double within = 100)
    {
        // Measures simulated time. The -1 for no bag also fails the callers' checks for more than
        // 0.
        const double start = Engine::Time::time();
        return RunUntil([&] { return m_Outlets.cashBox.has_value(); }, within) ? Engine::Time::time() - start : -1;
    }

    RaffleModule* m_Raffle = nullptr;
};

TEST_F(CashBoxTest, WithoutIncomeTheBagNeverComesAndWithItItComesAfterTheCoolDown)
{
    EXPECT_EQ(SecondsUntilTheBag(200), -1);
    EXPECT_FALSE(m_Raffle->isShowBaffleEntrance());

    SetIncome(1234);
    // The reward is 50 periods of income: 1234 * 50 = 61700.
    EXPECT_EQ(m_Raffle->GetRaffleBaseReward(), 61700);
    EXPECT_GT(SecondsUntilTheBag(80), 0);
    EXPECT_TRUE(m_Raffle->isShowBaffleEntrance());
}

TEST_F(CashBoxTest, TheCoolDownLastsFrom45To76SecondsAndTheBagLiesOneUnitFromThePlayer)
{
    SetIncome(10);
    const ObjectID player = AddMainPlayer();
    KernelExtend::SetPosition(kernel(), player, {3, 0, 4});
    double shortest = 1000;
    double longest = 0;
    for (int turn = 0; turn < 30; ++turn) {
        const double seconds = SecondsUntilTheBag();
        ASSERT_GT(seconds, 0);
        shortest = std::min(shortest, seconds);
        longest = std::max(longest, seconds);
        EXPECT_NEAR(glm::distance(*m_Outlets.cashBox, Engine::Vec3(3, 0, 4)), 1, 1e-3);
        // Closing starts the next cool-down, so each turn measures a new draw.
        m_Raffle->CloseRafflePanel();
    }
    // The small margin allows for the bag being noticed on a frame, not at the exact moment.
    EXPECT_GE(shortest, 45 - 0.05);
    EXPECT_LE(longest, 76 + 0.05);
    EXPECT_GT(longest - shortest, 10) << "the draw spreads over the range";
}

TEST_F(CashBoxTest, ClosingTheScreenRemovesTheBagAtOnceAndTheStayEndsNothingLater)
{
    SetIncome(10);
    ASSERT_GT(SecondsUntilTheBag(), 0);
    RunSeconds(10);
    // Listening starts while the bag is out, so its appearance is not counted and closing is the
    // first change.
    Heard& shown = Listen(CommandID::OnRaffleRewardShowStateChanged);
    m_Raffle->CloseRafflePanel();
    EXPECT_FALSE(m_Outlets.cashBox);
    EXPECT_FALSE(m_Raffle->isShowBaffleEntrance());
    EXPECT_EQ(shown.count, 1);

    // 44 seconds stay just below the shortest cool-down of 45, so nothing may be announced yet.
    RunSeconds(44);
    EXPECT_EQ(shown.count, 1);
    ASSERT_GT(SecondsUntilTheBag(), 0);
    EXPECT_EQ(shown.count, 2);
    RunSeconds(60.1);
    EXPECT_FALSE(m_Outlets.cashBox) << "the stay ended";
}

TEST_F(CashBoxTest, AMissingBagTemplateIsLoggedAndStopsTheCashBoxForTheScene)
{
    SetIncome(10);
    m_Outlets.cashBoxExists = false;
    // 80 seconds outlast the longest cool-down, so the bag has been tried, and the failure is
    // logged once.
    RunSeconds(80);
    EXPECT_FALSE(m_Outlets.cashBox);
    EXPECT_EQ(m_Log.errors(),
              std::vector<std::string>{"[RaffleModule:OnMoneyBoxLoad] can not load res 'Pre_MoneyBag001'"});
    // Having the template again does not help in this scene; a new scene starts the cycle afresh.
    m_Outlets.cashBoxExists = true;
    EXPECT_EQ(SecondsUntilTheBag(200), -1);

    kernel().CreateScene(1, 2);
    EXPECT_GT(SecondsUntilTheBag(), 0);
}

} // namespace
