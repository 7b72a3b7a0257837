/*
 * Fills a registry with the engine's own classes: a few asset kinds are added here, then the same
 * registry passes through the registration function of each topic.
 */
#include "engine/core/Registry.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/CanvasRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"

namespace Engine {

void RegisterEngine(Registry& registry)
{
    registry.assets.Add<Template, Scene, LayerNames, BinaryAsset>();
    RegisterAnimation(registry);
    RegisterAudio(registry);
    RegisterPhysics(registry);
    RegisterCanvas(registry);
    RegisterRendering(registry);
}

} // namespace Engine
