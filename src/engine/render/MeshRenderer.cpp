/*
 * Picks the mesh that stands for a node once hidden or averted sides are left out, and merges
 * still scenery into patches. Trimmed meshes and world bounds are made on demand and cached, so a
 * setter must invalidate what it affects. A StaticScenery records the transform version, mesh and
 * material of each renderer it merges; patches() compares these on every call and rebuilds all
 * patches when one differs. Enabling or disabling a renderer only marks the scenery, so many
 * changes cost one merge.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/SceneLists.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <map>
#include <tuple>

namespace Engine {

void MeshRenderer::Describe(Fields<MeshRenderer>& fields)
{
    fields.Inherit<Drawable>().Add("mesh", &MeshRenderer::m_Mesh).Add("castsShadows", &MeshRenderer::m_CastsShadows);
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh)
{
    m_Mesh = std::move(mesh);
    m_BoundsVersion.reset();
    m_IsDrawnMeshStale = true;
    // MeshSeenFrom compares only the set of sides, so a copy cut from the old mesh would otherwise
    // still match.
    m_SeenMesh.reset();
}

void MeshRenderer::SetHiddenSides(BoxSides sides)
{
    sides &= AllBoxSides;
    if (sides == m_HiddenSides)
        return;
    m_HiddenSides = sides;
    m_IsDrawnMeshStale = true;
}

const std::shared_ptr<const Mesh>& MeshRenderer::drawnMesh() const
{
    if (m_HiddenSides == 0)
        return m_Mesh;
    if (m_IsDrawnMeshStale) {
        m_DrawnMesh = m_HiddenSides == AllBoxSides || !m_Mesh ? nullptr : m_Mesh->WithoutSides(m_HiddenSides);
        m_IsDrawnMeshStale = false;
    }
    return m_DrawnMesh;
}

const std::shared_ptr<const Mesh>& MeshRenderer::MeshSeenFrom(Vec3 eye) const
{
    // Back faces of a double-sided material can be seen, so its sides must stay.
    if (!m_TrimsFacesAway || !m_Mesh || m_HiddenSides == AllBoxSides || activeMaterial().doubleSided)
        return drawnMesh();
    const Vec3 localEye(glm::inverse(node().worldMatrix()) * Vec4(eye, 1));
    // With -y hidden (4) and -x facing away (1) the set is 5; one copy then lacks both sides.
    const BoxSides sides = m_HiddenSides | m_Mesh->SidesFacingAway(localEye);
    if (sides == m_HiddenSides)
        return drawnMesh();
    if (!m_SeenMesh || sides != m_SeenSides) {
        m_SeenMesh = m_Mesh->WithoutSides(sides);
        m_SeenSides = sides;
    }
    return m_SeenMesh;
}

Bounds MeshRenderer::localBounds() const
{
    if (m_LocalBounds)
        return *m_LocalBounds;
    return m_Mesh ? m_Mesh->bounds() : Bounds{};
}

void MeshRenderer::SetLocalBounds(const Bounds& bounds)
{
    m_LocalBounds = bounds;
    m_BoundsVersion.reset();
}

const Bounds& MeshRenderer::bounds() const
{
    const std::uint32_t version = node().transformVersion();
    if (m_BoundsVersion != version) {
        m_Bounds = localBounds().Transformed(node().worldMatrix());
        m_BoundsVersion = version;
    }
    return m_Bounds;
}

void MeshRenderer::OnEnable()
{
    SceneLists::Get().meshes.Add(*this);
    if (auto* scenery = node().GetComponentInParent<StaticScenery>())
        scenery->MarkChanged();
}

void MeshRenderer::OnDisable()
{
    SetHiddenSides(0);
    m_TrimsFacesAway = false;
    SceneLists::Get().meshes.Remove(*this);
    if (m_IsMerged) {
        if (auto* scenery = node().GetComponentInParent<StaticScenery>())
            scenery->MarkChanged();
    }
}

void StaticScenery::OnEnable()
{
    SceneLists::Get().sceneries.push_back(this);
    m_IsStale = true;
}

void StaticScenery::OnDisable()
{
    RemoveFrom(SceneLists::Get().sceneries, this);
    Release();
}

void StaticScenery::Release()
{
    for (const Member& member : m_Members) {
        if (MeshRenderer* renderer = member.renderer.get())
            renderer->m_IsMerged = false;
    }
    m_Members.clear();
    m_Patches.clear();
    m_IsStale = true;
}

// A patch keeps only lighting, sidedness, shadow casting and queue, so a material with a texture,
// blending, cutting or further passes must stay out. Colour is no bar, since Merge bakes it in.
bool StaticScenery::IsMergeable(const MeshRenderer& renderer) const
{
    const Material& material = renderer.activeMaterial();
    return renderer.isActiveAndEnabled() && !renderer.m_HasLeftScenery && renderer.mesh() &&
           renderer.node().layer() == node().layer() && renderer.mesh()->triangleCount() > 0 &&
           material.blend == Material::Blend::Opaque && !material.texture && !material.isCut && material.passes.empty();
}

const std::vector<StaticScenery::Patch>& StaticScenery::patches()
{
    for (const Member& member : m_Members) {
        const MeshRenderer* renderer = member.renderer.get();
        // A disabled member is not marked as having left, so it can be merged again once enabled.
        if (!renderer || !renderer->isActiveAndEnabled()) {
            m_IsStale = true;
            continue;
        }
        if (renderer->node().transformVersion() != member.transformVersion || renderer->mesh().get() != member.mesh ||
            &renderer->activeMaterial() != member.material || renderer->node().layer() != node().layer()) {
            // Nothing clears this flag: a renderer that changed once stays out, so one that moves
            // each frame causes a single merge, not one a frame.
            member.renderer->m_HasLeftScenery = true;
            m_IsStale = true;
        }
    }
    // Merging waits until the loop is over, because Release empties the list it walks.
    if (m_IsStale)
        Merge();
    return m_Patches;
}

void StaticScenery::Merge()
{
    Release();
    // Must follow Release, which sets the flag.
    m_IsStale = false;

    using Key = std::tuple<int, int, bool, bool, bool, int>;
    std::map<Key, std::shared_ptr<Mesh>> merged;
    for (MeshRenderer* renderer : node().GetComponentsInChildren<MeshRenderer>()) {
        if (!IsMergeable(*renderer))
            continue;
        const Material& material = renderer->activeMaterial();
        const Vec3 center = renderer->bounds().center();
        // floor keeps cells equal across zero: with 24 m patches, x = -5 falls in cell -1 and x =
        // 5 in cell 0, where a plain cast would give 0 for both. The centre alone decides, so a
        // large mesh may reach beyond its cell.
        const Key key{static_cast<int>(std::floor(center.x / PatchSize)),
                      static_cast<int>(std::floor(center.z / PatchSize)),
                      material.lit,
                      material.doubleSided,
                      renderer->castsShadows(),
                      material.queue()};
        auto& mesh = merged[key];
        if (!mesh)
            mesh = std::make_shared<Mesh>();

        if (material.color == Color::White) {
            // The world matrix goes into the vertices, which is why a member that moves makes the
            // patches stale.
            mesh->Append(*renderer->mesh(), renderer->node().worldMatrix());
        } else {
            // The material's colour is baked into the merged vertices.
            const Mesh& source = *renderer->mesh();
            std::vector<MeshVertex> vertices(source.vertices().begin(), source.vertices().end());
            for (MeshVertex& vertex : vertices)
                vertex.color = Color32(vertex.color.ToColor() * material.color);
            const Mesh tinted(std::move(vertices), {source.indices().begin(), source.indices().end()});
            mesh->Append(tinted, renderer->node().worldMatrix());
        }
        renderer->m_IsMerged = true;
        m_Members.push_back({Base::Handle<MeshRenderer>(renderer), renderer->node().transformVersion(),
                             renderer->mesh().get(), &material});
    }
    for (auto& [key, mesh] : merged) {
        const auto& [x, z, lit, doubleSided, castsShadows, queue] = key;
        m_Patches.push_back({mesh, mesh->bounds(), lit, doubleSided, castsShadows, queue});
    }
}

} // namespace Engine
