#include "screens/Registration.h"

#include "engine/core/Registry.h"
#include "screens/CurrencyPage.h"
#include "screens/MainPanel.h"

namespace Brell {

void RegisterScreens(Engine::Registry& registry)
{
    registry.components.Add<MainPanel, CurrencyPage>();
}

} // namespace Brell
