/*
 * Groups of ad handlers that decide which handler to load and which to show, and pass the
 * handlers' reports on to one listener. A full-screen group spreads its handlers over one
 * waterfall per adapter; a waterfall polls on a timer to start loads, while a show walks the whole
 * group by eCPM. That show sets a flag shared by all groups, which keeps full-screen groups not
 * ready until the close notice clears it. Banner and native groups hold one current handler
 * instead, and the banner picks again on timers and load failures. InitAdGroup comes first, as it
 * sets up logger and handlers.
 */
#include "ads/AdGroup.h"

#include "ads/AdHandler.h"
#include "ads/AdsModule.h"
#include "ads/IAdAdapter.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "base/Statics.h"
#include "engine/core/Time.h"
#include "foundation/timing/Timer.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"

#include <algorithm>

namespace Brell {

using DruneEngine::Debugger;

namespace {

constinit Base::Static<AdGroupLimits> s_Limits;

// Longer than REFRESH_DURATION on purpose: SelectAd2Show leaves an ad alone that has been up for
// less than 30 s, so a tick at 31 s refreshes it, while one at 29 s would return with nothing
// done.
constexpr float BannerRefreshTickSeconds = 31;
constexpr float BannerCheckTickSeconds = 5;

// Highest eCPM first, and equal ones keep their order: 50, 80, 50 becomes 80, the first 50, the
// second 50. The show loop, the waterfalls and CalcualteHandlerSortInLoadedAd rely on this order.
void SortByEcpm(std::vector<AdHandler*>& handlers)
{
    std::ranges::stable_sort(handlers, std::greater<>(), [](const AdHandler* handler) { return handler->ecpm(); });
}

float RealNow()
{
    return static_cast<float>(Engine::Time::realTime());
}

} // namespace

AdGroupLimits& AdGroup::limits()
{
    return *s_Limits;
}

// The derived part is already destroyed here, so a virtual method that the listener calls back on
// the group runs the AdGroup version.
AdGroup::~AdGroup()
{
    if (m_EventListener)
        m_EventListener->OnAdGroupDestroyed(*this);
}

void AdGroup::InitAdGroup(std::string adGroupName, int adType)
{
    m_AdType = adType;
    m_AdGroupName = std::move(adGroupName);
    InitInterfaceView();
    // Reads the member because the parameter has been moved from. isLogEnable is virtual, which is
    // how a banner group turns its log off.
    m_AdLogger = AdEventLogger{.isEnable = isLogEnable(), .adGroupName = m_AdGroupName, .m_AdType = adType};
    m_AdHandlerList.clear();
    InitAdHandlerList();
}

// A rebuild does not clear the list: new handlers join the old ones and all are sorted again. When
// the table has no rows for the group, the method stops early and the handlers it already had stay
// as they were.
void AdGroup::InitAdHandlerList()
{
    BeforeAdHandlerInit();
    std::vector<const TDAdConfig*> rows;
    TDAdConfigTable::GetAdDataByGroupName(m_AdGroupName, rows);
    if (rows.empty()) {
        Debugger::LogWarning("Not Find AdConfig For Interface:" + m_AdGroupName);
        return;
    }
    for (const TDAdConfig* row : rows) {
        if (AdHandler* handler = AdsModule::S().CreateAdHandler(*row)) {
            m_AdHandlerList.push_back(handler);
            ProcessNewAdHandler(handler);
        }
    }
    AfterAdHandlerInit();
    SortByEcpm(m_AdHandlerList);
    for (AdHandler* handler : m_AdHandlerList)
        handler->SetAdInterface(this);
}

bool AdGroup::isAdReady() const
{
    if (isFullScreenAd() && limits().m_IsAnyFullScreenAdShowing)
        return false;
    return std::ranges::any_of(m_AdHandlerList, [](const AdHandler* handler) { return handler->isAdReady(); });
}

void AdGroup::CheckAdState()
{
    const bool ready = isAdReady();
    if (ready == m_PreAdState)
        return;
    // Stored before the command goes out, so a CheckAdState made in response to it sees no
    // difference and does not broadcast again.
    m_PreAdState = ready;
    if (DruneEngine::IKernel* kernel = AdsModule::S().kernel())
        KernelExtend::CommandDynamic(*kernel, CommandID::OnAdsStateChanged);
}

bool AdGroup::ShowAd(std::string_view)
{
    return false;
}

void AdGroup::ShowSplashAD()
{
    for (AdHandler* handler : m_AdHandlerList)
        if (handler->isAdReady() && handler->ShowAd())
            m_IsShowing = true;
}

std::string AdGroup::GetAdNotReadyReason() const
{
    if (isFullScreenAd() && limits().m_IsAnyFullScreenAdShowing)
        return "full screen ad is showing";
    if (m_AdType == AdType::Interstitial)
        return "interstitial Is Not available";
    // The shared flag was ruled out above, so a ready handler found here means that isAdReady
    // would be true as well. Otherwise the answer is one line per handler with its platform and
    // state.
    if (std::ranges::any_of(m_AdHandlerList, [](const AdHandler* handler) { return handler->isAdReady(); }))
        return "error, ad is ready!";
    std::string reason;
    for (const AdHandler* handler : m_AdHandlerList) {
        if (handler->adState() == AdState::Loaded)
            return "error, ad is loaded, isReady should be true!";
        reason += handler->adConfig()->adPlatform();
        reason += " State Is:";
        reason += AdStateName(handler->adState());
        reason += "\r\n";
    }
    return reason;
}

// Walks the list from its end, so of several handlers on one platform the one with the lowest eCPM
// is returned.
AdHandler* AdGroup::GetAdHandlerByPlatform(std::string_view adPlatform) const
{
    for (auto it = m_AdHandlerList.rbegin(); it != m_AdHandlerList.rend(); ++it)
        if ((*it)->adAdapter() && (*it)->adAdapter()->adPlatform() == adPlatform)
            return *it;
    return nullptr;
}

void AdGroup::SetAdEventListener(IAdGroupEventListener* listener)
{
    m_EventListener = listener;
    // The placement is read once, at registration; the logger keeps that text until the next call,
    // and a null listener empties it.
    m_AdLogger.adPlacement = listener ? listener->adPlacementID() : std::string();
}

void AdGroup::OnAdLoad(const TDAdConfig&)
{
    if (IAdGroupEventListener* listener = m_EventListener)
        listener->OnAdLoadEvent();
}

void AdGroup::OnAdLoadFailed()
{
    if (IAdGroupEventListener* listener = m_EventListener)
        listener->OnAdLoadFailedEvent();
    PreLoadAd();
}

void AdGroup::OnAdClose(const TDAdConfig& config, bool isNormal)
{
    // Rows are compared by address. The first accepted close sets m_ShowingConfig to null, so a
    // second close of the same ad no longer matches and cannot clear the state of a later show.
    if (isFullScreenAd() && &config != m_ShowingConfig) {
        Debugger::LogWarning("[AdGroup:OnAdClose]The close of an ad that no longer shows is ignored: " + config.id());
        PreLoadAd();
        return;
    }
    // All show state is cleared before the listener hears of the close, so that its callback can
    // show the next ad: ShowAd refuses while m_IsShowing is set.
    m_ShowingConfig = nullptr;
    m_IsShowing = false;
    OnAdCloseInner();
    // The impression is logged before the listener runs, because a new show from its callback
    // resets m_HasReward. The listener gets OnAdCloseEvent after a normal close only; a failed
    // display goes to the analytics instead.
    if (isNormal) {
        switch (m_AdType) {
        case AdType::Interstitial:
        case AdType::MixFullScreen: m_AdLogger.LogImpression(config, true); break;
        case AdType::RewardedVideo:
        case AdType::RewardInter: m_AdLogger.LogImpression(config, m_HasReward); break;
        default: break;
        }
        if (IAdGroupEventListener* listener = m_EventListener)
            listener->OnAdCloseEvent();
    } else {
        auto& analysis = DataAnalysisModule::S();
        analysis.ResetEventMap()
            .AddEventParam("ad_type", config.adType())
            .AddEventParam("ad_interface", config.adGroup());
        analysis.CustomEventDic(DataAnalysisDefine::S_AD_CLOSE_NOTNORMAL, DAPType::ThinkingData);
    }
    PreLoadAd();
}

void AdGroup::OnAdClick()
{
    if (IAdGroupEventListener* listener = m_EventListener)
        listener->OnAdClickEvent();
}

void AdGroup::OnAdReward()
{
    m_HasReward = true;
    if (IAdGroupEventListener* listener = m_EventListener)
        listener->OnAdRewardEvent();
}

void AdGroup::OnAdPaidRevenueEvent(const TDAdConfig& config, AdHandlerInfo& adHandlerInfo)
{
    adHandlerInfo.adType = m_AdType;
    adHandlerInfo.sceneID = m_AdSceneId;
    Debugger::LogDebug("#AD Adinterface OnAdPaidRevenueEvent:" + EventValue(adHandlerInfo.revenue()).ToText());
    switch (m_AdType) {
    case AdType::RewardedVideo:
    case AdType::RewardInter:
        // Judged at the moment the revenue arrives: a payment reported before the reward is logged
        // as "abandon", even if the reward follows.
        adHandlerInfo.rewardState = m_HasReward ? "reward" : "abandon";
        m_AdLogger.LogRevenue(config, adHandlerInfo);
        break;
    case AdType::Banner:
    case AdType::Interstitial:
    case AdType::MixFullScreen: m_AdLogger.LogRevenue(config, adHandlerInfo); break;
    default: break;
    }
}

// Waterfall

AdWaterfall::~AdWaterfall()
{
    // The timer's callback holds a plain pointer to this waterfall.
    Timer::Cancel(m_ReloadTimer);
}

void AdWaterfall::Sort()
{
    SortByEcpm(m_AdHandler);
}

void AdWaterfall::PreLoadAd()
{
    // Closes, failed loads and expired back-offs all call this, and without the check each would
    // add another poll. The period is read once, so a later change of the limit does not reach a
    // running poll.
    if (m_ReloadTimer > 0)
        return;
    const float period = AdGroup::limits().FULLSCREEN_AD_LOAD_OFFSET;
    m_ReloadTimer = Timer::S()->Post2Really([this](int) { DoPreLoadWork(); }, period, Timer::Forever);
}

// One tick starts at most one load. It walks this adapter's handlers from the best paid down and
// passes over those that are Loading, Failed or Showing, so a slow unit does not hold up the
// cheaper ones behind it.
void AdWaterfall::DoPreLoadWork()
{
    // What a handler throws must not end the poll for good.
    try {
        if (m_AdHandler.empty() || m_AdGroup.GetAlreadyLoadCount() >= AdGroup::limits().MAX_LOADED_AD_COUNT)
            return;
        m_AdGroup.CheckAdState();
        for (std::size_t index = 0; index < m_AdHandler.size(); ++index) {
            AdHandler& handler = *m_AdHandler[index];
            if (!handler.isAdHandleEnable())
                continue;
            // The handlers after this one pay no more than it does, so nothing further down is
            // worth loading.
            if (handler.adState() == AdState::Loaded)
                return;
            if (handler.adState() != AdState::NONE)
                continue;
            // Looks across all adapters: with 90 and 70 Loaded elsewhere in the group, a handler
            // of 50 counts 2 and is not loaded; with only the 90 Loaded it counts 1 and is.
            if (m_AdGroup.CalcualteHandlerSortInLoadedAd(handler) > 1)
                return;
            m_LastLoadingIndex = static_cast<int>(index);
            handler.PreLoadAd();
            return;
        }
    } catch (const std::exception& error) {
        Debugger::LogException(error);
    }
}

// Full-screen group

AdFullScreenGroup::~AdFullScreenGroup() = default;

void AdFullScreenGroup::BeforeAdHandlerInit()
{
    // Sized once, so a rebuild keeps the waterfalls and their running polls. A negative platform
    // count is raised to 0, since the cast would turn it into a huge size.
    if (m_AdWaterfalls.empty())
        m_AdWaterfalls.resize(static_cast<std::size_t>(std::max(AdsModule::S().platformCount(), 0)));
}

void AdFullScreenGroup::AfterAdHandlerInit()
{
    for (const auto& waterfall : m_AdWaterfalls)
        if (waterfall)
            waterfall->Sort();
}

AdWaterfall* AdFullScreenGroup::GetAdWaterfall(const IAdAdapter* adapter)
{
    if (!adapter || m_AdWaterfalls.empty())
        return nullptr;
    const int index = adapter->platformIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= m_AdWaterfalls.size()) {
        Debugger::LogError("[AdFullScreenInterface:GetAdWaterfall]AD-Invalid AdWaterfall Index");
        return nullptr;
    }
    // The slot is the adapter's platform index, and its waterfall is made on first use. Slots of
    // platforms without a handler in this group stay null, hence the null checks in the loops over
    // m_AdWaterfalls.
    auto& slot = m_AdWaterfalls[static_cast<std::size_t>(index)];
    if (!slot)
        slot = std::make_unique<AdWaterfall>(*this, const_cast<IAdAdapter*>(adapter));
    return slot.get();
}

void AdFullScreenGroup::ProcessNewAdHandler(AdHandler* handler)
{
    if (AdWaterfall* waterfall = GetAdWaterfall(handler->adAdapter()))
        waterfall->Add(handler);
    else
        Debugger::LogError("AD-Not Find Waterfall For handler");
}

bool AdFullScreenGroup::ShowAd(std::string_view rewardID)
{
    if (m_IsShowing)
        return false;
    m_RewardID = std::string(rewardID);
    // Cleared before the handler shows, so that a reward from the previous ad is not credited to
    // this one.
    m_HasReward = false;
    for (AdHandler* handler : m_AdHandlerList) {
        if (handler->isAdReady() && handler->ShowAd()) {
            m_IsShowing = true;
            // OnAdClose accepts only this row. A handler reports its close through a timer, so the
            // row is in place before the notice can arrive.
            m_ShowingConfig = handler->adConfig();
            limits().m_IsAnyFullScreenAdShowing = true;
            CheckAdState();
            return true;
        }
    }
    return false;
}

void AdFullScreenGroup::PreLoadAd()
{
    for (const auto& waterfall : m_AdWaterfalls)
        if (waterfall)
            waterfall->PreLoadAd();
}

void AdFullScreenGroup::OnAdLoad(const TDAdConfig& config)
{
    AdGroup::OnAdLoad(config);
    CheckAdState();
}

void AdFullScreenGroup::OnAdCloseInner()
{
    limits().m_IsAnyFullScreenAdShowing = false;
}

int AdFullScreenGroup::GetAlreadyLoadCount() const
{
    return static_cast<int>(std::ranges::count(m_AdHandlerList, AdState::Loaded, &AdHandler::adState));
}

int AdFullScreenGroup::CalcualteHandlerSortInLoadedAd(const AdHandler& handler) const
{
    int loaded = 0;
    for (const AdHandler* other : m_AdHandlerList) {
        // The list is sorted, so no later handler can reach the given eCPM. Equal ones still
        // count, the given handler too if it is Loaded.
        if (other->ecpm() < handler.ecpm())
            break;
        loaded += other->adState() == AdState::Loaded;
    }
    return loaded;
}

bool AdGroup::ShowOnce(bool& shown)
{
    if (shown)
        return false;
    // Runs while the flag is still false, which the pickers read as "not shown before". The group
    // counts as shown even when no handler could be picked.
    SelectAd2Show();
    shown = true;
    return true;
}

bool AdGroup::HideOnce(bool& shown, AdHandler*& current)
{
    if (!shown)
        return false;
    shown = false;
    if (current)
        current->HideAd();
    // Forgetting the handler makes the next pick count as a change, so it is loaded and shown
    // afresh.
    current = nullptr;
    return true;
}

// Handlers that are idle or still Loading qualify too. A better-paid handler whose back-off has
// ended is therefore chosen again at the next pick.
AdHandler* AdGroup::FirstUnfailedHandler() const
{
    const auto candidate = std::ranges::find_if(
        m_AdHandlerList, [](const AdHandler* handler) { return handler->adState() != AdState::Failed; });
    return candidate == m_AdHandlerList.end() ? nullptr : *candidate;
}

// Banner group

AdBannerGroup::~AdBannerGroup()
{
    StopTimeTick();
}

bool AdBannerGroup::ShowAd(std::string_view)
{
    return ShowOnce(m_IsBannerShow);
}

// Both the first pick and each later tick come through here. A changed handler replaces the
// current one at once; an unchanged one is refreshed only after its 30 s are up.
void AdBannerGroup::SelectAd2Show()
{
    AdHandler* const next = FirstUnfailedHandler();
    if (next != m_CurrentHandler) {
        if (m_CurrentHandler)
            m_CurrentHandler->HideAd();
        m_CurrentHandler = next;
        m_AlreadyShowDuration = 0;
        if (!next)
            return;
        next->PreLoadAd();
        next->SyncAdPosition();
        m_RefreshTime = RealNow();
        next->ShowAd();
        // Must follow ShowAd, because a banner handler ignores a refresh while it is not showing.
        next->RefreshAd();
        StartCheckTimeTick();
        return;
    }
    if (!m_CurrentHandler)
        return;
    const float shown = m_AlreadyShowDuration + (m_RefreshTime > 0 ? RealNow() - m_RefreshTime : 0);
    if (!m_IsBannerShow)
        m_CurrentHandler->ShowAd();
    if (shown < REFRESH_DURATION)
        return;
    m_CurrentHandler->RefreshAd();
    m_RefreshTime = RealNow();
    StartCheckTimeTick();
}

void AdBannerGroup::StartCheckTimeTick()
{
    // Cancels the old pair first, so that each pick or refresh restarts both countdowns and no
    // second pair runs beside them.
    StopTimeTick();
    m_RefreshTickTimer = Timer::S()->Post2Really([this](int) { SelectAd2Show(); }, BannerRefreshTickSeconds);
    m_CheckTickTimer = Timer::S()->Post2Really([this](int) { OnCheckCurrentAdStateTick(); }, BannerCheckTickSeconds);
}

void AdBannerGroup::StopTimeTick()
{
    Timer::Cancel(m_RefreshTickTimer);
    Timer::Cancel(m_CheckTickTimer);
    m_RefreshTickTimer = m_CheckTickTimer = -1;
}

void AdBannerGroup::OnCheckCurrentAdStateTick()
{
    if (!m_CurrentHandler || m_CurrentHandler->adState() != AdState::Loading)
        return;
    // Marking the handler Failed is what makes the following pick pass over it; its own reset
    // timer later returns it to NONE.
    m_CurrentHandler->HideAd();
    m_CurrentHandler->SetAdStateFailed();
    SelectAd2Show();
}

void AdBannerGroup::HideAd()
{
    if (!HideOnce(m_IsBannerShow, m_CurrentHandler))
        return;
    m_AlreadyShowDuration = RealNow() - m_RefreshTime;
    m_RefreshTime = -1;
    // SelectAd2Show does not ask whether the group is shown before it shows a new handler, so a
    // tick left running would bring a banner back after the hide.
    StopTimeTick();
}

void AdBannerGroup::SyncAdPosition()
{
    if (m_CurrentHandler)
        m_CurrentHandler->SyncAdPosition();
}

void AdBannerGroup::OnAdLoadFailed()
{
    AdGroup::OnAdLoadFailed();
    // The handler has set itself to Failed before it reports, so this pick moves on to the next
    // one. A hidden group must not pick, as that would show an ad.
    if (m_IsBannerShow)
        SelectAd2Show();
}

// Native group

bool AdNativeGroup::ShowAd(std::string_view)
{
    return ShowOnce(m_IsNativeShow);
}

// Reached through ShowOnce only: no timer or failed load picks again, so the choice stands until
// HideAd.
void AdNativeGroup::SelectAd2Show()
{
    AdHandler* const next = FirstUnfailedHandler();
    if (next == m_CurrentHandler) {
        if (next && !m_IsNativeShow)
            next->ShowAd();
        return;
    }
    if (m_CurrentHandler)
        m_CurrentHandler->HideAd();
    m_CurrentHandler = next;
    if (!next)
        return;
    next->PreLoadAd();
    next->ShowAd();
}

void AdNativeGroup::HideAd()
{
    HideOnce(m_IsNativeShow, m_CurrentHandler);
}

} // namespace Brell
