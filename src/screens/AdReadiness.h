#pragma once

#include <functional>

// Whether a rewarded ad could be shown now, as the screens ask before they offer an ad button. The application
// connects the ad layer's answer; without one no ad is ready.
namespace Brell::AdReadiness {

using Query = std::function<bool()>;

void SetQuery(Query query);
bool IsRewardReady();

} // namespace Brell::AdReadiness
