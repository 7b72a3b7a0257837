/*
 * Starts the enabled analytics adapters and passes each call on to those whose service bit is in
 * the caller's mask. InitSDKs fills the adapter list that FanOut walks, and sets a timer for the
 * first-open event. Event parameters gather in one shared map, which stays filled after a send
 * until the next ResetEventMap. Send counts are kept in memory and in the preferences, and the
 * once-per-installation check reads the same preferences keys.
 */
#include "ads/analytics/DataAnalysisModule.h"

#include "ads/analytics/DataAnalysisAdapters.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "foundation/scene/ShowFPS.h"
#include "foundation/timing/Timer.h"
#include "kernel/log/Debugger.h"
#include "shell/SDKConfig.h"

#include <chrono>

namespace Brell {

using DruneEngine::Debugger;

namespace {

constexpr float FirstOpenDelaySeconds = 15;

// Cuts to the whole second, then adds the zone offset valid at that same instant: 12:00:00.9 UTC
// at an offset of two hours becomes 14:00:00 local time.
LocalDateTime LocalNow()
{
    const auto now = Engine::Time::now();
    return LocalDateTime(std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()) +
                         Engine::Time::zoneOffset(now));
}

} // namespace

// Memory first, then the preferences. A count of 0 is not kept in memory, because
// CustomEventDicLifeCircleSingle writes its marker straight to the preferences and a remembered 0
// would hide it.
int EventSendTimesRecorder::GetEventSendTimes(std::string_view eventID)
{
    if (const auto found = m_EventTimeMap.find(eventID); found != m_EventTimeMap.end())
        return found->second;
    const int stored = Engine::Preferences::GetInt(eventID, 0);
    if (stored > 0)
        m_EventTimeMap.emplace(std::string(eventID), stored);
    return stored;
}

void EventSendTimesRecorder::AddEventSendTimes(std::string_view eventID)
{
    const int times = GetEventSendTimes(eventID) + 1;
    // Replaces an existing entry; emplace would keep the old count. Memory and preferences get the
    // same number, such as 5 after a stored 4.
    m_EventTimeMap.insert_or_assign(std::string(eventID), times);
    Engine::Preferences::SetInt(eventID, times);
}

DataAnalysisModule::DataAnalysisModule() = default;

DataAnalysisModule::~DataAnalysisModule()
{
    // The timer's callback captures this module, so it must not outlive it. The id is -1 when no
    // timer is pending.
    Timer::Cancel(m_FirstOpenTimer);
}

void DataAnalysisModule::OnClose()
{
    Timer::Cancel(m_FirstOpenTimer);
    m_FirstOpenTimer = -1;
    m_ADSDKList.clear();
}

void DataAnalysisModule::InitSDK()
{
    // A missing configuration arrives as null, which InitSDKs answers with false. Only this entry
    // sets m_IsInited; a direct call of InitSDKs reports through its result alone.
    m_IsInited = InitSDKs(SDKConfig::S().get());
}

bool DataAnalysisModule::InitSDKs(const SDKConfig* config)
{
    // Comes before the configuration check, so a repeated call drops the earlier adapters even
    // when analytics is now disabled.
    m_ADSDKList.clear();
    if (!config || !config->dataAnalysisConfig.isEnable) {
        Debugger::LogWarning("[DataAnalysisModule:InitSDKs]DataAnalysis System Is Not Enable.");
        return false;
    }
    // The frame-rate sampler measures from now on, so that the first-open event has a rate to report.
    static_cast<void>(ShowFPS::S());
    const DataAnalysisConfig& analysis = config->dataAnalysisConfig;
    TryInitDataSDK<AdjustDataAdapter>(analysis.adjustConfig);
    TryInitDataSDK<FacebookDataAdapter>(analysis.facebookConfig);
    TryInitDataSDK<FirebaseDataAdapter>(analysis.firebaseConfig);
    TryInitDataSDK<ThinkingDataAdapter>(analysis.thinkingDataConfig);
    // A repeated start would otherwise leave two timers pending, with only the later one's id
    // known.
    Timer::Cancel(m_FirstOpenTimer);
    m_FirstOpenTimer = Timer::S()->Post2Really([this](int tick) { SendFirstOpen(tick); }, FirstOpenDelaySeconds);
    return !m_ADSDKList.empty();
}

template <class Adapter, class Config>
Adapter* DataAnalysisModule::TryInitDataSDK(const Config& adapterConfig)
{
    // A disabled service gives null without a warning; the warning below is for a failed Init.
    if (!adapterConfig.isEnable)
        return nullptr;
    auto adapter = std::make_unique<Adapter>();
    if (!adapter->Init(*m_Kernel, &adapterConfig)) {
        Debugger::LogWarningF("[DataAnalysisModule:TryInitDataSDK]Failed Register DataAnalysisAdapter:. className={0}",
                              Adapter::ClassName);
        return nullptr;
    }
    // Taken before the move, which leaves the local pointer empty. The list owns the adapter, so
    // the result is valid only until the list is cleared.
    Adapter* const registered = adapter.get();
    m_ADSDKList.push_back(std::move(adapter));
    Debugger::LogInfoF("[DataAnalysisModule:TryInitDataSDK]Success Register DataAnalysisAdapter:. className={0}",
                       Adapter::ClassName);
    return registered;
}

void DataAnalysisModule::SendFirstOpen(int)
{
    m_FirstOpenTimer = -1;
    const std::string version(Engine::Device::applicationVersion());
    // Must run before the event below, which writes the marker tested here. In the other order the
    // install properties would never be set.
    if (Engine::Preferences::GetInt(DataAnalysisDefine::S_FIRST_OPEN, 0) == 0) {
        SetUserProp("prop_install_version", DAPType::ThinkingData, version);
        SetUserProp("prop_install_date", DAPType::ThinkingData, LocalNow());
    }
    const auto fps = ShowFPS::existing();
    ResetEventMap().AddEventParam("install_version", version).AddEventParam("fps", fps ? fps->fps() : 0);
    CustomEventDicLifeCircleSingle(DataAnalysisDefine::S_FIRST_OPEN, DAPType::All, m_EvtParamDict);
}

template <class Call>
void DataAnalysisModule::FanOut(DAPType mask, Call call)
{
    // Adjust (4) and Facebook (8) are skipped for a mask of 3, Firebase (1) and ThinkingData (2)
    // are called. All is -1, with every bit set. A call must not change the list while this loop
    // walks it.
    for (const auto& adapter : m_ADSDKList)
        if (SharesService(mask, adapter->platformType()))
            call(*adapter);
}

DataAnalysisModule& DataAnalysisModule::ResetEventMap()
{
    // Needed before each new chain, as sending doesn't empty the map. Left-over keys would go out
    // again, and adding one of them anew would throw.
    m_EvtParamDict.Clear();
    return *this;
}

DataAnalysisModule& DataAnalysisModule::AddEventParam(std::string_view key, EventValue value)
{
    m_EvtParamDict.Add(key, std::move(value));
    return *this;
}

void DataAnalysisModule::CustomEvent(std::string_view eventID, DAPType sendPlatform, const EventValue& label)
{
    FanOut(sendPlatform, [&](IDataAnalysisAdapter& adapter) { adapter.CustomEvent(eventID, label); });
    EventSendTimesRecorder::S().AddEventSendTimes(eventID);
}

void DataAnalysisModule::CustomEventDic(std::string_view eventID, DAPType sendPlatform)
{
    CustomEventDic(eventID, sendPlatform, m_EvtParamDict);
}

void DataAnalysisModule::CustomEventDic(std::string_view eventID, DAPType sendPlatform, EventParams& dic)
{
    FanOut(sendPlatform, [&](IDataAnalysisAdapter& adapter) { adapter.CustomEventDic(eventID, &dic); });
    // Counted last, so that adapters asking for the count during the fan-out see the earlier sends
    // only: 2 during the third send.
    EventSendTimesRecorder::S().AddEventSendTimes(eventID);
}

void DataAnalysisModule::CustomEventSingleton(std::string_view eventID, DAPType sendPlatform, std::string_view label)
{
    std::string key(eventID);
    key += label;
    // The set lives in memory, so a new run sends again. The mask is not part of the key:
    // repeating an id and label for another service sends nothing.
    if (!m_SingleEventMap.insert(std::move(key)).second)
        return;
    CustomEvent(eventID, sendPlatform, label.empty() ? EventValue() : EventValue(label));
}

void DataAnalysisModule::CustomEventDicLifeCircleSingle(std::string_view eventID, DAPType sendPlatform,
                                                        EventParams& map)
{
    // An id already sent through CustomEvent or CustomEventDic has a count above 0 and is blocked
    // here too.
    if (eventID.empty() || Engine::Preferences::GetInt(eventID, 0) > 0)
        return;
    // Written before the send, so an interrupted send is not repeated. CustomEventDic then adds
    // its own count, which takes a first send from 1 to 2.
    Engine::Preferences::SetInt(eventID, 1);
    CustomEventDic(eventID, sendPlatform, map);
}

void DataAnalysisModule::SetUserProp(std::string_view propName, DAPType sendPlatform, const EventValue& propValue)
{
    FanOut(sendPlatform, [&](IDataAnalysisAdapter& adapter) { adapter.SetUserProp(propName, propValue); });
}

void DataAnalysisModule::BeginTrackTimeEvent(std::string_view eventID, DAPType sendPlatform)
{
    FanOut(sendPlatform, [&](IDataAnalysisAdapter& adapter) { adapter.BeginTrackTimeEvent(eventID); });
}

void DataAnalysisModule::CustomAdRevenueEvent(std::string_view eventID, DAPType sendPlatform, double revenue)
{
    // Only the Adjust adapter acts on this; the other three have empty bodies.
    FanOut(sendPlatform, [&](IDataAnalysisAdapter& adapter) { adapter.CustomAdRevenueEvent(eventID, revenue); });
}

void DataAnalysisModule::Pay(DAPType sendPlatform, double cash, double coin)
{
    FanOut(sendPlatform, [&](IDataAnalysisAdapter& adapter) { adapter.Pay(cash, coin); });
}

void DataAnalysisModule::PushSoundStateChange(bool musicEnable, bool soundEnable)
{
    // Clears the shared map, so don't call this in the middle of another event's chain.
    ResetEventMap().AddEventParam("music_state", musicEnable).AddEventParam("sound_state", soundEnable);
    CustomEventDic(DataAnalysisDefine::S_SOUND_STATE, DAPType::ThinkingData);
}

} // namespace Brell
