/*
 * Translates the game's analytics calls into those of four services, one adapter for each. Init
 * comes first: it prepares the service, and event methods called too early log a message and send
 * nothing. In the Firebase and ThinkingData adapters CustomEvent packs its label into a reused map
 * and passes it to CustomEventDic, which adds the send count and sends. The Adjust adapter also
 * polls for the install attribution and forwards it, once, as ThinkingData user properties.
 */
#include "ads/analytics/DataAnalysisAdapters.h"

#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"
#include "shell/SDKConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Brell {

using DruneEngine::Debugger;

namespace {

// The preference under this key marks the attribution as forwarded. SendAttribution tests only
// whether it is empty.
constexpr std::string_view ConversionDataKey = "s_adjust_conversionData";
constexpr std::string_view AttributionCallbackObject = "Adjust";
constexpr int MaxAttributionRequests = 4;

// The earlier sends of the event, unless the map already carries them.
void AddEventTimes(std::string_view eventID, EventParams& dic)
{
    // The map belongs to the caller and keeps the entry after the send. Another adapter given the
    // same map therefore sends the same count instead of asking again.
    if (!dic.Contains(DataAnalysisDefine::S_EVENT_TIMES))
        dic.Add(DataAnalysisDefine::S_EVENT_TIMES, EventSendTimesRecorder::S().GetEventSendTimes(eventID));
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a signed char would give for non-ASCII bytes.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// Adjust

AdjustDataAdapter::AdjustDataAdapter() : m_Service(AnalyticsStandIns::MakeAttributionService()) {}

AdjustDataAdapter::~AdjustDataAdapter() = default;

// Fails, before the service is touched, when the configuration is null or of another type, since
// the cast gives null for both. The callback is set before Start, as the service asks.
bool AdjustDataAdapter::Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig)
{
    Debugger::LogDebug("[AdjustDataAdapter:Init] start init.");
    m_Kernel = &kernel;
    const auto* config = dynamic_cast<const AdjustDataConfig*>(adapterConfig);
    if (!config)
        return false;
    m_Config = *config;
    m_Service->SetAttributionCallback(AttributionCallbackObject, [this](const Attribution& attribution) {
        OnAttributionChangedDelegate(attribution);
    });
    m_Service->Start(*m_Config);
    RequestAttribution();
    Debugger::LogDebug("[AdjustDataAdapter:Init] end init.");
    return true;
}

void AdjustDataAdapter::CustomAdRevenueEvent(std::string_view, double revenue)
{
    // Zero and negative revenue is not reported, nor is NaN, for which the comparison is false.
    if (revenue > 0)
        m_Service->TrackAdRevenue("applovin_max_sdk", revenue, "USD");
}

void AdjustDataAdapter::RequestAttribution()
{
    if (m_AttributeRequestTime >= MaxAttributionRequests)
        return;
    const float delay = static_cast<float>(m_AttributeRequestTime * 10 + 3);
    m_Timers.Add(Timer::S()->Post2Really([this](int tick) { SendAttribution(tick); }, delay));
    ++m_AttributeRequestTime;
}

void AdjustDataAdapter::SetUserProp2ThinkingData(std::string_view key, std::string_view value)
{
    // Skipping empty values keeps a missing field from overwriting a property that was set before.
    if (!value.empty())
        DataAnalysisModule::S().SetUserProp(key, DAPType::ThinkingData, value);
}

// Runs from the timer of RequestAttribution. It either plans another look, when the service has no
// answer yet, or forwards the attribution and ends the polling.
void AdjustDataAdapter::SendAttribution(int)
{
    // Preferences outlast the session, so a later start of the game stops here and does not
    // forward the attribution again.
    if (!Engine::Preferences::GetString(ConversionDataKey).empty())
        return;
    try {
        const std::optional<Attribution> attribution = m_Service->attribution();
        if (!attribution) {
            RequestAttribution();
            return;
        }
        // The mark is written before the properties go out. If a later step throws, the
        // attribution counts as forwarded and is not tried again.
        Engine::Preferences::SetString(ConversionDataKey, "recorded");
        SetUserProp2ThinkingData("s_adid", attribution->adid);
        SetUserProp2ThinkingData("s_adgroup", attribution->adgroup);
        // The network name is matched in lower case and anywhere in the text, so "Unattributed"
        // counts. Such installs are reported with Facebook as their media source, and the campaign
        // names come from the install referrer instead of the attribution's own fields.
        if (Lower(attribution->network).find("unattributed") != std::string::npos) {
            SetUserProp2ThinkingData("s_media_source", "Facebook");
            if (!attribution->fbInstallReferrer.empty() && Engine::Device::isAndroid()) {
                // This inner try keeps a malformed referrer from ending the whole transfer: the
                // error is logged, and the raw text and the remaining properties are still sent.
                try {
                    // The referrer is JSON whose "fb_install_referrer" member is a string that
                    // holds JSON itself, hence the two parses. A missing member throws at this
                    // level, while a name missing from the inner object becomes an empty string
                    // and is skipped.
                    const auto referrer = nlohmann::json::parse(attribution->fbInstallReferrer);
                    const auto inner = nlohmann::json::parse(referrer.at("fb_install_referrer").get<std::string>());
                    SetUserProp2ThinkingData("s_campaignGroup", inner.value("campaign_name", std::string()));
                    SetUserProp2ThinkingData("s_campaign", inner.value("campaign_group_name", std::string()));
                    SetUserProp2ThinkingData("s_creative", inner.value("adgroup_name", std::string()));
                } catch (const std::exception& error) {
                    Debugger::LogException(error);
                }
                auto& analysis = DataAnalysisModule::S();
                // The event map belongs to the shared module, so it is reset first to keep
                // parameters of an earlier event out of this one.
                analysis.ResetEventMap().AddEventParam("prop_data", attribution->fbInstallReferrer);
                analysis.CustomEventDic("FB_INSTALL_REF", DAPType::ThinkingData);
            }
        } else {
            SetUserProp2ThinkingData("s_campaign", attribution->campaign);
            SetUserProp2ThinkingData("s_media_source", attribution->network);
        }
        // Goes out after the referrer's creative, if there was one: a non-empty value here follows
        // it under the same property, an empty one leaves it alone.
        SetUserProp2ThinkingData("s_creative", attribution->creative);
        SetUserProp2ThinkingData("s_clickLabel", attribution->clickLabel);
        SetUserProp2ThinkingData("s_trackerName", attribution->trackerName);
    } catch (const std::exception& error) {
        Debugger::LogException(error);
    }
}

// Facebook

FacebookDataAdapter::FacebookDataAdapter() : m_Service(AnalyticsStandIns::MakeFacebookService()) {}

// Returns true before the service has finished. Whether it succeeded shows only in OnInitComplete,
// in a later frame.
bool FacebookDataAdapter::Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig*)
{
    Debugger::LogDebug("[FacebookDataAdapter:Init] start init.");
    m_Kernel = &kernel;
    m_Service->Init([this] { OnInitComplete(); }, &FacebookDataAdapter::OnHideGame);
    Debugger::LogDebug("[FacebookDataAdapter:Init] end init.");
    return true;
}

void FacebookDataAdapter::OnInitComplete()
{
    Debugger::LogInfoF("[FacebookDataAdapter:OnInitComplete] IsLoggedIn='{0}' IsInitialized='{1}'",
                       m_Service->isLoggedIn() ? "True" : "False", m_Service->isInitialized() ? "True" : "False");
    if (!m_Service->isInitialized())
        Debugger::LogError("[FacebookDataAdapter:OnInitComplete] FacebookSDK init fail.");
}

void FacebookDataAdapter::OnHideGame(bool isGameShown)
{
    Debugger::LogInfoF("[FacebookDataAdapter:OnHideGame] isGameShown={0}", isGameShown ? "True" : "False");
}

void FacebookDataAdapter::CustomEvent(std::string_view eventID, const EventValue& label)
{
    if (!isInitSuccess()) {
        Debugger::LogWarning("[FacebookDataAdapter:CustomEvent] not init.");
        return;
    }
    // The map is reused from call to call, so it is cleared to drop the previous label; with an
    // empty label the event goes out without parameters.
    m_Param.Clear();
    if (!label.isEmpty())
        m_Param.Add("fb_description", label);
    m_Service->LogAppEvent(eventID, 1.0, m_Param);
}

void FacebookDataAdapter::CustomEventDic(std::string_view eventID, EventParams* dic)
{
    if (!isInitSuccess()) {
        Debugger::LogWarning("[FacebookDataAdapter:CustomEventDic] not init.");
        return;
    }
    // A null map sends nothing and logs nothing, whereas the Firebase and ThinkingData adapters
    // log an error for it.
    if (dic)
        m_Service->LogAppEvent(eventID, 1.0, *dic);
}

void FacebookDataAdapter::Pay(double cash, double coin)
{
    // The cash is the purchase amount; the coins travel along as text in the description.
    m_Service->LogPurchase(cash, "USD", EventParams().Add("fb_description", EventValue(coin).ToText()));
}

// Firebase

FirebaseDataAdapter::~FirebaseDataAdapter()
{
    // The kernel is set in Init, so null means that no command was added. The removal names the
    // same object and method as Init did, and without it the kernel would keep a command that
    // points to a destroyed adapter.
    if (m_Kernel)
        KernelExtend::RemoveDynamicCommand(*m_Kernel, CommandID::OnFirebaseReady,
                                           {this, &FirebaseDataAdapter::OnFirebaseReady});
}

// Starts no service itself: it only asks to be told when Firebase is ready. Until FirebaseModule
// reports that it is initialised, the event methods send nothing.
bool FirebaseDataAdapter::Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig*)
{
    Debugger::LogDebug("[FirebaseDataAdapter:Init] start init.");
    m_Kernel = &kernel;
    KernelExtend::AddDynamicCommand(kernel, CommandID::OnFirebaseReady, {this, &FirebaseDataAdapter::OnFirebaseReady},
                                    0);
    Debugger::LogDebug("[FirebaseDataAdapter:Init] end init.");
    return true;
}

void FirebaseDataAdapter::CustomEvent(std::string_view eventID, const EventValue& label)
{
    if (!FirebaseModule::S().isInited()) {
        Debugger::LogWarning("[FirebaseDataAdapter:CustomEvent] not init.");
        return;
    }
    // Clearing matters for more than the label: CustomEventDic leaves the send count in this map,
    // and AddEventTimes would keep that old count for the next event.
    m_EventMap.Clear();
    if (!label.isEmpty())
        m_EventMap.Add("description", label);
    CustomEventDic(eventID, &m_EventMap);
}

// Sends only when the module is initialised, its analytics handler exists and the map is not null.
// The first two are separate states, so each has its own check and message.
void FirebaseDataAdapter::CustomEventDic(std::string_view eventID, EventParams* dic)
{
    const FirebaseModule& firebase = FirebaseModule::S();
    if (!firebase.isInited()) {
        Debugger::LogWarning("[FirebaseDataAdapter:CustomEventDic] not init.");
        return;
    }
    if (!firebase.analyticsHandler()) {
        Debugger::LogWarning("[FirebaseDataAdapter:CustomEventDic]analyticsHandler not init.");
        return;
    }
    if (!dic) {
        Debugger::LogError(std::string("[FirebaseDataAdapter:CustomEventDic] dic is Null. eventID=") +
                           std::string(eventID));
        return;
    }
    AddEventTimes(eventID, *dic);
    firebase.analyticsHandler()->AnalyticsCustom(eventID, *dic);
}

void FirebaseDataAdapter::Pay(double cash, double coin)
{
    const FirebaseModule& firebase = FirebaseModule::S();
    if (!firebase.isInited()) {
        Debugger::LogWarning("[FirebaseDataAdapter:Pay] not init.");
        return;
    }
    if (!firebase.analyticsHandler()) {
        Debugger::LogWarning("[FirebaseDataAdapter:Pay]analyticsHandler not init.");
        return;
    }
    // Goes straight to the handler rather than through CustomEventDic, so no send count is added
    // here.
    firebase.analyticsHandler()->AnalyticsCustomParams("purchase",
                                                       EventParams().Add("value", cash).Add("itemNumber", coin));
}

// ThinkingData

ThinkingDataAdapter::ThinkingDataAdapter() : m_Service(AnalyticsStandIns::MakeThinkingDataService()) {}

bool ThinkingDataAdapter::Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig)
{
    Debugger::LogDebug("[ThinkingDataAdapter:Init] start init.");
    m_Kernel = &kernel;
    const auto* config = dynamic_cast<const ThinkingDataConfig*>(adapterConfig);
    if (!config)
        return false;
    m_Config = *config;
    // Set before the first event below, because CustomEvent sends nothing while this is false.
    // With a wrong or null configuration it is not set here at all.
    m_Inited = true;
    m_Service->Start(m_Config->appID, m_Config->server, SDKAdapterConfig::isDebugMode, "UTC");
    m_Service->EnableAutoTrack();
    CustomEvent("s_thinkingdata_init", {});
    Debugger::LogDebug("[ThinkingDataAdapter:Init] end init.");
    return true;
}

void ThinkingDataAdapter::SetUserProp(std::string_view propName, const EventValue& propValue)
{
    if (!m_Inited) {
        Debugger::LogInfo("[ThinkingDataAdapter:SetUserProp] is not init.");
        return;
    }
    // Shares its map with CustomEvent, so what an event left there must go before the property is
    // added; otherwise it would be stored as a user property too.
    m_EventMap.Clear();
    m_EventMap.Add(propName, propValue);
    m_Service->UserSet(m_EventMap);
}

void ThinkingDataAdapter::CustomEvent(std::string_view eventID, const EventValue& label)
{
    // As in the Firebase adapter, this also removes the send count that the previous event left
    // behind.
    m_EventMap.Clear();
    if (!m_Inited) {
        Debugger::LogInfo("[ThinkingDataAdapter:CustomEvent] is not init.");
        return;
    }
    if (!label.isEmpty())
        m_EventMap.Add("description", label);
    CustomEventDic(eventID, &m_EventMap);
}

void ThinkingDataAdapter::CustomEventDic(std::string_view eventID, EventParams* dic)
{
    if (!m_Inited) {
        Debugger::LogInfo("[ThinkingDataAdapter:CustomEventDic] is not init.");
        return;
    }
    if (!dic) {
        Debugger::LogError(std::string("[ThinkingDataAdapter:CustomEventDic] dic is Null. eventID=") +
                           std::string(eventID));
        return;
    }
    // Added to the caller's map, so `dic` is changed by the call.
    AddEventTimes(eventID, *dic);
    m_Service->Track(eventID, *dic);
}

// The service adds the elapsed time to the next event tracked under the same id, so the event that
// ends the timing has to use exactly this `eventID`.
void ThinkingDataAdapter::BeginTrackTimeEvent(std::string_view eventID)
{
    if (!m_Inited) {
        Debugger::LogInfo("[ThinkingDataAdapter:BeginTrackTimeEvent] is not init.");
        return;
    }
    m_Service->TimeEvent(eventID);
}

} // namespace Brell
