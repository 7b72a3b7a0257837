/*
 * Sets the render queue or sorting order across a subtree, the material of a single text node, and
 * the culling bounds of a mesh. Both subtree setters take their list from DrawablesOf, which is
 * empty for a missing node.
 */
#include "foundation/scene/RenderHelper.h"

#include "engine/render/MeshRenderer.h"

namespace Brell::Helper {
namespace {

std::vector<Engine::Drawable*> DrawablesOf(NodeRef node)
{
    return node ? node->GetComponentsInChildren<Engine::Drawable>() : std::vector<Engine::Drawable*>();
}

} // namespace

void SetRenderQ(NodeRef trans, int renderQueue)
{
    for (Engine::Drawable* drawable : DrawablesOf(trans))
        drawable->material()->renderQueue = renderQueue;
}

void SetSortingLayer(NodeRef trans, int sortingLayer)
{
    for (Engine::Drawable* drawable : DrawablesOf(trans))
        drawable->SetSortingOrder(sortingLayer);
}

void SetTextMeshMat(NodeRef textMesh, std::shared_ptr<const Engine::Material> mat)
{
    if (auto* const drawable = textMesh ? textMesh->GetComponent<Engine::Drawable>() : nullptr)
        drawable->SetSharedMaterial(std::move(mat));
}

void ExpandLocalBounds(Engine::MeshRenderer* renderer)
{
    // The box runs from -50 to 50 on each local axis; a mesh animated further out than that can
    // still be culled.
    constexpr float Reach = 50;
    if (renderer)
        renderer->SetLocalBounds({.min = Engine::Vec3(-Reach), .max = Engine::Vec3(Reach)});
}

} // namespace Brell::Helper
