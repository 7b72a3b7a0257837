#include "engine/core/Registry.h"

#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"

namespace Engine {

void RegisterEngine(Registry& registry)
{
    registry.assets.Add<Template, Scene, LayerNames, BinaryAsset>();
}

} // namespace Engine
