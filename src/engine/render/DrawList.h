#pragma once

#include "engine/core/Rect.h"
#include "engine/render/Color32.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

class Texture;

struct DrawVertex {
    Vec3 position{};
    Vec2 uv{};
    Color32 color;

    // For distance fields only: `color` fills where the field, 0 to 1, is above `edge`, and `outlineColor` lies under
    // it where the field is above `outlineEdge`. Both edges stay one pixel soft at any size.
    Color32 outlineColor{0, 0, 0, 0};
    float edge = 0.5f;
    float outlineEdge = 0.5f;
};

// What the quads of one draw call have in common.
struct DrawStyle {
    enum class Mode : std::uint8_t {
        Image,         // The texture times the vertex colour.
        DistanceField, // An Alpha8 texture holding distances to an outline, larger inside.
        Glow,          // Like Image, but added to what is behind it.
    };

    // None draws the plain vertex colour.
    std::shared_ptr<const Texture> texture;
    Mode mode = Mode::Image;
    // In the list's own x and y.
    std::optional<Rect> clip;

    bool operator==(const DrawStyle&) const = default;
};

// Flat, blended geometry in painting order: a canvas, a sprite, a text or a cloud of particles. An element joins the
// earliest batch of its style that it can without passing under something it overlaps in x and y, so a screen of
// alternating images and labels stays a few draw calls. A list that is cleared and refilled reuses its memory.
class DrawList {
public:
    struct Batch {
        DrawStyle style;
        // Four for each quad.
        std::vector<DrawVertex> vertices;
    };

    // From the list's own space.
    Mat4 toWorld{1.0f};
    // Among all that a camera blends: higher is drawn later, and equals from far to near.
    int sortingOrder = 0;
    // Whether solid things in front hide it.
    bool isDepthTested = false;
    // In the world, where it counts as lying when sorted by distance; unset, the centre of its bounds. Lists that share
    // one keep the order in which they were handed to the camera.
    std::optional<Vec3> sortPoint;

    void Clear();
    // Adds one element above all earlier ones. Each four vertices go around a quad, in either direction; repeat one to
    // make a triangle. An element wholly outside its clip rectangle is dropped.
    void Add(const DrawStyle& style, std::span<const DrawVertex> quads);

    std::span<const Batch> batches() const { return {m_Batches.data(), m_BatchCount}; }
    bool empty() const { return m_BatchCount == 0; }
    // In the list's own space; meaningless while it is empty.
    const Bounds& bounds() const { return m_Bounds; }

private:
    struct Extent {
        Vec2 min;
        Vec2 max;

        bool Overlaps(const Extent& other) const;
    };

    // Where the elements of one batch lie.
    struct Coverage {
        Extent whole;
        std::vector<Extent> elements;

        bool Overlaps(const Extent& extent) const;
    };

    std::size_t FindOrOpenBatch(const DrawStyle& style, const Extent& extent);

    // Both hold spare entries beyond m_BatchCount.
    std::vector<Batch> m_Batches;
    std::vector<Coverage> m_Coverage;
    std::size_t m_BatchCount = 0;
    Bounds m_Bounds;
};

} // namespace Engine
