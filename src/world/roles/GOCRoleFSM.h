#pragma once

#include "base/Handle.h"
#include "world/roles/GOCEntityFSM.h"
#include "world/roles/RoleStateEnum.h"

#include <memory>

namespace Engine {
class AnimationState;
class Animator;
} // namespace Engine

namespace Brell {

class RoleFSMState;

// A role's main animation machine (layer 0). GOCRoleUpperFSM, its own type, is the upper one (layer 1); the main
// one is always added first, so that a lookup of GOCRoleFSM finds it.
class GOCRoleFSM : public GOCEntityFSM {
public:
    // Of the current and the previous state; Idle when there is none.
    RoleStateEnum roleState() const;
    RoleStateEnum prevRoleState() const;

    // A request for the current state changes nothing unless forced. One that no state answers only warns.
    void SetState(RoleStateEnum state, bool force = false);
    // Replaces a state registered under the same value, which is disposed of.
    void RegisterState(RoleStateEnum stateEnum, std::shared_ptr<RoleFSMState> state);

    // The clip that the upper chop or dig state plays; null otherwise.
    Engine::AnimationState* upperAnimState() const { return m_UpperAnimState.get(); }
    void SetUpperAnimState(Engine::AnimationState* state);

    // The role's animation component, on which the states play; null when the model has none.
    Engine::Animator* animator() const { return m_Animator.get(); }
    void SetAnimator(Engine::Animator* animator);

    void Reset2Cache() override;

private:
    Base::Handle<Engine::AnimationState> m_UpperAnimState;
    Base::Handle<Engine::Animator> m_Animator;
};

class GOCRoleUpperFSM final : public GOCRoleFSM {};

} // namespace Brell
