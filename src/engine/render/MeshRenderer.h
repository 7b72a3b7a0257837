#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <optional>

namespace Engine {

// Draws a mesh at its node. All visible copies of one mesh take a single draw call.
class MeshRenderer final : public Drawable {
public:
    static void Describe(Fields<MeshRenderer>& fields);

    const std::shared_ptr<const Mesh>& mesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    // Blended materials cast no shadow either way.
    bool castsShadows() const { return m_CastsShadows; }
    void SetCastsShadows(bool casts) { m_CastsShadows = casts; }

    // The box by which it is culled: the mesh's, unless another has been set.
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& bounds);
    // The same in the world.
    const Bounds& bounds() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<const Mesh> m_Mesh;
    bool m_CastsShadows = true;
    std::optional<Bounds> m_LocalBounds;
    mutable Bounds m_Bounds;
    // The node's transform version for which m_Bounds holds.
    mutable std::optional<std::uint32_t> m_BoundsVersion;
};

// Marks its subtree as scenery that seldom changes: fences, rocks, the ground. The solid meshes in it are merged into
// one for each patch of land, which saves draw calls when there are many different ones. A mesh that moves or changes
// after all simply leaves its patch.
class StaticScenery final : public Component {};

} // namespace Engine
