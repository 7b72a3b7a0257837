#include "app/Registration.h"

#include "app/GameLauncher.h"
#include "app/LaunchModule.h"
#include "app/LoadingPanel.h"
#include "engine/core/Registry.h"
#include "foundation/Registration.h"
#include "shell/Registration.h"
#include "ui/Registration.h"

namespace Brell {

void RegisterGame(Engine::Registry& registry)
{
    Engine::RegisterEngine(registry);
    RegisterFoundation(registry);
    RegisterShell(registry);
    RegisterUI(registry);
    registry.components.Add<GameLauncher, LoadingPanel>();
}

} // namespace Brell
