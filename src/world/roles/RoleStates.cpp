/*
 * Plays the clips of the role states and decides when some of them hand over to the next. Entering
 * a state starts its clip on the state's layer, and the upper layer's work states also announce
 * themselves by a kernel command. Check and ToCheckPoint request each other in turn, which makes a
 * patrol along the children of a path node. Ride-aware states listen from construction until
 * DisposeState, whether or not they are current.
 */
#include "world/roles/RoleStates.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDConst.h"
#include "world/roles/GOCRoleFSM.h"
#include "world/roles/GOCRoleMotion.h"
#include "world/roles/NodeUserData.h"
#include "world/roles/RoleAnimSO.h"

namespace Brell {

using DruneEngine::ObjectID;
using DruneEngine::VarList;

namespace {

constexpr float MoveFadeSeconds = 0.2f;
constexpr float ChopFadeSeconds = 0.1f;
constexpr float UpperReturnSeconds = 0.3f;
// Compared with a squared distance, so the role has arrived when it is within 0.1 of the point.
constexpr float ArrivalDistanceSquared = 0.01f;
constexpr int MinCheckSeconds = 5;
constexpr int MaxCheckSeconds = 15;
constexpr std::string_view WorkPathRoot = "WorkPathRoot";
constexpr std::string_view CurWorkPointIndex = "CurWorkPointIndex";

// The command is not addressed to one object: listeners find the role in argument 0 and the
// state's integer value in argument 1.
void BroadcastWorkState(DruneEngine::IKernel& kernel, ObjectID role, RoleStateEnum state)
{
    VarList args;
    args << role << static_cast<std::int32_t>(state);
    KernelExtend::CommandDynamic(kernel, CommandID::OnRoleEnterWorkState, args);
}

} // namespace

// ---- RoleFSMState

RoleFSMState::RoleFSMState(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer,
                           std::shared_ptr<const RoleAnimSO> animSO)
    : m_RoleOwnerFSM(&owner), m_StateEnum(stateEnum), m_AnimLayer(animLayer), m_AnimSO(std::move(animSO)),
      m_Kernel(owner.kernel())
{}

bool RoleFSMState::IsDriving(ObjectID obj) const
{
    return m_Kernel->GetBool(obj, NameOf(ObjectPropName::IsDriving));
}

Engine::AnimationState* RoleFSMState::Play(const Engine::ClipPtr& clip, float fadeSeconds)
{
    // A role without an animator, or a clip set without this clip, yields null; the state itself
    // still runs, so callers must accept null.
    Engine::Animator* animator = owner() ? owner()->animator() : nullptr;
    return animator && clip ? animator->Play(clip, fadeSeconds, m_AnimLayer) : nullptr;
}

Engine::AnimationState* RoleFSMState::Restart(const Engine::ClipPtr& clip, float fadeSeconds)
{
    Engine::Animator* animator = owner() ? owner()->animator() : nullptr;
    return animator && clip ? animator->Restart(clip, fadeSeconds, m_AnimLayer) : nullptr;
}

// ---- RideAwareState

RideAwareState::RideAwareState(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer,
                               std::shared_ptr<const RoleAnimSO> animSO)
    : RoleFSMState(owner, stateEnum, animLayer, std::move(animSO))
{
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnRoleRideStateChanged,
                                    {this, &RideAwareState::OnRoleRideStateChanged});
    m_Listening = true;
}

void RideAwareState::DisposeState()
{
    // Clearing the flag in the same step lets DisposeState run again without removing the listener
    // twice.
    if (std::exchange(m_Listening, false)) {
        KernelExtend::RemoveDynamicCommand(kernel(), CommandID::OnRoleRideStateChanged,
                                           {this, &RideAwareState::OnRoleRideStateChanged});
    }
}

void RideAwareState::OnRoleRideStateChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The command concerns one role but is heard by the states of others too, so argument 0 is
    // matched against this machine's own role.
    const GOCRoleFSM* machine = owner();
    if (machine && args.GetObject(0) == machine->self())
        OnRideStateChanged(args.GetObject(0));
}

// ---- RoleState_Idle

void RoleState_Idle::Refresh(ObjectID obj)
{
    if (!m_AnimSO)
        return;
    // On the main layer idle is a clip of its own. On the upper layer it means giving the body
    // back to the layer below, handled further down.
    if (m_AnimLayer == 0) {
        Play(IsDriving(obj) ? m_AnimSO->ridingIdleClip : m_AnimSO->idleClip, MoveFadeSeconds);
        return;
    }
    GOCRoleFSM* machine = owner();
    // The previous state also reads as Idle when there was none, so a machine's first idle neither
    // fades the layer nor announces anything.
    if (!machine || machine->prevRoleState() == RoleStateEnum::Idle)
        return;
    Engine::AnimationState* upper = machine->upperAnimState();
    Engine::Animator* animator = machine->animator();
    // A chop or dig clip that is still alive has its whole layer faded out over 0.3 s. Only when
    // no such clip is left does the idle clip play on this layer.
    if (upper && animator)
        animator->FadeOutLayer(upper->layer(), UpperReturnSeconds);
    else if (!upper)
        Play(m_AnimSO->idleClip, MoveFadeSeconds);
    BroadcastWorkState(kernel(), obj, RoleStateEnum::Idle);
}

// ---- RoleState_Walk and RoleState_Run

RoleState_Walk::RoleState_Walk(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer,
                               std::shared_ptr<const RoleAnimSO> animSO, bool isRun)
    : RideAwareState(owner, stateEnum, animLayer, std::move(animSO)), m_IsRun(isRun)
{}

Engine::AnimationState* RoleState_Walk::PlayMoving(ObjectID obj)
{
    if (!m_AnimSO)
        return nullptr;
    if (IsDriving(obj))
        return Play(m_AnimSO->ridingClip, MoveFadeSeconds);
    return Play(m_IsRun ? m_AnimSO->runClip : m_AnimSO->walkClip, MoveFadeSeconds);
}

void RoleState_Walk::Enter(ObjectID obj)
{
    m_AnimState = Base::Handle<Engine::AnimationState>(PlayMoving(obj));
}

void RoleState_Walk::Update(ObjectID obj, float)
{
    Engine::AnimationState* state = m_AnimState.get();
    if (!state)
        return;
    // The clip's speed follows the role's so that the feet keep pace: at a standard walk speed of
    // 2, a MoveSpeed of 3 plays the clip at 1.5. Driving, or a standard of zero or less, plays it
    // at normal speed, which also avoids dividing by zero.
    const float standard = m_IsRun ? TDConstTable::QueryFloat(ConstType::RoleStandardRunSpeed, 4)
                                   : TDConstTable::QueryFloat(ConstType::RoleStandardWalkSpeed, 2);
    if (IsDriving(obj) || standard <= 0) {
        state->SetSpeed(1);
        return;
    }
    state->SetSpeed(kernel().GetFloat(obj, NameOf(ObjectPropName::MoveSpeed)) / standard);
}

void RoleState_Walk::OnRideStateChanged(ObjectID role)
{
    // The ride may change while another state is current. Playing then would override that state's
    // clip, and the next Enter picks the right clip anyway.
    const GOCRoleFSM* machine = owner();
    if (machine && machine->fsmMachine() && machine->fsmMachine()->currentState().get() == this)
        PlayMoving(role);
}

// ---- RoleState_Chopping and RoleState_Digging

void RoleState_Chopping::Enter(ObjectID role)
{
    // Kept because the clip's event callback receives no arguments, and GetChopReward has to name
    // the role.
    m_Role = role;
    Engine::AnimationState* started = nullptr;
    if (m_AnimSO)
        started = Restart(isDigging() ? m_AnimSO->chopRockClip : m_AnimSO->chopWoodClip, ChopFadeSeconds);
    m_UpperAnimState = Base::Handle<Engine::AnimationState>(started);
    // Stored even when null, so that a failed start does not leave an earlier chop's clip for the
    // idle state to fade out.
    if (GOCRoleFSM* machine = owner())
        machine->SetUpperAnimState(started);
    // A clip without events still plays, but this state then sends no hits.
    if (started && started->eventCount() > 0)
        started->SetEventCallback(0, {this, &RoleState_Chopping::GetChopReward});
    BroadcastWorkState(kernel(), role, m_StateEnum);
}

void RoleState_Chopping::GetChopReward()
{
    // The state only reports the hit; damage and drops are left to listeners such as
    // GOCRoleChopTrigger.
    VarList args;
    args << m_Role;
    KernelExtend::CommandDynamic(kernel(), CommandID::OnRoleChopHit, args);
}

// ---- RoleState_Check

void RoleState_Check::Enter(ObjectID)
{
    if (m_AnimSO)
        Play(m_AnimSO->checkClip(), MoveFadeSeconds);
    m_CheckTime = static_cast<float>(Engine::Random::Range(MinCheckSeconds, MaxCheckSeconds));
}

void RoleState_Check::Update(ObjectID, float dt)
{
    // The change comes one update after the time runs out: with 0.01 s left and a dt of 0.02, this
    // call ends at -0.01 and the next one leaves the state.
    if (m_CheckTime > 0) {
        m_CheckTime -= dt;
        return;
    }
    if (GOCRoleFSM* machine = owner())
        machine->SetState(RoleStateEnum::ToCheckPoint, false);
}

// ---- RoleState_ToCheckPoint

RoleState_ToCheckPoint::RoleState_ToCheckPoint(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer,
                                               std::shared_ptr<const RoleAnimSO> animSO)
    : RoleFSMState(owner, stateEnum, animLayer, std::move(animSO)),
      m_Motion(kernel().GetComponent<GOCRoleMotion>(owner.self()))
{}

void RoleState_ToCheckPoint::Enter(ObjectID obj)
{
    Engine::Node* self = LocalHelper::GetTransform(kernel(), obj);
    m_SelfTran = Base::Handle<Engine::Node>(self);
    // The motion component was looked up when the state was built, so it has to be on the role by
    // then.
    if (GOCRoleMotion* motion = m_Motion.get())
        motion->SetMovableState(true);
    if (m_AnimSO)
        Play(m_AnimSO->walkClip, MoveFadeSeconds);

    const auto holder = kernel().GetUserData<NodeUserData>(obj, WorkPathRoot);
    Engine::Node* root = holder ? holder->node() : nullptr;
    if (!root || root->childCount() == 0)
        return;
    int index = 0;
    // On the first patrol the role is placed on a random point and sent to the one after it. Later
    // entries carry on from the stored index and leave the role where it stands.
    if (kernel().HasProp(obj, CurWorkPointIndex)) {
        index = kernel().GetInt(obj, CurWorkPointIndex);
    } else {
        index = Engine::Random::Range(0, root->childCount());
        if (self)
            self->SetPosition(root->child(index).position());
    }
    // A stored index from a patrol that has since lost points is taken modulo the points left.
    const int count = root->childCount();
    // With 3 points left, a stored 7 gives 2. The remainder of a negative number is negative in
    // C++, hence the added count: a stored -3 with 4 points gives -2, then 2.
    const int next = ((index + 1) % count + count) % count;
    m_TargetPoint = Base::Handle<Engine::Node>(&root->child(next));
    // Stored on departure, not on arrival: a role interrupted on its way heads for the following
    // point when it enters again.
    kernel().SetInt(obj, CurWorkPointIndex, next);
}

void RoleState_ToCheckPoint::Update(ObjectID, float)
{
    const Engine::Node* target = m_TargetPoint.get();
    if (!target)
        return;
    // Set again on each update, because the motion does not refresh the direction by itself; this
    // also follows a point that moves.
    if (GOCRoleMotion* motion = m_Motion.get())
        motion->SetMoveTarget(target->position());
    const Engine::Node* self = m_SelfTran.get();
    if (!self)
        return;
    // The offset includes height, while the motion holds the role at height 0, so a path point
    // must lie within 0.1 of that height to be reached.
    const Engine::Vec3 offset = self->position() - target->position();
    if (glm::dot(offset, offset) < ArrivalDistanceSquared) {
        if (GOCRoleFSM* machine = owner())
            machine->SetState(RoleStateEnum::Check, false);
    }
}

void RoleState_ToCheckPoint::Exit(ObjectID)
{
    // Stops the walk, or the role would go on moving during the check.
    if (GOCRoleMotion* motion = m_Motion.get())
        motion->SetMovableState(false);
    const Engine::Node* target = m_TargetPoint.get();
    // The role takes over the point's rotation, so each path point sets which way the role looks
    // while it checks.
    if (Engine::Node* self = m_SelfTran.get(); self && target)
        self->SetRotation(target->rotation());
}

} // namespace Brell
