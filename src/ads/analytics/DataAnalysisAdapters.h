#pragma once

#include "ads/analytics/AnalyticsServices.h"
#include "ads/analytics/DataAnalysisTypes.h"
#include "foundation/timing/Timer.h"
#include "kernel/IKernel.h"
#include "shell/SDKConfig.h"

#include <memory>
#include <optional>

// The four analytics adapters, which the fan-out creates, starts and registers in this order.
namespace Brell {

// Attribution and ad revenue. Reads the attribution after 3, 13, 23 and 33 s, each counted from the one before, and
// reports it to ThinkingData once per installation. A referrer's campaign is read only on Android, where the
// service gives one.
class AdjustDataAdapter final : public IDataAnalysisAdapter {
public:
    static constexpr std::string_view ClassName = "AdjustDataAdapter";

    AdjustDataAdapter();
    ~AdjustDataAdapter() override;

    bool Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig) override;
    DAPType platformType() const override { return DAPType::Adjust; }
    void SetUserProp(std::string_view, const EventValue&) override {}
    void CustomEvent(std::string_view, const EventValue&) override {}
    void CustomEventDic(std::string_view, EventParams*) override {}
    void BeginTrackTimeEvent(std::string_view) override {}
    // A revenue of 0 or less is ignored; the event id is not used.
    void CustomAdRevenueEvent(std::string_view eventID, double revenue) override;
    void Pay(double, double) override {}

    void RequestAttribution();
    void SendAttribution(int tick);
    void ProcessAsEmptyConversionData() { RequestAttribution(); }
    // The service's callback, under the object name "Adjust". The report reads the attribution itself.
    void OnAttributionChangedDelegate(const Attribution&) {}

private:
    static void SetUserProp2ThinkingData(std::string_view key, std::string_view value);

    std::unique_ptr<IAttributionService> m_Service;
    DruneEngine::IKernel* m_Kernel = nullptr;
    int m_AttributeRequestTime = 0;
    // Set by Init.
    std::optional<AdjustDataConfig> m_Config;
    TimerHelper m_Timers;
};

// App events. Drops events, with a warning, until the service reports itself started.
class FacebookDataAdapter final : public IDataAnalysisAdapter {
public:
    static constexpr std::string_view ClassName = "FacebookDataAdapter";

    FacebookDataAdapter();

    bool Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig) override;
    DAPType platformType() const override { return DAPType::Facebook; }
    bool isInitSuccess() const { return m_Service->isInitialized(); }
    void SetUserProp(std::string_view, const EventValue&) override {}
    // With "fb_description" = the label.
    void CustomEvent(std::string_view eventID, const EventValue& label) override;
    void CustomEventDic(std::string_view eventID, EventParams* dic) override;
    void BeginTrackTimeEvent(std::string_view) override {}
    void CustomAdRevenueEvent(std::string_view, double) override {}
    void Pay(double cash, double coin) override;

private:
    void OnInitComplete();
    static void OnHideGame(bool isGameShown);

    std::unique_ptr<IFacebookService> m_Service;
    EventParams m_Param;
    DruneEngine::IKernel* m_Kernel = nullptr;
};

// Events through the Firebase start-up module's analytics handler, once that module is initialised.
class FirebaseDataAdapter final : public IDataAnalysisAdapter {
public:
    static constexpr std::string_view ClassName = "FirebaseDataAdapter";

    ~FirebaseDataAdapter() override;

    bool Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig) override;
    DAPType platformType() const override { return DAPType::Firebase; }
    void SetUserProp(std::string_view, const EventValue&) override {}
    // With "description" = the label.
    void CustomEvent(std::string_view eventID, const EventValue& label) override;
    // Adds "s_event_times", the earlier sends of the id, to the map when it lacks it.
    void CustomEventDic(std::string_view eventID, EventParams* dic) override;
    void BeginTrackTimeEvent(std::string_view) override {}
    void CustomAdRevenueEvent(std::string_view, double) override {}
    void Pay(double cash, double coin) override;

private:
    void OnFirebaseReady(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) {}

    DruneEngine::IKernel* m_Kernel = nullptr;
    EventParams m_EventMap;
};

// Events, user properties and timed events.
class ThinkingDataAdapter final : public IDataAnalysisAdapter {
public:
    static constexpr std::string_view ClassName = "ThinkingDataAdapter";

    ThinkingDataAdapter();

    // False for a configuration of another kind.
    bool Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig) override;
    DAPType platformType() const override { return DAPType::ThinkingData; }
    void SetUserProp(std::string_view propName, const EventValue& propValue) override;
    // With "description" = the label.
    void CustomEvent(std::string_view eventID, const EventValue& label) override;
    // Adds "s_event_times" as the Firebase adapter does.
    void CustomEventDic(std::string_view eventID, EventParams* dic) override;
    void BeginTrackTimeEvent(std::string_view eventID) override;
    void CustomAdRevenueEvent(std::string_view, double) override {}
    void Pay(double, double) override {}

private:
    std::unique_ptr<IThinkingDataService> m_Service;
    DruneEngine::IKernel* m_Kernel = nullptr;
    bool m_Inited = false;
    // Set by a successful Init.
    std::optional<ThinkingDataConfig> m_Config;
    EventParams m_EventMap;
};

} // namespace Brell
