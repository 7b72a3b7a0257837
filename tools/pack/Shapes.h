#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "pack/Palette.h"
#include "pack/Value.h"

namespace Pack {

// Flat-shaded, vertex-coloured triangles, as the shapes of one node add up.
struct Geometry {
    std::vector<Engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// What a shape inherits from the nodes above it.
struct ShapeStyle {
    Engine::Color color = Engine::Color::White;
};

// Adds one shape (`box: [w, h, d]` and its options, see docs/content.md), moved by `transform`. Throws a
// ContentError for a malformed shape.
void AddShape(Geometry& geometry, const Value& shape, const Engine::Mat4& transform, const Palette& palette,
              const ShapeStyle& style);

} // namespace Pack
