#pragma once

#include "ads/AdTypes.h"
#include "kernel/modules/TLogicModule.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brell {

class AdGroup;
class AdHandler;
class AdPlacement;
class IAdAdapter;
class INativeAdHandler;
class SDKConfig;

// The ad layer: the registered ad network adapters, the groups of the ad configuration table, the placements of the
// placement table and every handler. Starts only when the SDK step calls InitSDK; before that, and with ads switched
// off, there are no groups and no ad is ever ready.
class AdsModule final : public DruneEngine::TLogicModule<AdsModule> {
public:
    static constexpr std::string_view KEY_NO_ADS = "key_noads";

    AdsModule();
    ~AdsModule() override;

    // Once, even after a failed first start.
    void InitSDK();
    DruneEngine::IKernel* kernel() const { return m_Kernel; }

    IAdAdapter* GetAdAdapter(std::string_view platformName) const;
    AdGroup* GetAdGroup(std::string_view interfaceName) const;
    AdPlacement* GetAdPlacement(std::string_view adName) const;
    // Logs and gives null when the placement or its group is missing.
    AdGroup* GetAdGroupByPlacementID(std::string_view placementID) const;
    // The handler of one table row; null for a row that makes none, or whose key was already used. Owned here.
    AdHandler* CreateAdHandler(const TDAdConfig& data);
    // Groups in table order.
    const std::vector<AdGroup*>& groups() const { return m_GroupOrder; }
    int platformCount() const { return m_PlatformCount; }

    void PreloadAllAd();
    void PreloadAdByType(int adType);
    void ReInitAllAdData();
    void HideAllAd();

    bool isNoAdsMode() const { return m_IsNoAds; }
    void SetNoAdsMode(bool noAds);

    void ShowBannerAd(std::string_view placementID, AdSize size, AdPosition position, int x, int y, bool force);
    void SetBannerPosition(std::string_view placementID, AdPosition position, int x, int y);
    void HideBannerAd(std::string_view placementID);
    void HideAdById(std::string_view placementID) { HideBannerAd(placementID); }
    // The game makes no native ads.
    INativeAdHandler* GetNativeAdHandler(std::string_view) const { return nullptr; }

    // The mediation service's country code, once it has started.
    const std::string& countryCode() const { return m_CountryCode; }
    void SetCountryCode(std::string code) { m_CountryCode = std::move(code); }

private:
    // The groups' timers and the service's callbacks reach into the world: all goes with it.
    void OnClose() override;

    bool InitSupportedAdapter(const SDKConfig* config);
    template <class Adapter, class Config>
    void TryInitAdSDK(const Config* settings);
    void InitAllAdData();
    void InitRemoteConfig();
    void InitAdGroupMap();
    void InitAdPlacementMap();
    void ReportInterfaceInitFailed(int adType);

    bool m_IsNoAds = false;
    bool m_IsInit = false;
    bool m_IsDataInit = false;
    int m_PlatformCount = 0;
    std::string m_CountryCode;
    std::map<std::string, std::unique_ptr<IAdAdapter>, std::less<>> m_AdAdapterMap;
    // May hold null: a row that made no handler is not tried again.
    std::map<std::string, std::unique_ptr<AdHandler>, std::less<>> m_AdHandlerMap;
    std::map<std::string, std::unique_ptr<AdGroup>, std::less<>> m_AdGroupMap;
    std::vector<AdGroup*> m_GroupOrder;
    std::map<std::string, std::unique_ptr<AdPlacement>, std::less<>> m_AdPlacementMap;
};

} // namespace Brell
