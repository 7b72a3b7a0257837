#pragma once

#include "ads/AdTypes.h"
#include "engine/core/Math.h"
#include "foundation/timing/Timer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brell {

class AdGroup;
class IAdAdapter;

// One ad unit: a row of the ad configuration bound to the adapter that made it. Keeps the unit's load state, turns the
// service's callbacks into state changes, waits with a growing delay after a failed load and tells its group of every
// change. Refuses (false) what its state does not allow; never throws to its caller.
class AdHandler {
public:
    // The pause after a serious load failure, shared by every handler of one adapter and ad type for the process.
    class PlatformAdHandlerState {
    public:
        static std::shared_ptr<PlatformAdHandlerState> GetAdHandlerState(const TDAdConfig& config);

        explicit PlatformAdHandlerState(std::string key) : m_Key(std::move(key)) {}
        const std::string& key() const { return m_Key; }
        bool isEnable() const;
        // Paused for 35 s unless already paused.
        void Pause();
        std::int64_t canEnableTimestamp() const { return m_CanEnableTimestamp; }

    private:
        std::string m_Key;
        std::int64_t m_CanEnableTimestamp = 0;
    };

    AdHandler() = default;
    AdHandler(const AdHandler&) = delete;
    AdHandler& operator=(const AdHandler&) = delete;
    virtual ~AdHandler();

    // Set-up, once, after construction.
    void BindAdapter(IAdAdapter* adapter) { m_Adapter = adapter; }
    virtual void SetAdConfig(const TDAdConfig* config);
    void SetAdInterface(AdGroup* group) { m_AdGroup = group; }

    const TDAdConfig* adConfig() const { return m_Config; }
    IAdAdapter* adAdapter() const { return m_Adapter; }
    AdGroup* adGroup() const { return m_AdGroup; }
    AdState adState() const { return m_AdState; }
    const AdHandlerInfo& adHandlerInfo() const { return m_AdHandlerInfo; }
    bool isAdPlatformEnable() const { return !m_PlatformAdHandlerState || m_PlatformAdHandlerState->isEnable(); }
    const PlatformAdHandlerState* platformState() const { return m_PlatformAdHandlerState.get(); }
    // The row's eCPM plus the adapter's score: the order of groups and waterfalls.
    int ecpm() const;
    int failedCounter() const { return m_FailedCounter; }

    // Whole seconds.
    virtual int failedWaitDuration() const { return 10; }
    virtual int failedWaitAddOffset() const { return 3; }
    virtual bool isAdHandleEnable() const { return true; }
    // Whether the service holds a ready ad for the unit.
    virtual bool isAdReady() const { return false; }
    virtual bool isInstanceAd() const { return false; }
    virtual bool isFrquencyControl() const { return false; }

    virtual bool ShowAd() { return false; }
    virtual bool PreLoadAd() { return false; }
    virtual void RefreshAd() {}
    virtual void HideAd() {}
    virtual void SyncAdPosition() {}
    virtual void DoCleanAd() {}
    // While showing: closes as an ad that failed to display.
    virtual void CheckAdShowingTime() {}
    virtual void HandleOnAdClick();

    // The service's reports for this unit.
    void ProcessAdLoadedAction();
    void HandleOnAdLoaded() { ProcessAdLoadedAction(); }
    // Null: no message. A message without "fill" or "net" is serious and pauses the adapter's ads of this type.
    void HandleOnAdFailedToLoad(const std::string* msg);
    void ProcessAdClosedAction(bool normal);
    void HandleOnAdClosed() { ProcessAdClosedAction(true); }
    void ProcessAdCloseActionNormal() { ProcessAdClosedAction(true); }
    void HandleOnAdFailedToDisplay(std::string_view) { ProcessAdClosedAction(false); }
    void ProcessAdFailedToDisplay() { ProcessAdClosedAction(false); }
    void ProcessAdClosedActionFailed() { ProcessAdClosedAction(false); }
    // Counts only from a successful show until its close has reached the group.
    void HandleOnAdRewarded();
    void HandleAdRevenuePaidEvent(const AdInfo& adInfo);
    void HandleOnAdOpened() {}
    void HandleOnAdLeftApplication() {}
    void SetAdStateFailed();

protected:
    void SetState(AdState state) { m_AdState = state; }
    void MarkAdOnScreen() { m_IsAdOnScreen = true; }
    // Delay = min(max(W, 10) + n * max(A, 3), 64) s.
    void SetResetAdStateTimer(int failedCounter);

    const TDAdConfig* m_Config = nullptr;

private:
    void ResetAdState();
    void ProcessAdRevenuePaidEvent();

    AdState m_AdState = AdState::NONE;
    IAdAdapter* m_Adapter = nullptr;
    int m_ResetTimer = -1;
    AdGroup* m_AdGroup = nullptr;
    int m_FailedCounter = 0;
    std::shared_ptr<PlatformAdHandlerState> m_PlatformAdHandlerState;
    AdHandlerInfo m_AdHandlerInfo;
    TimerHelper m_CloseTimers;
    bool m_IsAdOnScreen = false;
};

// A unit that covers the screen while it shows: interstitial, rewarded video, rewarded interstitial.
class AdFullScreenHandler : public AdHandler {
public:
    int failedWaitDuration() const override;
    int failedWaitAddOffset() const override;
    // Only from NONE, with a unit id.
    bool PreLoadAd() override;
    // Only when Loaded and the service holds the ad.
    bool ShowAd() override;
    void CheckAdShowingTime() override;

    float lastShowAdTime() const { return m_LastShowAdTime; }

protected:
    // Start the service's load or show; true when it did.
    virtual bool DoPreLoadAd() { return false; }
    virtual bool DoShowAd() { return false; }

private:
    float m_LastShowAdTime = 0;
};

// A banner handler whose network can tell the banner's size on screen. No adapter of the game offers one.
class IBannerHandler {
public:
    virtual ~IBannerHandler() = default;
    // In screen pixels.
    virtual Engine::Vec2 GetBannerSizeInPixel() const = 0;
};

class AdBannerHandler : public AdHandler {
public:
    int failedWaitDuration() const override { return 30; }
    int failedWaitAddOffset() const override { return 10; }
    bool ShowAd() override;
    bool PreLoadAd() override { return DoPreLoadAd(); }
    void RefreshAd() override;
    void HideAd() override;
    bool isShowing() const { return m_IsShowing; }

protected:
    virtual void DoRefreshAd() {}
    virtual bool DoShowAd() { return false; }
    virtual void DoHideAd() {}
    virtual bool DoPreLoadAd() { return false; }

private:
    bool m_IsShowing = false;
};

} // namespace Brell
