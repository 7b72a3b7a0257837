#include "foundation/Registration.h"

#include "engine/core/Registry.h"
#include "foundation/net/MailConfig.h"
#include "foundation/pools/ObjectPoolObserver.h"
#include "foundation/scene/ShowFPS.h"

namespace Brell {

void RegisterFoundation(Engine::Registry& registry)
{
    registry.components.Add<ObjectPoolObserver, ShowFPS>();
    registry.assets.Add<MailConfig>();
}

} // namespace Brell
