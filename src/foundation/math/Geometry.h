#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace Engine {
class Camera;
}

// Distances, angles, polygons and paths. The ground is the XZ plane; a heading ("orient") is an angle in degrees from
// +Z towards +X; a 2D vector that stands for a ground point keeps the world's z in its y.
namespace Brell::Helper {

// Distances and ranges

float Distance(glm::vec3 pos1, glm::vec3 pos2);
// On the ground, heights ignored.
float Distance2D(glm::vec3 pos1, glm::vec3 pos2);
float SQDistanceInXZ(glm::vec3 src, glm::vec3 dst);
bool IsDistanceLonger(glm::vec3 pos1, glm::vec3 pos2, float distance);
// `distance` is a plain distance, not a squared one.
bool IsInSQDistanceXZ(glm::vec3 src, glm::vec3 dst, float distance);
// Despite the name, the difference in height counts too.
bool IsInRangeXZ(glm::vec3 pos, glm::vec3 target, float range);
glm::vec3 IgnoreHeight(glm::vec3 point);
// The tolerance is the smallest positive float: in effect an exact test.
bool FloatEqual(float a, float b);

// Angles

float Angle2Radian(float angle);
float Radian2Angle(float radian);
// Into [0, 360); NaN gives 0.
float NormalizeAngle(float angle);
// Into [-180, 180).
float AngleFit(float angle);
// Into [0, 360).
float AngleFit2(float angle);
glm::vec3 EulerFit(glm::vec3 euler);
// The target rotation as it is reached from `begin` by the shortest turn on each axis.
glm::vec3 GetSmoothEulerDest(glm::vec3 begin, glm::vec3 dest);
glm::vec3 TrimEulerTarget(glm::vec3 begin, glm::vec3 end);
// Radians to a heading.
float TranslateOrient(float angle);

// Directions

glm::vec3 GetForward2D(float orient);
glm::vec3 GetOffsetPos(glm::vec3 pos, float orient, float offsetDis);
// The heading of a direction.
float DotAngle2D(glm::vec3 forward);
// (pitch, heading, 0), the pitch limited to 30 degrees either way.
glm::vec3 ForwardToEuler(glm::vec3 forward);
// 0 for a line shorter than 0.0001.
float GetLineOrient(float x1, float z1, float x2, float z2);
// The unit ground direction from `pos1` to `pos2`; (1, 1, 1) when they stand on the same spot.
glm::vec3 Direction2D(glm::vec3 pos1, glm::vec3 pos2);
// Turns a stick direction (x right, y up) into a ground direction as seen by the camera; unchanged without one.
glm::vec2 ConvertCameraForward2WorldSpace(const Engine::Camera* camera, glm::vec2 moveDir);

// Lines and polygons

float Cross(glm::vec2 a, glm::vec2 b);
// Where the infinite lines p1p2 and p3p4 meet. Parallel lines give false and leave `result` alone.
bool GetCrossPoint(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4, glm::vec2& result);
// Whether the ground point under `targetPos` is inside, by the even-odd rule.
bool PolygonCheckPoint(std::span<const glm::vec2> polygon, glm::vec3 targetPos);
// For convex polygons of either winding; points on an edge are inside.
bool PolygonCheckPointOnlyConvex(std::span<const glm::vec2> polygon, glm::vec3 targetPos);

// Paths

// Both give the path's length.
float GetPathCost(std::span<const glm::vec3> path);
float GetPathAssessValue(std::span<const glm::vec3> path);
// Samples points `splitLength` (at least 0.5) apart, from the path's last point back to its first and on towards the
// player.
void GetSplitPointList(glm::vec3 mainPlayerPos, std::span<const glm::vec3> originalPath, float splitLength,
                       std::vector<glm::vec3>& resultPath, bool isClear = true);

// The shares of a health bar that health and shield fill; the bar stretches when they exceed `hpMax` together.
void GetHpRatio(double hp, double hpMax, double shield, float& hpRatio, float& shieldRatio);

} // namespace Brell::Helper
