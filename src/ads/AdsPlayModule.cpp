/*
 * Decides how a request for a rewarded ad or an interstitial is met. A reward request is settled
 * first with a remove-ad use, then with an ad ticket, and only then with a real ad; an
 * interstitial is dropped while ads can be removed. Both kinds end in PlayAd, with the caller's
 * callback wrapped by CountingPlay so that a successful ad raises the play count. PlayAd hands a
 * ready group's ad to AdDisplayerPanel, and otherwise calls the failure callback and limits how
 * often the player and the analytics hear of it.
 */
#include "ads/AdsPlayModule.h"

#include "ads/AdDisplayerPanel.h"
#include "ads/AdGroup.h"
#include "ads/AdPlacement.h"
#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "base/Statics.h"
#include "engine/canvas/Joystick.h"
#include "engine/core/Time.h"
#include "foundation/timing/Timer.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/DataBaseModule.h"
#include "logic/LogicLinks.h"
#include "logic/ShopModule.h"
#include "shell/DebugModules.h"
#include "shell/KernelExtend.h"
#include "tables/Define.h"
#include "tables/game/TDLanguage.h"

namespace Brell {

using DruneEngine::Debugger;

namespace {

// Real time since start-up of the last not-ready toast and event.
struct NotReadyTimes {
    float lastPopTips = 0;
    float lastLog = 0;
};

// Shared by all requests, whatever their group. Both times start at 0, so the first toast can come
// only after 5 s of real time and the first event only after 15 s.
constinit Base::Static<NotReadyTimes> s_NotReady;

constexpr float NotReadyTipsSeconds = 5;
constexpr float NotReadyLogSeconds = 15;

float RealNow()
{
    return static_cast<float>(Engine::Time::realTime());
}

// The ad took the screen while a finger may have held the stick: switching it off and on lets go of that finger, so
// that the player does not walk on by themselves.
void ReleaseMovementJoystick()
{
    if (Engine::Joystick* joystick = Engine::Joystick::Find(Engine::Joystick::MovementName)) {
        joystick->SetEnabled(false);
        joystick->SetEnabled(true);
    }
}

} // namespace

AdsPlayModule::AdsPlayModule() = default;

AdsPlayModule::~AdsPlayModule()
{
    // The timer's callback uses this module, so it must not outlive it.
    Timer::Cancel(m_FreqAdLockTimer);
}

void AdsPlayModule::OnInit()
{
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();
    m_ShopModule = m_Kernel->GetModule<ShopModule>();
    m_GuideModule = m_Kernel->GetModule<GuideModule>();
    // The key is a placement id and the value the name of the ad group that serves it.
    m_DictAdsSceneMap = {{m_RewardCommonScene, "Reward0"}};
    m_DictInterSceneMap = {{m_InterCommonScene, "Inter0"}};
}

std::string AdsPlayModule::MappedGroup(const std::map<std::string, std::string, std::less<>>& map,
                                       std::string_view id) const
{
    const auto found = map.find(id);
    // An unknown id gives an empty string, not an error.
    return found == map.end() ? std::string() : found->second;
}

void AdsPlayModule::ShowToast(const std::string& text) const
{
    if (IGameUI* ui = LogicLinks::Get().ui)
        ui->ShowMessage(text);
}

void AdsPlayModule::Broadcast(int commandID, bool withFlag, bool flag) const
{
    if (!m_Kernel)
        return;
    // Without withFlag the command goes out with an empty argument list and flag is ignored.
    DruneEngine::VarList args;
    if (withFlag)
        args.AddBool(flag);
    KernelExtend::CommandDynamic(*m_Kernel, static_cast<CommandID>(commandID), args);
}

void AdsPlayModule::PlayRewardAd(std::string_view tag, CallBack callBack, FailedCallBack failedCallBack)
{
    // The map is filled in OnInit; before that a request is dropped and neither callback runs.
    if (m_DictAdsSceneMap.empty())
        return;
    PlayRewardAd(tag, MappedGroup(m_DictAdsSceneMap, m_RewardCommonScene), m_RewardCommonScene, std::move(callBack),
                 std::move(failedCallBack));
}

void AdsPlayModule::PlayRewardAd(std::string_view tag, std::string_view inter, std::string_view placement,
                                 CallBack callBack, FailedCallBack failedCallBack)
{
    // The two ways to skip the ad are tried in this order, so a ticket is spent only when no
    // remove-ad use is left. Both report success at once with true and do not pass through
    // CountingPlay, so the play count stays as it was.
    if (m_ShopModule && m_ShopModule->CanRemoveAd()) {
        m_ShopModule->UseRemoveAdCount();
        if (callBack)
            callBack(true);
        int used = 0, maximum = 0;
        m_ShopModule->GetRemoveAdCountInfo(used, maximum);
        // With used 3 and maximum 10 the toast shows 7 left; with used 12 the max keeps it at 0
        // instead of -2.
        ShowToast(HelperExtend::ToLanguageF("Tips_UseRemoveADCount", std::max(maximum - used, 0), maximum));
        return;
    }
    if (m_DataBaseModule && m_DataBaseModule->GetCurrencyCount(AdTicket) >= 1) {
        m_DataBaseModule->UseCurrency(AdTicket, 1, "Normal");
        if (callBack)
            callBack(true);
        ShowToast(HelperExtend::ToLanguage("Tips_UseAdTicket"));
        return;
    }
    PlayAd(tag, CountingPlay(std::move(callBack)), std::move(failedCallBack), inter, placement);
}

AdsPlayModule::CallBack AdsPlayModule::CountingPlay(CallBack callBack) const
{
    // The lambda takes the data base pointer and not this module, because it runs when the ad
    // ends. The count rises after the caller's callback, so that callback still sees the old
    // number. A null callback is skipped, but the play is counted.
    return [callBack = std::move(callBack), dataBase = m_DataBaseModule](bool clicked) {
        if (callBack)
            callBack(clicked);
        if (dataBase)
            dataBase->AddPlayAdCount();
    };
}

bool AdsPlayModule::IsGuideFinished() const
{
    // A world without the guide has nothing to finish.
    return !m_GuideModule || m_GuideModule->GuideIsFinish();
}

bool AdsPlayModule::IsRewardReady() const
{
    // Matches the editor branch of PlayAd, which succeeds without any group.
    if constexpr (Define::ENGINE_EDITOR)
        return true;
    return IsAdReady(MappedGroup(m_DictAdsSceneMap, m_RewardCommonScene));
}

bool AdsPlayModule::IsAdReady(std::string_view adGroupName) const
{
    const AdGroup* group = AdsModule::S().GetAdGroup(adGroupName);
    return group && group->isAdReady();
}

void AdsPlayModule::PlayAd(std::string_view tag, CallBack callBack, FailedCallBack failedCallBack,
                           std::string_view inter, std::string_view pId)
{
    if constexpr (Define::ENGINE_EDITOR) {
        // No ad is shown in the editor, but the placement's interval is kept, so its timing can be
        // tried out there. A placement that does not exist holds nothing back.
        if (AdPlacement* placement = AdsModule::S().GetAdPlacement(pId)) {
            if (!placement->IsTimeShowAble()) {
                Debugger::LogWarningF("广告{0}时间不达标", inter);
                return;
            }
            placement->RecordShowTime();
        }
        ShowToast("看了一个广告");
        if (callBack)
            callBack(true);
        Broadcast(static_cast<int>(CommandID::OnAdShowShowSuccess));
        return;
    }
    if (IsAdReady(inter)) {
        // The result may come after this call has returned, so the lambda copies the callbacks and
        // the kernel pointer and takes neither this nor the string views.
        DruneEngine::IKernel* const kernel = m_Kernel;
        AdDisplayerPanel::ShowAd(
            std::string(tag), std::string(pId), true,
            [callBack, failedCallBack, kernel](bool shown, bool rewarded, bool clicked, const std::string&) {
                // Success needs both flags: an ad that was shown but closed without its reward
                // (true, false) goes to failedCallBack. The success command follows the caller's
                // callback.
                if (shown && rewarded) {
                    if (callBack)
                        callBack(clicked);
                    if (kernel)
                        KernelExtend::CommandDynamic(*kernel, CommandID::OnAdShowShowSuccess);
                } else if (failedCallBack) {
                    failedCallBack();
                }
            },
            {});
        return;
    }
    // Runs for every request that finds no ad; only the toast and the event below are limited.
    if (failedCallBack)
        failedCallBack();
    NotReadyTimes& times = *s_NotReady;
    const float now = RealNow();
    // After a toast at 20 s, requests at 22 s and 25 s stay silent and one at 26 s shows the next.
    if (now - times.lastPopTips > NotReadyTipsSeconds) {
        ShowToast(HelperExtend::ToLanguage("Tips_AD_Not_Ready"));
        times.lastPopTips = now;
    }
    if (now - times.lastLog > NotReadyLogSeconds) {
        times.lastLog = now;
        ReportNotReady(tag, inter);
    }
}

void AdsPlayModule::ReportNotReady(std::string_view tag, std::string_view inter) const
{
    const AdGroup* group = AdsModule::S().GetAdGroup(inter);
    // A group that does not exist is reported too, with the requested name in the reason.
    const std::string reason = group ? group->GetAdNotReadyReason() : "ad inter face is null: " + std::string(inter);
    auto& analysis = DataAnalysisModule::S();
    // The parameters are reset first so that none from an earlier event go out with this one. The
    // ad type is read from the group's name: Reward0 gives 2, Inter0 gives 1, and so does any name
    // without "Reward".
    analysis.ResetEventMap()
        .AddEventParam("ad_tag", tag)
        .AddEventParam("interface", inter)
        .AddEventParam("ad_type", inter.find("Reward") != std::string_view::npos ? 2 : 1)
        .AddEventParam("reason", reason);
    analysis.CustomEventDic(DataAnalysisDefine::S_AD_NOT_READY, DAPType::ThinkingData);
}

bool AdsPlayModule::IsInterReady() const
{
    return IsAdReady(MappedGroup(m_DictInterSceneMap, m_InterCommonScene));
}

bool AdsPlayModule::IsInterCommonPlayable() const
{
    // Adds the placement's interval to the tests that PlayInterCommon and PlayInter make
    // themselves, so a caller should ask here before playing. A missing placement counts as not
    // playable.
    if (!IsGuideFinished())
        return false;
    if (m_ShopModule && m_ShopModule->CanRemoveAd())
        return false;
    if (!IsInterReady())
        return false;
    const AdPlacement* placement = AdsModule::S().GetAdPlacement(m_InterCommonScene);
    return placement && placement->IsTimeShowAble();
}

void AdsPlayModule::PlayInterCommon(std::string_view tag, CallBack callBack, FailedCallBack failedCallBack)
{
    if (!IsGuideFinished())
        return;
    PlayInter(tag, MappedGroup(m_DictInterSceneMap, m_InterCommonScene), m_InterCommonScene, std::move(callBack),
              std::move(failedCallBack));
}

void AdsPlayModule::PlayInter(std::string_view tag, std::string_view inter, std::string_view placement,
                              CallBack callBack, FailedCallBack failedCallBack)
{
    // Neither callback runs on this return, so a caller must not wait for one. It also spares the
    // player the not-ready toast of PlayAd.
    if ((m_ShopModule && m_ShopModule->CanRemoveAd()) || !IsAdReady(inter))
        return;
    CallBack counted = CountingPlay(std::move(callBack));
    PlayAd(
        tag,
        [counted = std::move(counted)](bool clicked) {
            // The caller's callback and the count come first, then the stick is let go. This
            // happens only after a successful ad, since failedCallBack is passed on unwrapped.
            counted(clicked);
            ReleaseMovementJoystick();
        },
        std::move(failedCallBack), inter, placement);
}

void AdsPlayModule::SetFreqTimer(float time)
{
    // A running lock is neither extended nor replaced: with a lock of 30 under way, a call with 60
    // is dropped and the first end stands.
    if (isFreqRewardAdLocked())
        return;
    m_FreqAdLockTimer = Timer::S()->Post2Really(
        [this](int) {
            // Cleared before the broadcast, so that a listener may start a new lock at once.
            m_FreqAdLockTimer = -1;
            Broadcast(static_cast<int>(CommandID::OnFreqAdLocked), true, false);
        },
        time);
    // Listeners get true when the lock begins and false when the timer ends it.
    Broadcast(static_cast<int>(CommandID::OnFreqAdLocked), true, true);
}

} // namespace Brell
