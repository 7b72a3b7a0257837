#pragma once

#include "ads/analytics/EventValue.h"

#include <string_view>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

struct SDKAdapterConfig;

// The analytics services, as bits of a mask.
enum class DAPType : int { None = 0, Firebase = 1, ThinkingData = 2, Adjust = 4, Facebook = 8, All = -1 };

constexpr DAPType operator|(DAPType left, DAPType right)
{
    return static_cast<DAPType>(static_cast<int>(left) | static_cast<int>(right));
}

constexpr bool SharesService(DAPType mask, DAPType service)
{
    return (static_cast<int>(mask) & static_cast<int>(service)) != 0;
}

// The start of one outside service with its settings. False: the service is not usable.
class ISDK {
public:
    virtual ~ISDK() = default;
    virtual bool Init(DruneEngine::IKernel& kernel, const SDKAdapterConfig* adapterConfig) = 0;
};

// One analytics service as the fan-out reaches it. Maps come by reference: an adapter may add to them.
class IDataAnalysisAdapter : public ISDK {
public:
    // The adapter's single service bit.
    virtual DAPType platformType() const = 0;
    virtual void SetUserProp(std::string_view propName, const EventValue& propValue) = 0;
    virtual void CustomEvent(std::string_view eventID, const EventValue& label) = 0;
    virtual void CustomEventDic(std::string_view eventID, EventParams* dic) = 0;
    virtual void BeginTrackTimeEvent(std::string_view eventID) = 0;
    virtual void CustomAdRevenueEvent(std::string_view eventID, double revenue) = 0;
    virtual void Pay(double cash, double coin) = 0;
};

} // namespace Brell
