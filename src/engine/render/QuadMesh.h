#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawList.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

// The quads of one flat element in its own space, kept so that moving or fading it does not build them again.
class QuadMesh {
public:
    using Quad = std::array<DrawVertex, 4>;

    // Keeps the memory.
    void Clear();
    void Add(const DrawStyle& style, const Quad& quad);
    // An upright quad that shows the texture from `uvLowerLeft` to `uvUpperRight`; the rest comes from `look`.
    void Add(const DrawStyle& style, const Rect& area, Vec2 uvLowerLeft, Vec2 uvUpperRight,
             const DrawVertex& look = {});

    std::span<const DrawVertex> vertices() const { return m_Vertices; }

    // `toList` leads to the list's x and y; depth is dropped. `clip`, in the list's space, narrows each style's own.
    void DrawInto(DrawList& list, const Mat4& toList = Mat4(1), Color tint = Color::White,
                  const std::optional<Rect>& clip = {}) const;

private:
    struct Run {
        DrawStyle style;
        std::size_t vertexCount;
    };

    std::vector<Run> m_Runs;
    std::vector<DrawVertex> m_Vertices;
    // Room for the placed copy of one run, kept so that drawing allocates nothing.
    mutable std::vector<DrawVertex> m_Placed;
};

} // namespace Engine
