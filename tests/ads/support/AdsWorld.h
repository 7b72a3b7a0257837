#pragma once

#include "ads/analytics/AnalyticsServices.h"
#include "logic/support/LogicWorld.h"
#include "shell/SDKConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Brell {
class AdGroup;
class AdHandler;
} // namespace Brell

namespace Testing {

// The logic world with an SDK configuration in which every service is on, and helpers that read the analytics
// stand-ins' recorder.
class AdsWorld : public LogicWorld {
protected:
    AdsWorld();

    // Provides the configuration as the built-in resource; `change` may switch services off first.
    void ProvideConfig(const std::function<void(Brell::SDKConfig&)>& change = {});
    // Starts Firebase and the fan-out as the SDK step does, and runs a frame so that Firebase is ready.
    void StartAnalytics();

    // Two rewarded units of group "Reward0", eCPM 30 ("unit_b") before 50 ("unit_a") in the table, and the placement
    // "RewardCommon" with the given interval and wait.
    static void LoadAdTables(int timeInterval = 0, int maxWaitTime = 10);
    // Starts the analytics, then the ads module, as the SDK step does.
    void StartAds();
    static Brell::AdGroup& rewardGroup();
    static Brell::AdHandler& handler(std::string_view unit);

    static std::vector<Brell::AnalyticsRecord> Records(std::string_view service, std::string_view operation,
                                                       std::string_view name = {});
    // The services that received the event, in order.
    static std::vector<std::string> ServicesOf(std::string_view eventName);
    // The one tracked ThinkingData event of that name, or a test failure.
    static Brell::EventParams TrackedParams(std::string_view eventName);
};

} // namespace Testing
