/*
 * Checks the work budgets that each kind of work has to itself. RequestWork spends from a budget,
 * CanWork only asks, and a world frame makes the full amount available again.
 */
#include "foundation/timing/ScheduleModule.h"
#include "kernel/support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brell {
namespace {

using enum ScheduleType;

class ScheduleTest : public testing::Test {
protected:
    ScheduleTest() { world.Start({}, {&budgets}); }

    // The world is given this module's address, so the module is declared first and destroyed
    // last.
    ScheduleModule budgets;
    Testing::TestWorld world;
};

TEST_F(ScheduleTest, EachKindSpendsItsOwnBudgetUntilTheLateStep)
{
    EXPECT_TRUE(budgets.RequestWork(Global, 0.5f));
    EXPECT_TRUE(budgets.CanWork(Global, 0.5f));
    EXPECT_TRUE(budgets.RequestWork(Global, 0.5f));
    EXPECT_FALSE(budgets.RequestWork(Global, 0.01f));
    EXPECT_TRUE(budgets.RequestWork(CharWork, 1));
    // NaN compares false with every number, so it must be refused explicitly or by the direction
    // of the comparison.
    EXPECT_FALSE(budgets.RequestWork(CreateHeadUI, std::numeric_limits<float>::quiet_NaN()));

    world.Frame();
    EXPECT_TRUE(budgets.RequestWork(Global, 1));
    EXPECT_FALSE(budgets.RequestWork(GenerateAvatar, 1.5f));
    budgets.SetHardWork(true);
    EXPECT_TRUE(budgets.RequestWork(GenerateAvatar, 1.5f));
    // Global has already spent 1 in this frame, and under hard work it still gets another 1.
    EXPECT_TRUE(budgets.RequestWork(Global, 1));
    for (const ScheduleType unknown : {Max, static_cast<ScheduleType>(-1)})
        EXPECT_FALSE(budgets.RequestWork(unknown, 0));
}

TEST_F(ScheduleTest, ATaskIsGrantedAfterItsLongestWaitWithoutSpending)
{
    ScheduleTask loader(Global, 1, 120);
    int refusals = 0;
    for (; refusals < 1000; ++refusals) {
        ASSERT_TRUE(budgets.RequestWork(Global, 1)) << "another task takes the budget first";
        EXPECT_FALSE(loader.canWork());
        if (loader)
            break;
        world.Frame();
    }
    // The task is refused in 120 frames, its longest wait, and granted in the next one although
    // the budget is used up.
    EXPECT_EQ(refusals, 120);
    // The budget is spent exactly, so a request for 0 still fits. Had the forced grant been
    // charged, it would be overdrawn.
    EXPECT_TRUE(budgets.CanWork(Global, 0)) << "the forced grant spent nothing";

    world.Frame();
    EXPECT_TRUE(loader.RequestWork());
    EXPECT_FALSE(budgets.CanWork(Global, 0.01f));
}

TEST(ScheduleTaskTest, IsRefusedWithoutAWorld)
{
    ScheduleTask task(Global, 0, 0);
    EXPECT_FALSE(task.RequestWork());
    EXPECT_FALSE(task.canWork());
}

} // namespace
} // namespace Brell
