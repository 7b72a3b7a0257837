#pragma once

#include "engine/core/Math.h"

namespace Engine {

// An axis-aligned rectangle; (x, y) is its lower left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect FromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return min() + size() * 0.5f; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    // The left and lower edges belong to the rectangle, the other two do not.
    bool Contains(Vec2 point) const
    {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    // Empty when the two do not overlap.
    Rect Intersection(const Rect& other) const
    {
        const Vec2 low = glm::max(min(), other.min());
        return FromCorners(low, glm::max(low, glm::min(max(), other.max())));
    }
    bool Overlaps(const Rect& other) const { return !Intersection(other).isEmpty(); }

    bool operator==(const Rect&) const = default;
};

} // namespace Engine
