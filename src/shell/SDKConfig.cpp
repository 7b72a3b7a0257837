#include "shell/SDKConfig.h"

#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "kernel/log/Debugger.h"

namespace Brell {

namespace {

constinit Base::Static<std::shared_ptr<const SDKConfig>> s_Instance;

} // namespace

void SDKAdapterConfig::Describe(Engine::Fields<SDKAdapterConfig>& fields)
{
    fields.Add("isEnable", &SDKAdapterConfig::isEnable).Add("priority", &SDKAdapterConfig::priority);
}

void AdsConfig::Describe(Engine::Fields<AdsConfig>& fields)
{
    fields.Add("isEnable", &AdsConfig::isEnable);
}

void DataAnalysisConfig::Describe(Engine::Fields<DataAnalysisConfig>& fields)
{
    fields.Add("isEnable", &DataAnalysisConfig::isEnable);
}

void SDKConfig::Describe(Engine::Fields<SDKConfig>& fields)
{
    fields.Add("adsConfig", &SDKConfig::adsConfig)
        .Add("dataAnalysisConfig", &SDKConfig::dataAnalysisConfig)
        .Add("uploadUrl", &SDKConfig::uploadUrl);
}

std::shared_ptr<const SDKConfig> SDKConfig::S()
{
    if (!*s_Instance)
        *s_Instance = LoadInstance();
    return *s_Instance;
}

std::shared_ptr<const SDKConfig> SDKConfig::LoadInstance()
{
    auto config = Engine::Resources::Load<SDKConfig>(ResourcePath);
    if (!config)
        DruneEngine::Debugger::LogError("[SDKConfig:LoadInstance]Not Find SDK Config, Will Use Default App Config.");
    return config;
}

} // namespace Brell
