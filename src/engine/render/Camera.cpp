/*
 * Turns the lens settings and the node's pose into matrices and into conversions between world,
 * viewport and screen points. HalfExtentAt gives the size of the view to the orthographic matrix
 * and to the viewport conversions, and the screen versions scale those by the screen's size. While
 * enabled, a camera stands in the scene's shared list, where main looks for it.
 */
#include "engine/render/Camera.h"

#include "engine/input/Screen.h"
#include "engine/render/SceneLists.h"
#include "engine/scene/Node.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void Camera::Describe(Fields<Camera>& fields)
{
    fields.Add("projection", &Camera::m_Projection).Add("fieldOfView", &Camera::m_FieldOfView);
    fields.Add("orthographicSize", &Camera::m_OrthographicSize).Add("nearClip", &Camera::m_NearClip);
    fields.Add("farClip", &Camera::m_FarClip).Add("cullingMask", &Camera::m_CullingMask);
    fields.Add("depth", &Camera::m_Depth).Add("clear", &Camera::m_Clear).Add("background", &Camera::m_Background);
}

Camera* Camera::main()
{
    SceneLists* lists = SceneLists::Peek();
    if (!lists)
        return nullptr;
    for (Camera* camera : lists->cameras) {
        if (camera->node().tag() == MainTag)
            return camera;
    }
    return nullptr;
}

void Camera::OnEnable()
{
    SceneLists::Get().cameras.push_back(this);
}

void Camera::OnDisable()
{
    RemoveFrom(SceneLists::Get().cameras, this);
}

void Camera::SetPerspective(float fieldOfView)
{
    m_Projection = Projection::Perspective;
    // At 180 degrees the tangent in HalfExtentAt would have no bound, and at 0 the view would have
    // no size.
    m_FieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
}

void Camera::SetOrthographic(float size)
{
    m_Projection = Projection::Orthographic;
    m_OrthographicSize = std::max(size, 1e-4f);
}

void Camera::SetClipRange(float nearClip, float farClip)
{
    // Near comes first, as far is measured from it: a range of 5 to 3 becomes 5 to 5.001, which
    // leaves the projection some depth to divide by.
    m_NearClip = std::max(nearClip, 1e-3f);
    m_FarClip = std::max(farClip, m_NearClip + 1e-3f);
}

Vec2 Camera::HalfExtentAt(float distance) const
{
    // At 90 degrees and distance 10 the half height is 10 * tan(45 degrees) = 10, and an aspect of
    // 2 makes the half width 20.
    const float halfHeight = m_Projection == Projection::Perspective
                                 ? distance * std::tan(glm::radians(m_FieldOfView) * 0.5f)
                                 : m_OrthographicSize;
    return {halfHeight * Screen::aspect(), halfHeight};
}

Mat4 Camera::viewMatrix() const
{
    return glm::inverse(Compose(node().position(), node().rotation(), Vec3(1)));
}

Mat4 Camera::projectionMatrix() const
{
    const float aspect = Screen::aspect();
    if (m_Projection == Projection::Perspective)
        return glm::perspectiveLH_NO(glm::radians(m_FieldOfView), aspect, m_NearClip, m_FarClip);
    const Vec2 half = HalfExtentAt(0);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, m_NearClip, m_FarClip);
}

Vec3 Camera::WorldToViewportPoint(Vec3 point) const
{
    const Vec3 local = Vec3(viewMatrix() * Vec4(point, 1));
    const Vec2 half = HalfExtentAt(local.z);
    // At distance 0 a perspective view has no size; the centre is given instead of dividing by
    // zero.
    if (half.x == 0 || half.y == 0)
        return {0.5f, 0.5f, local.z};
    // With a half width of 20, a point 10 to the right gives 10 / 20 * 0.5 + 0.5 = 0.75.
    return {Vec2(local) / half * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 point) const
{
    const Vec2 half = HalfExtentAt(point.z);
    const Vec3 local{(point.x * 2 - 1) * half.x, (point.y * 2 - 1) * half.y, point.z};
    // Leaves out the node's scale, as viewMatrix does, so that the two viewport conversions undo
    // each other.
    return node().position() + node().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const
{
    const Vec3 viewport = WorldToViewportPoint(point);
    return {Vec2(viewport) * Screen::size(), viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const
{
    return ViewportToWorldPoint({Vec2(point) / Screen::size(), point.z});
}

Ray Camera::ViewportPointToRay(Vec2 point) const
{
    const Vec3 origin = ViewportToWorldPoint({point, m_NearClip});
    // Perspective rays fan out from the node through the point on the near plane; orthographic
    // ones run parallel.
    const Vec3 direction =
        m_Projection == Projection::Perspective ? Normalized(origin - node().position()) : node().forward();
    return {origin, direction};
}

Ray Camera::ScreenPointToRay(Vec2 point) const
{
    return ViewportPointToRay(point / Screen::size());
}

} // namespace Engine
