#include "screens/RewardAds.h"

#include "base/Log.h"

#include <string>

namespace Brell::RewardAds {

namespace {

Player& Slot()
{
    static Player player;
    return player;
}

} // namespace

void SetPlayer(Player player)
{
    Slot() = std::move(player);
}

void Play(std::string_view tag, Granted granted, Failed failed)
{
    // A copy, so that a player that replaces itself while it runs stays alive through the call.
    const Player player = Slot();
    if (!player) {
        Base::Log::Warning("[RewardAds.Play] no ad player is connected for {}", std::string(tag));
        if (failed)
            failed();
        return;
    }
    player(tag, std::move(granted), std::move(failed));
}

} // namespace Brell::RewardAds
