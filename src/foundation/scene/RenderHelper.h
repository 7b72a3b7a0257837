#pragma once

#include "foundation/scene/NodeHelper.h"

#include <memory>

namespace Engine {
class Material;
class MeshRenderer;
} // namespace Engine

// How nodes are drawn. For a missing node each does nothing.
namespace Brell::Helper {

// These two reach everything drawn on the node and its active descendants.

// Changes their own copies of their materials, not the shared ones.
void SetRenderQ(NodeRef trans, int renderQueue);
// Sets their sorting order.
void SetSortingLayer(NodeRef trans, int sortingLayer);

// Gives the shared material to what draws the text, if its node has such a component.
void SetTextMeshMat(NodeRef textMesh, std::shared_ptr<const Engine::Material> mat);
// Keeps a mesh that is animated far from its origin from being culled.
void ExpandLocalBounds(Engine::MeshRenderer* renderer);

} // namespace Brell::Helper
