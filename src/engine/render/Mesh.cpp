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
}

void Mesh::Clear()
{
    m_Vertices.clear();
    m_Indices.clear();
    m_Bounds = {};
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
