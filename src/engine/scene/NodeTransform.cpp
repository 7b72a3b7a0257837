/*
 * Stores a node's local position, rotation and scale, and derives the world transform from them.
 * Setters that work in world space convert to the parent's space and end in the local ones, which
 * refuse values that are not finite and call MarkWorldStale only on a change; RefreshWorld later
 * rebuilds the result on top of the parent's. Euler angles are a second form of the rotation,
 * worked out when they are read after it has changed.
 */
#include "engine/scene/Node.h"

#include <cmath>

#include "base/Log.h"

namespace Engine {
namespace {

template <class Value>
bool Accept(const Node& node, const Value& value)
{
    for (int i = 0; i < Value::length(); ++i) {
        if (!std::isfinite(value[i])) {
            Base::Log::Error("The transform of '{0}' cannot take a value that is not finite", node.path());
            return false;
        }
    }
    return true;
}

// `fallback` stands in on the axes where the divisor is too small.
Vec3 Divide(Vec3 value, Vec3 divisor, Vec3 fallback)
{
    constexpr float SmallestScale = 1e-12f;
    for (int axis = 0; axis < 3; ++axis)
        value[axis] = std::abs(divisor[axis]) > SmallestScale ? value[axis] / divisor[axis] : fallback[axis];
    return value;
}

// Stores a part of a node's transform; false when it is the same or refused.
bool Take(const Node& node, Vec3& held, Vec3 value)
{
    if (value == held || !Accept(node, value))
        return false;
    held = value;
    return true;
}

// A rotation is kept normalised, so one that normalises to the rotation held changes nothing.
bool TakeRotation(const Node& node, Quat& held, Quat value)
{
    if (value == held || !Accept(node, value))
        return false;
    const Quat unit = glm::normalize(value);
    if (unit == held)
        return false;
    held = unit;
    return true;
}

bool IsTurned(const Node* node)
{
    return node && node->rotation() != NoRotation;
}

} // namespace

Vec3 Node::localEulerAngles() const
{
    if (std::exchange(m_EulerStale, false))
        m_LocalEuler = ToEuler(m_LocalRotation);
    return m_LocalEuler;
}

void Node::SetLocalPosition(Vec3 position)
{
    if (Take(*this, m_LocalPosition, position))
        MarkWorldStale();
}

void Node::SetLocalRotation(Quat rotation)
{
    if (TakeRotation(*this, m_LocalRotation, rotation)) {
        m_EulerStale = true;
        MarkWorldStale();
    }
}

void Node::SetLocalScale(Vec3 scale)
{
    if (Take(*this, m_LocalScale, scale))
        MarkWorldStale();
}

void Node::SetLocalEulerAngles(Vec3 degrees)
{
    // Without this check, angles that SetLocalRotation refuses would still be written to
    // m_LocalEuler below.
    if (!Accept(*this, degrees))
        return;
    SetLocalRotation(FromEuler(degrees));
    // Comes after SetLocalRotation, which may mark the angles stale. This keeps the caller's
    // angles, wrapped, instead of another set that gives the same rotation.
    m_LocalEuler = {WrapAngle(degrees.x), WrapAngle(degrees.y), WrapAngle(degrees.z)};
    m_EulerStale = false;
}

void Node::SetLocalYaw(float degrees)
{
    const Vec3 angles = localEulerAngles();
    SetLocalEulerAngles({angles.x, degrees, angles.z});
}

void Node::SetLocalTransform(Vec3 position, Quat rotation, Vec3 scale)
{
    // Each part is taken or refused on its own; what listens hears of the change once, when all three are in.
    const bool moved = Take(*this, m_LocalPosition, position);
    const bool turned = TakeRotation(*this, m_LocalRotation, rotation);
    m_EulerStale = m_EulerStale || turned;
    // Take stands first because after `moved ||` it would be skipped whenever the position had
    // changed.
    if (Take(*this, m_LocalScale, scale) || moved || turned)
        MarkWorldStale();
}

Vec3 Node::eulerAngles() const
{
    return IsTurned(m_Parent) ? ToEuler(rotation()) : localEulerAngles();
}

void Node::SetPosition(Vec3 position)
{
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quat rotation)
{
    // The world rotation is the parent's times the local one, so the parent's inverse goes in
    // front; for a unit quaternion that is the conjugate.
    SetLocalRotation(IsTurned(m_Parent) ? glm::conjugate(m_Parent->rotation()) * rotation : rotation);
}

void Node::SetEulerAngles(Vec3 degrees)
{
    if (IsTurned(m_Parent))
        SetRotation(FromEuler(degrees));
    else
        SetLocalEulerAngles(degrees);
}

void Node::SetForward(Vec3 direction, Vec3 up)
{
    if (Normalized(direction) != Vec3(0))
        SetRotation(LookRotation(direction, up));
}

void Node::SetWorldTransform(Vec3 position, Quat rotation, Vec3 scale)
{
    SetPosition(position);
    SetRotation(rotation);
    // A world scale of 6 under a parent's 2 gives 3. Where the parent's is next to zero, the axis
    // keeps its local scale.
    SetLocalScale(m_Parent ? Divide(scale, m_Parent->worldScale(), m_LocalScale) : scale);
}

Vec3 Node::InverseTransformPoint(Vec3 point) const
{
    if (m_Parent)
        point = m_Parent->InverseTransformPoint(point);
    // Takes off position, rotation and scale in that order: with position 1, scale 2 and no
    // rotation, 5 becomes 2. An axis scaled to zero gives 0.
    return Divide(glm::conjugate(m_LocalRotation) * (point - m_LocalPosition), m_LocalScale, Vec3(0));
}

void Node::RefreshWorld() const
{
    // The old version is read before the assignment replaces it, so it rises by one with each
    // refresh.
    m_World = {Compose(m_LocalPosition, m_LocalRotation, m_LocalScale), m_LocalRotation, m_LocalScale,
               m_World.version + 1};
    if (m_Parent) {
        const World& above = m_Parent->world();
        m_World.matrix = above.matrix * m_World.matrix;
        m_World.rotation = above.rotation * m_World.rotation;
        m_World.scale *= above.scale;
    }
    m_WorldStale = false;
}

void Node::MarkWorldStale()
{
    // Marking goes down the whole subtree, so below a stale node nothing is left to mark. It also
    // means that listeners hear once of several changes made between two refreshes.
    if (std::exchange(m_WorldStale, true))
        return;
    for (Node& child : children())
        child.MarkWorldStale();
    if (m_HasTransformListeners)
        Notify(&Component::OnTransformChanged);
}

} // namespace Engine
