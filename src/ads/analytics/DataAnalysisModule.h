#pragma once

#include "ads/analytics/DataAnalysisTypes.h"
#include "foundation/TSingleton.h"
#include "kernel/modules/TLogicModule.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brell {

class SDKConfig;

// How often each event has been sent on this installation. The counts live in the preferences under the event id.
class EventSendTimesRecorder final : public TSingleton<EventSendTimesRecorder> {
public:
    int GetEventSendTimes(std::string_view eventID);
    void AddEventSendTimes(std::string_view eventID);

private:
    friend class TSingleton<EventSendTimesRecorder>;
    EventSendTimesRecorder() = default;

    std::map<std::string, int, std::less<>> m_EventTimeMap;
};

// The one door to the analytics services. A call names a mask of services; each registered adapter whose service bit
// is in it receives the call, in registration order (Adjust, Facebook, Firebase, ThinkingData).
//
// Events go out in a chain: ResetEventMap, AddEventParam for each parameter, then CustomEventDic. Every event sent
// through CustomEvent or CustomEventDic is counted after the adapters ran, whether any was reached or not.
class DataAnalysisModule final : public DruneEngine::TLogicModule<DataAnalysisModule> {
public:
    DataAnalysisModule();
    ~DataAnalysisModule() override;

    // Start-up
    void InitSDK();
    // Registers the enabled adapters and, 15 s later, sends the first-open event. False without any adapter.
    bool InitSDKs(const SDKConfig* config);
    bool isInited() const { return m_IsInited; }
    const std::vector<std::unique_ptr<IDataAnalysisAdapter>>& adapters() const { return m_ADSDKList; }

    // The shared parameter map
    DataAnalysisModule& ResetEventMap();
    // Throws std::invalid_argument for a key that is already in the map.
    DataAnalysisModule& AddEventParam(std::string_view key, EventValue value);
    EventParams& eventParams() { return m_EvtParamDict; }

    // Events
    void CustomEvent(std::string_view eventID, DAPType sendPlatform, const EventValue& label = {});
    // With the shared map.
    void CustomEventDic(std::string_view eventID, DAPType sendPlatform);
    void CustomEventDic(std::string_view eventID, DAPType sendPlatform, EventParams& dic);
    // Once per run for each id and label.
    void CustomEventSingleton(std::string_view eventID, DAPType sendPlatform, std::string_view label = {});
    // Once per installation; the event's send count is its marker.
    void CustomEventDicLifeCircleSingle(std::string_view eventID, DAPType sendPlatform, EventParams& map);

    // Not counted
    void SetUserProp(std::string_view propName, DAPType sendPlatform, const EventValue& propValue);
    void BeginTrackTimeEvent(std::string_view eventID, DAPType sendPlatform);
    void CustomAdRevenueEvent(std::string_view eventID, DAPType sendPlatform, double revenue);
    void Pay(DAPType sendPlatform, double cash, double coin);

    void PushSoundStateChange(bool musicEnable, bool soundEnable);

private:
    // The adapters hold kernel subscriptions: they go with the world.
    void OnClose() override;

    template <class Adapter, class Config>
    Adapter* TryInitDataSDK(const Config& adapterConfig);
    template <class Call>
    void FanOut(DAPType mask, Call call);
    void SendFirstOpen(int);

    bool m_IsInited = false;
    std::vector<std::unique_ptr<IDataAnalysisAdapter>> m_ADSDKList;
    std::set<std::string, std::less<>> m_SingleEventMap;
    EventParams m_EvtParamDict;
    int m_FirstOpenTimer = -1;
};

} // namespace Brell
