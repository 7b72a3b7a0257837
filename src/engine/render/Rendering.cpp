/*
 * Keeps both drawing events in a single static and hands out references to them, so that those who
 * listen and those who raise an event meet at the same object; separately, it enters the rendering
 * assets and components in a Registry.
 */
#include "engine/render/Rendering.h"

#include "base/Statics.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

namespace {

struct Events {
    Base::Event<const Camera&, std::vector<const DrawList*>&> drawListSources;
    Base::Event<RenderContext&> afterOpaque;
};

// Being constinit, it is ready before any dynamic initialiser runs, whatever the order of the
// source files.
constinit Base::Static<Events> s_Events;

} // namespace

namespace Rendering {

Base::Event<const Camera&, std::vector<const DrawList*>&>& drawListSources()
{
    return s_Events->drawListSources;
}

Base::Event<RenderContext&>& afterOpaque()
{
    return s_Events->afterOpaque;
}

} // namespace Rendering

void RegisterRendering(Registry& registry)
{
    registry.assets.Add<Texture, Mesh, Material, Sprite, Atlas>();
    registry.components
        .Add<Camera, Light, MeshRenderer, StaticScenery, SpriteRenderer, ParticleEmitter, FollowRig, FollowDriver>();
}

} // namespace Engine
