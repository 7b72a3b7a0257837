#pragma once

#include "ads/analytics/DataAnalysisTypes.h"

#include <memory>
#include <string_view>

namespace Brell {

class AdHandler;

// One ad network as the ads module reaches it: its name, its score and the handlers it makes for each ad type.
class IAdAdapter {
public:
    virtual ~IAdAdapter() = default;

    // The value of the table rows' AdPlatform that use this adapter.
    virtual std::string_view adPlatform() const = 0;
    // Added to every handler's eCPM.
    virtual int adPlatformScore() const = 0;
    // The adapter's slot in each full-screen group's waterfalls.
    virtual int platformIndex() const = 0;
    virtual void SetPlatformIndex(int index) = 0;

    // Each makes nothing for a type that the adapter does not offer.
    virtual std::unique_ptr<AdHandler> CreateBannerHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateInterstitialHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateRewardVideoHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateNativeAdHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateRewardedInterHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateSplashAdHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateMixViewHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateMixFullScreenHandler() = 0;
    virtual std::unique_ptr<AdHandler> CreateMRecHandler() = 0;

    // Once, after every adapter has registered.
    virtual void InitWithData() = 0;
};

class ISDKPriorityScore {
public:
    virtual ~ISDKPriorityScore() = default;
    virtual int GetPriorityScore() const = 0;
};

// The defaults of an adapter: no name, no score, no handlers, and a start that refuses.
class AbstractAdsAdapter : public IAdAdapter, public ISDK, public ISDKPriorityScore {
public:
    std::string_view adPlatform() const override { return {}; }
    int adPlatformScore() const override { return 0; }
    int platformIndex() const override { return m_PlatformIndex; }
    void SetPlatformIndex(int index) override { m_PlatformIndex = index; }

    std::unique_ptr<AdHandler> CreateBannerHandler() override;
    std::unique_ptr<AdHandler> CreateInterstitialHandler() override;
    std::unique_ptr<AdHandler> CreateRewardVideoHandler() override;
    std::unique_ptr<AdHandler> CreateNativeAdHandler() override;
    std::unique_ptr<AdHandler> CreateRewardedInterHandler() override;
    std::unique_ptr<AdHandler> CreateSplashAdHandler() override;
    std::unique_ptr<AdHandler> CreateMixViewHandler() override;
    std::unique_ptr<AdHandler> CreateMixFullScreenHandler() override;
    std::unique_ptr<AdHandler> CreateMRecHandler() override;
    void InitWithData() override {}

    bool Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig*) override
    {
        m_Kernel = &kernel;
        return false;
    }
    int GetPriorityScore() const override { return 0; }

protected:
    DruneEngine::IKernel* m_Kernel = nullptr;

private:
    int m_PlatformIndex = 0;
};

} // namespace Brell
