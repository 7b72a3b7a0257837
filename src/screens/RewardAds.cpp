#include "screens/RewardAds.h"

#include "ads/AdsPlayModule.h"
#include "base/Log.h"
#include "base/Statics.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"

#include <string>

namespace Brell::RewardAds {

namespace {

constinit Base::Static<Player> s_Player;

} // namespace

void SetPlayer(Player player)
{
    *s_Player = std::move(player);
}

void Play(std::string_view tag, Granted granted, Failed failed)
{
    // A copy, so that a player that replaces itself while it runs stays alive through the call.
    if (const Player player = *s_Player) {
        player(tag, std::move(granted), std::move(failed));
        return;
    }
    // The ad layer's module, when the running world has it.
    DruneEngine::IKernel* const kernel = DruneEngine::GameWorld::gameKernel();
    if (AdsPlayModule* const ads = kernel ? kernel->GetModule<AdsPlayModule>() : nullptr) {
        ads->PlayRewardAd(tag, std::move(granted), std::move(failed));
        return;
    }
    Base::Log::Warning("[RewardAds.Play] no ad player is connected for {}", std::string(tag));
    if (failed)
        failed();
}

} // namespace Brell::RewardAds
