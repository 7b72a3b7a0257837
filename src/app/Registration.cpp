#include "app/Registration.h"

#include "app/GameLauncher.h"
#include "app/LaunchModule.h"
#include "engine/core/Registry.h"
#include "foundation/Registration.h"
#include "shell/Registration.h"

namespace Brell {

void RegisterGame(Engine::Registry& registry)
{
    Engine::RegisterEngine(registry);
    RegisterFoundation(registry);
    RegisterShell(registry);
    registry.components.Add<GameLauncher, ShellCGShowPanel>();
}

} // namespace Brell
