/*
 * Maps the field names of the SDK configuration onto nested structs and hands out one shared,
 * read-only instance. Each Describe lists the fields of its own struct, and SDKConfig::Describe
 * names the groups at the top of the tree. S() gets the resource through LoadInstance() and keeps
 * it; a caller holding the returned pointer keeps that configuration alive.
 */
#include "shell/SDKConfig.h"

#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "kernel/log/Debugger.h"

namespace Brell {

namespace {

// constinit makes this ready before any dynamic initialiser runs, so S() does not depend on the
// order in which source files are initialised.
constinit Base::Static<std::shared_ptr<const SDKConfig>> s_Instance;

} // namespace

void SDKAdapterConfig::Describe(Engine::Fields<SDKAdapterConfig>& fields)
{
    // Derived service structs take these two over through Inherit. isDebugMode is a compile-time
    // constant and is not listed, so the configuration cannot change it.
    fields.Add("isEnable", &SDKAdapterConfig::isEnable).Add("priority", &SDKAdapterConfig::priority);
}

void MaxAdsConfig::Describe(Engine::Fields<MaxAdsConfig>& fields)
{
    fields.Inherit<SDKAdapterConfig>()
        .Add("maxSdkKey", &MaxAdsConfig::maxSdkKey)
        .Add("maxOpenAdUnit", &MaxAdsConfig::maxOpenAdUnit);
}

void AdsConfig::Describe(Engine::Fields<AdsConfig>& fields)
{
    // This switch is separate from the isEnable inside maxAdsconfig, which that struct inherits.
    // The key has a lower-case "c" in "config"; content has to spell it the same way.
    fields.Add("isEnable", &AdsConfig::isEnable).Add("maxAdsconfig", &AdsConfig::maxAdsconfig);
}

void AdjustDataConfig::Describe(Engine::Fields<AdjustDataConfig>& fields)
{
    // logLevel and environment are absent on purpose of their type: they are constants fixed by
    // the build, not settings.
    fields.Inherit<SDKAdapterConfig>()
        .Add("appToken", &AdjustDataConfig::appToken)
        .Add("eventBuffering", &AdjustDataConfig::eventBuffering)
        .Add("sendInBackground", &AdjustDataConfig::sendInBackground)
        .Add("launchDeferredDeeplink", &AdjustDataConfig::launchDeferredDeeplink)
        .Add("needsCost", &AdjustDataConfig::needsCost)
        .Add("coppaCompliant", &AdjustDataConfig::coppaCompliant)
        .Add("linkMe", &AdjustDataConfig::linkMe)
        .Add("defaultTracker", &AdjustDataConfig::defaultTracker)
        .Add("urlStrategy", &AdjustDataConfig::urlStrategy)
        .Add("startDelay", &AdjustDataConfig::startDelay)
        .Add("secretId", &AdjustDataConfig::secretId)
        .Add("info1", &AdjustDataConfig::info1)
        .Add("info2", &AdjustDataConfig::info2)
        .Add("info3", &AdjustDataConfig::info3)
        .Add("info4", &AdjustDataConfig::info4)
        .Add("preinstallTracking", &AdjustDataConfig::preinstallTracking)
        .Add("preinstallFilePath", &AdjustDataConfig::preinstallFilePath)
        .Add("playStoreKidsApp", &AdjustDataConfig::playStoreKidsApp)
        .Add("iadInfoReading", &AdjustDataConfig::iadInfoReading)
        .Add("adServicesInfoReading", &AdjustDataConfig::adServicesInfoReading)
        .Add("idfaInfoReading", &AdjustDataConfig::idfaInfoReading)
        .Add("skAdNetworkHandling", &AdjustDataConfig::skAdNetworkHandling);
}

void FacebookDataConfig::Describe(Engine::Fields<FacebookDataConfig>& fields)
{
    fields.Inherit<SDKAdapterConfig>();
}

void FirebaseDataConfig::Describe(Engine::Fields<FirebaseDataConfig>& fields)
{
    fields.Inherit<SDKAdapterConfig>();
}

void ThinkingDataConfig::Describe(Engine::Fields<ThinkingDataConfig>& fields)
{
    fields.Inherit<SDKAdapterConfig>()
        .Add("appID", &ThinkingDataConfig::appID)
        .Add("server", &ThinkingDataConfig::server);
}

void DataAnalysisConfig::Describe(Engine::Fields<DataAnalysisConfig>& fields)
{
    fields.Add("isEnable", &DataAnalysisConfig::isEnable)
        .Add("adjustConfig", &DataAnalysisConfig::adjustConfig)
        .Add("facebookConfig", &DataAnalysisConfig::facebookConfig)
        .Add("firebaseConfig", &DataAnalysisConfig::firebaseConfig)
        .Add("thinkingDataConfig", &DataAnalysisConfig::thinkingDataConfig);
}

void SDKConfig::Describe(Engine::Fields<SDKConfig>& fields)
{
    fields.Add("adsConfig", &SDKConfig::adsConfig)
        .Add("dataAnalysisConfig", &SDKConfig::dataAnalysisConfig)
        .Add("uploadUrl", &SDKConfig::uploadUrl);
}

std::shared_ptr<const SDKConfig> SDKConfig::S()
{
    // Only a loaded configuration ends the attempts: a null result leaves the slot empty, so the
    // next call loads and logs again.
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
