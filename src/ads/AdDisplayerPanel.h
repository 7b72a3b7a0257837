#pragma once

#include "ads/AdTypes.h"
#include "engine/tween/Tween.h"
#include "ui/AbstractPage.h"

#include <functional>
#include <string>

namespace Engine {
class Image;
}

namespace Brell {

class AdGroup;
class AdPlacement;

// Carries one ad request from the call to its result: checks the placement, shows the group's ad or waits for one to
// load with a spinner, listens to the group, and on closing reports to the requester. One request at a time; it is
// kept in statics, so that it can be made before the panel exists.
class AdDisplayerPanel final : public AbstractPanel, public IAdGroupEventListener {
public:
    // (isShowSuccess, isRewardSuccess, isClickAd, rewardID)
    using AdShowResultDelegate = std::function<void(bool, bool, bool, const std::string&)>;

    static void Describe(Engine::Fields<AdDisplayerPanel>& fields);

    // Places a request. One placed while another is pending is dropped, with an error line and no result; so is one
    // for an unknown placement.
    static void ShowAd(std::string adTag, std::string placementID, bool forceShow, AdShowResultDelegate onShowResult,
                       std::string rewardID);
    static void ResetAdData();
    static bool hasPendingRequest();

    void StartShowAD();
    // The show attempt of the request; false when the panel should close.
    bool TryShowAd();
    void ShowAd() { TryShowAd(); }

    // IAdGroupEventListener
    std::string adPlacementID() const override;
    void OnAdLoadEvent() override;
    void OnAdLoadFailedEvent() override;
    void OnAdRewardEvent() override;
    void OnAdCloseEvent() override;
    void OnAdClickEvent() override;
    void OnAdGroupDestroyed(const AdGroup& group) override;

    bool isWaiting() const { return m_WaitTimerPID > 0; }
    bool isSpinning() const { return m_Spin.isActive(); }

protected:
    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void OnClose() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void InitData();
    void StartWaitAdLoading();
    void CancelWaitAdLoading();
    void OnWaitTimeTick(int count);
    void BindEventListener(AdGroup* ad);
    void OnGroupLoadNotice();
    void SendImpressionEvent(std::string_view eventID) const;

    Base::Handle<Engine::Node> m_LoadingRoot;
    Base::Handle<Engine::Image> m_MaskImg;
    int m_WaitTimerPID = -1;
    float m_TimeOut = 60;
    float m_OpenTime = 0;
    bool m_IsShowSuccess = false;
    bool m_IsRewardSuccess = false;
    bool m_IsClickAd = false;
    bool m_IsFinish = false;
    AdGroup* m_AdGroup = nullptr;
    AdPlacement* m_Placement = nullptr;
    Engine::Tween m_Spin;
};

} // namespace Brell
