/*
 * Stands in for four analytics services inside the process. Each service class turns its calls
 * into records, which Record passes to the one shared AnalyticsRecorder, and takes its answers
 * from the one shared script. Answers that a real service would give late go through timers, so
 * callers see the same order of events: the call returns first, the callback runs in a later
 * frame. The script is read when an answer is due, so a change to it can still affect a request
 * already made.
 */
#include "ads/analytics/AnalyticsServices.h"

#include "base/Statics.h"
#include "engine/core/Time.h"
#include "foundation/timing/Timer.h"
#include "kernel/log/Debugger.h"
#include "shell/SDKConfig.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace Brell {

using DruneEngine::Debugger;

namespace {

constinit Base::Static<AnalyticsRecorder> s_Recorder;
constinit Base::Static<AnalyticsStandInScript> s_Script;

// Copies the texts into the record, so callers may pass views of temporary strings. The parameters
// are taken by value and moved on, so a caller that still needs its own passes a copy.
void Record(std::string_view service, std::string_view operation, std::string_view name = {}, EventParams params = {})
{
    AnalyticsRecorder::S().Append({std::string(service), std::string(operation), std::string(name), std::move(params)});
}

// Runs in the next frame at the earliest, never inside the call that asked.
class LaterFrames {
public:
    LaterFrames() = default;
    LaterFrames(const LaterFrames&) = delete;
    LaterFrames& operator=(const LaterFrames&) = delete;

    void Post(std::function<void()> run)
    {
        // A delay of 0 still goes through the timer, which keeps the callback out of the caller's
        // stack. The timer's own int argument is of no use here and is dropped.
        m_Timers.Add(Timer::S()->Post2Really([run](int) { run(); }, 0));
    }

private:
    TimerHelper m_Timers;
};

// Gives the scripted attribution in two ways that share one delay: a callback from a timer set in
// Start, and attribution() for callers that poll.
class LocalAttributionService final : public IAttributionService {
public:
    void SetAttributionCallback(std::string_view callbackObjectName,
                                std::function<void(const Attribution&)> onChanged) override
    {
        Record("adjust", "attributionCallback", callbackObjectName);
        m_OnChanged = std::move(onChanged);
    }

    void Start(const AdjustDataConfig& config) override
    {
        // This time is what attribution() measures from; the timer below runs separately. The
        // timer keeps the delay read now, while attribution() reads the scripted delay afresh at
        // each call, so changing it after the start moves only the polled answer.
        m_StartTime = Engine::Time::unscaledTime();
        // The attribution changes once, from absent to the scripted record.
        const auto delay = static_cast<float>(AnalyticsStandIns::script().attributionDelaySeconds);
        m_Timers.Add(Timer::S()->Post2Really(
            [this](int) {
                // The callback is looked up when the timer fires, so the one set last is used, and
                // none at all is allowed.
                if (m_OnChanged)
                    m_OnChanged(AnalyticsStandIns::script().attribution);
            },
            delay));
        // The options only: the token and the app secret stay out of the record.
        EventParams options;
        options.Add("environment", config.environment)
            .Add("logLevel", config.logLevel)
            .Add("sendInBackground", config.sendInBackground)
            .Add("eventBuffering", config.eventBuffering)
            .Add("launchDeferredDeeplink", config.launchDeferredDeeplink)
            .Add("needsCost", config.needsCost)
            .Add("coppaCompliant", config.coppaCompliant)
            .Add("linkMe", config.linkMe)
            .Add("startDelay", config.startDelay);
        Record("adjust", "start", {}, std::move(options));
    }

    // Absent before Start, and until the scripted delay has passed. Started at 10.0 with a delay
    // of 5, it is absent at 14.9 and present from 15.0 on.
    std::optional<Attribution> attribution() const override
    {
        const auto& script = AnalyticsStandIns::script();
        if (!m_StartTime || Engine::Time::unscaledTime() - *m_StartTime < script.attributionDelaySeconds)
            return std::nullopt;
        return script.attribution;
    }

    void TrackAdRevenue(std::string_view source, double amount, std::string_view currency) override
    {
        EventParams params;
        params.Add("amount", amount).Add("currency", currency);
        Record("adjust", "adRevenue", source, std::move(params));
    }

private:
    std::optional<double> m_StartTime;
    std::function<void(const Attribution&)> m_OnChanged;
    TimerHelper m_Timers;
};

// Reports initialisation through a flag and a callback, both in a later frame, and records app
// events and purchases whether or not that has happened.
class LocalFacebookService final : public IFacebookService {
public:
    // Nothing here hides the game, so the hide-game callback is never called.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideGame*/) override
    {
        Record("facebook", "init");
        // The flag is set before the callback runs, so the callback can ask isInitialized() for
        // the result. A scripted failure still calls back, with the flag left false.
        m_Later.Post([this, onInitComplete = std::move(onInitComplete)] {
            m_IsInitialized = !AnalyticsStandIns::script().facebookInitFails;
            if (onInitComplete)
                onInitComplete();
        });
    }
    bool isInitialized() const override { return m_IsInitialized; }
    bool isLoggedIn() const override { return false; }

    void LogAppEvent(std::string_view name, double valueToSum, const EventParams& params) override
    {
        // Works on a copy because the caller's map is const. A "valueToSum" that the caller has
        // already put in the map wins over the argument.
        EventParams recorded = params;
        recorded.AddIfAbsent("valueToSum", valueToSum);
        Record("facebook", "event", name, std::move(recorded));
    }

    void LogPurchase(double amount, std::string_view currency, const EventParams& params) override
    {
        // The amount and currency go in first and the rest only where absent, so an extra
        // parameter named "amount" or "currency" cannot replace the real one.
        EventParams recorded;
        recorded.Add("amount", amount).Add("currency", currency);
        for (const auto& [key, value] : params.entries())
            recorded.AddIfAbsent(key, value);
        Record("facebook", "purchase", {}, std::move(recorded));
    }

private:
    bool m_IsInitialized = false;
    LaterFrames m_Later;
};

// The text goes to the dependency callback together with the number. Values outside 0 to 6,
// negative ones included, share the last name.
std::string_view DependencyStatusName(int status)
{
    switch (status) {
    case 0: return "Available";
    case 1: return "UnavailableDisabled";
    case 2: return "UnavailableInvalid";
    case 3: return "UnavilableMissing";
    case 4: return "UnavailablePermission";
    case 5: return "UnavailableUpdaterequired";
    case 6: return "UnavailableUpdating";
    default: return "UnavailableOther";
    }
}

// Records its settings and events at once and answers its two questions, the dependency status and
// the instance id, in a later frame.
class LocalFirebaseService final : public IFirebaseService {
public:
    void CheckAndFixDependencies(std::function<void(int, std::string_view)> done) override
    {
        Record("firebase", "checkDependencies");
        // The status is read from the script when the callback is due, not when the check was
        // asked for. `done` is called without a test, so it must hold a function.
        m_Later.Post([done = std::move(done)] {
            const int status = AnalyticsStandIns::script().firebaseDependencyStatus;
            done(status, DependencyStatusName(status));
        });
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override
    {
        Record("firebase", "collection", {}, EventParams().Add("enabled", enabled));
    }
    void SetSessionTimeout(int minutes) override
    {
        Record("firebase", "sessionTimeout", {}, EventParams().Add("minutes", minutes));
    }
    void LogEvent(std::string_view name, const EventParams& params) override
    {
        Record("firebase", "event", name, params);
    }
    void SetUserId(std::string_view id) override { Record("firebase", "userId", id); }
    void SetUserProperty(std::string_view key, std::string_view value) override
    {
        Record("firebase", "userProperty", key, EventParams().Add("value", value));
    }
    void ResetAnalyticsData() override { Record("firebase", "reset"); }
    void GetAnalyticsInstanceId(std::function<void(InstanceIdOutcome, std::string_view)> done) override
    {
        // Only Failed brings an error text. Cancelled arrives with the same id text as Completed,
        // so a receiver has to look at the outcome before it uses the text. `done` must hold a
        // function here too.
        m_Later.Post([done = std::move(done)] {
            const InstanceIdOutcome outcome = AnalyticsStandIns::script().instanceIdOutcome;
            done(outcome, outcome == InstanceIdOutcome::Failed ? "The stand-in has no instance id to give."
                                                               : "local-stand-in-instance");
        });
    }

private:
    LaterFrames m_Later;
};

// Records calls and keeps the start times of timed events, by name, from TimeEvent until the next
// Track of that name.
class LocalThinkingDataService final : public IThinkingDataService {
public:
    // Records whether it was given an app id and an endpoint, never what they are.
    void Start(std::string_view appID, std::string_view server, bool debugMode, std::string_view timeZone) override
    {
        Record("thinkingdata", "start", {},
               EventParams()
                   .Add("hasAppID", !appID.empty())
                   .Add("hasServer", !server.empty())
                   .Add("debugMode", debugMode)
                   .Add("timeZone", timeZone));
    }
    void EnableAutoTrack() override { Record("thinkingdata", "autoTrack"); }

    void Track(std::string_view name, const EventParams& properties) override
    {
        EventParams recorded = properties;
        // Begun at 12.0 and tracked at 15.5, the event gets a "#duration" of 3.5. The start time
        // is then erased, so the next Track of this name has none. A "#duration" already in the
        // properties is kept, but the start time is used up all the same.
        if (const auto begun = m_TimedEvents.find(name); begun != m_TimedEvents.end()) {
            recorded.AddIfAbsent("#duration", Engine::Time::unscaledTime() - begun->second);
            m_TimedEvents.erase(begun);
        }
        Record("thinkingdata", "track", name, std::move(recorded));
    }
    void UserSet(const EventParams& properties) override { Record("thinkingdata", "userSet", {}, properties); }
    void TimeEvent(std::string_view name) override
    {
        // A second TimeEvent before the Track restarts the clock instead of keeping the first
        // start.
        m_TimedEvents.insert_or_assign(std::string(name), Engine::Time::unscaledTime());
        Record("thinkingdata", "timeEvent", name);
    }

private:
    // The transparent comparison lets Track look up a string_view without building a string first.
    std::map<std::string, double, std::less<>> m_TimedEvents;
};

} // namespace

AnalyticsRecorder& AnalyticsRecorder::S()
{
    return *s_Recorder;
}

void AnalyticsRecorder::Append(AnalyticsRecord record)
{
    // The line is built only when debug output is on, which saves the formatting otherwise. It has
    // to come before the record is moved into the queue below.
    if (Debugger::IsEnabled(DruneEngine::LogLevel::Debug)) {
        std::string line = fmt::format("[AnalyticsStandIn]{} {} {}", record.service, record.operation, record.name);
        for (const auto& [key, value] : record.params.entries())
            line += fmt::format(" {}={}", key, value.ToText());
        Debugger::LogDebug(line);
    }
    // Dropping the oldest record before adding keeps the queue at 512 at most. Testing for
    // equality is enough, since records are added nowhere else and one at a time.
    if (m_Records.size() == Capacity)
        m_Records.pop_front();
    m_Records.push_back(std::move(record));
}

// An empty name, the default, matches records of any name. The result holds copies, so it stays
// valid when the recorder later drops or clears its own records.
std::vector<AnalyticsRecord> AnalyticsRecorder::Find(std::string_view service, std::string_view operation,
                                                     std::string_view name) const
{
    std::vector<AnalyticsRecord> found;
    for (const AnalyticsRecord& record : m_Records)
        if (record.service == service && record.operation == operation && (name.empty() || record.name == name))
            found.push_back(record);
    return found;
}

namespace AnalyticsStandIns {

AnalyticsStandInScript& script()
{
    return *s_Script;
}

// Each call makes a new service with its own timers and state. Services made separately still
// share the recorder and the script.
std::unique_ptr<IAttributionService> MakeAttributionService()
{
    return std::make_unique<LocalAttributionService>();
}

std::unique_ptr<IFacebookService> MakeFacebookService()
{
    return std::make_unique<LocalFacebookService>();
}

std::unique_ptr<IFirebaseService> MakeFirebaseService()
{
    return std::make_unique<LocalFirebaseService>();
}

std::unique_ptr<IThinkingDataService> MakeThinkingDataService()
{
    return std::make_unique<LocalThinkingDataService>();
}

} // namespace AnalyticsStandIns

} // namespace Brell
