#include "pack/Shapes.h"

#include <gmock/gmock.h>

#include <map>

#include <glm/gtc/matrix_transform.hpp>

namespace Pack {
namespace {

using Engine::Vec3;

Value Shape(std::string_view yaml)
{
    return ReadYaml(yaml, "shape.yaml");
}

// Corners rounded to a grid, so that corners at one place compare equal.
std::array<int, 3> Key(Vec3 p)
{
    const glm::ivec3 cell(glm::round(p * 1000.0f));
    return {cell.x, cell.y, cell.z};
}

// Every edge of a closed surface is shared by two triangles that run along it in opposite directions.
bool IsClosed(const Geometry& geometry)
{
    std::map<std::pair<std::array<int, 3>, std::array<int, 3>>, int> edges;
    for (std::size_t t = 0; t < geometry.indices.size(); t += 3) {
        for (int i = 0; i < 3; ++i) {
            const auto a = Key(geometry.vertices[geometry.indices[t + i]].position);
            const auto b = Key(geometry.vertices[geometry.indices[t + (i + 1) % 3]].position);
            if (a != b)
                ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return true;
}

// For a convex shape about `center`: each triangle's front, and its stored normal, face away from the centre. For a
// ring, away from the nearest point of the circle of that radius about the centre.
bool FacesOutward(const Geometry& geometry, Vec3 center, float ring = 0)
{
    for (std::size_t t = 0; t < geometry.indices.size(); t += 3) {
        const auto& a = geometry.vertices[geometry.indices[t]];
        const auto& b = geometry.vertices[geometry.indices[t + 1]];
        const auto& c = geometry.vertices[geometry.indices[t + 2]];
        const Vec3 front = glm::cross(b.position - a.position, c.position - a.position);
        Vec3 middle = (a.position + b.position + c.position) / 3.0f - center;
        if (ring > 0)
            middle -= glm::normalize(Vec3(middle.x, 0, middle.z)) * ring;
        if (glm::length(front) < 1e-9f)
            continue;
        if (glm::dot(front, middle) <= 0 || glm::dot(a.normal, middle) <= 0)
            return false;
    }
    return true;
}

TEST(ShapesTest, SolidsAreClosedAndFaceOutwardEvenWhenMirrored)
{
    struct Case {
        std::string_view yaml;
        int triangles;
    };
    const Case cases[] = {
        {"{box: [1, 2, 3]}", 12},
        {"{box: [1, 1, 1], bevel: 0.1}", 44},
        {"{box: [1, 1, 1], taper: [0.5, 0.5]}", 12},
        {"{cylinder: [0.5, 1]}", 10 * 2 + 2 * 8},
        {"{cylinder: [0.5, 1], top: 0.2, bevel: 0.05, sides: 6, axis: x}", 6 * 2 * 3 + 2 * 4},
        {"{cone: [0.5, 1]}", 8 + 6},
        {"{sphere: 0.5, sides: 8}", 8 * 2 + 8 * 2 * 2},
        {"{sphere: [1, 0.5, 1], sides: 6}", -1},
        {"{dome: 1}", -1},
        {"{roof: [2, 1, 1]}", 8},
        {"{lathe: [[0.3, 0], [0.5, 0.5], [0.2, 1]], sides: 8}", 8 * 4 + 2 * 6},
        {"{torus: [1, 0.3], sides: 12}", 12 * 6 * 2},
        {"{gear: [1, 0.2], sides: 6}", -1},
        {"{beam: [[0, 0, -0.25], [0, 0, 0.25]], thick: 0.2}", 4 * 2 + 2 * 2},
    };
    const Palette palette;
    for (const Case& test : cases) {
        for (const bool mirrored : {false, true}) {
            Geometry geometry;
            const Engine::Mat4 transform =
                glm::scale(glm::translate(Engine::Mat4(1), Vec3(2, 0, 0)), Vec3(mirrored ? -1 : 1, 1, 1));
            AddShape(geometry, Shape(test.yaml), transform, palette, {});
            if (test.triangles >= 0) {
                EXPECT_EQ(geometry.triangleCount(), test.triangles) << test.yaml;
            }
            EXPECT_TRUE(IsClosed(geometry)) << test.yaml;
            // A dome stands on its base, and a lathe as its outline is written.
            const std::string_view yaml = test.yaml;
            const float middle = yaml.starts_with("{dome") ? 0.01f : yaml.starts_with("{lathe") ? 0.5f : 0;
            const Vec3 center(2, middle, 0);
            const float ring = yaml.starts_with("{torus") ? 1.0f : 0.0f;
            EXPECT_TRUE(FacesOutward(geometry, center, ring)) << test.yaml << (mirrored ? " mirrored" : "");
        }
    }
}

TEST(ShapesTest, WithoutItsUndersideAShapeLeavesOutOnlyTheFacesThatLookSteeplyDown)
{
    struct Case {
        std::string_view yaml;
        int triangles;
    };
    // A bevelled box keeps its lower cuts, which look down at 45 degrees, and a sphere its lower band; a dome loses its
    // base.
    const Case cases[] = {
        {"{box: [1, 2, 3], underside: false}", 10},
        {"{box: [1, 1, 1], bevel: 0.1, underside: false}", 42},
        {"{cylinder: [0.5, 1], underside: false}", 10 * 2 + 8},
        {"{sphere: 0.5, sides: 6, underside: false}", 6 + 6 * 2},
        {"{dome: 1, sides: 8, underside: false}", 8 * 2 + 8},
        {"{box: [1, 2, 3], underside: true}", 12},
    };
    const Palette palette;
    for (const Case& test : cases) {
        Geometry geometry;
        AddShape(geometry, Shape(test.yaml), Engine::Mat4(1), palette, {});
        EXPECT_EQ(geometry.triangleCount(), test.triangles) << test.yaml;
    }
    // Down is where the shape lies: a box on its side loses the side that now looks down, and nothing else.
    Geometry turned;
    const Engine::Mat4 onItsSide = glm::rotate(Engine::Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
    AddShape(turned, Shape("{box: [1, 2, 3], underside: false}"), onItsSide, palette, {});
    EXPECT_EQ(turned.triangleCount(), 10);
    for (const auto& vertex : turned.vertices)
        EXPECT_GT(vertex.normal.y, -0.5f);
}

TEST(ShapesTest, AConcaveOutlineExtrudesIntoAClosedSolid)
{
    Geometry geometry;
    // An L, whose inner corner a fan from the first point would cut wrongly.
    AddShape(geometry, Shape("{extrude: [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]], depth: 0.5}"),
             Engine::Mat4(1), Palette(), {});
    EXPECT_EQ(geometry.triangleCount(), 6 * 2 + 2 * 4);
    EXPECT_TRUE(IsClosed(geometry));
    for (const auto& vertex : geometry.vertices)
        EXPECT_FALSE(vertex.position.x > 1.001f && vertex.position.y > 1.001f);
}

// A plane whose ends are fully round (round is half its width or depth, or both) is a pill or a disc.
TEST(ShapesTest, APlaneWithFullyRoundEndsKeepsItsSizeAndArea)
{
    struct Case {
        std::string_view yaml;
        float width, depth, area;
    };
    constexpr float Pi = 3.14159265f;
    const Case cases[] = {
        {"{plane: [2, 1], round: 0.5}", 2, 1, 1 + 0.25f * Pi},
        {"{plane: [1, 3], round: 0.5}", 1, 3, 2 + 0.25f * Pi},
        {"{plane: [1, 1], round: 0.5}", 1, 1, 0.25f * Pi},
        {"{plane: [2, 1], round: 0.8}", 2, 1, 1 + 0.25f * Pi},
        {"{plane: [2, 1], round: 0.2}", 2, 1, 2 - (4 - Pi) * 0.04f},
    };
    for (const Case& test : cases) {
        Geometry geometry;
        ASSERT_NO_THROW(AddShape(geometry, Shape(test.yaml), Engine::Mat4(1), Palette(), {})) << test.yaml;
        ASSERT_GT(geometry.triangleCount(), 0) << test.yaml;
        Vec3 low(1e9f), high(-1e9f);
        for (const auto& vertex : geometry.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        EXPECT_NEAR(high.x - low.x, test.width, 1e-4f) << test.yaml;
        EXPECT_NEAR(high.z - low.z, test.depth, 1e-4f) << test.yaml;
        float area = 0;
        for (std::size_t t = 0; t < geometry.indices.size(); t += 3) {
            const Vec3 a = geometry.vertices[geometry.indices[t]].position;
            const Vec3 b = geometry.vertices[geometry.indices[t + 1]].position;
            const Vec3 c = geometry.vertices[geometry.indices[t + 2]].position;
            const float twice = glm::length(glm::cross(b - a, c - a));
            EXPECT_GT(twice, 1e-7f) << test.yaml << ": a triangle with no area";
            area += twice / 2;
        }
        // Each quarter circle is drawn with a few straight steps, so the area falls a little short of the true one.
        EXPECT_NEAR(area, test.area, 0.03f * test.area) << test.yaml;
    }
}

TEST(ShapesTest, ShapesTakeTheirColourAndStandOnTheirPoint)
{
    Palette palette;
    palette.Add("bark", Value::Text("#806040"));
    palette.Add("leaf", Value::Text("#40a040"));
    Geometry geometry;
    AddShape(geometry, Shape("{box: [1, 2, 1], on: [0, 5, 0], fade: leaf}"), Engine::Mat4(1), palette,
             {palette.Read(Value::Text("bark"))});
    float low = 10;
    for (const auto& vertex : geometry.vertices) {
        low = std::min(low, vertex.position.y);
        const bool bottom = vertex.position.y < 0.5f;
        EXPECT_EQ(vertex.color, bottom ? Engine::Color32(0x80, 0x60, 0x40) : Engine::Color32(0x40, 0xa0, 0x40));
    }
    EXPECT_FLOAT_EQ(low, 0);
    EXPECT_THROW(AddShape(geometry, Shape("{box: [1, 2]}"), Engine::Mat4(1), palette, {}), ContentError);
    EXPECT_THROW(AddShape(geometry, Shape("{box: [1, 1, 1], color: plum}"), Engine::Mat4(1), palette, {}),
                 ContentError);
}

} // namespace
} // namespace Pack
