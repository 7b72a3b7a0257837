/*
 * Checks how paid ad revenue adds up in AdValueEvtMgr and which events leave through the analytics
 * when a total passes a step. Start loads the tables and the configuration, starts the modules and
 * then the analytics, after which a test feeds revenue and reads the events back from the
 * recorder. Revenue enters either straight through RecordAdRevenue or, with Pay, through the
 * logging path of a whole impression. The totals live in the preferences, so the tests also cover
 * a restart, a damaged value and a late day change.
 */
#include "ads/AdEventLogger.h"
#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "ads/support/AdsWorld.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDAdConfig.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AdRevenueTest : public Testing::AdsWorld {
protected:
    void Start()
    {
        LoadAdTables();
        ProvideConfig();
        // The listener is added while the world starts, before the analytics do, so no step can be
        // broadcast unheard. Argument 0 of the command is the value of the step.
        StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S(), &AdsModule::S()}, [this] {
            KernelExtend::AddDynamicCommand(
                kernel(), CommandID::OnAdRevenueStep,
                [this](auto, auto, const DruneEngine::IVarList& args) { m_Steps.push_back(args.GetDouble(0)); });
        });
        StartAnalytics();
    }

    // Firebase event names that begin so, in order.
    static std::vector<std::string> FirebaseEvents(std::string_view prefix)
    {
        std::vector<std::string> names;
        for (const auto& record : Records("firebase", "event"))
            if (record.name.starts_with(prefix))
                names.push_back(record.name);
        return names;
    }

    static void Pay(double revenue)
    {
        // Needs the row from LoadAdTables, so Start has to run before Pay.
        const TDAdConfig& row = *TDAdConfigTable::GetData("reward_a");
        AdHandlerInfo info{.adInfo = AdInfo{.revenue = revenue, .networkName = "net", .adUnitIdentifier = "u"},
                           .sceneID = "Raffle",
                           .adType = 2};
        AdEventLogger{.m_AdType = 2}.LogRevenue(row, info);
    }

    std::vector<double> m_Steps;
};

TEST_F(AdRevenueTest, SmallRevenuesCrossTheFirstStepsOnce)
{
    Start();
    // 0.004 stays below the first step of 0.005. The second revenue brings the total to 0.006,
    // which passes that step but not the next one, 0.01.
    AdValueEvtMgr::S().RecordAdRevenue(0.004);
    AdValueEvtMgr::S().RecordAdRevenue(0.002);
    EXPECT_THAT(FirebaseEvents("s_ad_target_revenue_"), ElementsAre("s_ad_target_revenue_0_005"));
    EXPECT_THAT(FirebaseEvents("s_ad_arpu_"), ElementsAre("s_ad_arpu_0_005"));
    EXPECT_THAT(FirebaseEvents("s_ad_taichi"), IsEmpty());
    // No taichi event is due below 0.01, so the amount gathered so far is kept as text for the
    // next revenue.
    EXPECT_EQ(Engine::Preferences::GetString("ad_taichi_revenue"), "0.006");
    EXPECT_THAT(m_Steps, ElementsAre(0.005));
    // Adjust hears of each revenue, whether or not a step was passed.
    EXPECT_EQ(Records("adjust", "adRevenue").size(), 2u);
}

TEST_F(AdRevenueTest, OneLargeRevenueFiresEveryStepItPassesInOrder)
{
    Start();
    AdValueEvtMgr::S().RecordAdRevenue(0.05);
    EXPECT_THAT(FirebaseEvents("s_ad_target_revenue_"),
                ElementsAre("s_ad_target_revenue_0_005", "s_ad_target_revenue_0_01", "s_ad_target_revenue_0_02",
                            "s_ad_target_revenue_0_03", "s_ad_target_revenue_0_04", "s_ad_target_revenue_0_05"));
    EXPECT_THAT(m_Steps, ElementsAre(0.005, 0.01, 0.02, 0.03, 0.04, 0.05));
    const auto cent = Records("firebase", "event", "s_ad_taichi_0_01");
    ASSERT_EQ(cent.size(), 1u);
    // The event carries the whole gathered amount, 0.05, and not the threshold of 0.01 in its
    // name. Sending it empties the stored amount.
    EXPECT_EQ(*cent[0].params.Find("af_revenue"), EventValue(0.05));
    EXPECT_EQ(*cent[0].params.Find("value"), EventValue(0.05));
    EXPECT_EQ(Engine::Preferences::GetString("ad_taichi_revenue"), "0");
}

TEST_F(AdRevenueTest, APaidImpressionSendsTheStatedParametersToTheStatedServices)
{
    Start();
    AdsModule::S().SetCountryCode("DE");
    Pay(0.004);
    const auto revenue = TrackedParams("s_ad_revenue");
    std::vector<std::string> keys;
    for (const auto& entry : revenue.entries())
        keys.push_back(entry.first);
    EXPECT_THAT(keys, ElementsAre("ad_platform", "ad_placement", "ad_network_placement", "ad_unit_id", "ad_source",
                                  "ad_unit_name", "ad_type", "currency", "value", "af_county", "s_event_times"));
    EXPECT_EQ(*revenue.Find("ad_unit_name"), EventValue("Raffle"));
    EXPECT_EQ(*revenue.Find("af_county"), EventValue("DE"));
    EXPECT_EQ(*revenue.Find("ad_type"), EventValue(2));
    EXPECT_THAT(ServicesOf("ad_impression"), ElementsAre("firebase"));
    // The first rewarded impression reaches the count step 1, with the ad type as its value.
    const auto times = Records("firebase", "event", "s_ad_target_times_1");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(*times[0].params.Find("description"), 2.0);
    // A negative revenue is logged and goes no further, so the count of tracked events stays at
    // the one from the first call.
    Pay(-1);
    EXPECT_TRUE(m_Log.Contains("[AdEventLogger:LogRevenue]AD adHandlerInfo.revenue:-1"));
    EXPECT_EQ(Records("thinkingdata", "track", "s_ad_revenue").size(), 1u);
}

TEST_F(AdRevenueTest, TotalsAndMilestonesSurviveARestart)
{
    Start();
    for (int i = 0; i < 4; ++i)
        Pay(0.004);
    // The totals come back from the preferences, so they have to be saved before the relaunch.
    ASSERT_TRUE(Engine::Preferences::Save());
    Relaunch();
    Start();
    EXPECT_NEAR(AdValueEvtMgr::S().totalRevenue(), 0.016, 1e-12);
    EXPECT_EQ(AdValueEvtMgr::S().totalTimes(), 4);
    // 0.016 + 0.004 reaches the step 0.02, and the fifth impression reaches the count step 5. The
    // steps 0.005 and 0.01 were passed before the restart and do not fire again.
    Pay(0.004);
    EXPECT_THAT(FirebaseEvents("s_ad_target_revenue_"), ElementsAre("s_ad_target_revenue_0_02"));
    EXPECT_THAT(FirebaseEvents("s_ad_target_times_"), ElementsAre("s_ad_target_times_5"));
}

TEST_F(AdRevenueTest, ADamagedResetTimeStartsTheDayNow)
{
    // Both values are stored before Start, so the manager meets them as leftovers of an earlier
    // run.
    Engine::Preferences::SetString("ad_arpu_reset_time_key", "not a time");
    Engine::Preferences::SetString("ad_arpu_key", "0.5");
    Start();
    AdValueEvtMgr::S().RecordAdRevenue(0.001);
    EXPECT_NEAR(AdValueEvtMgr::S().arpu(), 0.001, 1e-12) << "the damaged day is emptied once";
    AdValueEvtMgr::S().RecordAdRevenue(0.001);
    EXPECT_NEAR(AdValueEvtMgr::S().arpu(), 0.002, 1e-12) << "and not at every revenue";
    const auto reset = AdValueEvtMgr::ParseResetTime(Engine::Preferences::GetString("ad_arpu_reset_time_key"));
    ASSERT_TRUE(reset);
    // The stored time must survive parsing and formatting unchanged, or the next start would find
    // it damaged again.
    EXPECT_EQ(AdValueEvtMgr::ResetTimeText(*reset), Engine::Preferences::GetString("ad_arpu_reset_time_key"));
}

TEST_F(AdRevenueTest, ALateRevenueStillCountsForTheOldDay)
{
    Start();
    AdValueEvtMgr::S().RecordAdRevenue(0.001);
    const auto firstReset = AdValueEvtMgr::S().arpuResetTime();
    Engine::Time::Skip(std::chrono::hours(30));
    RunFrames();
    // The revenue is added before the day is closed: 0.001 + 0.006 = 0.007 passes 0.005, and only
    // then does the day's sum return to 0.
    AdValueEvtMgr::S().RecordAdRevenue(0.006);
    EXPECT_THAT(FirebaseEvents("s_ad_arpu_"), ElementsAre("s_ad_arpu_0_005")) << "0.007 on the old day";
    EXPECT_EQ(AdValueEvtMgr::S().arpu(), 0);
    // The reset moves on by one day from the old reset time, not from the moment of the late
    // revenue.
    EXPECT_EQ(AdValueEvtMgr::S().arpuResetTime(), firstReset + std::chrono::hours(24));
}

TEST(AdRevenueSteps, StepTextsHaveNoSeparators)
{
    // The text becomes the end of an event name, so the decimal point turns into an underscore and
    // a whole number such as 25 gets no fraction.
    EXPECT_EQ(AdValueEvtMgr::StepText(0.005), "0_005");
    EXPECT_EQ(AdValueEvtMgr::StepText(4.3), "4_3");
    EXPECT_EQ(AdValueEvtMgr::StepText(25), "25");
}

} // namespace
} // namespace Brell
