#pragma once

#include "ads/AdEventLogger.h"
#include "ads/AdTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Brell {

class AdHandler;
class IAdAdapter;
class AdFullScreenGroup;

// The tuning shared by all groups, from the constant table at ad start-up. Reset with the statics.
struct AdGroupLimits {
    // Kept for its table key; no loading step reads it.
    int MAX_LOADING_AD_COUNT = 2;
    // A waterfall tick does nothing while the group holds this many loaded handlers.
    int MAX_LOADED_AD_COUNT = 12;
    // The period of the waterfall poll, in seconds.
    float FULLSCREEN_AD_LOAD_OFFSET = 3.0f;
    // Back-off inputs of full-screen handlers, in whole seconds.
    int AD_FAILED_WAIT_DURATION = 10;
    int AD_FAILED_ADD_OFFSET = 5;
    // From a successful full-screen show until that ad's close reaches its group.
    bool m_IsAnyFullScreenAdShowing = false;
};

// The handlers that share one group name and ad type. Callers ask a group whether an ad is ready and to show one, and
// register one listener; the group keeps its handlers by eCPM, highest first, and loads them in the background.
class AdGroup {
public:
    static AdGroupLimits& limits();

    AdGroup() = default;
    AdGroup(const AdGroup&) = delete;
    AdGroup& operator=(const AdGroup&) = delete;
    virtual ~AdGroup();

    // Once, after construction: builds the handlers at once.
    void InitAdGroup(std::string adGroupName, int adType);
    // Adds only handlers whose keys are new.
    void InitAdHandlerList();
    void RebuildAdHandlerList() { InitAdHandlerList(); }

    virtual bool isLogEnable() const { return true; }
    virtual bool isFullScreenAd() const { return false; }
    // Not while a full-screen ad shows anywhere (for a full-screen group); otherwise any handler ready.
    bool isAdReady() const;
    // Broadcasts OnAdsStateChanged when the readiness differs from the last broadcast.
    void CheckAdState();

    virtual bool ShowAd(std::string_view rewardID);
    virtual void PreLoadAd() {}
    virtual void HideAd() {}
    virtual void SyncAdPosition() {}
    virtual void ShowSplashAD();
    std::string GetAdNotReadyReason() const;
    AdHandler* GetAdHandlerByPlatform(std::string_view adPlatform) const;

    const std::string& adGroupName() const { return m_AdGroupName; }
    const std::string& rewardID() const { return m_RewardID; }
    const std::string& adSceneId() const { return m_AdSceneId; }
    void SetAdSceneId(std::string id) { m_AdSceneId = std::move(id); }
    int adType() const { return m_AdType; }
    bool isShowing() const { return m_IsShowing; }
    bool hasReward() const { return m_HasReward; }
    AdSize adSize() const { return m_AdSize; }
    void SetAdSize(AdSize size) { m_AdSize = size; }
    AdPosition adPosition() const { return m_AdPosition; }
    void SetAdPosition(AdPosition position) { m_AdPosition = position; }
    std::pair<int, int> adCustomGrid() const { return m_AdCustomGrid; }
    void SetAdCustomGrid(std::pair<int, int> grid) { m_AdCustomGrid = grid; }
    const std::vector<AdHandler*>& GetHandlerList() const { return m_AdHandlerList; }
    // A plain pointer that the listener clears on its close and destruction.
    IAdGroupEventListener* adEventListener() const { return m_EventListener; }
    void SetAdEventListener(IAdGroupEventListener* listener);
    void SetAdTag(std::string tag) { m_AdLogger.adTag = std::move(tag); }
    const AdEventLogger& logger() const { return m_AdLogger; }

    // The handlers' reports.
    virtual void OnAdLoad(const TDAdConfig& config);
    virtual void OnAdLoadFailed();
    // 0.1 s after the handler closed; `isNormal` false when the ad failed to display. A full-screen group hears only
    // the close of the ad that it shows: one that comes again, or after a time-out, is past.
    void OnAdClose(const TDAdConfig& config, bool isNormal);
    void OnAdClick();
    void OnAdReward();
    void OnAdPaidRevenueEvent(const TDAdConfig& config, AdHandlerInfo& adHandlerInfo);
    void OnAdOpen() {}
    void OnAdRequest(const TDAdConfig&) {}

protected:
    // The groups that keep one handler on screen (banner, native) pick it here.
    virtual void SelectAd2Show() {}
    // Picks a handler and marks the group shown, through the group's own flag; false while it is shown already.
    bool ShowOnce(bool& shown);
    // Hides and forgets the group's current handler and marks it hidden; false while it is hidden already.
    static bool HideOnce(bool& shown, AdHandler*& current);
    // The first handler of the list whose last load did not fail; null when every one failed.
    AdHandler* FirstUnfailedHandler() const;

    virtual void InitInterfaceView() {}
    virtual void BeforeAdHandlerInit() {}
    virtual void AfterAdHandlerInit() {}
    virtual void ProcessNewAdHandler(AdHandler*) {}
    virtual void OnAdCloseInner() {}

    std::vector<AdHandler*> m_AdHandlerList;
    bool m_IsShowing = false;
    // The row of the full-screen ad on screen.
    const TDAdConfig* m_ShowingConfig = nullptr;
    std::string m_RewardID;
    bool m_HasReward = false;

private:
    std::string m_AdSceneId;
    int m_AdType = 0;
    AdSize m_AdSize = AdSize::Banner;
    AdPosition m_AdPosition = AdPosition::Bottom;
    std::pair<int, int> m_AdCustomGrid{0, 0};
    AdEventLogger m_AdLogger;
    std::string m_AdGroupName;
    IAdGroupEventListener* m_EventListener = nullptr;
    bool m_PreAdState = false;
};

// One adapter's handlers of a full-screen group, and the repeating poll that loads them: at most one per tick, the
// best-paid idle one first.
class AdWaterfall {
public:
    AdWaterfall(AdFullScreenGroup& group, IAdAdapter* adapter) : m_AdGroup(group), m_AdAdapter(adapter) {}
    AdWaterfall(const AdWaterfall&) = delete;
    AdWaterfall& operator=(const AdWaterfall&) = delete;
    ~AdWaterfall();

    void Add(AdHandler* handler) { m_AdHandler.push_back(handler); }
    void Sort();
    // Starts the poll unless it runs; it runs from then on.
    void PreLoadAd();
    void DoPreLoadWork();

    const std::vector<AdHandler*>& handlers() const { return m_AdHandler; }
    int lastLoadingIndex() const { return m_LastLoadingIndex; }

private:
    int m_ReloadTimer = -1;
    std::vector<AdHandler*> m_AdHandler;
    AdFullScreenGroup& m_AdGroup;
    IAdAdapter* m_AdAdapter;
    int m_LastLoadingIndex = -1;
};

// Interstitials, rewarded videos and rewarded interstitials.
class AdFullScreenGroup : public AdGroup {
public:
    ~AdFullScreenGroup() override;

    bool isFullScreenAd() const override { return true; }
    bool ShowAd(std::string_view rewardID) override;
    void PreLoadAd() override;
    void OnAdLoad(const TDAdConfig& config) override;

    // The handlers of the group that are Loaded.
    int GetAlreadyLoadCount() const;
    // Along the group in eCPM order, while a handler's eCPM is at least the given one's: those Loaded.
    int CalcualteHandlerSortInLoadedAd(const AdHandler& handler) const;
    AdWaterfall* GetAdWaterfall(const IAdAdapter* adapter);

protected:
    void BeforeAdHandlerInit() override;
    void AfterAdHandlerInit() override;
    void ProcessNewAdHandler(AdHandler* handler) override;
    void OnAdCloseInner() override;

private:
    std::vector<std::unique_ptr<AdWaterfall>> m_AdWaterfalls;
};

// Shows one handler at a time and rotates it every 30 s. The game's tables name none.
class AdBannerGroup : public AdGroup {
public:
    static constexpr float REFRESH_DURATION = 30.0f;
    static constexpr float MAX_DISPLAY_DURATION = 120.0f;

    ~AdBannerGroup() override;

    bool isLogEnable() const override { return false; }
    bool ShowAd(std::string_view rewardID) override;
    void HideAd() override;
    void SyncAdPosition() override;
    void OnAdLoadFailed() override;

private:
    void SelectAd2Show() override;
    void StartCheckTimeTick();
    void StopTimeTick();
    void OnCheckCurrentAdStateTick();

    AdHandler* m_CurrentHandler = nullptr;
    int m_RefreshTickTimer = -1;
    int m_CheckTickTimer = -1;
    float m_AlreadyShowDuration = 0;
    float m_RefreshTime = -1;
    bool m_IsBannerShow = false;
};

// Shows one native handler at a time: the best-paid one that has not failed. The ads module makes no native groups;
// they are for tables and adapters that offer native ads.
class AdNativeGroup : public AdGroup {
public:
    // Selects a handler and marks the group shown; true only on the first call after a hide.
    bool ShowAd(std::string_view rewardID) override;
    // Hides and forgets the current handler; only while shown.
    void HideAd() override;

    AdHandler* currentHandler() const { return m_CurrentHandler; }
    bool isNativeShow() const { return m_IsNativeShow; }

private:
    void SelectAd2Show() override;

    AdHandler* m_CurrentHandler = nullptr;
    // Kept for a rotation like the banner's; nothing sets or reads them yet.
    [[maybe_unused]] int m_refreshTickTimer = -1;
    [[maybe_unused]] int m_CheckTickTimer = -1;
    bool m_IsNativeShow = false;
};

} // namespace Brell
