/*
 * Turns the mediation service's callbacks, which cover every unit, into the steps of one rewarded
 * handler. The adapter owns the service and starts it with the key from its config; each handler
 * keeps a reference to the adapter and reaches the service through it. A handler's first accepted
 * load subscribes and later loads reuse that subscription, so the outcome of a load or show
 * arrives through the callbacks and not as a return value. Failures of all handlers share one
 * counter that limits how many go to analytics. The null handler defaults of the adapter base
 * class are defined here too.
 */
#include "ads/MaxAdsAdapter.h"

#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "base/Statics.h"
#include "kernel/log/Debugger.h"
#include "shell/SDKConfig.h"

namespace Brell {

using DruneEngine::Debugger;

namespace {

constinit Base::Static<int> s_ErrorCount;
constexpr int MaxFailureReports = 5;
constexpr std::string_view RewardAfterCloseError = "AD Error：OnRewardedAdReceivedRewardEvent after AdClose";

} // namespace

// These defaults stand here because IAdAdapter.h only forward-declares AdHandler, and destroying a
// unique_ptr needs the complete type.
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateBannerHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateInterstitialHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateRewardVideoHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateNativeAdHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateRewardedInterHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateSplashAdHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateMixViewHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateMixFullScreenHandler()
{
    return nullptr;
}
std::unique_ptr<AdHandler> AbstractAdsAdapter::CreateMRecHandler()
{
    return nullptr;
}

// Handler

MaxRewardedVideoHandler::~MaxRewardedVideoHandler()
{
    // The subscribed lambdas hold this, so they must be taken back before the handler goes.
    // Without a first load there is no subscription.
    if (m_Inited)
        m_Owner.service().Unsubscribe(m_Subscription);
}

bool MaxRewardedVideoHandler::isAdReady() const
{
    return m_Config && m_Owner.service().IsRewardedAdReady(m_Config->unitIDAndroid());
}

bool MaxRewardedVideoHandler::DoPreLoadAd()
{
    // False means that no load was asked for: no config, an empty unit id, or an ad already
    // waiting. True means only that the request went out; loaded or loadFailed brings the result.
    if (!m_Config || m_Config->unitIDAndroid().empty() || isAdReady())
        return false;
    // Subscribes once: a second subscription would run each callback twice, and the destructor
    // takes back a single id.
    if (!m_Inited) {
        m_Inited = true;
        m_Subscription = m_Owner.service().Subscribe({
            .loaded =
                [this](std::string_view unit, const AdInfo&) {
                    if (IsMine(unit))
                        ProcessAdLoadedAction();
                },
            .loadFailed =
                [this](std::string_view unit, const MediationError& error) {
                    if (!IsMine(unit))
                        return;
                    Debugger::LogInfo(std::string("[MaxRewardedVideoHandler:OnRewardedAdFailedEvent]Rewarded ad failed "
                                                  "to load with error code: ") +
                                      std::string(MediationErrorCodeName(error.code)));
                    HandleOnAdFailedToLoad(&error.message);
                    ReportFailure(error, "OnRewardedAdFailedEvent");
                },
            .displayFailed =
                [this](std::string_view unit, const MediationError& error, const AdInfo&) {
                    if (!IsMine(unit))
                        return;
                    Debugger::LogInfo(std::string("[MaxRewardedVideoHandler:OnRewardedAdFailedToDisplayEvent] Rewarded "
                                                  "ad failed to display with error code: ") +
                                      std::string(MediationErrorCodeName(error.code)));
                    // A show that could not start is also processed as a close, with false where a
                    // hidden ad passes true. m_HasAdClose is left alone on this path.
                    ProcessAdClosedAction(false);
                    ReportFailure(error, "OnRewardedAdFailedToDisplayEvent");
                },
            .displayed = {},
            .clicked =
                [this](std::string_view unit, const AdInfo&) {
                    if (IsMine(unit))
                        HandleOnAdClick();
                },
            .hidden =
                [this](std::string_view unit, const AdInfo&) {
                    if (!IsMine(unit))
                        return;
                    // Set before the close is processed: if that starts the next show, DoShowAd
                    // clears the flag, and setting it afterwards would mark the new show as
                    // closed.
                    m_HasAdClose = true;
                    ProcessAdClosedAction(true);
                },
            .rewardReceived =
                [this](std::string_view unit, const AdInfo&) {
                    if (!IsMine(unit))
                        return;
                    // A reward that arrives after hidden is logged and reported, then still passed
                    // on below like one that came in time.
                    if (m_HasAdClose) {
                        Debugger::LogError(
                            std::string("[AD][MaxRewardedVideoHandler:OnRewardedAdReceivedRewardEvent]") +
                            std::string(RewardAfterCloseError));
                        auto& analysis = DataAnalysisModule::S();
                        analysis.ResetEventMap().AddEventParam("error_info", RewardAfterCloseError);
                        analysis.CustomEventDic(DataAnalysisDefine::S_AD_ERROR, DAPType::ThinkingData);
                    }
                    HandleOnAdRewarded();
                },
            .revenuePaid =
                [this](std::string_view unit, const AdInfo& info) {
                    if (IsMine(unit))
                        HandleAdRevenuePaidEvent(info);
                },
        });
    }
    m_Owner.service().LoadRewardedAd(m_Config->unitIDAndroid());
    return true;
}

bool MaxRewardedVideoHandler::DoShowAd()
{
    // Cleared for each show, or the close of the previous one would make this show's reward look
    // late.
    m_HasAdClose = false;
    m_Owner.service().ShowRewardedAd(m_Config->unitIDAndroid());
    return true;
}

void MaxRewardedVideoHandler::ReportFailure(const MediationError& error, std::string_view callfunc) const
{
    // Load and display failures count together: the first five are sent, the sixth raises the
    // counter to 6 and returns. m_Config is set here because both callers have passed IsMine,
    // which is false without a config.
    if (++MaxAdsAdapter::errorCount() > MaxFailureReports)
        return;
    auto& analysis = DataAnalysisModule::S();
    analysis.ResetEventMap()
        .AddEventParam("error_msg", error.message)
        .AddEventParam("error_code", error.code)
        .AddEventParam("error_load_info", error.loadFailureInfo)
        .AddEventParam("ad_type", AdType::RewardedVideo)
        .AddEventParam("ad_unit_id", m_Config->unitIDAndroid())
        .AddEventParam("callfunc", callfunc);
    analysis.CustomEventDic(DataAnalysisDefine::S_AD_MAX_FAILED, DAPType::ThinkingData);
}

// Adapter

MaxAdsAdapter::MaxAdsAdapter() : m_Service(MediationStandIn::Make()) {}

// A pending initialised callback holds its own share of the flag, so it can still read false once
// the adapter is gone and then leaves the object alone.
MaxAdsAdapter::~MaxAdsAdapter()
{
    *m_Alive = false;
}

int& MaxAdsAdapter::errorCount()
{
    return *s_ErrorCount;
}

bool MaxAdsAdapter::Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig)
{
    Debugger::LogInfo("[MaxAdsAdapter:Init]start.");
    m_Kernel = &kernel;
    // Null when there is no config or it is of another type. Init goes on even so, with an empty
    // key and later without an app-open ad.
    m_Config = dynamic_cast<const MaxAdsConfig*>(adapterConfig);
    m_Service->SetVerboseLogging(SDKAdapterConfig::isDebugMode);
    m_Service->SetSdkKey(m_Config ? m_Config->maxSdkKey : std::string());
    // The initialised callback is the subscription; the service starts with the key that it has now.
    m_Service->Initialize([this, alive = m_Alive](std::string_view countryCode) {
        if (*alive)
            OnSdkInitialized(countryCode);
    });
    Debugger::LogInfo("[MaxAdsAdapter:Init]end.");
    // True does not mean that the service is up; OnSdkInitialized runs when it is.
    return true;
}

void MaxAdsAdapter::OnSdkInitialized(std::string_view countryCode)
{
    AdsModule::S().SetCountryCode(std::string(countryCode));
    if (m_Config && !m_Config->maxOpenAdUnit.empty()) {
        // Set before the first show, so that the end of an app-open ad starts loading the next.
        m_Service->SetAppOpenAdHidden([this](std::string_view unit) { m_Service->LoadAppOpenAd(unit); });
        ShowOpenAdIfReady(m_Config->maxOpenAdUnit);
    }
    Debugger::LogInfo("[MaxAdsAdapter:Init]>>>> MAX SDK Initialized");
}

// Shows a waiting ad or asks for one, not both in the same call.
void MaxAdsAdapter::ShowOpenAdIfReady(std::string_view unit)
{
    if (m_Service->IsAppOpenAdReady(unit))
        m_Service->ShowAppOpenAd(unit);
    else
        m_Service->LoadAppOpenAd(unit);
}

// The handler uses the adapter's service even in its destructor, so the adapter must outlive it.
std::unique_ptr<AdHandler> MaxAdsAdapter::CreateRewardVideoHandler()
{
    return std::make_unique<MaxRewardedVideoHandler>(*this);
}

} // namespace Brell
