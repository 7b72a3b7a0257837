#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/Color32.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine {

// Sides of a box, one bit each: -x, +x, -y, +y, -z, +z.
using BoxSides = std::uint8_t;
constexpr BoxSides AllBoxSides = 0x3f;
// Axis 0, 1 or 2 for x, y or z.
constexpr BoxSides BoxSide(int axis, bool positive)
{
    return static_cast<BoxSides>(1u << (axis * 2 + (positive ? 1 : 0)));
}

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Color32 color;
    Vec2 uv{0};

    bool operator==(const MeshVertex&) const = default;
};

// Indexed, vertex-coloured triangles. The corners a, b, c of a triangle run clockwise when seen from its front, which
// is the side that cross(b - a, c - a) points to. Leave a mesh alone once it has been drawn: the renderer keeps a copy.
class Mesh final : public Asset {
public:
    Mesh() = default;
    // Throws DataError unless the indices make whole triangles of existing vertices at finite positions.
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    std::span<const MeshVertex> vertices() const { return m_Vertices; }
    std::span<const std::uint32_t> indices() const { return m_Indices; }
    int triangleCount() const { return static_cast<int>(m_Indices.size() / 3); }
    const Bounds& bounds() const { return m_Bounds; }

    // Adds a copy of another mesh, moved by `transform`, which may mirror it.
    void Append(const Mesh& other, const Mat4& transform);
    // Keeps its memory.
    void Clear();

    // A copy without the triangles that lie flat on those sides of its bounds and face out of them: what is left to
    // draw where something else covers those sides closely. Made once for each set of sides and kept with the mesh.
    std::shared_ptr<const Mesh> WithoutSides(BoxSides sides) const;
    // The sides of its bounds whose triangles, as WithoutSides takes them, all face away from an eye at that point of
    // the mesh's space, so that no ray from it meets their fronts. A side seen at a grazing angle does not count.
    BoxSides SidesFacingAway(Vec3 eye) const;

    Data ToData() const override;
    void FromData(const Data& data, AssetSource& source) override;

private:
    // How far from its side's plane a triangle may lie and still count as on it.
    float SideTolerance(int axis) const;

    void Assign(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    // Whether the triangle that starts at that index lies flat on the side, facing out.
    bool IsOnSide(std::size_t first, int axis, bool positive) const;

    std::vector<MeshVertex> m_Vertices;
    std::vector<std::uint32_t> m_Indices;
    Bounds m_Bounds;
    mutable std::vector<std::pair<BoxSides, std::shared_ptr<const Mesh>>> m_WithoutSides;
};

// Whether a transform turns things inside out.
bool IsMirroring(const Mat4& transform);

} // namespace Engine
