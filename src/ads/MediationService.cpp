/*
 * Acts as an ad service on timers: a load or show changes the unit's state, takes the next
 * scripted outcome and sends its callbacks to the subscribers from a later timer call. A unit
 * needs a new load before each show, because the end or failure of a show puts it back to idle.
 * Scripts, country code and cover flags live in one static state shared by the free functions and
 * the service, so a script can be set before a service exists. Units, subscribers and timers
 * belong to the service object.
 */
#include "ads/MediationService.h"

#include "ads/StandInCover.h"
#include "base/Statics.h"
#include "foundation/timing/Timer.h"
#include "kernel/log/Debugger.h"

#include <map>
#include <set>
#include <vector>

namespace Brell {

using DruneEngine::Debugger;

namespace {

struct StandInState {
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, MediationUnitScript, std::less<>> scripts;
    std::string countryCode = "US";
    bool coverShowing = false;
    bool coverDrawn = false;
};

constinit Base::Static<StandInState> s_State;

// A unit goes from Idle to Loading, Ready, Showing and back to Idle; a failed load returns
// straight to Idle. A unit that m_Units does not hold counts as Idle.
enum class UnitState { Idle, Loading, Ready, Showing };

class LocalMediationService final : public IMediationService {
public:
    ~LocalMediationService() override
    {
        // The flags are static and would otherwise go on reporting a cover after its service is
        // gone. With no state there is nothing to clear.
        if (StandInState* state = s_State.peek()) {
            state->coverShowing = false;
            state->coverDrawn = false;
        }
    }

    void SetVerboseLogging(bool verbose) override { m_Verbose = verbose; }
    // The key stays with the service; the stand-in needs none and keeps none, only that it was given.
    void SetSdkKey(std::string_view) override { m_KeyGiven = true; }

    void Initialize(std::function<void(std::string_view)> onInitialized) override
    {
        Debugger::LogInfo("[MediationStandIn]No ad service is connected: a local stand-in plays every ad.");
        // As the service itself, which starts with the key that it has at this moment.
        if (!m_KeyGiven)
            Debugger::LogError("[MediationStandIn]Initialised before the SDK key was set.");
        // The country code is read when the callback runs, so a SetCountryCode made after
        // Initialize but before then still counts.
        Later(0, [onInitialized = std::move(onInitialized)] {
            if (onInitialized)
                onInitialized(s_State->countryCode);
        });
    }

    bool IsAppOpenAdReady(std::string_view unit) const override { return m_AppOpenReady.contains(unit); }
    void LoadAppOpenAd(std::string_view unit) override
    {
        // The id is copied into a string because the caller's view may be gone half a second
        // later.
        Later(0.5f, [this, unit = std::string(unit)] { m_AppOpenReady.insert(unit); });
    }
    void ShowAppOpenAd(std::string_view unit) override
    {
        const std::string id(unit);
        // One load serves one show: the unit stops being ready as the show starts, not when it is
        // hidden 3 seconds later.
        m_AppOpenReady.erase(id);
        Later(3.0f, [this, id] {
            if (m_AppOpenHidden)
                m_AppOpenHidden(id);
        });
    }
    void SetAppOpenAdHidden(std::function<void(std::string_view)> onHidden) override
    {
        m_AppOpenHidden = std::move(onHidden);
    }

    bool IsRewardedAdReady(std::string_view unit) const override { return StateOf(unit) == UnitState::Ready; }

    void LoadRewardedAd(std::string_view unit) override
    {
        const std::string id(unit);
        // A unit that is loading, ready or showing ignores the call, sends no callback for it and
        // uses up no scripted outcome.
        if (StateOf(id) != UnitState::Idle)
            return;
        m_Units[id] = UnitState::Loading;
        MediationLoadOutcome outcome = Next(MediationStandIn::script(id).loads);
        Later(outcome.delaySeconds, [this, id, outcome] {
            if (outcome.failure) {
                // The state changes before the callbacks run, so a subscriber can ask for a new
                // load from inside loadFailed; while still Loading, that call would be ignored.
                m_Units[id] = UnitState::Idle;
                Broadcast([&](const RewardedAdCallbacks& c) {
                    if (c.loadFailed)
                        c.loadFailed(id, *outcome.failure);
                });
            } else {
                m_Units[id] = UnitState::Ready;
                Broadcast([&](const RewardedAdCallbacks& c) {
                    if (c.loaded)
                        c.loaded(id, Record(id, 0));
                });
            }
        });
    }

    void ShowRewardedAd(std::string_view unit) override
    {
        const std::string id(unit);
        // A refused show returns before Next, so its scripted outcome stays queued for the next
        // show that is accepted.
        if (StateOf(id) != UnitState::Ready) {
            Later(0, [this, id] { FailDisplay(id); });
            return;
        }
        m_Units[id] = UnitState::Showing;
        const MediationShowOutcome outcome = Next(MediationStandIn::script(id).shows);
        if (outcome.displayFailure) {
            Later(0, [this, id] { FailDisplay(id); });
            return;
        }
        // Numbers the show so that its end timer and its close button can be told from those of a
        // later one.
        const int show = ++m_ShowSerial;
        s_State->coverShowing = true;
        m_Cover.Show([this, id, show, outcome] {
            // The button belongs to the cover, which its end destroys: end the ad in the next frame.
            Later(0, [this, id, show, outcome] { EndShow(id, show, outcome, false); });
        });
        s_State->coverDrawn = m_Cover.isDrawn();
        // One timer call sends three rounds in order: all subscribers hear displayed before the
        // first hears revenuePaid, and clicked comes last.
        Later(0, [this, id, outcome] {
            const AdInfo info = Record(id, outcome.revenue);
            Broadcast([&](const RewardedAdCallbacks& c) {
                if (c.displayed)
                    c.displayed(id, info);
            });
            Broadcast([&](const RewardedAdCallbacks& c) {
                if (c.revenuePaid)
                    c.revenuePaid(id, info);
            });
            if (outcome.click)
                Broadcast([&](const RewardedAdCallbacks& c) {
                    if (c.clicked)
                        c.clicked(id, info);
                });
        });
        // Only the timed end is left out; the cover's close button can still end the show.
        if (outcome.noEnd)
            return;
        // With the default 3 seconds, an early close ends the show after 1.5 seconds and passes
        // false for the reward.
        const float end = outcome.earlyClose ? outcome.durationSeconds / 2 : outcome.durationSeconds;
        Later(end, [this, id, show, outcome] { EndShow(id, show, outcome, !outcome.earlyClose); });
    }

    int Subscribe(RewardedAdCallbacks callbacks) override
    {
        m_Subscribers.emplace_back(++m_SubscriptionSerial, std::move(callbacks));
        return m_SubscriptionSerial;
    }

    void Unsubscribe(int subscription) override
    {
        // A Broadcast already under way works on its own copy of the list, so the removal counts
        // from the next one.
        std::erase_if(m_Subscribers, [subscription](const auto& entry) { return entry.first == subscription; });
    }

private:
    template <class T>
    static T Next(std::deque<T>& queue)
    {
        // An empty queue gives the default outcome, so a unit without a script loads and plays
        // normally.
        if (queue.empty())
            return T{};
        T next = queue.front();
        queue.pop_front();
        return next;
    }

    UnitState StateOf(std::string_view unit) const
    {
        const auto found = m_Units.find(unit);
        return found == m_Units.end() ? UnitState::Idle : found->second;
    }

    AdInfo Record(const std::string& unit, double revenue) const
    {
        return {.revenue = revenue,
                .networkName = "LocalStandIn",
                .placement = "",
                .networkPlacement = "stand-in",
                .adUnitIdentifier = unit,
                .creativeIdentifier = "stand-in-creative"};
    }

    // Every callback goes to every subscriber; one may take itself back on the way.
    template <class Call>
    void Broadcast(Call call)
    {
        const auto subscribers = m_Subscribers;
        for (const auto& [id, callbacks] : subscribers)
            call(callbacks);
    }

    void FailDisplay(const std::string& unit)
    {
        m_Units[unit] = UnitState::Idle;
        const MediationError error{.code = -23, .message = "The stand-in could not display the ad."};
        Broadcast([&](const RewardedAdCallbacks& c) {
            if (c.displayFailed)
                c.displayFailed(unit, error, Record(unit, 0));
        });
    }

    void EndShow(const std::string& unit, int show, const MediationShowOutcome& outcome, bool rewarded)
    {
        // The button and the timer can both ask for the end; the first sets the unit to Idle and
        // the second stops here. If show 1 is closed early and show 2 is running when the first
        // timer fires, 1 differs from 2 and show 2 plays on.
        if (show != m_ShowSerial || StateOf(unit) != UnitState::Showing)
            return;
        // Idle before the callbacks, so that a subscriber can load the next ad from inside hidden
        // or rewardReceived.
        m_Units[unit] = UnitState::Idle;
        s_State->coverShowing = false;
        s_State->coverDrawn = false;
        m_Cover.Hide();
        const AdInfo info = Record(unit, outcome.revenue);
        // Captures copies because the late reward runs after this call, when the references to
        // unit and outcome may no longer hold.
        const auto reward = [this, unit, info] {
            Broadcast([&](const RewardedAdCallbacks& c) {
                if (c.rewardReceived)
                    c.rewardReceived(unit, info);
            });
        };
        if (rewarded && !outcome.rewardAfterHidden)
            reward();
        Broadcast([&](const RewardedAdCallbacks& c) {
            if (c.hidden)
                c.hidden(unit, info);
        });
        // Even a delay of 0 goes through Later, so this reward comes after every subscriber has
        // heard hidden.
        if (rewarded && outcome.rewardAfterHidden)
            Later(outcome.rewardDelaySeconds, reward);
    }

    void Later(float seconds, std::function<void()> run)
    {
        m_Timers.Add(Timer::S()->Post2Really([run = std::move(run)](int) { run(); }, seconds));
    }

    bool m_Verbose = false;
    bool m_KeyGiven = false;
    std::map<std::string, UnitState, std::less<>> m_Units;
    std::set<std::string, std::less<>> m_AppOpenReady;
    std::function<void(std::string_view)> m_AppOpenHidden;
    std::vector<std::pair<int, RewardedAdCallbacks>> m_Subscribers;
    int m_SubscriptionSerial = 0;
    int m_ShowSerial = 0;
    StandInCover m_Cover;
    // Declared last and so destroyed first, while the members used by pending calls still exist.
    TimerHelper m_Timers;
};

} // namespace

std::string_view MediationErrorCodeName(int code)
{
    switch (code) {
    case 204: return "NoFill";
    case -1009: return "NoNetwork";
    case -1001: return "NetworkTimeout";
    case -23: return "FullscreenAdNotReady";
    case -5001: return "AdLoadFailed";
    default: return "Unspecified";
    }
}

namespace MediationStandIn {

// Adds an empty script for a new unit, so the caller can queue outcomes directly. The reference
// stays valid when other units are added, as map nodes do not move.
MediationUnitScript& script(std::string_view unit)
{
    auto& scripts = s_State->scripts;
    auto found = scripts.find(unit);
    if (found == scripts.end())
        found = scripts.emplace(std::string(unit), MediationUnitScript{}).first;
    return found->second;
}

void SetCountryCode(std::string countryCode)
{
    s_State->countryCode = std::move(countryCode);
}

std::unique_ptr<IMediationService> Make()
{
    return std::make_unique<LocalMediationService>();
}

// Stays false for a show that is refused or scripted to fail, since the flag is set only after
// both checks.
bool isCoverShowing()
{
    return s_State->coverShowing;
}

bool isCoverDrawn()
{
    return s_State->coverDrawn;
}

} // namespace MediationStandIn

} // namespace Brell
