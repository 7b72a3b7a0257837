#pragma once

#include <functional>
#include <string_view>

// How the screens play a rewarded ad: through the ad layer's module of the running world, or a player set in its place
// (tests, tools). Without either an ad counts as failed at once.
namespace Brell::RewardAds {

// Called when the ad grants its reward, perhaps inside the call (a ticket or the no-ads allowance), perhaps never.
using Granted = std::function<void(bool)>;
using Failed = std::function<void()>;
using Player = std::function<void(std::string_view tag, Granted granted, Failed failed)>;

void SetPlayer(Player player);
void Play(std::string_view tag, Granted granted, Failed failed = {});

} // namespace Brell::RewardAds
