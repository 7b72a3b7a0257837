/*
 * Turns stick input or a target point into one ground direction, m_MoveInput, which the tick
 * steers by. The tick turns the node first and pushes it along its new facing afterwards, so a
 * role walks a curve until it faces the wanted way. A target point adds a second path: once it is
 * near, StepOntoTarget replaces the push with a straight step.
 */
#include "world/roles/GOCRoleMotion.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDConst.h"

#include <algorithm>

namespace Brell {

using Engine::Vec3;

namespace {

// Shorter vectors count as no direction, which also keeps the division below away from zero.
constexpr float MinDirectionLength = 0.00001f;

Vec3 GroundDirection(float x, float z)
{
    const Vec3 direction(x, 0, z);
    const float length = glm::length(direction);
    return length > MinDirectionLength ? direction / length : Vec3(0);
}

} // namespace

void GOCRoleMotion::OnAwake()
{
    m_Transform = Base::Handle<Engine::Node>(LocalHelper::GetTransform(*m_Kernel, m_Self));
}

void GOCRoleMotion::SetMoveInput(Engine::Vec2 moveDir)
{
    const Engine::Vec2 ground = LocalHelper::ConvertCameraForward2WorldSpace(Engine::Camera::main(), moveDir);
    m_Target.reset();
    m_MoveInput = GroundDirection(ground.x, ground.y);
    LookAtTarget(m_MoveInput);
}

void GOCRoleMotion::SetMoveTarget(Vec3 target)
{
    // The direction is measured from where the role stands now and OnUpdate does not renew it, so
    // it goes stale unless the target is set again as the role moves.
    const Engine::Node* node = m_Transform.get();
    const Vec3 from = node ? node->position() : Vec3(0);
    m_Target = Vec3(target.x, 0, target.z);
    m_MoveInput = GroundDirection(target.x - from.x, target.z - from.z);
}

void GOCRoleMotion::LookAtTarget(Vec3 direction)
{
    Engine::Node* node = m_Transform.get();
    if (!node)
        return;
    const Vec3 look = glm::length(direction) > 0 ? direction : Engine::Axis::Forward;
    // At a speed of 20, a frame of 0.02 s makes 0.4 of the remaining turn, and one of 0.05 s or
    // more completes it. The clamp prevents turning past the goal.
    const float factor = std::clamp(GetRotateSpeed() * Engine::Time::deltaTime(), 0.0f, 1.0f);
    const Engine::Quat wanted = Engine::LookRotation(look);
    Engine::Quat from = node->rotation();
    // The short way round: nlerp toward the nearer of the two equal quaternions.
    if (glm::dot(from, wanted) < 0)
        from = -from;
    node->SetRotation(glm::normalize(glm::lerp(from, wanted, factor)));
}

float GOCRoleMotion::GetRotateSpeed() const
{
    if (m_Kernel->GetBool(m_Self, NameOf(ObjectPropName::IsDriving)))
        return TDConstTable::QueryFloat(ConstType::RoleDrivingRotateSpeed, 2);
    return TDConstTable::QueryFloat(ConstType::RoleWalkRotateSpeed, 20);
}

float GOCRoleMotion::GetMoveSpeed() const
{
    const float speed = m_Kernel->GetFloat(m_Self, NameOf(ObjectPropName::MoveSpeed));
    if (m_Kernel->GetBool(m_Self, NameOf(ObjectPropName::IsDriving))) {
        // With the fallback rate a speed of 4 becomes 6. A rate of zero or less is ignored, so it
        // cannot stop or reverse the vehicle.
        const float rate = TDConstTable::QueryFloat(ConstType::VehiclesSpeedRate, 1.5f);
        if (rate > 0)
            return speed * rate;
    }
    return speed;
}

void GOCRoleMotion::OnUpdate()
{
    Engine::Node* node = m_Transform.get();
    if (!m_Movable || !node)
        return;
    const float step = GetMoveSpeed() * Engine::Time::deltaTime();
    if (StepOntoTarget(*node, step))
        return;
    // The step does not depend on the input's length: a movable role with zero input still walks,
    // turning toward world forward. Stopping it takes SetMovableState(false).
    LookAtTarget(m_MoveInput);
    const Vec3 position = node->position();
    const Vec3 forward = node->forward();
    node->SetPosition(Vec3(position.x + forward.x * step, 0, position.z + forward.z * step));
}

bool GOCRoleMotion::StepOntoTarget(Engine::Node& node, float step)
{
    if (!m_Target)
        return false;
    const Vec3 position = node.position();
    const Vec3 ground(position.x, 0, position.z);
    const float distance = glm::distance(ground, *m_Target);
    // With a step of 0.1 the straight walk begins 0.5 from the target; with a step of 0.8 it
    // begins at 0.8, so a long frame does not carry the role past the point.
    if (distance > ApproachDistance && distance > step)
        return false;
    // On the point itself the direction may be zero, which LookAtTarget would take as world
    // forward; skipping the turn keeps the role's facing.
    if (distance > MinDirectionLength)
        LookAtTarget(m_MoveInput);
    node.SetPosition(Engine::MoveTowards(ground, *m_Target, std::max(step, 0.0f)));
    return true;
}

void GOCRoleMotion::Reset2Cache()
{
    m_Transform = {};
    m_Movable = false;
    m_MoveInput = Vec3(0);
    m_Target.reset();
}

} // namespace Brell
