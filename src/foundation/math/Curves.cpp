/*
 * Evaluates quadratic and cubic Bezier curves and parabolic arcs between two points. The
 * BezierUtils functions take `t` as given and can fill a span through Sample, while the Helper
 * functions clamp their progress to 0..1 first.
 */
#include "foundation/math/Curves.h"

#include <algorithm>
#include <cmath>

namespace Brell {
namespace {

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

template <typename Curve>
void Sample(std::span<glm::vec3> points, Curve curve)
{
    // Four points get t = 0.25, 0.5, 0.75 and 1: the start is left out and the last point is the
    // end. An empty span never reaches the division.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = curve(static_cast<float>(i + 1) / static_cast<float>(points.size()));
}

} // namespace

namespace BezierUtils {

glm::vec3 Calculate2OrderPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2)
{
    const float u = 1 - t;
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

glm::vec3 Calculate3OrderPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3)
{
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

std::vector<glm::vec3> Get2OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, int segmentNum)
{
    // A negative count gives an empty result instead of wrapping to a huge size.
    std::vector<glm::vec3> points(static_cast<std::size_t>(std::max(segmentNum, 0)));
    Get2OrderPoints(p0, p1, p2, points);
    return points;
}

std::vector<glm::vec3> Get3OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, int segmentNum)
{
    std::vector<glm::vec3> points(static_cast<std::size_t>(std::max(segmentNum, 0)));
    Get3OrderPoints(p0, p1, p2, p3, points);
    return points;
}

void Get2OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, std::span<glm::vec3> outData)
{
    Sample(outData, [&](float t) { return Calculate2OrderPoint(t, p0, p1, p2); });
}

void Get3OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, std::span<glm::vec3> outData)
{
    Sample(outData, [&](float t) { return Calculate3OrderPoint(t, p0, p1, p2, p3); });
}

} // namespace BezierUtils

namespace Helper {

glm::vec3 Bezier2Vector3(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t)
{
    return BezierUtils::Calculate2OrderPoint(Clamp01(t), p0, p1, p2);
}

glm::vec3 Bezier3Vector3(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t)
{
    return BezierUtils::Calculate3OrderPoint(Clamp01(t), p0, p1, p2, p3);
}

void Beizier(glm::vec3 start, glm::vec3 mid, glm::vec3 end, int segments, std::vector<glm::vec3>& result)
{
    result.assign(1, start);
    // Four segments give five points: the start, t = 0.25, 0.5 and 0.75, and the end. One segment
    // or fewer gives just the two ends.
    for (int i = 1; i < segments; ++i)
        result.push_back(Bezier2Vector3(start, mid, end, static_cast<float>(i) * (1 / static_cast<float>(segments))));
    result.push_back(end);
}

// A throw that rises `height` above the start and then falls to the end. Needs a positive gravity
// and a height that is not negative. With gravity 10, height 5 and level ends, rise and fall take
// 1 each; halfway, y is 10 - 5 = 5 above the start, and at the end 20 - 20 = 0.
glm::vec3 ParabolaLerp(glm::vec3 startPoint, glm::vec3 endPoint, float gravity, float height, float value)
{
    const float progress = Clamp01(value);
    const float drop = startPoint.y + height - endPoint.y;
    const float riseTime = std::sqrt(2 * height / gravity);
    // An end above the peak leaves no fall, which also keeps the root off a negative number.
    const float fallTime = drop > 0 ? std::sqrt(2 * drop / gravity) : 0;
    const float time = progress * (riseTime + fallTime);

    glm::vec3 point = startPoint + (endPoint - startPoint) * progress;
    point.y = startPoint.y + gravity * riseTime * time - 0.5f * gravity * time * time;
    return point;
}

glm::vec3 ParabolaLerp(glm::vec3 startPoint, glm::vec3 endPoint, float height, float value)
{
    // Written in the progress rather than in x, the parabola also exists when both ends share their x.
    const float progress = Clamp01(value);
    glm::vec3 point = startPoint + (endPoint - startPoint) * progress;
    // The height counts from the straight line between the ends, not from the start. The factor is
    // 0 at both ends and 1 halfway; height 2 at progress 0.25 adds 1.5.
    point.y += 4 * height * progress * (1 - progress);
    return point;
}

} // namespace Helper
} // namespace Brell
