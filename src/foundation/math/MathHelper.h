#pragma once

#include <glm/vec2.hpp>

namespace Brell {

enum class eMovingDir { kNull, kUp, kDown, kLeft, kRight, kUp_Right, kUp_Left, kDown_Right, kDown_Left };

// Angles in a plane: degrees in [-180, 180], counter-clockwise from +X.
namespace MathHelper {

float AngleOfVector(glm::vec2 v);
float AngleFrom2Position(glm::vec2 from, glm::vec2 to);
// One of the six directions that have an animation: never straight up or down.
eMovingDir Angle2AnimDir(float angle);

} // namespace MathHelper
} // namespace Brell
