/*
 * Registers the camera follow component with the engine's registry of component types.
 */
#include "world/camera/CameraRegistration.h"

#include "engine/core/Registry.h"
#include "world/camera/CameraFollowTarget.h"

namespace Brell {

void RegisterWorldCamera(Engine::Registry& registry)
{
    registry.components.Add<CameraFollowTarget>();
}

} // namespace Brell
