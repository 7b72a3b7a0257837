#include "engine/render/Mesh.h"

#include "base/Format.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Engine {

namespace {

bool IsFinite(Vec3 value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// A vertex as it is stored: glm's vectors are not trivially copyable here.
struct StoredVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(StoredVertex) == 36);

StoredVertex ToStored(const MeshVertex& vertex)
{
    const auto& [p, n, c, uv] = vertex;
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
}

MeshVertex FromStored(const StoredVertex& stored)
{
    const auto& [p, n, c, uv] = stored;
    return {{p[0], p[1], p[2]}, {n[0], n[1], n[2]}, {c[0], c[1], c[2], c[3]}, {uv[0], uv[1]}};
}

} // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
{
    Assign(std::move(vertices), std::move(indices));
}

void Mesh::Assign(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
{
    if (indices.size() % 3 != 0)
        throw DataError(Base::Format("a mesh has {0} indices, which make no whole triangles", indices.size()));
    for (const std::uint32_t index : indices) {
        if (index >= vertices.size())
            throw DataError(Base::Format("a mesh refers to vertex {0} of only {1}", index, vertices.size()));
    }
    Bounds bounds;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!IsFinite(vertices[i].position) || !IsFinite(vertices[i].normal))
            throw DataError(Base::Format("vertex {0} of a mesh is not finite", i));
        if (i == 0)
            bounds = {vertices[i].position, vertices[i].position};
        else
            bounds.Include(vertices[i].position);
    }
    m_Vertices = std::move(vertices);
    m_Indices = std::move(indices);
    m_Bounds = bounds;
    m_WithoutSides.clear();
}

void Mesh::Append(const Mesh& other, const Mat4& transform)
{
    if (other.m_Vertices.empty())
        return;
    const bool wasEmpty = m_Vertices.empty();
    const auto base = static_cast<std::uint32_t>(m_Vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    m_Vertices.reserve(m_Vertices.size() + other.m_Vertices.size());
    for (MeshVertex vertex : other.m_Vertices) {
        vertex.position = Vec3(transform * Vec4(vertex.position, 1));
        vertex.normal = Normalized(normalMatrix * vertex.normal);
        m_Vertices.push_back(vertex);
        if (wasEmpty && m_Vertices.size() == 1)
            m_Bounds = {vertex.position, vertex.position};
        else
            m_Bounds.Include(vertex.position);
    }
    // A mirror turns clockwise corners anticlockwise; swapping two corners turns them back.
    const bool mirrors = IsMirroring(transform);
    m_Indices.reserve(m_Indices.size() + other.m_Indices.size());
    for (std::size_t i = 0; i < other.m_Indices.size(); i += 3) {
        const std::uint32_t a = other.m_Indices[i] + base;
        const std::uint32_t b = other.m_Indices[i + 1] + base;
        const std::uint32_t c = other.m_Indices[i + 2] + base;
        m_Indices.insert(m_Indices.end(), {a, mirrors ? c : b, mirrors ? b : c});
    }
    m_WithoutSides.clear();
}

void Mesh::Clear()
{
    m_Vertices.clear();
    m_Indices.clear();
    m_Bounds = {};
    m_WithoutSides.clear();
}

float Mesh::SideTolerance(int axis) const
{
    return std::max(1e-4f, 0.01f * m_Bounds.size()[axis]);
}

bool Mesh::IsOnSide(std::size_t first, int axis, bool positive) const
{
    const Vec3 a = m_Vertices[m_Indices[first]].position;
    const Vec3 b = m_Vertices[m_Indices[first + 1]].position;
    const Vec3 c = m_Vertices[m_Indices[first + 2]].position;
    const Vec3 facing = glm::cross(b - a, c - a);
    const float length = glm::length(facing);
    // Nearly along the axis and outwards: a face a little proud of another on the same side counts too.
    if (length <= 0 || (positive ? facing[axis] : -facing[axis]) < 0.99f * length)
        return false;
    const float plane = positive ? m_Bounds.max[axis] : m_Bounds.min[axis];
    const float tolerance = SideTolerance(axis);
    return std::fabs(a[axis] - plane) <= tolerance && std::fabs(b[axis] - plane) <= tolerance &&
           std::fabs(c[axis] - plane) <= tolerance;
}

BoxSides Mesh::SidesFacingAway(Vec3 eye) const
{
    // A triangle on a side may lie off its plane by the tolerance and turn from its axis by up to 8.1 degrees (a
    // sine of 0.141). It faces away from the eye when the eye lies behind its own plane, which holds for every one of
    // them once the eye lies behind the side's plane by more than the tolerance plus a seventh of the reach (the eye's
    // distance from the middle plus the diagonal, which no corner's distance exceeds); 0.16 leaves a margin.
    const float reach = glm::length(eye - m_Bounds.center()) + glm::length(m_Bounds.size());
    BoxSides away = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float margin = SideTolerance(axis) + 0.16f * reach;
        if (eye[axis] < m_Bounds.max[axis] - margin)
            away |= BoxSide(axis, true);
        if (eye[axis] > m_Bounds.min[axis] + margin)
            away |= BoxSide(axis, false);
    }
    return away;
}

std::shared_ptr<const Mesh> Mesh::WithoutSides(BoxSides sides) const
{
    sides &= AllBoxSides;
    for (const auto& [made, mesh] : m_WithoutSides) {
        if (made == sides)
            return mesh;
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(m_Indices.size());
    for (std::size_t first = 0; first + 2 < m_Indices.size(); first += 3) {
        bool hidden = false;
        for (int side = 0; side < 6 && !hidden; ++side)
            hidden = (sides & (1u << side)) != 0 && IsOnSide(first, side / 2, side % 2 == 1);
        if (!hidden)
            kept.insert(kept.end(), m_Indices.begin() + static_cast<std::ptrdiff_t>(first),
                        m_Indices.begin() + static_cast<std::ptrdiff_t>(first + 3));
    }
    // Only the vertices still used, in their order.
    std::vector<std::uint32_t> renumbered(m_Vertices.size(), UINT32_MAX);
    std::vector<MeshVertex> vertices;
    for (std::uint32_t& index : kept) {
        if (renumbered[index] == UINT32_MAX) {
            renumbered[index] = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back(m_Vertices[index]);
        }
        index = renumbered[index];
    }
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(kept));
    m_WithoutSides.emplace_back(sides, mesh);
    return mesh;
}

Data Mesh::ToData() const
{
    std::vector<StoredVertex> stored;
    stored.reserve(m_Vertices.size());
    std::ranges::transform(m_Vertices, std::back_inserter(stored), ToStored);
    return Data::Map{{"vertices", Data::FromArray(stored)}, {"indices", Data::FromArray(m_Indices)}};
}

void Mesh::FromData(const Data& data, AssetSource&)
{
    std::vector<MeshVertex> vertices;
    for (const StoredVertex& stored : data["vertices"].AsArray<StoredVertex>())
        vertices.push_back(FromStored(stored));
    Assign(std::move(vertices), data["indices"].AsArray<std::uint32_t>());
}

bool IsMirroring(const Mat4& transform)
{
    return glm::determinant(glm::mat3(transform)) < 0;
}

} // namespace Engine
