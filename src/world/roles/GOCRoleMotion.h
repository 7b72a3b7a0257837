#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/ComponentBase.h"

#include <optional>

namespace Engine {
class Node;
}

namespace Brell {

// Moves a walking role on the ground: each tick it turns the role a little toward the wanted direction and pushes it
// forward along its facing at the role's "MoveSpeed", at height 0. The joystick sets a direction; porters and
// engineers set a target point every frame.
class GOCRoleMotion final : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    // How close to a target point the role gives up turning and walks straight at it.
    static constexpr float ApproachDistance = 0.5f;

    bool movable() const { return m_Movable; }
    void SetMovableState(bool state) { m_Movable = state; }
    // A unit vector on the ground, or zero.
    Engine::Vec3 moveInput() const { return m_MoveInput; }

    // A stick direction (x right, y up on the screen), seen from the main camera; turns the role once at once.
    void SetMoveInput(Engine::Vec2 moveDir);
    // Toward a point on the ground. Near it the role walks straight at it and stops there, rather than circling.
    void SetMoveTarget(Engine::Vec3 target);
    // One turning step; a zero direction counts as world forward.
    void LookAtTarget(Engine::Vec3 direction);

    // The share of the remaining turn made per second; slower while driving.
    float GetRotateSpeed() const;
    // Units per second, faster while driving.
    float GetMoveSpeed() const;

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    // True when the step went straight at the target.
    bool StepOntoTarget(Engine::Node& node, float step);

    Base::Handle<Engine::Node> m_Transform;
    bool m_Movable = false;
    Engine::Vec3 m_MoveInput{0};
    // Set by SetMoveTarget, dropped by SetMoveInput.
    std::optional<Engine::Vec3> m_Target;
};

} // namespace Brell
