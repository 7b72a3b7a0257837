#include "engine/render/Rendering.h"

#include "base/Statics.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace Engine {

namespace {

struct Events {
    Base::Event<const Camera&, std::vector<const DrawList*>&> drawListSources;
    Base::Event<RenderContext&> afterOpaque;
};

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
}

} // namespace Engine
