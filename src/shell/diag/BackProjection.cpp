/*
 * Hooks a draw of the tagged material pass into the engine's after-opaque stage, from Create until
 * destruction.
 */
#include "shell/diag/BackProjection.h"

#include "engine/render/Rendering.h"

namespace Brell::CustomRender {

void BackProjectionPass::Execute(Engine::RenderContext& context)
{
    context.DrawPass(m_BackProjectionTag);
}

BackProjection::~BackProjection()
{
    // The pass exists only after Create, so it also tells whether the callback was added and has
    // to be removed.
    if (m_BackProjectionPass)
        Engine::Rendering::afterOpaque().Remove({this, &BackProjection::AddRenderPasses});
}

void BackProjection::Create()
{
    if (m_BackProjectionPass)
        return;
    m_BackProjectionPass = std::make_unique<BackProjectionPass>();
    Engine::Rendering::afterOpaque().Add({this, &BackProjection::AddRenderPasses});
}

void BackProjection::AddRenderPasses(Engine::RenderContext& context)
{
    if (m_BackProjectionPass)
        m_BackProjectionPass->Execute(context);
}

} // namespace Brell::CustomRender
