/*
 * Carries one ad request from ShowAd to its result callback. ShowAd stores the request in
 * s_Request and opens the panel, whose StartShowAD goes on to TryShowAd; that shows the group's ad
 * at once or waits for one to load. A load event or the wait timer can then lead to another try.
 * Group events set result flags or close the panel, and OnClose hands those flags to the
 * requester. s_Request must stay filled until then, because the show and event code reads it and
 * its adTag blocks a second request.
 */
#include "ads/AdDisplayerPanel.h"

#include "ads/AdGroup.h"
#include "ads/AdHandler.h"
#include "ads/AdPlacement.h"
#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "base/Statics.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/timing/Timer.h"
#include "kernel/log/Debugger.h"
#include "tables/game/TDAdPlacement.h"
#include "ui/UIModule.h"

#include <fmt/format.h>

namespace Brell {

using DruneEngine::Debugger;

namespace {

// A non-empty adTag is what marks a request as pending; the other fields are not consulted for
// that.
struct PendingRequest {
    std::string adTag;
    std::string placementID;
    bool forceShow = false;
    std::string rewardID;
    AdDisplayerPanel::AdShowResultDelegate onShowResult;
};

constinit Base::Static<PendingRequest> s_Request;

// Time for one full turn of the spinner: 360 degrees in 5 seconds is 72 degrees a second at linear
// ease.
constexpr float SpinSeconds = 5;

// Empties the request when it goes out of scope, also when a callback throws.
struct ResetGuard {
    ~ResetGuard() { AdDisplayerPanel::ResetAdData(); }
};

std::string_view TrueFalse(bool value)
{
    return value ? "True" : "False";
}

} // namespace

void AdDisplayerPanel::Describe(Engine::Fields<AdDisplayerPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_LoadingRoot", &AdDisplayerPanel::m_LoadingRoot)
        .Add("m_MaskImg", &AdDisplayerPanel::m_MaskImg)
        .Add("m_TimeOut", &AdDisplayerPanel::m_TimeOut);
}

// Request

void AdDisplayerPanel::ShowAd(std::string adTag, std::string placementID, bool forceShow,
                              AdShowResultDelegate onShowResult, std::string rewardID)
{
    PendingRequest& request = *s_Request;
    if (!request.adTag.empty()) {
        // A player who taps an ad button twice asks twice: the second request is dropped, which is no fault.
        constexpr std::string_view Break = "\\n\r\n                    ";
        Debugger::LogWarning(fmt::format(
            "[AdDisplayerPanel:ShowAd]There are ads being displayed. oldInfo:{0}oldInfo: adTag={1}, placementID={2}, "
            "forceShow={3}, rewardID={4}{0}newInfo: adTag={5}, placementID={6}, forceShow={7}, rewardID={8}",
            Break, request.adTag, request.placementID, TrueFalse(request.forceShow), request.rewardID, adTag,
            placementID, TrueFalse(forceShow), rewardID));
        return;
    }
    // adTag and placementID are copied because the lines below still read them; the reward id and
    // the callback are not needed again and are moved. From here on the request counts as pending,
    // so an exit that opens no panel has to empty it.
    request = {adTag, placementID, forceShow, std::move(rewardID), std::move(onShowResult)};
    const TDAdPlacement* row = TDAdPlacementTable::GetData(placementID, false);
    if (!row || row->adGroup().empty()) {
        Debugger::LogError("[AdDisplayerPanel:ShowAd] Invalid First AD PlacementID.");
        // Later requests must still be accepted.
        ResetAdData();
        return;
    }
    if (AdGroup* group = AdsModule::S().GetAdGroupByPlacementID(placementID))
        group->SetAdSceneId(adTag);
    // The request has to be stored before this call, since StartShowAD reads s_Request when the
    // callback runs.
    const int opened = UIModule::S().OpenTopPanel(UIID::AdDisplayerPanel,
                                                  [](AbstractPanel* panel) {
                                                      if (auto* displayer = dynamic_cast<AdDisplayerPanel*>(panel))
                                                          displayer->StartShowAD();
                                                  },
                                                  {});
    // A panel that cannot open would keep the request for ever, and drop every later one.
    if (opened == 0)
        ResetAdData();
}

void AdDisplayerPanel::ResetAdData()
{
    // peek() can give null, and then there is nothing to empty. Assigning an empty request also
    // releases the callback and whatever it captured.
    if (PendingRequest* request = s_Request.peek())
        *request = {};
}

bool AdDisplayerPanel::hasPendingRequest()
{
    const PendingRequest* request = s_Request.peek();
    return request && !request->adTag.empty();
}

// Panel hooks

void AdDisplayerPanel::OnPageCreate()
{
    if (Engine::Node* spinner = m_LoadingRoot.get())
        spinner->SetActive(false);
    InitData();
}

void AdDisplayerPanel::OnOpen(ArgSpan)
{
    m_OpenTime = static_cast<float>(Engine::Time::time());
    InitData();
}

void AdDisplayerPanel::InitData()
{
    // Runs on creation, on opening and in StartShowAD, so that flags left by an earlier request
    // cannot reach the next requester.
    m_IsShowSuccess = m_IsRewardSuccess = m_IsClickAd = m_IsFinish = false;
}

void AdDisplayerPanel::OnUpdate()
{
    // Set by StartShowAD when the request is granted without an ad; the panel then closes on its
    // next update.
    if (m_IsFinish) {
        m_IsFinish = false;
        CloseSelfPanel();
        return;
    }
    // The limit counts from OnOpen, loading included: with the default of 60, a load that took 20
    // leaves 40 for the show. The handlers are checked before closing because OnClose lets go of
    // the group.
    if (Engine::Time::time() - m_OpenTime > m_TimeOut) {
        // An ad that never ends would keep every ad locked: it is closed as one that failed to display.
        if (m_AdGroup && m_AdGroup->isShowing())
            for (AdHandler* handler : m_AdGroup->GetHandlerList())
                handler->CheckAdShowingTime();
        CloseSelfPanel();
    }
}

void AdDisplayerPanel::OnClose()
{
    CancelWaitAdLoading();
    BindEventListener(nullptr);
    // A copy, so that the callback and its reward id stay alive even if the callee empties
    // s_Request.
    const PendingRequest request = *s_Request;
    // Declared after the copy and before the call, so the static is emptied once the callback has
    // returned or thrown. During the callback the request is still pending, and a ShowAd made from
    // inside it is dropped.
    const ResetGuard reset;
    if (request.onShowResult)
        request.onShowResult(m_IsShowSuccess, m_IsRewardSuccess, m_IsClickAd, request.rewardID);
}

void AdDisplayerPanel::OnDestroy()
{
    // Harmless after OnClose: the timer id is then -1 and the group null, so both calls find
    // nothing to undo.
    CancelWaitAdLoading();
    BindEventListener(nullptr);
    AbstractPanel::OnDestroy();
}

// Show

void AdDisplayerPanel::StartShowAD()
{
    InitData();
    // In no-ads mode the requester gets shown and rewarded without an ad, unless forceShow asks
    // for a real one.
    if (!s_Request->forceShow && AdsModule::S().isNoAdsMode()) {
        m_IsShowSuccess = m_IsRewardSuccess = m_IsFinish = true;
        return;
    }
    if (!TryShowAd())
        CloseSelf();
}

bool AdDisplayerPanel::TryShowAd()
{
    // One request shows at most one ad. A true result means that an ad is showing or that a wait
    // has begun.
    if (m_IsFinish || m_IsShowSuccess)
        return false;
    // Unbinding first means that a failed check below leaves no group calling this panel.
    BindEventListener(nullptr);
    const PendingRequest& request = *s_Request;
    AdsModule& ads = AdsModule::S();
    m_Placement = ads.GetAdPlacement(request.placementID);
    const TDAdPlacement* row = m_Placement ? m_Placement->data() : nullptr;
    if (!row || !row->isEnable() || row->adGroup().empty()) {
        Debugger::LogError("[AdDisplayerPanel:ShowAD]AD Placement Not Find PlacementID=" + request.placementID);
        return false;
    }
    if (!m_Placement->IsTimeShowAble()) {
        Debugger::LogErrorF("[AdDisplayerPanel:ShowAD]IsTimeShowAble={0}", "False");
        return false;
    }
    AdGroup* const group = ads.GetAdGroup(row->adGroup());
    if (!group) {
        Debugger::LogError("[AdDisplayerPanel:ShowAD]AD Not Find AdGroupName=" + row->adGroup());
        return false;
    }
    if (!group->isAdReady()) {
        if (row->maxWaitTime() <= 0)
            return false;
        // Timer and listener are in place before PreLoadAd, so a load event raised inside that
        // call is heard and finds a wait to cancel.
        StartWaitAdLoading();
        BindEventListener(group);
        group->PreLoadAd();
        return true;
    }
    if (!group->ShowAd(request.rewardID))
        return false;
    m_IsShowSuccess = true;
    m_Placement->RecordShowTime();
    // Must come before SendImpressionEvent, which sends nothing while m_AdGroup is null.
    BindEventListener(group);
    DataAnalysisModule::S().BeginTrackTimeEvent(DataAnalysisDefine::S_AD_IMP_END, DAPType::ThinkingData);
    SendImpressionEvent(DataAnalysisDefine::S_AD_IMP_SHOW);
    return true;
}

void AdDisplayerPanel::SendImpressionEvent(std::string_view eventID) const
{
    if (!m_AdGroup)
        return;
    auto& analysis = DataAnalysisModule::S();
    analysis.ResetEventMap()
        .AddEventParam("ad_tag", s_Request->adTag)
        .AddEventParam("interface", m_AdGroup->adGroupName())
        .AddEventParam("ad_type", m_AdGroup->adType());
    analysis.CustomEventDic(eventID, DAPType::ThinkingData);
}

void AdDisplayerPanel::BindEventListener(AdGroup* ad)
{
    // Clears the listener only if it is still this panel, so one that somebody else has set on the
    // group since stays in place.
    if (m_AdGroup && m_AdGroup->adEventListener() == this)
        m_AdGroup->SetAdEventListener(nullptr);
    m_AdGroup = ad;
    if (!ad)
        return;
    ad->SetAdEventListener(this);
    ad->SetAdSceneId(s_Request->adTag);
    ad->SetAdTag(s_Request->adTag);
}

std::string AdDisplayerPanel::adPlacementID() const
{
    return m_Placement && m_Placement->data() ? m_Placement->data()->id() : std::string();
}

// Waiting

void AdDisplayerPanel::StartWaitAdLoading()
{
    // An id above 0 means that a timer is running, and -1 that none is.
    if (m_WaitTimerPID > 0)
        return;
    const float wait = static_cast<float>(m_Placement->data()->maxWaitTime());
    // The callback captures this, so the timer must not outlive the panel; OnClose and OnDestroy
    // both cancel it.
    m_WaitTimerPID = Timer::S()->Post2Really([this](int count) { OnWaitTimeTick(count); }, wait);
    if (Engine::Node* spinner = m_LoadingRoot.get()) {
        spinner->SetActive(true);
        m_Spin.Kill();
        m_Spin = Engine::Tweens::RotateLocal(*spinner, Engine::Vec3(0, 0, -360), SpinSeconds, Engine::Turn::Added)
                     .SetEase(Engine::Ease::Linear)
                     .SetLoops(-1);
    }
}

void AdDisplayerPanel::CancelWaitAdLoading()
{
    if (m_WaitTimerPID > 0)
        Timer::Cancel(m_WaitTimerPID);
    m_WaitTimerPID = -1;
    m_Spin.Kill();
    m_Spin = {};
    if (Engine::Node* spinner = m_LoadingRoot.get())
        spinner->SetActive(false);
}

void AdDisplayerPanel::OnWaitTimeTick(int)
{
    // The timer has fired, so its id is dropped before anything can try to cancel it.
    m_WaitTimerPID = -1;
    // The wait has run out: without a ready ad the request ends here.
    const bool ready = m_AdGroup && m_AdGroup->isAdReady();
    if (!ready || !TryShowAd())
        CloseSelf();
}

// Group events

void AdDisplayerPanel::OnGroupLoadNotice()
{
    // The waterfall loads other units while one shows: such news must not end the show without its reward.
    if (m_IsShowSuccess && m_AdGroup && m_AdGroup->isShowing())
        return;
    // Success and failure are treated alike: TryShowAd asks the group whether an ad is ready. If
    // none is, a full new wait begins, so with a maxWaitTime of 10 a failure at 4 allows waiting
    // until 14, within the panel's own time-out.
    CancelWaitAdLoading();
    if (!TryShowAd())
        CloseSelf();
}

void AdDisplayerPanel::OnAdLoadEvent()
{
    OnGroupLoadNotice();
}

void AdDisplayerPanel::OnAdLoadFailedEvent()
{
    OnGroupLoadNotice();
}

void AdDisplayerPanel::OnAdRewardEvent()
{
    // Only noted here; the panel stays open until the ad closes, and OnClose reports the reward.
    m_IsRewardSuccess = true;
    CancelWaitAdLoading();
}

void AdDisplayerPanel::OnAdCloseEvent()
{
    // Sent before closing, because OnClose clears the group and the request that the event's
    // parameters come from.
    SendImpressionEvent(DataAnalysisDefine::S_AD_IMP_END);
    CloseSelf();
}

void AdDisplayerPanel::OnAdClickEvent()
{
    m_IsClickAd = true;
}

void AdDisplayerPanel::OnAdGroupDestroyed(const AdGroup& group)
{
    // The pointer is dropped without a call on the group, which is being destroyed.
    if (m_AdGroup == &group)
        m_AdGroup = nullptr;
}

} // namespace Brell
