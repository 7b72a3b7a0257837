/*
 * Turns a collider's settings and its node's transform into a world-space shape, and tells the
 * collision world when that shape may have changed. shape() lets each subclass size itself through
 * Scaled, then adds the centre and rotation.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Node.h"

namespace Engine {

void Collider::Describe(Fields<Collider>& fields)
{
    fields.Add("center", &Collider::m_Center).Add("isTrigger", &Collider::m_IsTrigger);
}

Shape Collider::shape() const
{
    Shape shape = Scaled(glm::abs(node().worldScale()));
    shape.center = node().TransformPoint(m_Center);
    shape.rotation = node().rotation();
    return shape;
}

void Collider::OnEnable()
{
    CollisionWorld::Get().Add(*this);
}

void Collider::OnDisable()
{
    CollisionWorld::Get().Remove(*this);
}

// A collider without a leaf has nothing to update, since Add measures it afresh. One already
// marked stale is queued, so several changes before a refresh cost one entry.
void Collider::NoteChange()
{
    if (m_Leaf && !m_Stale)
        CollisionWorld::Get().MarkStale(*this);
}

void BoxCollider::Describe(Fields<BoxCollider>& fields)
{
    fields.Inherit<Collider>().Add("size", &BoxCollider::m_Size);
}

Shape BoxCollider::Scaled(Vec3 scale) const
{
    return {.halfSize = glm::abs(m_Size) * scale / 2.0f};
}

void SphereCollider::Describe(Fields<SphereCollider>& fields)
{
    fields.Inherit<Collider>().Add("radius", &SphereCollider::m_Radius);
}

Shape SphereCollider::Scaled(Vec3 scale) const
{
    return {.radius = std::abs(m_Radius) * std::max({scale.x, scale.y, scale.z})};
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& fields)
{
    fields.Inherit<Collider>().Add("radius", &CapsuleCollider::m_Radius).Add("height", &CapsuleCollider::m_Height);
}

Shape CapsuleCollider::Scaled(Vec3 scale) const
{
    // Only x and z widen the capsule; the y scale stretches its height alone.
    const float radius = std::abs(m_Radius) * std::max(scale.x, scale.z);
    // The half size is the straight part without the caps: height 2 and radius 0.5 give 2 / 2 -
    // 0.5 = 0.5. A height below twice the radius gives 0, which leaves a sphere.
    return {.halfSize = {0, std::max(0.0f, m_Height * scale.y / 2 - radius), 0}, .radius = radius};
}

} // namespace Engine
