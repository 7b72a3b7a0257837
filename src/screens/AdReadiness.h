#pragma once

#include <functional>

// Whether a rewarded ad could be shown now, as the screens ask before they offer an ad button: the ad layer's module
// of the running world answers, or a query set in its place (tests, tools). Without either no ad is ready.
namespace Brell::AdReadiness {

using Query = std::function<bool()>;

void SetQuery(Query query);
bool IsRewardReady();

} // namespace Brell::AdReadiness
