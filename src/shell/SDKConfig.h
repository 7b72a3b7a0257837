#pragma once

#include "engine/assets/AssetRegistry.h"
#include "tables/Define.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Brell {

// The settings of one outside service, as the SDK configuration holds them. Keys, tokens and secrets are settings
// only: empty by default, never logged.
struct SDKAdapterConfig {
    static void Describe(Engine::Fields<SDKAdapterConfig>& fields);

    virtual ~SDKAdapterConfig() = default;

    bool isEnable = true;
    // Among the services of its kind.
    int priority = 1;
    // In the editor and in development builds only.
    static constexpr bool isDebugMode = Define::ENGINE_EDITOR || Define::DEVELOPMENT_BUILD;
};

// The ad mediation service.
struct MaxAdsConfig : SDKAdapterConfig {
    static void Describe(Engine::Fields<MaxAdsConfig>& fields);

    std::string maxSdkKey;
    // Empty: no app-open ad.
    std::string maxOpenAdUnit;
};

struct AdsConfig {
    static void Describe(Engine::Fields<AdsConfig>& fields);

    // Off, no rewarded ad plays. On when the configuration leaves it out; a missing configuration switches ads off.
    bool isEnable = true;
    MaxAdsConfig maxAdsconfig;
};

// The attribution service.
struct AdjustDataConfig : SDKAdapterConfig {
    static void Describe(Engine::Fields<AdjustDataConfig>& fields);

    std::string appToken;
    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    bool needsCost = false;
    bool coppaCompliant = false;
    bool linkMe = false;
    std::string defaultTracker;
    std::string urlStrategy;
    double startDelay = 0;
    // The app secret: its id and four parts.
    std::int64_t secretId = 0;
    std::int64_t info1 = 0;
    std::int64_t info2 = 0;
    std::int64_t info3 = 0;
    std::int64_t info4 = 0;
    bool preinstallTracking = false;
    std::string preinstallFilePath;
    bool playStoreKidsApp = false;
    bool iadInfoReading = true;
    bool adServicesInfoReading = true;
    bool idfaInfoReading = true;
    bool skAdNetworkHandling = true;

    // Verbose 1 in the editor and development builds, errors only (5) otherwise.
    static constexpr int logLevel = isDebugMode ? 1 : 5;
    // Sandbox 0 in the editor and development builds, production 1 otherwise.
    static constexpr int environment = isDebugMode ? 0 : 1;
};

struct FacebookDataConfig : SDKAdapterConfig {
    static void Describe(Engine::Fields<FacebookDataConfig>& fields);
};

struct FirebaseDataConfig : SDKAdapterConfig {
    static void Describe(Engine::Fields<FirebaseDataConfig>& fields);
};

struct ThinkingDataConfig : SDKAdapterConfig {
    static void Describe(Engine::Fields<ThinkingDataConfig>& fields);

    std::string appID;
    // The collection endpoint.
    std::string server;
};

struct DataAnalysisConfig {
    static void Describe(Engine::Fields<DataAnalysisConfig>& fields);

    // The analytics switch. On when the configuration leaves it out; a missing configuration switches analytics off.
    bool isEnable = true;
    AdjustDataConfig adjustConfig;
    FacebookDataConfig facebookConfig;
    FirebaseDataConfig firebaseConfig;
    ThinkingDataConfig thinkingDataConfig;
};

// Which outside services start, and where diagnostics are sent: a built-in resource. Without it, every service stays
// off and nothing is uploaded.
class SDKConfig final : public Engine::FieldAsset<SDKConfig> {
public:
    static constexpr std::string_view ResourcePath = "InnerConfigs/SDKConfig";

    static void Describe(Engine::Fields<SDKConfig>& fields);

    // Loaded on first use; null, after an error line, while the resource is missing, and tried again on the next use.
    static std::shared_ptr<const SDKConfig> S();
    static std::shared_ptr<const SDKConfig> LoadInstance();

    AdsConfig adsConfig;
    DataAnalysisConfig dataAnalysisConfig;
    // An http or https address that takes multipart uploads; empty sends nothing.
    std::string uploadUrl;
};

} // namespace Brell
