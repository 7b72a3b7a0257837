/*
 * Measures angles with atan2 and sorts them into sectors of unequal width for animation.
 */
#include "foundation/math/MathHelper.h"

#include "foundation/math/Geometry.h"

#include <cmath>

namespace Brell::MathHelper {

float AngleOfVector(glm::vec2 v)
{
    return Helper::Radian2Angle(std::atan2(v.y, v.x));
}

float AngleFrom2Position(glm::vec2 from, glm::vec2 to)
{
    return AngleOfVector(to - from);
}

eMovingDir Angle2AnimDir(float angle)
{
    // The order matters: each later test relies on the outer angles being gone. 100 gives
    // kUp_Left; 30, -45 and NaN fall through to kRight.
    if (angle > 150 || angle < -135)
        return eMovingDir::kLeft;
    if (angle > 90)
        return eMovingDir::kUp_Left;
    if (angle > 30)
        return eMovingDir::kUp_Right;
    if (angle < -90)
        return eMovingDir::kDown_Left;
    if (angle < -45)
        return eMovingDir::kDown_Right;
    return eMovingDir::kRight;
}

} // namespace Brell::MathHelper
