#include "ads/support/AdsWorld.h"

#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Brell;

AdsWorld::AdsWorld() = default;

void AdsWorld::ProvideConfig(const std::function<void(SDKConfig&)>& change)
{
    auto config = std::make_shared<SDKConfig>();
    config->adsConfig.isEnable = true;
    config->dataAnalysisConfig.isEnable = true;
    if (change)
        change(*config);
    Engine::Resources::Provide(SDKConfig::ResourcePath, config);
}

void AdsWorld::StartAnalytics()
{
    FirebaseModule::S().InitSDK();
    DataAnalysisModule::S().InitSDK();
    RunFrames(2);
}

std::vector<AnalyticsRecord> AdsWorld::Records(std::string_view service, std::string_view operation,
                                               std::string_view name)
{
    return AnalyticsRecorder::S().Find(service, operation, name);
}

std::vector<std::string> AdsWorld::ServicesOf(std::string_view eventName)
{
    std::vector<std::string> services;
    for (const AnalyticsRecord& record : AnalyticsRecorder::S().records())
        if (record.name == eventName && (record.operation == "event" || record.operation == "track"))
            services.push_back(record.service);
    return services;
}

EventParams AdsWorld::TrackedParams(std::string_view eventName)
{
    const auto tracked = Records("thinkingdata", "track", eventName);
    EXPECT_EQ(tracked.size(), 1u) << eventName;
    return tracked.empty() ? EventParams() : tracked.back().params;
}

} // namespace Testing
