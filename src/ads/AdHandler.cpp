/*
 * Carries one ad unit through its life and reports to its group. A full-screen handler goes from
 * NONE through Loading and Loaded to Showing, and its close leads back to NONE. A failed load
 * leads to Failed, where a back-off timer holds it before it returns to NONE and asks the group to
 * load again. Failures that look serious also pause the platform and ad type, through a state
 * shared by the handlers of that pair. State is changed before the group is told, because the
 * group reads it while it handles the report.
 */
#include "ads/AdHandler.h"

#include "ads/AdGroup.h"
#include "ads/IAdAdapter.h"
#include "base/Statics.h"
#include "engine/core/Time.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace Brell {

using DruneEngine::Debugger;

namespace {

constexpr std::int64_t SeriousFailurePauseMilliseconds = 35000;
constexpr int MaxBackOffSeconds = 64;
constexpr float CloseNoticeDelaySeconds = 0.1f;

constinit Base::Static<std::map<std::string, std::shared_ptr<AdHandler::PlatformAdHandlerState>, std::less<>>>
    s_StateMap;

// Text that contains "fill" or "net" in any case is an ordinary failure: "No Fill" and "Network
// error" are not serious, "Invalid request" is. A null message is not serious, but an empty one
// is, as it contains neither word.
bool IsSeriousLoadFailure(const std::string* msg)
{
    if (!msg)
        return false;
    std::string lower(*msg);
    // Taken as unsigned char because tolower is undefined for negative values, which bytes outside
    // ASCII can be.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("fill") == std::string::npos && lower.find("net") == std::string::npos;
}

} // namespace

std::string_view AdStateName(AdState state)
{
    switch (state) {
    case AdState::NONE: return "NONE";
    case AdState::Loading: return "Loading";
    case AdState::Loaded: return "Loaded";
    case AdState::Showing: return "Showing";
    case AdState::Failed: return "Failed";
    }
    return "NONE";
}

// Pause state

std::shared_ptr<AdHandler::PlatformAdHandlerState>
AdHandler::PlatformAdHandlerState::GetAdHandlerState(const TDAdConfig& config)
{
    // Units of the same platform and ad type get the same key, so a pause caused by one of them
    // holds for the others.
    std::string key = fmt::format("{}-{}", config.adPlatform(), config.adType());
    auto& map = *s_StateMap;
    auto found = map.find(key);
    if (found == map.end())
        found = map.emplace(key, std::make_shared<PlatformAdHandlerState>(key)).first;
    return found->second;
}

bool AdHandler::PlatformAdHandlerState::isEnable() const
{
    return KernelExtend::GetClientTimeStamp() >= m_CanEnableTimestamp;
}

void AdHandler::PlatformAdHandlerState::Pause()
{
    // A failure during a pause does not extend it: paused at 0 ms, the pair is enabled again at
    // 35000 ms even if another serious failure came at 20000 ms.
    if (isEnable())
        m_CanEnableTimestamp = KernelExtend::GetClientTimeStamp() + SeriousFailurePauseMilliseconds;
}

// Handler

AdHandler::~AdHandler()
{
    Timer::Cancel(m_ResetTimer);
}

void AdHandler::SetAdConfig(const TDAdConfig* config)
{
    m_Config = config;
    if (config)
        m_PlatformAdHandlerState = PlatformAdHandlerState::GetAdHandlerState(*config);
}

// The platform score shifts all units of an adapter in the order: a row of 40 with a score of 5
// ranks as 45. A missing row or adapter counts as 0.
int AdHandler::ecpm() const
{
    return (m_Config ? m_Config->ecpm() : 0) + (m_Adapter ? m_Adapter->adPlatformScore() : 0);
}

void AdHandler::HandleOnAdClick()
{
    if (m_AdGroup)
        m_AdGroup->OnAdClick();
}

void AdHandler::ProcessAdLoadedAction()
{
    m_FailedCounter = 0;
    m_AdState = AdState::Loaded;
    if (m_AdGroup && m_Config)
        m_AdGroup->OnAdLoad(*m_Config);
}

void AdHandler::HandleOnAdFailedToLoad(const std::string* msg)
{
    const std::string id = m_Config ? m_Config->id() : std::string();
    // Covers the message check and the logging, so that an exception there cannot skip the timer
    // and leave the handler without a way back.
    try {
        if (IsSeriousLoadFailure(msg)) {
            Debugger::LogWarningF("AD-AdLoadSeriousFailed:{0}", id);
            if (m_PlatformAdHandlerState)
                m_PlatformAdHandlerState->Pause();
        } else {
            Debugger::LogInfoF("AD-AdLoadFailed:{0}", id);
        }
    } catch (const std::exception& error) {
        Debugger::LogInfo("AD-LoadFailed");
        Debugger::LogException(error);
    }
    // Uses the count before it is raised, so the first failure after a successful load waits the
    // base time only.
    SetResetAdStateTimer(m_FailedCounter);
    m_AdState = AdState::Failed;
    ++m_FailedCounter;
    DoCleanAd();
    if (m_AdGroup)
        m_AdGroup->OnAdLoadFailed();
}

void AdHandler::SetResetAdStateTimer(int failedCounter)
{
    if (m_ResetTimer > 0)
        Timer::Cancel(m_ResetTimer);
    m_ResetTimer = -1;
    // With a wait of 10 and an offset of 5, counts 0, 1 and 2 give 10, 15 and 20 s; count 11 would
    // give 65 and is held at 64. The sum is made in 64 bits so that a large count cannot overflow.
    const int wait = std::max(failedWaitDuration(), 10);
    const int offset = std::max(failedWaitAddOffset(), 3);
    const int delay =
        static_cast<int>(std::min<std::int64_t>(wait + std::int64_t{failedCounter} * offset, MaxBackOffSeconds));
    m_ResetTimer = Timer::S()->Post2Really([this](int) { ResetAdState(); }, static_cast<float>(delay));
}

void AdHandler::ResetAdState()
{
    m_ResetTimer = -1;
    // Only Failed is lifted; a state that has moved on since the timer was set stays as it is.
    if (m_AdState == AdState::Failed)
        m_AdState = AdState::NONE;
    if (m_AdGroup)
        m_AdGroup->PreLoadAd();
}

void AdHandler::ProcessAdClosedAction(bool normal)
{
    // A handler under frequency control sits out the base wait as Failed, although nothing went
    // wrong; others may load again at once.
    if (isFrquencyControl()) {
        SetResetAdStateTimer(0);
        m_AdState = AdState::Failed;
    } else {
        m_AdState = AdState::NONE;
    }
    m_CloseTimers.Add(Timer::S()->Post2Really(
        [this, normal](int) {
            // The flag stays set for the 0.1 s until this runs, so a reward that arrives just
            // after the close still counts. It is cleared before the group is told, because the
            // listener may show this handler again from its callback.
            m_IsAdOnScreen = false;
            if (m_AdGroup && m_Config)
                m_AdGroup->OnAdClose(*m_Config, normal);
        },
        CloseNoticeDelaySeconds));
    DoCleanAd();
}

void AdHandler::HandleOnAdRewarded()
{
    // Once the group has heard of the close, the request of this ad is over and the group may be showing another
    // unit's ad: a reward that comes now, or without a show, must not pay for that one.
    if (!m_IsAdOnScreen) {
        Debugger::LogWarning("[AdHandler:HandleOnAdRewarded]A reward after the close of its ad is dropped: " +
                             (m_Config ? m_Config->id() : std::string()));
        return;
    }
    if (m_AdGroup)
        m_AdGroup->OnAdReward();
}

void AdHandler::HandleAdRevenuePaidEvent(const AdInfo& adInfo)
{
    m_AdHandlerInfo.adInfo = adInfo;
    ProcessAdRevenuePaidEvent();
}

void AdHandler::ProcessAdRevenuePaidEvent()
{
    if (m_AdGroup && m_Config)
        m_AdGroup->OnAdPaidRevenueEvent(*m_Config, m_AdHandlerInfo);
}

// Neither raises the failure count nor reports to the group: the caller has to pick another
// handler itself.
void AdHandler::SetAdStateFailed()
{
    m_AdState = AdState::Failed;
    SetResetAdStateTimer(0);
}

// Full-screen handler

int AdFullScreenHandler::failedWaitDuration() const
{
    return AdGroup::limits().AD_FAILED_WAIT_DURATION;
}

int AdFullScreenHandler::failedWaitAddOffset() const
{
    return AdGroup::limits().AD_FAILED_ADD_OFFSET;
}

bool AdFullScreenHandler::PreLoadAd()
{
    if (adState() != AdState::NONE || !m_Config || m_Config->unitIDAndroid().empty())
        return false;
    if (DoPreLoadAd()) {
        SetState(AdState::Loading);
        Debugger::LogDebugF("AD-PreLoadAd:{0} - Time:{1}", m_Config->id(), Engine::Time::realTime());
    } else {
        Debugger::LogDebugF("AD-PreLoadAd:{0} - Failed", m_Config->id());
    }
    return adState() == AdState::Loading;
}

bool AdFullScreenHandler::ShowAd()
{
    // Readiness alone does not do: the state must be Loaded too, so an ad that is already Showing
    // cannot be shown twice.
    if (!isAdReady() || adState() != AdState::Loaded)
        return false;
    if (DoShowAd()) {
        SetState(AdState::Showing);
        MarkAdOnScreen();
        m_LastShowAdTime = static_cast<float>(Engine::Time::realTime());
    }
    return adState() == AdState::Showing;
}

// Measures no time itself; the caller decides when the ad has been up too long. If the real close
// comes after this one, the group ignores it, as its showing row is already cleared.
void AdFullScreenHandler::CheckAdShowingTime()
{
    if (adState() == AdState::Showing)
        ProcessAdClosedAction(false);
}

// Banner handler

bool AdBannerHandler::ShowAd()
{
    // False also means that the banner is already up. Loaded is not required, so a banner may be
    // shown while it still loads.
    if (m_IsShowing || adState() == AdState::Failed)
        return false;
    if (DoShowAd()) {
        m_IsShowing = true;
        return true;
    }
    return m_IsShowing;
}

void AdBannerHandler::RefreshAd()
{
    if (m_IsShowing)
        DoRefreshAd();
}

void AdBannerHandler::HideAd()
{
    if (!m_IsShowing)
        return;
    // Cleared before the platform call, so a second HideAd made from within it returns at once.
    m_IsShowing = false;
    DoHideAd();
}

} // namespace Brell
