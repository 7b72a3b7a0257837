#pragma once

#include "ads/analytics/EventValue.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The four outside analytics services, each behind the few operations that its adapter uses. No real service is
// connected: each interface has one local stand-in, in the game as in the tests, that sends nothing off the machine,
// answers in a later frame and appends every call to the shared recorder. What the stand-ins answer is scripted by
// `AnalyticsStandIns::script()`.
namespace Brell {

struct AdjustDataConfig;

// One call that reached a stand-in service.
struct AnalyticsRecord {
    std::string service; // "adjust", "facebook", "firebase", "thinkingdata"
    std::string operation;
    std::string name;
    EventParams params;
};

// The calls of all four stand-ins, the newest last, as many as fit. Each is echoed at debug level. Keys and secrets
// never reach it.
class AnalyticsRecorder {
public:
    static constexpr std::size_t Capacity = 512;

    static AnalyticsRecorder& S();

    void Append(AnalyticsRecord record);
    const std::deque<AnalyticsRecord>& records() const { return m_Records; }
    // The records of one service and operation, in order.
    std::vector<AnalyticsRecord> Find(std::string_view service, std::string_view operation,
                                      std::string_view name = {}) const;
    void Clear() { m_Records.clear(); }

private:
    std::deque<AnalyticsRecord> m_Records;
};

// Attribution
struct Attribution {
    std::string network, campaign, adgroup, creative, clickLabel, trackerName, adid, fbInstallReferrer;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // Before Start. The service calls back, in a later frame, whenever the attribution changes; the name is the
    // callback object's that it reports to.
    virtual void SetAttributionCallback(std::string_view callbackObjectName,
                                        std::function<void(const Attribution&)> onChanged) = 0;
    virtual void Start(const AdjustDataConfig& config) = 0;
    // Absent until the service has answered.
    virtual std::optional<Attribution> attribution() const = 0;
    virtual void TrackAdRevenue(std::string_view source, double amount, std::string_view currency) = 0;
};

// App events
class IFacebookService {
public:
    virtual ~IFacebookService() = default;
    // Both callbacks arrive in later frames.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isLoggedIn() const = 0;
    virtual void LogAppEvent(std::string_view name, double valueToSum, const EventParams& params) = 0;
    virtual void LogPurchase(double amount, std::string_view currency, const EventParams& params) = 0;
};

// Firebase
enum class InstanceIdOutcome { Completed, Failed, Cancelled };

class IFirebaseService {
public:
    virtual ~IFirebaseService() = default;
    // Calls back in a later frame with the status (0 = available) and its name.
    virtual void CheckAndFixDependencies(std::function<void(int status, std::string_view name)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeout(int minutes) = 0;
    virtual void LogEvent(std::string_view name, const EventParams& params) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
    virtual void ResetAnalyticsData() = 0;
    // The id, or the error text, in a later frame.
    virtual void GetAnalyticsInstanceId(std::function<void(InstanceIdOutcome, std::string_view)> done) = 0;
};

// ThinkingData
class IThinkingDataService {
public:
    virtual ~IThinkingDataService() = default;
    // The app id and the collection endpoint are settings that go to the service only.
    virtual void Start(std::string_view appID, std::string_view server, bool debugMode, std::string_view timeZone) = 0;
    virtual void EnableAutoTrack() = 0;
    // A timed event begun for this name adds "#duration", the seconds since, to this event, once.
    virtual void Track(std::string_view name, const EventParams& properties) = 0;
    virtual void UserSet(const EventParams& properties) = 0;
    virtual void TimeEvent(std::string_view name) = 0;
};

// What the stand-ins answer. Reset with the statics.
struct AnalyticsStandInScript {
    // Attribution: absent for this many seconds of unscaled time after the start, then this record.
    double attributionDelaySeconds = 5;
    Attribution attribution{.network = "Organic"};
    bool facebookInitFails = false;
    int firebaseDependencyStatus = 0;
    InstanceIdOutcome instanceIdOutcome = InstanceIdOutcome::Completed;
};

namespace AnalyticsStandIns {
AnalyticsStandInScript& script();
std::unique_ptr<IAttributionService> MakeAttributionService();
std::unique_ptr<IFacebookService> MakeFacebookService();
std::unique_ptr<IFirebaseService> MakeFirebaseService();
std::unique_ptr<IThinkingDataService> MakeThinkingDataService();
} // namespace AnalyticsStandIns

} // namespace Brell
