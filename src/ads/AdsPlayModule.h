#pragma once

#include "kernel/modules/TLogicModule.h"

#include <functional>
#include <map>
#include <string>

namespace Brell {

class DataBaseModule;
class GuideModule;
class ShopModule;

// The game's door to rewarded ads. A screen's ad button calls PlayRewardAd with a tag naming the offer; the daily
// no-ads allowance or an ad ticket pays at once, otherwise a rewarded video plays through the ad displayer panel.
//
// The callbacks run seconds later, when the asking screen may be gone: capture what pays by value and the screen by
// handle.
class AdsPlayModule final : public DruneEngine::TLogicModule<AdsPlayModule> {
public:
    // Gets whether the player clicked the ad (true for an allowance or a ticket).
    using CallBack = std::function<void(bool)>;
    using FailedCallBack = std::function<void()>;

    static constexpr std::string_view AdTicket = "ItemAdTicket";

    AdsPlayModule();
    ~AdsPlayModule() override;

    void PlayRewardAd(std::string_view tag, CallBack callBack, FailedCallBack failedCallBack);
    void PlayRewardAd(std::string_view tag, std::string_view inter, std::string_view placement, CallBack callBack,
                      FailedCallBack failedCallBack);
    // Ignores tickets and the allowance.
    bool IsRewardReady() const;
    bool IsAdReady(std::string_view adGroupName) const;
    void PlayAd(std::string_view tag, CallBack callBack, FailedCallBack failedCallBack, std::string_view inter,
                std::string_view pId);

    // The interstitial path, which no screen of this game uses. Only once the guide is finished.
    bool IsInterReady() const;
    bool IsInterCommonPlayable() const;
    void PlayInterCommon(std::string_view tag, CallBack callBack, FailedCallBack failedCallBack);
    // Nothing happens, and neither callback runs, while the allowance is available or the group is not ready. After a
    // shown ad the movement joystick lets go of the finger that it held when the ad began.
    void PlayInter(std::string_view tag, std::string_view inter, std::string_view placement, CallBack callBack,
                   FailedCallBack failedCallBack);

    bool isFreqRewardAdLocked() const { return m_FreqAdLockTimer > 0; }
    void SetFreqTimer(float time);

private:
    void OnInit() override;
    void ShowToast(const std::string& text) const;
    // Calls `callBack`, then counts one more ad played.
    CallBack CountingPlay(CallBack callBack) const;
    bool IsGuideFinished() const;
    void ReportNotReady(std::string_view tag, std::string_view inter) const;
    void Broadcast(int commandID, bool withFlag = false, bool flag = false) const;
    std::string MappedGroup(const std::map<std::string, std::string, std::less<>>& map, std::string_view id) const;

    DataBaseModule* m_DataBaseModule = nullptr;
    GuideModule* m_GuideModule = nullptr;
    ShopModule* m_ShopModule = nullptr;
    std::string m_RewardCommonScene = "RewardCommon";
    std::map<std::string, std::string, std::less<>> m_DictAdsSceneMap;
    int m_FreqAdLockTimer = -1;
    std::string m_InterCommonScene = "InterCommon";
    std::map<std::string, std::string, std::less<>> m_DictInterSceneMap;
};

} // namespace Brell
