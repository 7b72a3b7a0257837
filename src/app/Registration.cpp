/*
 * Passes one registry through the registration of each layer, from the engine upwards, and adds
 * the application's own two components at the end. The entries gather in the caller's registry, so
 * nothing is returned or kept here.
 */
#include "app/Registration.h"

#include "ads/Registration.h"
#include "app/GameLauncher.h"
#include "app/LaunchModule.h"
#include "app/LoadingPanel.h"
#include "engine/core/Registry.h"
#include "foundation/Registration.h"
#include "screens/FeatureScreens.h"
#include "screens/Registration.h"
#include "shell/Registration.h"
#include "ui/Registration.h"
#include "world/WorldRegistration.h"

namespace Brell {

void RegisterGame(Engine::Registry& registry)
{
    Engine::RegisterEngine(registry);
    RegisterFoundation(registry);
    RegisterShell(registry);
    RegisterUI(registry);
    RegisterAds(registry);
    RegisterWorld(registry);
    RegisterScreens(registry);
    RegisterFeatureScreens(registry);
    registry.components.Add<GameLauncher, LoadingPanel>();
}

} // namespace Brell
