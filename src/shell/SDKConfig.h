#pragma once

#include "engine/assets/AssetRegistry.h"
#include "tables/Define.h"

#include <memory>
#include <string>
#include <string_view>

namespace Brell {

// The settings of one outside service, as the SDK configuration holds them.
struct SDKAdapterConfig {
    static void Describe(Engine::Fields<SDKAdapterConfig>& fields);

    bool isEnable = true;
    // Among the services of its kind.
    int priority = 1;
    // In the editor and in development builds only.
    static constexpr bool isDebugMode = Define::ENGINE_EDITOR || Define::DEVELOPMENT_BUILD;
};

struct AdsConfig {
    static void Describe(Engine::Fields<AdsConfig>& fields);

    // Off, no rewarded ad plays.
    bool isEnable = false;
};

struct DataAnalysisConfig {
    static void Describe(Engine::Fields<DataAnalysisConfig>& fields);

    bool isEnable = false;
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
