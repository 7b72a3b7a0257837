/*
 * Drives a role's animation machine through RoleStateEnum values, which double as its state IDs.
 * The states sit in the factory's map under the enum's integer value, and the readers cast them
 * back to RoleFSMState to get the enum. A state may listen to kernel commands, so it is disposed
 * of here both when another replaces it and when the role returns to the cache.
 */
#include "world/roles/GOCRoleFSM.h"

#include "engine/animation/Animator.h"
#include "world/roles/RoleStates.h"

namespace Brell {

namespace {

RoleStateEnum EnumOf(const std::shared_ptr<FSMState<DruneEngine::ObjectID>>& state)
{
    // A null state, or one of another class, also reads as Idle, so Idle alone does not prove that
    // an idle state is running.
    const auto* roleState = dynamic_cast<const RoleFSMState*>(state.get());
    return roleState ? roleState->stateEnum() : RoleStateEnum::Idle;
}

} // namespace

RoleStateEnum GOCRoleFSM::roleState() const
{
    return m_FSMEntity ? EnumOf(m_FSMEntity->currentState()) : RoleStateEnum::Idle;
}

RoleStateEnum GOCRoleFSM::prevRoleState() const
{
    return m_FSMEntity ? EnumOf(m_FSMEntity->previousState()) : RoleStateEnum::Idle;
}

void GOCRoleFSM::SetState(RoleStateEnum state, bool force)
{
    if (!m_FSMEntity)
        return;
    // roleState() reports Idle for a machine with no state yet. Without the check for a current
    // state, the first request for Idle would be dropped as a repeat.
    if (m_FSMEntity->currentState() && !force && state == roleState())
        return;
    m_FSMEntity->SetCurrentStateByID(state);
}

void GOCRoleFSM::RegisterState(RoleStateEnum stateEnum, std::shared_ptr<RoleFSMState> state)
{
    if (!m_FSMEntity || !m_FSMEntity->stateFactory() || !state)
        return;
    auto& factory = *m_FSMEntity->stateFactory();
    // A replaced state stops listening; the machine may still hold it as its current or previous one.
    if (const auto found = factory.GetStatesMap().find(static_cast<int>(stateEnum));
        found != factory.GetStatesMap().end()) {
        if (auto* replaced = dynamic_cast<RoleFSMState*>(found->second.get()))
            replaced->DisposeState();
    }
    factory.RegisterState(stateEnum, std::move(state));
}

void GOCRoleFSM::SetUpperAnimState(Engine::AnimationState* state)
{
    m_UpperAnimState = Base::Handle<Engine::AnimationState>(state);
}

void GOCRoleFSM::SetAnimator(Engine::Animator* animator)
{
    m_Animator = Base::Handle<Engine::Animator>(animator);
}

void GOCRoleFSM::Reset2Cache()
{
    // Done before the base class resets, while the states can still be reached through the
    // factory.
    if (m_FSMEntity && m_FSMEntity->stateFactory()) {
        for (const auto& [key, state] : m_FSMEntity->stateFactory()->GetStatesMap()) {
            if (auto* roleState = dynamic_cast<RoleFSMState*>(state.get()))
                roleState->DisposeState();
        }
    }
    m_UpperAnimState = {};
    m_Animator = {};
    GOCEntityFSM::Reset2Cache();
}

} // namespace Brell
