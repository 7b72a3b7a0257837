/*
 * Registers the shell's component classes and its configuration asset in the engine's two separate
 * lists; a component class missing here cannot be named by content.
 */
#include "shell/Registration.h"

#include "engine/core/Registry.h"
#include "shell/LocalBehaviour.h"
#include "shell/SDKConfig.h"
#include "shell/ShellCGShowPanel.h"
#include "shell/audio/SoundButton.h"
#include "shell/diag/EscItem.h"
#include "shell/res/DontDestory.h"

namespace Brell {

void RegisterShell(Engine::Registry& registry)
{
    registry.components.Add<LocalBehaviour, DontDestory, SoundButton, ButtonPlaySound, EscItem, ShellCGShowPanel>();
    registry.assets.Add<SDKConfig>();
}

} // namespace Brell
