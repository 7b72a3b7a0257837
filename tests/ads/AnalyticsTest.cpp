#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "ads/support/AdsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "shell/KernelExtend.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AnalyticsTest : public Testing::AdsWorld {
protected:
    void Start(const std::function<void(SDKConfig&)>& change = {})
    {
        // The change is applied before the modules start, because the adapters are chosen from the
        // configuration when the analytics start.
        ProvideConfig(change);
        // AdsModule belongs to the world here, but its SDK is not started. A test that needs it
        // calls InitSDK itself.
        StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S(), &AdsModule::S()});
        StartAnalytics();
    }

    static DataAnalysisModule& analysis() { return DataAnalysisModule::S(); }

    // The ThinkingData user properties of the attribution, in the order they were set.
    static std::vector<std::pair<std::string, std::string>> AttributionProperties()
    {
        // Keys without the prefix, such as the install version and date, are left out, so that a
        // test can compare the attribution as one exact list.
        std::vector<std::pair<std::string, std::string>> properties;
        for (const auto& record : Records("thinkingdata", "userSet"))
            for (const auto& [key, value] : record.params.entries())
                if (key.starts_with("s_"))
                    properties.emplace_back(key, value.ToText());
        return properties;
    }

    static int InstallProperties()
    {
        // Each key found adds one: a new installation gives 2, and a later launch gives 0.
        int count = 0;
        for (const auto& record : Records("thinkingdata", "userSet"))
            count += record.params.Contains("prop_install_version") + record.params.Contains("prop_install_date");
        return count;
    }
};

TEST_F(AnalyticsTest, EachEventReachesExactlyTheServicesOfItsMask)
{
    Start();
    // Facebook reports itself started a frame after its start.
    RunFrames();

    struct Case {
        DAPType mask;
        std::vector<std::string> services;
    };
    // The service lists are compared in order, so they also fix the order in which the adapters
    // are reached.
    const std::vector<Case> cases{
        {DAPType::None, {}},
        {DAPType::ThinkingData, {"thinkingdata"}},
        {DAPType::Firebase, {"firebase"}},
        {DAPType::Firebase | DAPType::ThinkingData, {"firebase", "thinkingdata"}},
        // Adjust takes no plain events.
        {DAPType::All, {"facebook", "firebase", "thinkingdata"}},
    };
    int index = 0;
    for (const Case& test : cases) {
        // A new name for each case keeps the send counts apart, so each one starts at zero.
        const std::string name = "e_mask_" + std::to_string(index++);
        analysis().CustomEvent(name, test.mask, std::int32_t{7});
        EXPECT_EQ(ServicesOf(name), test.services) << name;
        EXPECT_EQ(Engine::Preferences::GetInt(name), 1) << "counted even when no service was reached";
    }
    const auto tracked = TrackedParams("e_mask_4");
    EXPECT_EQ(*tracked.Find("description"), EventValue(std::int32_t{7}));
    // The parameter tells how often the event was sent before, so the first send carries 0 while
    // the stored count is already 1.
    EXPECT_EQ(*tracked.Find("s_event_times"), EventValue(0));
    // Facebook receives the value under a key of its own, not under "description".
    EXPECT_EQ(*Records("facebook", "event", "e_mask_4").at(0).params.Find("fb_description"), EventValue(7));
}

TEST_F(AnalyticsTest, SendCountsTravelWithEventsAndSurviveARestart)
{
    Start();
    for (int send = 0; send < 2; ++send) {
        // The second round adds the same keys again, and a key that is still in the map makes
        // AddEventParam throw. ResetEventMap therefore has to open each chain.
        analysis().ResetEventMap().AddEventParam("a", "x").AddEventParam("b", 2.5).AddEventParam("c", true);
        analysis().CustomEventDic("s_counted", DAPType::Firebase | DAPType::ThinkingData);
    }
    const auto firebase = Records("firebase", "event", "s_counted");
    ASSERT_EQ(firebase.size(), 2u);
    // Firebase keeps the order, takes numbers as doubles and everything else as text.
    EXPECT_EQ(firebase[1].params, EventParams().Add("a", "x").Add("b", 2.5).Add("c", "True").Add("s_event_times", 1.0));
    // ThinkingData gets the count as a whole number, where Firebase got 1.0.
    EXPECT_EQ(*Records("thinkingdata", "track", "s_counted")[1].params.Find("s_event_times"), EventValue(1));
    ASSERT_TRUE(Engine::Preferences::Save());

    Relaunch();
    // The recorder reads the count from the preferences: two sends before the restart give 2 after
    // it.
    EXPECT_EQ(EventSendTimesRecorder::S().GetEventSendTimes("s_counted"), 2);
}

TEST_F(AnalyticsTest, ADuplicateParameterFailsItsChainOnly)
{
    Start();
    analysis().ResetEventMap().AddEventParam("k", 1);
    // The throw leaves the map as it was, so the first value stays. After a reset the key is free
    // again.
    EXPECT_THROW(analysis().AddEventParam("k", 2), std::invalid_argument);
    EXPECT_EQ(*analysis().eventParams().Find("k"), EventValue(1));
    EXPECT_NO_THROW(analysis().ResetEventMap().AddEventParam("k", 2));
}

TEST_F(AnalyticsTest, FirstOpenGoesOncePerInstallationWithItsMarker)
{
    Start();
    // The event is due between 14 and 16 seconds after the start, so the test looks on both sides
    // of that moment.
    RunSeconds(14);
    EXPECT_THAT(ServicesOf("s_first_open"), IsEmpty());
    RunSeconds(2);
    EXPECT_THAT(ServicesOf("s_first_open"), ElementsAre("facebook", "firebase", "thinkingdata"));
    const auto params = TrackedParams("s_first_open");
    // The marker and the send count share one preference key. The marker already stands at 1 when
    // the event goes out, so the event carries 1, and counting the send leaves 2.
    EXPECT_EQ(*params.Find("s_event_times"), EventValue(1));
    // Find gives a null pointer for a missing key, and get does so for another type. Both are
    // asserted first because the next check dereferences them.
    ASSERT_NE(params.Find("fps"), nullptr);
    ASSERT_NE(params.Find("fps")->get<std::int32_t>(), nullptr);
    EXPECT_GT(*params.Find("fps")->get<std::int32_t>(), 0) << "the sampler runs from the start of the analytics";
    EXPECT_EQ(Engine::Preferences::GetInt("s_first_open"), 2);
    EXPECT_EQ(InstallProperties(), 2) << "install version and date";
    ASSERT_TRUE(Engine::Preferences::Save());

    Relaunch();
    Start();
    // Long enough for the event to go out on a first launch, so its absence shows that the saved
    // marker held it back.
    RunSeconds(16);
    EXPECT_THAT(ServicesOf("s_first_open"), IsEmpty());
    EXPECT_EQ(InstallProperties(), 0);
}

TEST_F(AnalyticsTest, SwitchedOffAnalyticsRegisterNothingAndSendNoFirstOpen)
{
    Start([](SDKConfig& config) { config.dataAnalysisConfig.isEnable = false; });
    EXPECT_FALSE(analysis().isInited());
    EXPECT_TRUE(m_Log.Contains("[DataAnalysisModule:InitSDKs]DataAnalysis System Is Not Enable."));
    // Past the time at which the first open would go out with the analytics switched on.
    RunSeconds(16);
    EXPECT_THAT(ServicesOf("s_first_open"), IsEmpty());
}

TEST_F(AnalyticsTest, OnlyTheEnabledServicesAreRegistered)
{
    Start([](SDKConfig& config) {
        config.dataAnalysisConfig.adjustConfig.isEnable = false;
        config.dataAnalysisConfig.facebookConfig.isEnable = false;
    });
    // Asserted because the next two lines index the list. They also fix that Firebase comes before
    // ThinkingData.
    ASSERT_EQ(analysis().adapters().size(), 2u);
    EXPECT_EQ(analysis().adapters()[0]->platformType(), DAPType::Firebase);
    EXPECT_EQ(analysis().adapters()[1]->platformType(), DAPType::ThinkingData);
    // Its own start event is sent directly, so it is not counted.
    EXPECT_EQ(*TrackedParams("s_thinkingdata_init").Find("s_event_times"), EventValue(0));
    EXPECT_EQ(Engine::Preferences::GetInt("s_thinkingdata_init"), 0);
}

TEST_F(AnalyticsTest, FirebaseWithoutItsDependenciesIsReadyButSendsNothing)
{
    // Makes the dependency check fail. It is scripted before InitSDK, which starts the check.
    AnalyticsStandIns::script().firebaseDependencyStatus = 3;
    int readyBroadcasts = 0;
    // Start is not used here, because the test has to look at the module between InitSDK and the
    // frame in which the check answers.
    ProvideConfig();
    StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S()}, [&] {
        KernelExtend::AddDynamicCommand(kernel(), CommandID::OnFirebaseReady,
                                        [&](auto, auto, const auto&) { ++readyBroadcasts; });
    });
    FirebaseModule::S().InitSDK();
    EXPECT_FALSE(FirebaseModule::S().isInited()) << "the check answers in a later frame";
    DataAnalysisModule::S().InitSDK();
    RunFrames(2);

    // A failed check still ends in one ready broadcast, so whatever waits for Firebase can go on.
    // Only the sending stays off.
    EXPECT_EQ(readyBroadcasts, 1);
    EXPECT_TRUE(FirebaseModule::S().isInited());
    EXPECT_TRUE(m_Log.Contains("[FirebaseSDKModule:InitSDK]Could not resolve all Firebase dependencies: "));
    EXPECT_FALSE(m_Log.Contains("Firebase init success."));
    analysis().CustomEvent("s_dropped", DAPType::Firebase);
    EXPECT_THAT(ServicesOf("s_dropped"), IsEmpty());
    EXPECT_THAT(Records("firebase", "collection"), IsEmpty());
}

TEST_F(AnalyticsTest, FirebaseWithoutAConfigurationCountsAsSwitchedOff)
{
    // No configuration is provided, which is the case under test.
    StartWorld({&FirebaseModule::S(), &DataAnalysisModule::S()});
    FirebaseModule::S().InitSDK();
    RunFrames(2);
    // The module counts as started although its analytics handler exists without being started.
    // Code that wants to send has to ask the handler.
    EXPECT_TRUE(FirebaseModule::S().isInited());
    ASSERT_NE(FirebaseModule::S().analyticsHandler(), nullptr);
    EXPECT_FALSE(FirebaseModule::S().analyticsHandler()->isInited());
    EXPECT_THAT(Records("firebase", "collection"), IsEmpty());
}

TEST_F(AnalyticsTest, FirebaseRefusesANegativeIntegerAndLogsTheEvent)
{
    Start();
    EXPECT_TRUE(m_Log.Contains("[FirebaseSDKModule:InitSDK]Firebase init success."));
    EXPECT_EQ(Records("firebase", "sessionTimeout").at(0).params, EventParams().Add("minutes", 30));

    // One negative integer is enough to refuse the whole event: nothing is recorded, and the error
    // is logged.
    analysis().ResetEventMap().AddEventParam("n", -1);
    analysis().CustomEventDic("s_negative", DAPType::Firebase);
    EXPECT_THAT(ServicesOf("s_negative"), IsEmpty());
    EXPECT_TRUE(m_Log.Contains("FirebaseCustomEventDic error"));

    // The reset drops the refused value. A positive 64-bit integer is accepted and arrives as the
    // double 1.0.
    analysis().ResetEventMap().AddEventParam("n", std::int64_t{1});
    analysis().CustomEventDic("s_positive", DAPType::Firebase);
    EXPECT_EQ(*Records("firebase", "event", "s_positive").at(0).params.Find("n"), EventValue(1.0));
}

TEST_F(AnalyticsTest, ATimedEventAddsItsDurationToTheNextEventOnce)
{
    Start();
    // The timer is started under the name of the event that will end it, so the names have to
    // match.
    analysis().BeginTrackTimeEvent("s_ad_imp_end", DAPType::ThinkingData);
    RunSeconds(3);
    analysis().CustomEvent("s_ad_imp_end", DAPType::ThinkingData);
    analysis().CustomEvent("s_ad_imp_end", DAPType::ThinkingData);
    const auto tracked = Records("thinkingdata", "track", "s_ad_imp_end");
    ASSERT_EQ(tracked.size(), 2u);
    ASSERT_NE(tracked[0].params.Find("#duration"), nullptr);
    // Time advances in frames, hence the tolerance. The first event uses the timer up, so the
    // second has no duration.
    EXPECT_NEAR(*tracked[0].params.Find("#duration")->get<double>(), 3.0, 0.05);
    EXPECT_FALSE(tracked[1].params.Contains("#duration"));
}

TEST_F(AnalyticsTest, FacebookDropsEventsUntilItHasStarted)
{
    // With the start failing, Facebook never reports itself ready, and the adapter refuses the
    // event with a log line.
    AnalyticsStandIns::script().facebookInitFails = true;
    Start();
    analysis().CustomEvent("s_early", DAPType::Facebook);
    EXPECT_THAT(ServicesOf("s_early"), IsEmpty());
    EXPECT_TRUE(m_Log.Contains("[FacebookDataAdapter:CustomEvent] not init."));
    EXPECT_TRUE(m_Log.Contains("[FacebookDataAdapter:OnInitComplete] FacebookSDK init fail."));
}

// Scripts an attribution that names no network but brings an install referrer. The referrer is
// JSON whose single value is again JSON text, so the campaign names appear only after a second
// parse.
void ScriptUnattributedInstall()
{
    // Ten seconds lie between the poll at 3 seconds and the one at 16, so the first poll finds
    // nothing and the second finds the answer.
    AnalyticsStandIns::script().attributionDelaySeconds = 10;
    AnalyticsStandIns::script().attribution = {
        .network = "Unattributed",
        .creative = "",
        .trackerName = "tracker",
        .adid = "adid-1",
        .fbInstallReferrer =
            R"({"fb_install_referrer":"{\"campaign_name\":\"C\",\"campaign_group_name\":\"G\",\"adgroup_name\":\"A\"}"})"};
}

TEST_F(AnalyticsTest, AnUnattributedInstallTakesItsCampaignFromTheReferrer)
{
    ScriptUnattributedInstall();
    const auto& script = AnalyticsStandIns::script();
    // The system decides whether the referrer is read, so it is set before the start.
    Engine::Device::SetOperatingSystem("Android");
    Start();
    // The referrer's campaign_name "C" arrives as s_campaignGroup, its campaign_group_name "G" as
    // s_campaign and its adgroup_name "A" as s_creative. The unattributed network is reported as
    // Facebook.
    RunSeconds(17);
    // Polled after 3 s (nothing yet) and after 16 s.
    EXPECT_THAT(AttributionProperties(),
                ElementsAre(std::pair{"s_adid", "adid-1"}, std::pair{"s_media_source", "Facebook"},
                            std::pair{"s_campaignGroup", "C"}, std::pair{"s_campaign", "G"},
                            std::pair{"s_creative", "A"}, std::pair{"s_trackerName", "tracker"}));
    // The referrer is also tracked as it came, as unparsed text.
    EXPECT_EQ(TrackedParams("FB_INSTALL_REF").Find("prop_data")->ToText(), script.attribution.fbInstallReferrer);
    ASSERT_TRUE(Engine::Preferences::Save());

    Relaunch();
    Start();
    // Well past both polls of a first launch. Nothing is set again, because the saved preferences
    // tell that the attribution was already reported.
    RunSeconds(40);
    EXPECT_THAT(Records("thinkingdata", "userSet"), IsEmpty());
}

// Only Android installs carry a referrer that the service reads.
TEST_F(AnalyticsTest, AnUnattributedInstallElsewhereLeavesTheReferrerUnread)
{
    ScriptUnattributedInstall();
    Engine::Device::SetOperatingSystem("Linux");
    Start();
    RunSeconds(17);
    // The same answer without the referrer: the media source is still Facebook, but the three
    // campaign properties are missing.
    EXPECT_THAT(AttributionProperties(),
                ElementsAre(std::pair{"s_adid", "adid-1"}, std::pair{"s_media_source", "Facebook"},
                            std::pair{"s_trackerName", "tracker"}));
    EXPECT_THAT(Records("thinkingdata", "track", "FB_INSTALL_REF"), IsEmpty());
    const auto callback = Records("adjust", "attributionCallback");
    ASSERT_EQ(callback.size(), 1u);
    EXPECT_EQ(callback[0].name, "Adjust");
}

TEST_F(AnalyticsTest, KeysAndSecretsReachTheirServicesOnlyNeverALogOrARecord)
{
    // The values are distinctive, so that a plain text search finds them wherever they might turn
    // up.
    Start([](SDKConfig& config) {
        config.adsConfig.maxAdsconfig.maxSdkKey = "SECRET-SDK-KEY";
        config.dataAnalysisConfig.adjustConfig.appToken = "SECRET-TOKEN";
        config.dataAnalysisConfig.adjustConfig.secretId = 918273645;
        config.dataAnalysisConfig.thinkingDataConfig.appID = "SECRET-APP-ID";
        config.dataAnalysisConfig.thinkingDataConfig.server = "https://collector.invalid";
    });
    // Start leaves the ads SDK alone, so it is started here to bring its key into use as well.
    AdsModule::S().InitSDK();
    RunSeconds(20);
    const auto started = Records("thinkingdata", "start");
    ASSERT_EQ(started.size(), 1u);
    // The start record says only whether an app ID and a server were given, not what they are.
    EXPECT_EQ(started[0].params, EventParams()
                                     .Add("hasAppID", true)
                                     .Add("hasServer", true)
                                     .Add("debugMode", SDKAdapterConfig::isDebugMode)
                                     .Add("timeZone", "UTC"));
    for (const std::string_view secret :
         {"SECRET-SDK-KEY", "SECRET-TOKEN", "918273645", "SECRET-APP-ID", "collector.invalid"}) {
        EXPECT_EQ(m_Log.Count(secret), 0) << secret;
        // Looks through the parameter values of every recorded call of every service. The server
        // is searched without its scheme, so a shortened address would be found too.
        for (const auto& record : AnalyticsRecorder::S().records())
            for (const auto& [key, value] : record.params.entries())
                EXPECT_EQ(value.ToText().find(secret), std::string::npos) << key;
    }
}

TEST_F(AnalyticsTest, AdRevenueReachesTheAttributionServiceOnly)
{
    Start();
    // The mask names all services, yet only Adjust records the amount. The second call has the
    // right mask but an amount of 0, which is not sent.
    analysis().CustomAdRevenueEvent("s_ad_revenue", DAPType::All, 0.004);
    analysis().CustomAdRevenueEvent("s_ad_revenue", DAPType::Adjust, 0);
    const auto revenue = Records("adjust", "adRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].name, "applovin_max_sdk");
    EXPECT_EQ(revenue[0].params, EventParams().Add("amount", 0.004).Add("currency", "USD"));
}

} // namespace
} // namespace Brell
