#pragma once

#include <algorithm>
#include <array>

#include "engine/core/Math.h"

namespace Engine {

// The six planes of what a view-projection matrix shows, facing inwards.
struct Frustum {
    std::array<Vec4, 6> planes;

    explicit Frustum(const Mat4& clip)
    {
        const auto row = [&](int i) { return Vec4(clip[0][i], clip[1][i], clip[2][i], clip[3][i]); };
        for (int i = 0; i < 3; ++i) {
            const auto axis = static_cast<std::size_t>(i);
            planes[axis * 2] = row(3) + row(i);
            planes[axis * 2 + 1] = row(3) - row(i);
        }
    }

    bool Sees(const Bounds& box) const
    {
        for (const Vec4& plane : planes) {
            const Vec3 normal(plane);
            const Vec3 farthest = glm::mix(box.min, box.max, glm::greaterThan(normal, Vec3(0)));
            if (glm::dot(normal, farthest) + plane.w < 0)
                return false;
        }
        return true;
    }

    // Whether the box, pushed along `sweep`, would cross the frustum anywhere on its way.
    bool SeesSwept(const Bounds& box, Vec3 sweep) const
    {
        for (const Vec4& plane : planes) {
            const Vec3 normal(plane);
            const Vec3 farthest = glm::mix(box.min, box.max, glm::greaterThan(normal, Vec3(0)));
            if (glm::dot(normal, farthest) + std::max(glm::dot(normal, sweep), 0.0f) + plane.w < 0)
                return false;
        }
        return true;
    }
};

} // namespace Engine
