/*
 * Adds the ad panel and the native ad handler to the registry's list of components.
 */
#include "ads/Registration.h"

#include "ads/AdDisplayerPanel.h"
#include "ads/NativeAdHandler.h"
#include "engine/core/Registry.h"

namespace Brell {

void RegisterAds(Engine::Registry& registry)
{
    registry.components.Add<AdDisplayerPanel>();
    registry.components.Add<NativeAdHandler>();
}

} // namespace Brell
