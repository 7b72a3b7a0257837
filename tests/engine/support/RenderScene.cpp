/*
 * Builds simple meshes and a small scene for render tests. The mesh makers collect their faces
 * through AddQuad, which gives each face vertices of its own, so that normals are not shared
 * across edges and the shading stays flat. AddModel puts a mesh on a new node, and BuildToyYard
 * places a fixed set of them.
 */
#include "engine/support/RenderScene.h"

#include "engine/render/Camera.h"

#include <cmath>
#include <numbers>

namespace Testing {

using namespace Engine;

namespace {

// Adds the quad from `corner` along `u` and `v`; its front is the side cross(u, v) points to.
void AddQuad(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, Vec3 corner, Vec3 u, Vec3 v,
             Color32 color)
{
    // Taken before the vertices are added, so that the indices count from this quad's first
    // corner. Both triangles turn the same way, from u towards v, in agreement with the normal.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const Vec3 normal = Normalized(glm::cross(u, v));
    for (const Vec3& at : {corner, corner + u, corner + u + v, corner + v})
        vertices.push_back({at, normal, color, {}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

} // namespace

std::shared_ptr<Mesh> BoxMesh(Vec3 size, Color color)
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The corner with the least x, y and z: (-1, 0, -1) for a size of 2, 2, 2. From it, each face
    // orders its two edges so that their cross product points outwards, as z cross x gives +y for
    // the top; swapping them would turn the face inwards.
    const Vec3 low{-size.x / 2, 0, -size.z / 2};
    const Vec3 x{size.x, 0, 0};
    const Vec3 y{0, size.y, 0};
    const Vec3 z{0, 0, size.z};
    AddQuad(vertices, indices, low + y, z, x, color); // top
    AddQuad(vertices, indices, low, x, z, color);     // bottom
    AddQuad(vertices, indices, low, y, x, color);     // front, towards -z
    AddQuad(vertices, indices, low + z, x, y, color); // back
    AddQuad(vertices, indices, low, z, y, color);     // left
    AddQuad(vertices, indices, low + x, y, z, color); // right
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> PlaneMesh(Vec2 size, Color color)
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // z before x makes the front face up; size.y is the depth along z.
    AddQuad(vertices, indices, {-size.x / 2, 0, -size.y / 2}, {0, 0, size.y}, {size.x, 0, 0}, color);
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> CylinderMesh(float radius, float height, Color color, int sides)
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Starts at +z and turns towards +x, so b - a crossed with up points outwards. The radius
    // reaches the corners, and the flat sides lie slightly inside it.
    const auto at = [&](int i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        return Vec3(std::sin(angle) * radius, 0, std::cos(angle) * radius);
    };
    const Vec3 up{0, height, 0};
    for (int i = 0; i < sides; ++i) {
        const Vec3 a = at(i);
        const Vec3 b = at(i + 1);
        AddQuad(vertices, indices, a, b - a, up, color);
        // The lids, as fans.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const Vec3 topNormal{0, 1, 0};
        vertices.push_back({up, topNormal, color, {}});
        vertices.push_back({up + a, topNormal, color, {}});
        vertices.push_back({up + b, topNormal, color, {}});
        vertices.push_back({Vec3(0), -topNormal, color, {}});
        vertices.push_back({b, -topNormal, color, {}});
        vertices.push_back({a, -topNormal, color, {}});
        // The bottom lid lists b before a to face down. Each side adds 10 vertices and 12 indices,
        // so 16 sides make 160 and 192.
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 3, first + 4, first + 5});
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

MeshRenderer& AddModel(std::shared_ptr<const Mesh> mesh, Vec3 position, Node* parent)
{
    Node& node = Node::Create("model", parent);
    node.SetPosition(position);
    MeshRenderer& renderer = node.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    return renderer;
}

Camera& AddYardCamera(Vec3 aim, float distance)
{
    Node& node = Node::Create("camera");
    node.SetTag(Camera::MainTag);
    node.SetEulerAngles({50, 0, 0});
    // The angles must be set first, because forward() depends on them. With the defaults the
    // camera stands near (0, 18.4, -15.4).
    node.SetPosition(aim - node.forward() * distance);
    Camera& camera = node.AddComponent<Camera>();
    camera.SetPerspective(30);
    // The aim has to lie between these distances from the camera to be in the picture.
    camera.SetClipRange(1, 200);
    return camera;
}

void BuildToyYard()
{
    // Sunk by its own height, so that its top is y = 0, where the other models stand.
    AddModel(BoxMesh({80, 0.2f, 80}, Color::FromBytes(122, 196, 84)), {0, -0.2f, 0}).SetCastsShadows(false);
    // Its thickness lifts its top off the grass; two faces at one height would flicker.
    AddModel(BoxMesh({4, 0.05f, 3}, Color::FromBytes(232, 204, 140)), {3, 0, -1});
    AddModel(BoxMesh({2, 2, 2}, Color::FromBytes(226, 84, 64)), {-2.5f, 0, 0});
    AddModel(BoxMesh({1.2f, 1.2f, 1.2f}, Color::FromBytes(70, 140, 230)), {0.5f, 0, 2});
    AddModel(BoxMesh({1, 0.6f, 1}, Color::FromBytes(250, 200, 60)), {2.5f, 0, -2});
    AddModel(CylinderMesh(0.6f, 2.5f, Color::FromBytes(150, 96, 60)), {3.5f, 0, 2.5f});
    AddModel(CylinderMesh(0.9f, 0.8f, Color::FromBytes(240, 240, 235)), {-0.5f, 0, -3});
    AddModel(CylinderMesh(0.4f, 3, Color::FromBytes(120, 90, 200), 10), {-4.5f, 0, 3});
}

} // namespace Testing
