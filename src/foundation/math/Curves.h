#pragma once

#include <glm/vec3.hpp>

#include <span>
#include <vector>

// Quadratic and cubic Bezier curves; `t` is not limited to [0, 1].
namespace Brell::BezierUtils {

glm::vec3 Calculate2OrderPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);
glm::vec3 Calculate3OrderPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);

// The end points of equal steps in t: the curve's start is left out, its end comes last.
std::vector<glm::vec3> Get2OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, int segmentNum);
std::vector<glm::vec3> Get3OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, int segmentNum);
void Get2OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, std::span<glm::vec3> outData);
void Get3OrderPoints(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, std::span<glm::vec3> outData);

} // namespace Brell::BezierUtils

// Curves whose progress is limited to [0, 1].
namespace Brell::Helper {

glm::vec3 Bezier2Vector3(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
glm::vec3 Bezier3Vector3(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
// Replaces `result` with `segments` + 1 points of a quadratic curve, both ends included.
void Beizier(glm::vec3 start, glm::vec3 mid, glm::vec3 end, int segments, std::vector<glm::vec3>& result);

// A throw that peaks `height` above its start. It stops at the peak when the end point lies higher still.
glm::vec3 ParabolaLerp(glm::vec3 startPoint, glm::vec3 endPoint, float gravity, float height, float value);
// An arc that passes `height` above the middle of the straight line.
glm::vec3 ParabolaLerp(glm::vec3 startPoint, glm::vec3 endPoint, float height, float value);

} // namespace Brell::Helper
