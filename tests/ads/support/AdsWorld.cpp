#include "ads/support/AdsWorld.h"

#include "ads/AdGroup.h"
#include "ads/AdHandler.h"
#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "engine/assets/Resources.h"
#include "tables/game/TDAdConfig.h"
#include "tables/game/TDAdPlacement.h"
#include "tables/support/LoadRows.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Brell;

AdsWorld::AdsWorld() = default;

void AdsWorld::ProvideConfig(const std::function<void(SDKConfig&)>& change)
{
    auto config = std::make_shared<SDKConfig>();
    config->adsConfig.isEnable = true;
    config->dataAnalysisConfig.isEnable = true;
    // Calling an empty std::function would throw, and the default argument is empty.
    if (change)
        change(*config);
    Engine::Resources::Provide(SDKConfig::ResourcePath, config);
}

void AdsWorld::StartAnalytics()
{
    FirebaseModule::S().InitSDK();
    DataAnalysisModule::S().InitSDK();
    // Firebase answers its check in a later frame, not within InitSDK.
    RunFrames(2);
}

void AdsWorld::LoadAdTables(int timeInterval, int maxWaitTime)
{
    // The lower eCPM stands first, so a group that kept the table's order would begin with unit_b
    // and not with the better paid unit_a.
    LoadRows(TDAdConfigTable::metaData(), {"Id", "AdType", "AdGroup", "AdPlatform", "Ecpm", "UnitIDAndroid"},
             {{"reward_b", 2, "Reward0", "max", 30, "unit_b"}, {"reward_a", 2, "Reward0", "max", 50, "unit_a"}});
    LoadRows(TDAdPlacementTable::metaData(),
             {"Id", "AdGroup", "IsEnable", "TimeInterval", "TimeIntervalGroup", "MaxWaitTime"},
             {{"RewardCommon", "Reward0", true, timeInterval, -1, maxWaitTime}});
}

void AdsWorld::StartAds()
{
    StartAnalytics();
    AdsModule::S().InitSDK();
}

AdGroup& AdsWorld::rewardGroup()
{
    AdGroup* group = AdsModule::S().GetAdGroup("Reward0");
    // Throwing fails the test with a clear reason instead of dereferencing null.
    if (!group)
        throw std::logic_error("no group Reward0");
    return *group;
}

AdHandler& AdsWorld::handler(std::string_view unit)
{
    for (AdHandler* handler : rewardGroup().GetHandlerList())
        if (handler->adConfig()->unitIDAndroid() == unit)
            return *handler;
    throw std::logic_error("no handler of that unit");
}

std::vector<AnalyticsRecord> AdsWorld::Records(std::string_view service, std::string_view operation,
                                               std::string_view name)
{
    return AnalyticsRecorder::S().Find(service, operation, name);
}

std::vector<std::string> AdsWorld::ServicesOf(std::string_view eventName)
{
    std::vector<std::string> services;
    // ThinkingData records its events as "track", the others as "event". A service that received
    // the event twice is listed twice.
    for (const AnalyticsRecord& record : AnalyticsRecorder::S().records())
        if (record.name == eventName && (record.operation == "event" || record.operation == "track"))
            services.push_back(record.service);
    return services;
}

EventParams AdsWorld::TrackedParams(std::string_view eventName)
{
    const auto tracked = Records("thinkingdata", "track", eventName);
    // ASSERT works only in functions that return void, so the count is merely expected and an
    // empty result is returned when nothing was tracked.
    EXPECT_EQ(tracked.size(), 1u) << eventName;
    return tracked.empty() ? EventParams() : tracked.back().params;
}

} // namespace Testing
