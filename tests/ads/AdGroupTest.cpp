/*
 * Drives a rewarded ad group through scripted loads and shows and checks which unit loads when,
 * how failures back off, and what reaches listeners, logs and analytics. A test queues outcomes in
 * MediationStandIn and fills the tables, then starts the world, advances frames and reads back
 * handler states and records. Rows and scripts go in before the start, because the modules build
 * groups and handlers from the rows at that point and the polling begins then. The limits,
 * including the flag for a showing full screen ad, are reached through a static call and so are
 * shared between groups. A parameterized test covers placement intervals separately.
 */
#include "ads/AdGroup.h"
#include "ads/AdHandler.h"
#include "ads/AdPlacement.h"
#include "ads/AdsModule.h"
#include "ads/MaxAdsAdapter.h"
#include "ads/MediationService.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "ads/support/AdsWorld.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDAdConfig.h"
#include "tables/game/TDConst.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Turns each callback into a word, so that one list shows both which events came and in what
// order. The group receives a plain pointer to it, so the tests detach the probe with
// SetAdEventListener(nullptr) before it goes out of scope.
class AdListenerProbe final : public IAdGroupEventListener {
public:
    std::vector<std::string> events;
    std::string adPlacementID() const override { return "RewardCommon"; }
    void OnAdLoadEvent() override { events.push_back("load"); }
    void OnAdLoadFailedEvent() override { events.push_back("loadFailed"); }
    void OnAdRewardEvent() override { events.push_back("reward"); }
    void OnAdCloseEvent() override { events.push_back("close"); }
    void OnAdClickEvent() override { events.push_back("click"); }
    void OnAdGroupDestroyed(const AdGroup& /*group*/) override { events.push_back("destroyed"); }
};

class AdGroupTest : public Testing::AdsWorld {
protected:
    // The order matters: without the configuration the ads system refuses to start, and the state
    // listener is registered inside StartWorld so that it is in place before StartAds can make a
    // group ready.
    void Start()
    {
        ProvideConfig();
        StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S(), &AdsModule::S()}, [this] {
            KernelExtend::AddDynamicCommand(kernel(), CommandID::OnAdsStateChanged,
                                            [this](auto, auto, const auto&) { ++m_StateChanges; });
        });
        StartAds();
    }

    // Runs frames until the condition holds; the seconds it took, or -1 after `limit`.
    static double SecondsUntil(const std::function<bool()>& condition, double limit = 100)
    {
        // Unscaled time keeps the measurement independent of the game's time scale. The result is
        // a whole number of frames, so callers round it; a condition that already holds can give
        // 0, which is why they test for >= 0 and leave -1 for the timeout.
        const double start = Engine::Time::unscaledTime();
        return RunUntil(condition, limit) ? Engine::Time::unscaledTime() - start : -1;
    }

    static AdState State(std::string_view unit) { return handler(unit).adState(); }

    // Counts OnAdsStateChanged commands. GoogleTest builds a new fixture object for each test, so
    // it starts at 0 without a reset.
    int m_StateChanges = 0;
};

TEST_F(AdGroupTest, TheWaterfallLoadsTheBestPaidIdleUnitFirstOnePerTick)
{
    LoadAdTables();
    // With the first tick at 2 s, this load ends at about 5 s, which keeps unit_a loading when the
    // tick at 4 s looks for another idle unit.
    MediationStandIn::script("unit_a").loads.push_back({.delaySeconds = 3});
    Start();
    ASSERT_THAT(rewardGroup().GetHandlerList(), testing::SizeIs(2));
    EXPECT_EQ(rewardGroup().GetHandlerList()[0]->adConfig()->unitIDAndroid(), "unit_a") << "highest eCPM first";

    // The poll's period is 2 s, its first tick one period after the start.
    RunSeconds(1.9);
    EXPECT_EQ(State("unit_a"), AdState::NONE);
    RunSeconds(0.2);
    EXPECT_EQ(State("unit_a"), AdState::Loading);
    EXPECT_EQ(State("unit_b"), AdState::NONE);
    RunSeconds(2);
    EXPECT_EQ(State("unit_b"), AdState::Loading) << "the next tick takes the next idle unit";
    // The clock now stands at 5.6 s: unit_a finished at about 5 s, and unit_b, started at 4 s with
    // the default delay, is done as well.
    RunSeconds(1.5);
    EXPECT_EQ(State("unit_a"), AdState::Loaded);
    EXPECT_EQ(State("unit_b"), AdState::Loaded);
    EXPECT_TRUE(rewardGroup().isAdReady());
    // Two units loaded but one change was announced: the second load finds the group ready
    // already, and listeners hear of the group's readiness, not of single units.
    EXPECT_EQ(m_StateChanges, 1) << "ready once";
}

TEST_F(AdGroupTest, ALoadedUnitOfHigherPriceStopsTheWaterfall)
{
    LoadAdTables();
    Start();
    // The tick at 2 s starts unit_a and its default delay ends before 2.7 s. The further 4 s below
    // cover the ticks at 4 s and 6 s, both of which must leave the cheaper unit alone.
    RunSeconds(2.7);
    ASSERT_EQ(State("unit_a"), AdState::Loaded);
    RunSeconds(4);
    EXPECT_EQ(State("unit_b"), AdState::NONE);
}

TEST_F(AdGroupTest, FailedLoadsBackOffLongerEachTimeAndASuccessResetsTheDelay)
{
    LoadAdTables();
    // Each queued entry serves one load. After these three failures the fourth load falls back to
    // the default outcome, a success, which the end of the test relies on.
    for (int i = 0; i < 3; ++i)
        MediationStandIn::script("unit_a").loads.push_back(
            {.delaySeconds = 0.1f, .failure = MediationError{204, "No Fill", ""}});
    // Keep the other unit out of the way.
    MediationStandIn::script("unit_b").loads.push_back({.delaySeconds = 1000});
    Start();

    // Each pass measures the time from Failed back to NONE, the state in which the waterfall may
    // pick the unit again. The wait is 10 s plus 5 s for each earlier failure in a row: 10, 15,
    // 20.
    std::vector<int> delays;
    for (int failure = 0; failure < 3; ++failure) {
        ASSERT_GE(SecondsUntil([] { return State("unit_a") == AdState::Failed; }), 0);
        delays.push_back(static_cast<int>(std::lround(SecondsUntil([] { return State("unit_a") == AdState::NONE; }))));
    }
    EXPECT_THAT(delays, ElementsAre(10, 15, 20));
    EXPECT_TRUE(handler("unit_a").isAdPlatformEnable()) << "a fill failure is not serious";

    ASSERT_GE(SecondsUntil([] { return State("unit_a") == AdState::Loaded; }), 0);
    // The counter sets the length of the next wait, so a success has to bring it back to 0; the
    // next failure then waits 10 s again.
    EXPECT_EQ(handler("unit_a").failedCounter(), 0);
}

TEST_F(AdGroupTest, ASeriousLoadFailurePausesTheAdapterOnce)
{
    LoadAdTables();
    MediationStandIn::script("unit_a").loads.push_back({.failure = MediationError{-5001, "bad config", "x"}});
    Start();
    ASSERT_GE(SecondsUntil([] { return State("unit_a") == AdState::Failed; }), 0);
    // The pause belongs to the platform's state and not to the unit, so it also affects other
    // units served by the same adapter.
    const auto* pause = handler("unit_a").platformState();
    EXPECT_FALSE(pause->isEnable());
    EXPECT_TRUE(m_Log.Contains("AD-AdLoadSeriousFailed:reward_a"));
    const auto failed = Records("thinkingdata", "track", "s_ad_max_failed");
    // Must be an ASSERT: the lines below index the first record, which would be undefined
    // behaviour on an empty list.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].params.entries().size(), 7u);
    EXPECT_EQ(*failed[0].params.Find("callfunc"), EventValue("OnRewardedAdFailedEvent"));
    EXPECT_EQ(*failed[0].params.Find("error_code"), EventValue(-5001));
}

TEST_F(AdGroupTest, FailureReportsStopAfterTheFifthOfTheProcess)
{
    LoadAdTables();
    for (int i = 0; i < 7; ++i)
        MediationStandIn::script("unit_a").loads.push_back(
            {.delaySeconds = 0.1f, .failure = MediationError{204, "no fill", ""}});
    MediationStandIn::script("unit_b").loads.push_back({.delaySeconds = 1000});
    Start();
    // Long enough for all seven failures: six waits growing from 10 s to 35 s add up to 135 s,
    // plus up to one polling period before each load.
    RunSeconds(300);
    // The error count goes on past the reporting limit, so 7 errors leave 5 records. The exact 7
    // needs a count that stands at 0 when this test begins.
    EXPECT_EQ(MaxAdsAdapter::errorCount(), 7);
    EXPECT_EQ(Records("thinkingdata", "track", "s_ad_max_failed").size(), 5u);
}

TEST_F(AdGroupTest, AShowLocksEveryFullScreenGroupUntilItsCloseArrives)
{
    LoadAdTables();
    Start();
    AdListenerProbe probe;
    // Attached before the first tick so that the probe hears the loads too.
    rewardGroup().SetAdEventListener(&probe);
    RunSeconds(5);
    ASSERT_TRUE(rewardGroup().ShowAd("r"));
    // A refused second call must leave the running show untouched; the single reward and close
    // below confirm that.
    EXPECT_FALSE(rewardGroup().ShowAd("r")) << "already showing";
    EXPECT_FALSE(rewardGroup().isAdReady());
    EXPECT_EQ(rewardGroup().GetAdNotReadyReason(), "full screen ad is showing");

    ASSERT_GE(SecondsUntil([] { return !AdGroup::limits().m_IsAnyFullScreenAdShowing; }, 10), 0);
    // The first load is unit_a's before the show. The second is unit_b's during it: a unit that is
    // showing no longer counts as loaded, so the waterfall moves on to the next idle one.
    EXPECT_THAT(probe.events, ElementsAre("load", "load", "reward", "close"));
    const auto impression = TrackedParams("s_reward_video_imp");
    EXPECT_EQ(*impression.Find("description"), EventValue(true));
    rewardGroup().SetAdEventListener(nullptr);
}

TEST_F(AdGroupTest, AFailedDisplayReportsANotNormalCloseWithoutTellingTheListener)
{
    LoadAdTables();
    MediationStandIn::script("unit_a").shows.push_back({.displayFailure = true});
    Start();
    AdListenerProbe probe;
    RunSeconds(5);
    // Attached after the loads, so the empty list expected below speaks of the show alone.
    rewardGroup().SetAdEventListener(&probe);
    // ShowAd returns true although the display fails, because the failure arrives later as an
    // event. A true result means the show was requested, not that an ad was seen.
    ASSERT_TRUE(rewardGroup().ShowAd("r"));
    RunSeconds(1);
    EXPECT_THAT(probe.events, IsEmpty());
    EXPECT_FALSE(rewardGroup().isShowing());
    // The whole parameter set is compared, so an added or missing entry fails the test as well.
    EXPECT_EQ(TrackedParams("s_ad_close_notnormal"),
              EventParams().Add("ad_type", 2).Add("ad_interface", "Reward0").Add("s_event_times", 0));
    EXPECT_THAT(Records("thinkingdata", "track", "s_reward_video_imp"), IsEmpty());
    rewardGroup().SetAdEventListener(nullptr);
}

TEST_F(AdGroupTest, ARewardAfterTheCloseIsAnErrorAndStillCounts)
{
    LoadAdTables();
    MediationStandIn::script("unit_a").shows.push_back({.rewardAfterHidden = true});
    Start();
    RunSeconds(5);
    ASSERT_TRUE(rewardGroup().ShowAd("r"));
    RunSeconds(4);
    // The late reward is reported as an error, yet it still marks the group as rewarded and the
    // impression as successful. Dropping it on account of the order would cost the player the
    // reward.
    EXPECT_TRUE(rewardGroup().hasReward());
    EXPECT_EQ(*TrackedParams("s_ad_error").Find("error_info"),
              EventValue("AD Error：OnRewardedAdReceivedRewardEvent after AdClose"));
    EXPECT_EQ(*TrackedParams("s_reward_video_imp").Find("description"), EventValue(true));
}

TEST_F(AdGroupTest, ALoadNoticeDuringTheShowLeavesItsRewardToCount)
{
    LoadAdTables();
    Start();
    AdListenerProbe probe;
    RunSeconds(5);
    ASSERT_TRUE(rewardGroup().ShowAd("r"));
    rewardGroup().SetAdEventListener(&probe);
    // Calls the handler directly, as if the service had announced a load for the unit on screen.
    // The state goes back to Loaded, but the show's own reward and close must still get through to
    // the listener.
    handler("unit_a").ProcessAdLoadedAction();
    EXPECT_EQ(State("unit_a"), AdState::Loaded);
    ASSERT_GE(SecondsUntil([] { return !rewardGroup().isShowing(); }, 10), 0);
    // One load is expected, from the direct call. With the dearer unit counted as loaded again,
    // unit_b is not requested during the show.
    EXPECT_THAT(probe.events, ElementsAre("load", "reward", "close"));
    rewardGroup().SetAdEventListener(nullptr);
}

TEST_F(AdGroupTest, TheConstantsHaveFloors)
{
    // Each value lies below its floor and is raised to it: 2 loaded ads become 4, an added wait of
    // 1 becomes 5, and a load offset of 0.5 becomes 2. The other two limits checked below have no
    // row here.
    Testing::LoadRows(
        TDConstTable::metaData(), {"ID", "Value"},
        {{"ad_max_loaded_count", "2"}, {"ad_failed_wait_add_offset", "1"}, {"ad_fullscreen_load_offset", "0.5"}});
    LoadAdTables();
    Start();
    const AdGroupLimits& limits = AdGroup::limits();
    EXPECT_EQ(limits.MAX_LOADING_AD_COUNT, 1);
    EXPECT_EQ(limits.MAX_LOADED_AD_COUNT, 4);
    EXPECT_EQ(limits.FULLSCREEN_AD_LOAD_OFFSET, 2.0f);
    EXPECT_EQ(limits.AD_FAILED_WAIT_DURATION, 10);
    EXPECT_EQ(limits.AD_FAILED_ADD_OFFSET, 5);
}

TEST_F(AdGroupTest, RowsMakeHandlersOncePerKeyAndUnknownTypesReportEachRow)
{
    // Of the four Reward0 rows one handler remains: a_again repeats the group, platform and unit
    // of a, cheap has a price far below zero, and empty has no unit ID. The Native0 rows have an
    // unsupported type, and each of them is reported.
    Testing::LoadRows(TDAdConfigTable::metaData(), {"Id", "AdType", "AdGroup", "AdPlatform", "Ecpm", "UnitIDAndroid"},
                      {{"a", 2, "Reward0", "max", 50, "unit_a"},
                       {"a_again", 2, "Reward0", "max", 50, "unit_a"},
                       {"cheap", 2, "Reward0", "max", -100000, "unit_c"},
                       {"empty", 2, "Reward0", "max", 10, ""},
                       {"native1", 3, "Native0", "max", 10, "n1"},
                       {"native2", 3, "Native0", "max", 10, "n2"},
                       {"other", 2, "Reward1", "elsewhere", 10, "o"}});
    Start();
    EXPECT_EQ(rewardGroup().GetHandlerList().size(), 1u);
    EXPECT_EQ(AdsModule::S().GetAdGroup("Native0"), nullptr);
    EXPECT_EQ(Records("thinkingdata", "track", "s_interface_init_failed").size(), 2u);
    EXPECT_TRUE(m_Log.Contains("[AdsModule:CreateAdHandler]Not Find AdAdapter For Ad:other"));
    // The group exists although its only row found no adapter. It has no handler to wait for, and
    // its reason is an empty text, not an error.
    EXPECT_EQ(AdsModule::S().GetAdGroup("Reward1")->GetAdNotReadyReason(), "");
}

TEST_F(AdGroupTest, MissingOrSwitchedOffConfigurationLeavesNoGroups)
{
    LoadAdTables();
    StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S(), &AdsModule::S()});
    // The attempt without a configuration uses up the one start. Providing the configuration
    // afterwards and calling InitSDK again therefore creates no groups, so the configuration has
    // to be there before the first call.
    AdsModule::S().InitSDK();
    EXPECT_TRUE(m_Log.Contains("[AdsModule:InitSupportedAdapter]Ads System Is Not Enable."));
    EXPECT_EQ(AdsModule::S().GetAdGroup("Reward0"), nullptr);
    ProvideConfig();
    AdsModule::S().InitSDK();
    EXPECT_EQ(AdsModule::S().GetAdGroup("Reward0"), nullptr) << "once, even after a failed start";
}

TEST_F(AdGroupTest, AConfigurationThatLeavesOutTheSwitchesHasAdsAndAnalyticsOn)
{
    LoadAdTables();
    // A default-constructed SDKConfig has none of the switches set by hand, so this pins down that
    // their defaults mean on.
    Engine::Resources::Provide(SDKConfig::ResourcePath, std::make_shared<SDKConfig>());
    StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S(), &AdsModule::S()});
    StartAds();
    EXPECT_TRUE(DataAnalysisModule::S().isInited());
    EXPECT_NE(AdsModule::S().GetAdGroup("Reward0"), nullptr);
}

TEST_F(AdGroupTest, TheMediationServiceStartsWithItsKeyAndReportsTheCountryALaterFrame)
{
    LoadAdTables();
    MediationStandIn::SetCountryCode("FR");
    Start();
    EXPECT_FALSE(m_Log.Contains("Initialised before the SDK key was set."));
    // The country arrives through a callback in a later frame, so code that reads it directly
    // after the start may not see it yet.
    RunFrames(2);
    EXPECT_EQ(AdsModule::S().countryCode(), "FR");
    EXPECT_TRUE(m_Log.Contains("[MaxAdsAdapter:Init]>>>> MAX SDK Initialized"));
}

TEST_F(AdGroupTest, TheNoAdsFlagIsStoredAndBroadcast)
{
    // Stored before the start because the module takes its initial mode from the preferences.
    Engine::Preferences::SetInt("key_noads", 1);
    LoadAdTables();
    Start();
    EXPECT_TRUE(AdsModule::S().isNoAdsMode());
    int changes = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnNoAdModeChange, [&](auto, auto, const auto&) { ++changes; });
    AdsModule::S().SetNoAdsMode(false);
    // The repeated call changes nothing and must stay silent: listeners are told of changes, not
    // of calls, so the count stays at 1.
    AdsModule::S().SetNoAdsMode(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Engine::Preferences::GetInt("key_noads"), 0);
}

// One row of the interval table: P's own interval and group, the time scale, the real seconds to
// run, and whether P may show afterwards.
struct IntervalCase {
    int interval;
    int intervalGroup;
    float timeScale;
    double runSeconds;
    bool showable;
};

class AdPlacementTest : public Testing::AdsWorld, public testing::WithParamInterface<IntervalCase> {};

TEST_P(AdPlacementTest, ShowsKeepTheirIntervalInGameTime)
{
    const IntervalCase& test = GetParam();
    Testing::LoadRows(
        TDAdPlacementTable::metaData(),
        {"Id", "AdGroup", "IsEnable", "TimeInterval", "TimeIntervalGroup", "MaxWaitTime"},
        {{"P", "", true, test.interval, test.intervalGroup, 0}, {"Q", "", true, 60, test.intervalGroup, 0}});
    ProvideConfig();
    StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S(), &AdsModule::S()});
    StartAds();
    AdPlacement& placement = *AdsModule::S().GetAdPlacement("P");
    AdPlacement& other = *AdsModule::S().GetAdPlacement("Q");
    // Q shares P's interval group, so its show starts the group's clock. It is recorded before the
    // time scale changes and the seconds run, which makes runSeconds the time since that show.
    other.RecordShowTime();
    Engine::Time::SetTimeScale(test.timeScale);
    RunSeconds(test.runSeconds);
    EXPECT_EQ(placement.IsTimeShowAble(), test.showable);
}

// The seconds run are real ones. At scale 2, 21 s advance the game by 42 s, which count as 21 and
// pass the interval of 20; 15 s count as 15 and do not. An interval of 0 allows a show at once.
INSTANTIATE_TEST_SUITE_P(Intervals, AdPlacementTest,
                         testing::Values(IntervalCase{0, -1, 1, 0, true},
                                         // Its own time starts at 0.
                                         IntervalCase{30, -1, 1, 20, false}, IntervalCase{30, -1, 1, 31, true},
                                         // The group's show at the other placement counts.
                                         IntervalCase{10, 1, 1, 9, false}, IntervalCase{10, 1, 1, 11, true},
                                         // Twice as fast: 30 s of game time count as 15.
                                         IntervalCase{20, 1, 2, 15, false}, IntervalCase{20, 1, 2, 21, true}));

} // namespace
} // namespace Brell
