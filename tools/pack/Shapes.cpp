/*
 * Turns one written shape description into triangles appended to a Geometry. Build picks a builder
 * by the key it finds, and the builder fills a Solid with flat polygons around the origin, each
 * with a rough outward direction. AddShape then roughens, offsets, colours and places those
 * polygons, and smooths their normals if asked. Builders may list corners in either turning
 * direction, because AddShape compares each polygon with its outward direction and reverses it
 * where needed. Apart from what they append to their Solid or Geometry argument, the functions
 * keep no state, so equal input gives equal output.
 */
#include "pack/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/Format.h"
#include "pack/Scope.h"

namespace Pack {
namespace {

using Engine::Color;
using Engine::Mat4;
using Engine::Vec2;
using Engine::Vec3;

constexpr float Pi = 3.14159265358979f;

// One polygon of a shape before it is placed: its corners in order, the side it faces, and a colour for each corner.
struct Face {
    // AddShape takes the normal from the first three corners and fans the triangles out from the
    // first one. A face therefore has to be convex and about flat, and its first three corners
    // must not lie on one line.
    std::vector<Vec3> corners;
    // Only its sign against the computed normal counts, so builders leave it at whatever length
    // falls out of their sums.
    Vec3 outward;
    // One colour for the whole face; corners come to differ only through `fade` in AddShape.
    Color color;
    bool isCap = false;
};

// The faces of one shape in its own space, about the origin, standing along y.
struct Solid {
    std::vector<Face> faces;

    void Add(std::vector<Vec3> corners, Vec3 outward, Color color, bool isCap = false)
    {
        faces.push_back({std::move(corners), outward, color, isCap});
    }
};

float Number(const Value& shape, std::string_view key, float fallback)
{
    const Value* value = shape.Find(key);
    return value ? static_cast<float>(value->AsNumber()) : fallback;
}

// The range check reports through `value`, which is null when the key is absent. Each caller's
// fallback lies between `least` and Most, so the check can fail only for a written number; a new
// caller has to keep to that.
int Count(const Value& shape, std::string_view key, int fallback, int least)
{
    constexpr int Most = 256;
    const Value* value = shape.Find(key);
    const int count = value ? value->AsInt() : fallback;
    if (count < least || count > Most)
        value->Fail(Base::Format("'{0}' is from {1} to {2}", key, least, Most));
    return count;
}

std::vector<float> Numbers(const Value& value, std::size_t count, std::string_view form)
{
    // A single number stands for three equal ones, so `box: 2` reads as {2, 2, 2}. Forms with two
    // numbers get no such shorthand.
    if (value.isNumber() && count == 3) {
        const auto n = static_cast<float>(value.AsNumber());
        return {n, n, n};
    }
    const Value::List& items = value.AsList();
    if (items.size() != count)
        value.Fail(Base::Format("expected {0}", form));
    std::vector<float> numbers;
    for (const Value& item : items) {
        numbers.push_back(static_cast<float>(item.AsNumber()));
        // Tested after the conversion to float, so a number such as 1e40, finite as a double, is
        // refused too.
        if (!std::isfinite(numbers.back()))
            item.Fail("a size is a finite number");
    }
    return numbers;
}

// Reads a list of pairs and leaves their meaning to the caller: (radius, height) for a lathe, (x,
// y) for an extrusion, (x, z) for a flat polygon. `least` is 2 for an open profile and 3 for a
// closed outline.
std::vector<Vec2> Outline(const Value& value, std::size_t least)
{
    std::vector<Vec2> points;
    for (const Value& point : value.AsList()) {
        const std::vector<float> xy = Numbers(point, 2, "a point [a, b]");
        points.emplace_back(xy[0], xy[1]);
    }
    if (points.size() < least)
        value.Fail(Base::Format("an outline has at least {0} points", least));
    return points;
}

// A box whose edges are cut at 45 degrees by `bevel`, and whose top is scaled by `taper`.
void Box(Solid& solid, Vec3 half, float bevel, Vec2 taper, Color color)
{
    // Staying below the smallest half size keeps some of each main face: with half sizes 1, 1 and
    // 0.5 the bevel is at most 0.475.
    bevel = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}) * 0.95f);
    // The three points where the faces about one corner end.
    const auto point = [&](Vec3 sign, int axis) {
        Vec3 p = half;
        // The named axis keeps its full extent and the other two are pulled in. With half sizes of
        // 1 and a bevel of 0.2, the corner (1, 1, 1) gives (1, 0.8, 0.8) for axis 0 and (0.8, 1,
        // 0.8) for axis 1.
        for (int i = 0; i < 3; ++i) {
            if (i != axis)
                p[i] -= bevel;
        }
        p *= sign;
        // The taper comes after the bevel, so at the top the cut edges shrink along with the faces
        // and all pieces still meet in the same points.
        if (sign.y > 0) {
            p.x *= taper.x;
            p.z *= taper.y;
        }
        return p;
    };
    // The three bits of the corner number choose the signs of x, y and z: corner 5 has bits 1 and
    // 4 set and gives (1, -1, 1).
    const auto sign = [](int corner) { return Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1); };
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            std::vector<Vec3> corners;
            // The two axes that span this face. The four sign pairs below walk around it, so the
            // corners form a loop and not a bow tie.
            const int a = (axis + 1) % 3;
            const int b = (axis + 2) % 3;
            for (const Vec2& around : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                Vec3 s(0);
                s[axis] = side;
                s[a] = around.x;
                s[b] = around.y;
                corners.push_back(point(s, axis));
            }
            Vec3 outward(0);
            outward[axis] = side;
            solid.Add(std::move(corners), outward, color);
        }
    }
    // With no bevel the three points about a corner coincide, and the edge and corner faces would
    // have no area and no normal. A sharp box has 6 faces; a bevelled one has 6 + 12 + 8 = 26.
    if (bevel <= 0)
        return;
    // The cut edges: for each pair of axes, the two points at each end of the edge.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            // The axis numbers add up to 3, so this is the one that is neither `a` nor `b`: for 0
            // and 2 it is 1.
            const int along = 3 - a - b;
            for (const Vec2& signs : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                Vec3 low(0);
                low[a] = signs.x;
                low[b] = signs.y;
                low[along] = -1;
                Vec3 high = low;
                high[along] = 1;
                // Goes across the cut at the low end and back across it at the high end, which
                // keeps the four points in order around the strip.
                std::vector<Vec3> corners = {point(low, a), point(low, b), point(high, b), point(high, a)};
                Vec3 outward(0);
                outward[a] = signs.x;
                outward[b] = signs.y;
                solid.Add(std::move(corners), outward, color);
            }
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 s = sign(corner);
        solid.Add({point(s, 0), point(s, 1), point(s, 2)}, s, color);
    }
}

// An outline of (radius, height) pairs spun about y. A radius of 0 closes the shape at that end.
void Lathe(Solid& solid, const std::vector<Vec2>& profile, int sides, Color color, Color cap, bool capEnds)
{
    // Side 0 lies on +z. `side` may equal `sides`, which comes round to side 0 again except for
    // float rounding.
    const auto at = [&](Vec2 point, int side) {
        const float angle = 2 * Pi * static_cast<float>(side) / static_cast<float>(sides);
        return Vec3(std::sin(angle) * point.x, point.y, std::cos(angle) * point.x);
    };
    // The profile has to run upwards along its outer side for the normal to point out: from (1,
    // -1) to (1, 1) it is (2, 0), away from the axis. The same piece run downwards would give (-2,
    // 0) and turn its faces inwards.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2& a = profile[i];
        const Vec2& b = profile[i + 1];
        // The outward normal of the piece in the (radius, height) plane.
        const Vec2 normal(b.y - a.y, a.x - b.x);
        for (int side = 0; side < sides; ++side) {
            std::vector<Vec3> corners;
            corners.push_back(at(a, side));
            // At radius 0 the points for `side` and `side + 1` are the same, so only one is kept.
            // The quad becomes a triangle, and a piece with both ends on the axis is left with two
            // points and dropped below.
            if (a.x > 0)
                corners.push_back(at(a, side + 1));
            if (b.x > 0)
                corners.push_back(at(b, side + 1));
            corners.push_back(at(b, side));
            if (corners.size() < 3)
                continue;
            // The facet is flat between two sides, so its direction is taken halfway between them.
            const float middle = 2 * Pi * (static_cast<float>(side) + 0.5f) / static_cast<float>(sides);
            const Vec3 outward(std::sin(middle) * normal.x, normal.y, std::cos(middle) * normal.x);
            solid.Add(std::move(corners), outward, color);
        }
    }
    if (!capEnds)
        return;
    // The first point of the profile is the bottom end and the last one the top. An end on the
    // axis is already closed and gets no cap.
    for (const bool top : {false, true}) {
        const Vec2 end = top ? profile.back() : profile.front();
        if (end.x <= 0)
            continue;
        std::vector<Vec3> corners;
        corners.reserve(static_cast<std::size_t>(sides));
        for (int side = 0; side < sides; ++side)
            corners.push_back(at(end, side));
        solid.Add(std::move(corners), Vec3(0, top ? 1 : -1, 0), cap, true);
    }
}

void Sphere(Solid& solid, Vec3 radii, int sides, bool upperHalf, Color color, Color cap)
{
    // A whole sphere with 8 sides has 4 rings, so its profile has 5 points at -90, -45, 0, 45 and
    // 90 degrees.
    const int rings = std::max(2, sides / 2);
    std::vector<Vec2> profile;
    const int first = upperHalf ? rings / 2 : 0;
    for (int ring = first; ring <= rings; ++ring) {
        const float angle = Pi * static_cast<float>(ring) / static_cast<float>(rings) - Pi / 2;
        profile.emplace_back(std::cos(angle), std::sin(angle));
    }
    if (upperHalf && profile.front().y != 0)
        profile.insert(profile.begin(), Vec2(1, 0));
    profile.front().x = upperHalf ? 1 : 0;
    // The cosine of a rounded quarter turn need not be exactly 0. Lathe tests for a radius above
    // 0, so without this the pole could become a ring of tiny quads.
    profile.back().x = 0;
    // Lathe makes only round cross-sections, so a unit sphere is built first and then scaled by
    // each radius to give an ellipsoid.
    Solid unit;
    Lathe(unit, profile, sides, color, cap, upperHalf);
    for (Face& face : unit.faces) {
        for (Vec3& corner : face.corners)
            corner *= radii;
        // Normals scale by the inverse of what scales the points; multiplying would tilt them the
        // wrong way on a flattened sphere.
        face.outward /= radii;
        solid.faces.push_back(std::move(face));
    }
}

// Twice the signed area: positive when the outline runs anticlockwise.
float SignedArea(const std::vector<Vec2>& outline)
{
    // For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and 0, which sum to 2.
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

float Cross(Vec2 o, Vec2 a, Vec2 b)
{
    // Positive when the way from `o` over `a` to `b` turns left, 0 when the three lie on one line.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    // Holds only for an anticlockwise triangle. A point on an edge counts as inside, so
    // Triangulate does not cut an ear that another corner touches.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Cuts a simple outline into triangles by clipping ears, so that concave outlines fill correctly.
std::vector<std::array<std::size_t, 3>> Triangulate(std::vector<Vec2> outline)
{
    // Works on indices into the outline, so the triangles returned refer to the caller's points
    // even when the order is reversed below.
    std::vector<std::size_t> left(outline.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    // The ear tests expect an anticlockwise order; a clockwise outline such as the one from Circle
    // is walked backwards.
    if (SignedArea(outline) < 0)
        std::ranges::reverse(left);
    std::vector<std::array<std::size_t, 3>> triangles;
    std::size_t guard = 0;
    // Each pass removes one point or ends the loop. For an anticlockwise square the first pass
    // cuts {3, 0, 1} and leaves 1, 2, 3 for the last triangle.
    while (left.size() > 3 && guard++ < outline.size() * outline.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            const std::size_t a = left[(i + left.size() - 1) % left.size()];
            const std::size_t b = left[i];
            const std::size_t c = left[(i + 1) % left.size()];
            // A corner that bends inwards or lies on a straight line is no ear.
            if (Cross(outline[a], outline[b], outline[c]) <= 0)
                continue;
            const bool empty = std::ranges::none_of(left, [&](std::size_t other) {
                return other != a && other != b && other != c &&
                       Inside(outline[other], outline[a], outline[b], outline[c]);
            });
            if (!empty)
                continue;
            triangles.push_back({a, b, c});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped)
            break;
    }
    // Normally three points remain and make one triangle. If no ear was found, whatever is left is
    // filled as a fan from its first point.
    if (left.size() >= 3) {
        for (std::size_t i = 1; i + 1 < left.size(); ++i)
            triangles.push_back({left[0], left[i], left[i + 1]});
    }
    return triangles;
}

// An outline in the (x, y) plane, `depth` thick along z, centred on z = 0.
void Extrude(Solid& solid, const std::vector<Vec2>& outline, float depth, Color color, Color cap)
{
    const float half = depth / 2;
    const bool anticlockwise = SignedArea(outline) > 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % outline.size()];
        // A repeated point, such as a last one that equals the first, gives an edge with no length
        // and hence no normal.
        if (a == b)
            continue;
        const Vec2 edge = b - a;
        // The edge turned a quarter to the outside: in an anticlockwise outline the bottom edge
        // (1, 0) gives (0, -1).
        const Vec2 normal = anticlockwise ? Vec2(edge.y, -edge.x) : Vec2(-edge.y, edge.x);
        solid.Add({Vec3(a, -half), Vec3(b, -half), Vec3(b, half), Vec3(a, half)}, Vec3(normal, 0), color);
    }
    // The caps are cut into triangles because the outline may be concave, which the fan in
    // AddShape could not fill.
    for (const auto& triangle : Triangulate(outline)) {
        for (const float z : {-half, half}) {
            std::vector<Vec3> corners;
            corners.reserve(triangle.size());
            for (const std::size_t index : triangle)
                corners.emplace_back(outline[index], z);
            solid.Add(std::move(corners), Vec3(0, 0, z > 0 ? 1 : -1), cap, true);
        }
    }
}

// A flat outline on the ground, facing up.
void Flat(Solid& solid, const std::vector<Vec2>& outline, Color color)
{
    for (const auto& triangle : Triangulate(outline)) {
        std::vector<Vec3> corners;
        corners.reserve(triangle.size());
        for (const std::size_t index : triangle)
            corners.emplace_back(outline[index].x, 0, outline[index].y);
        solid.Add(std::move(corners), Vec3(0, 1, 0), color);
    }
}

std::vector<Vec2> Circle(float radius, int sides)
{
    std::vector<Vec2> points;
    for (int side = 0; side < sides; ++side) {
        const float angle = 2 * Pi * static_cast<float>(side) / static_cast<float>(sides);
        points.emplace_back(std::sin(angle) * radius, std::cos(angle) * radius);
    }
    return points;
}

std::vector<Vec2> RoundedRectangle(Vec2 half, float round)
{
    // With `round` at the smaller half size, the shorter sides become half circles.
    round = std::clamp(round, 0.0f, std::min(half.x, half.y));
    if (round <= 0)
        return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    std::vector<Vec2> points;
    constexpr int StepsPerCorner = 4;
    const Vec2 centers[] = {{half.x - round, -half.y + round},
                            {half.x - round, half.y - round},
                            {-half.x + round, half.y - round},
                            {-half.x + round, -half.y + round}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= StepsPerCorner; ++step) {
            // Each corner sweeps a quarter turn in four steps: corner 0, at +x and -y, goes from
            // -90 to 0 degrees, corner 1 from 0 to 90. That makes 20 points, or 16 when a square
            // is fully round and neighbouring arcs share their ends.
            const float angle = Pi / 2 * (static_cast<float>(corner) - 1 + static_cast<float>(step) / StepsPerCorner);
            const Vec2 point = centers[corner] + Vec2(std::cos(angle), std::sin(angle)) * round;
            // A fully round side has no straight part: its two corner arcs meet in one point, kept once.
            if (points.empty() || glm::distance(point, points.back()) > 1e-6f)
                points.push_back(point);
        }
    }
    // The loop compares only with the point before, so the place where the last arc meets the
    // first is checked here.
    if (points.size() > 1 && glm::distance(points.front(), points.back()) <= 1e-6f)
        points.pop_back();
    return points;
}

// The first key found in the order below decides the shape; others after it are not looked at.
// Branches that return early (extrude, plane, disc, polygon, beam) skip the turn by `axis` at the
// end.
Solid Build(const Value& shape, const Palette& palette, Color color)
{
    Solid solid;
    const Value* capValue = shape.Find("cap");
    const Color cap = capValue ? palette.Read(*capValue) : color;
    if (const Value* box = shape.Find("box")) {
        const std::vector<float> size = Numbers(*box, 3, "[width, height, depth]");
        Vec2 taper(1);
        if (const Value* taperValue = shape.Find("taper")) {
            const std::vector<float> t = Numbers(*taperValue, 2, "[x, z]");
            taper = {t[0], t[1]};
        }
        Box(solid, Vec3(size[0], size[1], size[2]) / 2.0f, Number(shape, "bevel", 0), taper, color);
    } else if (const Value* roof = shape.Find("roof")) {
        const std::vector<float> size = Numbers(*roof, 3, "[width, height, depth]");
        const Vec2 half(size[0] / 2, size[2] / 2);
        const float h = size[1] / 2;
        // A prism whose ridge runs along x: an outline in (z, y) extruded along x.
        Solid prism;
        // The outline's first coordinate is z, and the prism's thickness, the width, lies along z
        // until x and z are swapped below. The swap mirrors the corner order, which AddShape puts
        // right from `outward`.
        Extrude(prism, {{-half.y, -h}, {half.y, -h}, {0, h}}, size[0], color, cap);
        for (Face& face : prism.faces) {
            for (Vec3& corner : face.corners)
                corner = Vec3(corner.z, corner.y, corner.x);
            face.outward = Vec3(face.outward.z, face.outward.y, face.outward.x);
            solid.faces.push_back(std::move(face));
        }
    } else if (const Value* cylinder = shape.Find("cylinder")) {
        const std::vector<float> size = Numbers(*cylinder, 2, "[radius, height]");
        const float top = Number(shape, "top", size[0]);
        // Keeps the two bevel points in order along the side: with radius 1 and height 1 the limit
        // is 0.45, so they lie at -0.05 and 0.05 at the closest.
        const float bevel = std::clamp(Number(shape, "bevel", 0), 0.0f, std::min(size[0], size[1] / 2) * 0.9f);
        const float h = size[1] / 2;
        std::vector<Vec2> profile;
        if (bevel > 0)
            profile = {
                {size[0] - bevel, -h}, {size[0], -h + bevel}, {top, h - bevel}, {std::max(top - bevel, 0.0f), h}};
        else
            profile = {{size[0], -h}, {top, h}};
        Lathe(solid, profile, Count(shape, "sides", 10, 3), color, cap, true);
    } else if (const Value* cone = shape.Find("cone")) {
        const std::vector<float> size = Numbers(*cone, 2, "[radius, height]");
        Lathe(solid, {{size[0], -size[1] / 2}, {0, size[1] / 2}}, Count(shape, "sides", 8, 3), color, cap, true);
    } else if (const Value* sphere = shape.Find("sphere")) {
        const std::vector<float> r = Numbers(*sphere, 3, "a radius or [rx, ry, rz]");
        Sphere(solid, Vec3(r[0], r[1], r[2]), Count(shape, "sides", 8, 4), false, color, cap);
    } else if (const Value* dome = shape.Find("dome")) {
        const std::vector<float> r = Numbers(*dome, 3, "a radius or [rx, ry, rz]");
        Sphere(solid, Vec3(r[0], r[1], r[2]), Count(shape, "sides", 8, 4), true, color, cap);
    } else if (const Value* lathe = shape.Find("lathe")) {
        Lathe(solid, Outline(*lathe, 2), Count(shape, "sides", 10, 3), color, cap, true);
    } else if (const Value* extrude = shape.Find("extrude")) {
        std::vector<Vec2> outline = Outline(*extrude, 3);
        Solid prism;
        Extrude(prism, outline, Number(shape, "depth", 0.2f), color, cap);
        // `axis` is used here and not at the end, as an extrusion lies along z by default while
        // the other solids stand along y.
        const std::string axis = shape.Find("axis") ? shape.Find("axis")->AsText() : "z";
        for (Face& face : prism.faces) {
            // Along x the outline reads [z, y]; along y it reads [x, z].
            const auto turn = [&](Vec3 v) {
                return axis == "x" ? Vec3(v.z, v.y, v.x) : axis == "y" ? Vec3(v.x, v.z, v.y) : v;
            };
            for (Vec3& corner : face.corners)
                corner = turn(corner);
            face.outward = turn(face.outward);
            solid.faces.push_back(std::move(face));
        }
        return solid;
    } else if (const Value* plane = shape.Find("plane")) {
        const std::vector<float> size = Numbers(*plane, 2, "[width, depth]");
        Flat(solid, RoundedRectangle(Vec2(size[0], size[1]) / 2.0f, Number(shape, "round", 0)), color);
        return solid;
    } else if (const Value* disc = shape.Find("disc")) {
        Flat(solid, Circle(static_cast<float>(disc->AsNumber()), Count(shape, "sides", 12, 3)), color);
        return solid;
    } else if (const Value* polygon = shape.Find("polygon")) {
        Flat(solid, Outline(*polygon, 3), color);
        return solid;
    } else if (const Value* torus = shape.Find("torus")) {
        const std::vector<float> size = Numbers(*torus, 2, "[radius, thickness]");
        const int sides = Count(shape, "sides", 12, 3);
        // The tube's cross-section, spun about y; the outline closes on itself.
        std::vector<Vec2> profile;
        const int around = std::max(6, sides / 2);
        // The remainder makes the last point exactly equal to the first, so the tube closes
        // without a gap. Starting at the bottom and going outwards gives the direction Lathe needs
        // for outward normals.
        for (int i = 0; i <= around; ++i) {
            const float angle = 2 * Pi * static_cast<float>(i % around) / static_cast<float>(around) - Pi / 2;
            profile.emplace_back(size[0] + std::cos(angle) * size[1] / 2, std::sin(angle) * size[1] / 2);
        }
        Lathe(solid, profile, sides, color, cap, false);
    } else if (const Value* gear = shape.Find("gear")) {
        const std::vector<float> size = Numbers(*gear, 2, "[radius, height]");
        const int teeth = Count(shape, "sides", 12, 3);
        const float tooth = Number(shape, "tooth", size[0] * 0.15f);
        std::vector<Vec2> outline;
        for (int i = 0; i < teeth * 4; ++i) {
            const float angle = 2 * Pi * static_cast<float>(i) / static_cast<float>(teeth * 4);
            // Four points make one tooth: two at the full radius between two at the root. With
            // radius 1 and the default tooth of 0.15 they run 0.85, 1, 1, 0.85.
            const float r = (i % 4 == 1 || i % 4 == 2) ? size[0] : size[0] - tooth;
            outline.emplace_back(std::sin(angle) * r, std::cos(angle) * r);
        }
        Solid disc;
        Extrude(disc, outline, size[1], color, cap);
        for (Face& face : disc.faces) {
            // The outline lies on the ground, and the disc stands `height` tall about y.
            for (Vec3& corner : face.corners)
                corner = Vec3(corner.x, corner.z, corner.y);
            face.outward = Vec3(face.outward.x, face.outward.z, face.outward.y);
            solid.faces.push_back(std::move(face));
        }
    } else if (const Value* beam = shape.Find("beam")) {
        std::vector<Vec3> points;
        for (const Value& point : beam->AsList()) {
            const std::vector<float> xyz = Numbers(point, 3, "a point [x, y, z]");
            points.emplace_back(xyz[0], xyz[1], xyz[2]);
        }
        if (points.size() < 2)
            beam->Fail("a beam runs through at least two points");
        const float thick = Number(shape, "thick", 0.1f);
        const int sides = Count(shape, "sides", 4, 3);
        // Each piece is a closed bar of its own with caps at both ends; bends are not mitred.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec3 along = points[i + 1] - points[i];
            const float length = glm::length(along);
            // Two equal points in a row have no direction, and the division by the length below
            // needs one.
            if (length <= 0)
                continue;
            // A bar along y of that length, turned onto the piece.
            Solid bar;
            // Starts at y = 0 and is not centred, so turning it and adding the piece's first point
            // puts both ends in place.
            Lathe(bar, {{thick / 2, 0}, {thick / 2, length}}, sides, color, cap, true);
            const Vec3 direction = along / length;
            // The cross product with a nearly parallel vector is close to 0 and cannot be
            // normalized, so an almost upright piece uses x as its helper.
            const Vec3 helper = std::abs(direction.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
            const Vec3 x = glm::normalize(glm::cross(helper, direction));
            const Vec3 z = glm::cross(x, direction);
            // The three vectors are the columns, so y lands on the direction of the piece. They
            // are perpendicular unit vectors, which is why the same matrix also turns the outward
            // directions.
            const glm::mat3 turn(x, direction, z);
            for (Face& face : bar.faces) {
                for (Vec3& corner : face.corners)
                    corner = points[i] + turn * corner;
                face.outward = turn * face.outward;
                solid.faces.push_back(std::move(face));
            }
        }
        return solid;
    } else {
        shape.Fail("this is no shape: box, roof, cylinder, cone, sphere, dome, torus, lathe, extrude, gear, beam, "
                   "plane, disc or polygon");
    }
    if (const Value* axis = shape.Find("axis")) {
        const std::string name = axis->AsText();
        if (name != "x" && name != "y" && name != "z")
            axis->Fail("an axis is x, y or z");
        // Stands the shape along that axis instead of y.
        const auto turn = [&](Vec3 v) {
            // Both cases are rotations, not swaps, so nothing is mirrored: the top of a cone
            // points to +x or +z.
            return name == "x" ? Vec3(v.y, -v.x, v.z) : name == "z" ? Vec3(v.x, -v.z, v.y) : v;
        };
        for (Face& face : solid.faces) {
            for (Vec3& corner : face.corners)
                corner = turn(corner);
            face.outward = turn(face.outward);
        }
    }
    return solid;
}

// Moves each corner by a small amount that depends only on where it is, so that faces that share it stay joined.
Vec3 Roughen(Vec3 corner, float rough, std::uint64_t seed)
{
    // Rounding to thousandths absorbs the small float differences between corners that different
    // faces computed for the same place.
    const glm::ivec3 cell = glm::ivec3(glm::round(corner * 1000.0f));
    const auto mix = static_cast<std::uint32_t>(cell.x) * 73856093u ^ static_cast<std::uint32_t>(cell.y) * 19349663u ^
                     static_cast<std::uint32_t>(cell.z) * 83492791u;
    // The mask clears the sign bit, so the number that stands for the place is never negative.
    const Location where{"rough", static_cast<int>(mix & 0x7fffffff)};
    // Each axis moves by at most `rough` either way: with 0.05, a draw of 0.75 gives 0.25 * 0.1 =
    // 0.025.
    return corner + Vec3(RandomFraction(seed, where, 0) - 0.5, RandomFraction(seed, where, 1) - 0.5,
                         RandomFraction(seed, where, 2) - 0.5) *
                        (2 * rough);
}

} // namespace

// Appends to `geometry` and leaves what is already there untouched. The shape's values are all
// read before the first vertex is added, so a shape that fails to read adds nothing.
void AddShape(Geometry& geometry, const Value& shape, const Mat4& transform, const Palette& palette,
              const ShapeStyle& style)
{
    const Value* colorValue = shape.Find("color");
    const Color color = colorValue ? palette.Read(*colorValue) : style.color;
    Solid solid = Build(shape, palette, color);

    // Measured before roughening and before the offset; the fade below relies on that. A shape
    // without faces leaves these infinite, but then no corner uses them.
    float low = INFINITY;
    float high = -INFINITY;
    for (const Face& face : solid.faces) {
        for (const Vec3& corner : face.corners) {
            low = std::min(low, corner.y);
            high = std::max(high, corner.y);
        }
    }
    // With `on`, its lowest point lies at the node's origin; the node stands where `on` says.
    const Vec3 offset(0, shape.Has("on") ? -low : 0, 0);
    const Value* fadeValue = shape.Find("fade");
    const std::optional<Color> fade = fadeValue ? std::optional(palette.Read(*fadeValue)) : std::nullopt;
    const float rough = Number(shape, "rough", 0);
    // Without a `seed`, the place where the shape is written serves as one. Giving the same `seed`
    // to two shapes makes equal corners move alike.
    const std::uint64_t seed = HashText(shape.Find("seed") ? shape.Find("seed")->AsText() : shape.where().ToString());
    const bool smooth = shape.Find("smooth") && shape.Find("smooth")->AsBool();
    // Without its underside, a shape leaves out the faces that look steeply down, which a camera that looks down on
    // the yard never sees: for what stands on the ground or rests on another part.
    const bool underside = !shape.Find("underside") || shape.Find("underside")->AsBool();
    // Corresponds to normals within about 35 degrees of straight down. The test uses the placed
    // normal, so turning the node changes which faces are left out.
    constexpr float SteeplyDown = -0.82f;
    const bool mirroring = Engine::IsMirroring(transform);
    // The inverse transpose keeps normals perpendicular to their faces when the transform scales
    // the axes unevenly.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Marks where this shape's vertices begin, so smoothing does not blend it with shapes added
    // earlier.
    const std::size_t first = geometry.vertices.size();

    for (Face& face : solid.faces) {
        if (face.corners.size() < 3)
            continue;
        for (Vec3& corner : face.corners) {
            // Roughened before the offset, since the movement depends on the position: the same
            // shape gets the same dents with or without `on`.
            if (rough > 0)
                corner = Roughen(corner, rough, seed);
            corner += offset;
        }
        // Corners run clockwise seen from the front, which is the side that cross(b - a, c - a) points to.
        const Vec3 a = face.corners[0];
        Vec3 normal = glm::cross(face.corners[1] - a, face.corners[2] - a);
        // Reversing the corners also reverses the normal, so both change together.
        if (glm::dot(normal, face.outward) < 0) {
            std::ranges::reverse(face.corners);
            normal = -normal;
        }
        const Vec3 worldNormal = glm::normalize(normals * glm::normalize(normal));
        if (!underside && worldNormal.y < SteeplyDown)
            continue;
        // Each face gets its own vertices, even where corners coincide, so that edges stay hard
        // unless `smooth` is set.
        const auto base = static_cast<std::uint32_t>(geometry.vertices.size());
        for (const Vec3& corner : face.corners) {
            Color tint = face.color;
            // A flat shape has no height to fade over, and the test avoids dividing by 0. The
            // offset is taken out again: with heights from -1 to 1 lifted by 1, a corner at y = 1
            // gives (1 - 1 + 1) / 2 = 0.5.
            if (fade && high > low)
                tint = Engine::Lerp(face.color, *fade, (corner.y - offset.y - low) / (high - low));
            const Vec3 placed = Vec3(transform * Engine::Vec4(corner, 1));
            geometry.vertices.push_back({placed, worldNormal, Engine::Color32(tint), Vec2(0)});
        }
        // Four corners give the triangles (0, 1, 2) and (0, 2, 3).
        for (std::uint32_t i = 1; i + 1 < face.corners.size(); ++i) {
            const std::array<std::uint32_t, 3> triangle = {base, base + i, base + i + 1};
            geometry.indices.insert(geometry.indices.end(), triangle.begin(), triangle.end());
            // A mirroring transform flips the turning direction of each triangle, so its last two
            // indices are exchanged to keep the front in front.
            if (mirroring)
                std::swap(geometry.indices[geometry.indices.size() - 1], geometry.indices[geometry.indices.size() - 2]);
        }
    }

    if (smooth) {
        // Corners at one place share the mean of their faces' normals.
        std::map<std::array<int, 3>, Vec3> sums;
        const auto key = [](Vec3 p) {
            const glm::ivec3 cell = glm::ivec3(glm::round(p * 1000.0f));
            return std::array<int, 3>{cell.x, cell.y, cell.z};
        };
        for (std::size_t i = first; i < geometry.vertices.size(); ++i)
            sums[key(geometry.vertices[i].position)] += geometry.vertices[i].normal;
        // Needs a second pass, since a sum is complete only after all the vertices have been seen.
        for (std::size_t i = first; i < geometry.vertices.size(); ++i) {
            const Vec3 sum = sums[key(geometry.vertices[i].position)];
            // Opposite normals can cancel out; such a vertex keeps the normal of its own face.
            if (glm::length(sum) > 0)
                geometry.vertices[i].normal = glm::normalize(sum);
        }
    }
}

} // namespace Pack
