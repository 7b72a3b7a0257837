#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

// Draws a mesh at its node. All visible copies of one mesh take a single draw call.
class MeshRenderer final : public Drawable {
public:
    static void Describe(Fields<MeshRenderer>& fields);

    const std::shared_ptr<const Mesh>& mesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    // Sides of the mesh's bounds that something else covers closely: the triangles that lie flat on them are not
    // drawn, though the whole mesh still casts its shadow; with all six nothing is drawn and nothing casts one. A
    // renderer that is disabled forgets them, so that a pooled copy comes back whole.
    BoxSides hiddenSides() const { return m_HiddenSides; }
    void SetHiddenSides(BoxSides sides);
    // What is drawn: the mesh less its hidden sides; null when nothing is.
    const std::shared_ptr<const Mesh>& drawnMesh() const;
    // Whether a camera also leaves out the sides of the mesh's bounds that face away from it (see
    // Mesh::SidesFacingAway): for the many small boxes of goods in piles, whose faces lie on their bounds. Forgotten as
    // the hidden sides are.
    bool trimsFacesAway() const { return m_TrimsFacesAway; }
    void SetTrimsFacesAway(bool trims) { m_TrimsFacesAway = trims; }
    // What a camera at that point of the world draws: the drawn mesh, less the sides that face away from the eye when
    // it trims them; null when nothing is drawn. Good until it is asked again.
    const std::shared_ptr<const Mesh>& MeshSeenFrom(Vec3 eye) const;

    // Blended materials cast no shadow either way.
    bool castsShadows() const { return m_CastsShadows; }
    void SetCastsShadows(bool casts) { m_CastsShadows = casts; }

    // The box by which it is culled: the mesh's, unless another has been set.
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& bounds);
    // The same in the world.
    const Bounds& bounds() const;

    // Whether a StaticScenery draws it as part of a merged patch.
    bool isMerged() const { return m_IsMerged; }

private:
    friend class StaticScenery;

    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<const Mesh> m_Mesh;
    BoxSides m_HiddenSides = 0;
    // The mesh less its hidden sides, made when first drawn.
    mutable std::shared_ptr<const Mesh> m_DrawnMesh;
    mutable bool m_IsDrawnMeshStale = false;
    bool m_TrimsFacesAway = false;
    // The drawn mesh less the sides that faced away from the last eye, and which sides it leaves out.
    mutable std::shared_ptr<const Mesh> m_SeenMesh;
    mutable BoxSides m_SeenSides = 0;
    bool m_CastsShadows = true;
    bool m_IsMerged = false;
    // It moved or changed while merged, and is no longer scenery.
    bool m_HasLeftScenery = false;
    std::optional<Bounds> m_LocalBounds;
    mutable Bounds m_Bounds;
    // The node's transform version for which m_Bounds holds.
    mutable std::optional<std::uint32_t> m_BoundsVersion;
};

// Marks its subtree as scenery that seldom changes: fences, rocks, the ground. The solid, untextured, uncut meshes in
// it that share its node's layer are merged into one for each patch of land, which saves draw calls when there are many
// different ones. A mesh that moves or changes after all simply leaves its patch.
class StaticScenery final : public Component {
public:
    // The side of a patch of land, in metres.
    static constexpr float PatchSize = 24;

    struct Patch {
        std::shared_ptr<const Mesh> mesh;
        // In the world, as the mesh is.
        Bounds bounds;
        bool lit = true;
        bool doubleSided = false;
        bool castsShadows = true;
        int queue = Material::OpaqueQueue;
    };

    // Brings the patches up to date with the subtree.
    const std::vector<Patch>& patches();
    // Merges anew before the next frame is drawn; enabling and disabling a mesh below does this already.
    void MarkChanged() { m_IsStale = true; }

private:
    struct Member {
        Base::Handle<MeshRenderer> renderer;
        std::uint32_t transformVersion;
        const Mesh* mesh;
        const Material* material;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Release();
    void Merge();
    bool IsMergeable(const MeshRenderer& renderer) const;

    std::vector<Member> m_Members;
    std::vector<Patch> m_Patches;
    bool m_IsStale = true;
};

} // namespace Engine
