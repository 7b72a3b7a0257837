#pragma once

#include "ads/AdHandler.h"
#include "ads/IAdAdapter.h"
#include "ads/MediationService.h"

#include <memory>

namespace Brell {

struct MaxAdsConfig;
class MaxAdsAdapter;

// A rewarded unit of the mediation service. Subscribes to the service's callbacks on its first load and acts on those
// of its own unit only.
class MaxRewardedVideoHandler final : public AdFullScreenHandler {
public:
    explicit MaxRewardedVideoHandler(MaxAdsAdapter& adapter) : m_Owner(adapter) {}
    ~MaxRewardedVideoHandler() override;

    bool isAdReady() const override;

protected:
    bool DoPreLoadAd() override;
    bool DoShowAd() override;

private:
    bool IsMine(std::string_view unit) const { return m_Config && unit == m_Config->unitIDAndroid(); }
    void ReportFailure(const MediationError& error, std::string_view callfunc) const;

    MaxAdsAdapter& m_Owner;
    bool m_Inited = false;
    bool m_HasAdClose = false;
    int m_Subscription = 0;
};

// The adapter of the ad mediation service: rewarded videos, and the app-open ad once the service is up when a unit is
// configured.
class MaxAdsAdapter final : public AbstractAdsAdapter {
public:
    static constexpr std::string_view ClassName = "MaxAdsAdapter";

    MaxAdsAdapter();
    ~MaxAdsAdapter() override;

    std::string_view adPlatform() const override { return "max"; }
    bool Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig) override;
    std::unique_ptr<AdHandler> CreateRewardVideoHandler() override;

    IMediationService& service() { return *m_Service; }
    // Failures reported by all its handlers in this process.
    static int& errorCount();

private:
    void OnSdkInitialized(std::string_view countryCode);
    void ShowOpenAdIfReady(std::string_view unit);

    std::unique_ptr<IMediationService> m_Service;
    const MaxAdsConfig* m_Config = nullptr;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace Brell
