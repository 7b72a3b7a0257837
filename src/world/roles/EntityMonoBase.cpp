/*
 * Ties scene objects to kernel components that move and animate roles. Init stores the object's
 * identity and then runs OnObjectReady, where a role gets its motion component and two state
 * machines, then its animator, then its states. Stick input and the change-state command both end
 * in SetState on one of those machines. Command listeners are recorded per object, so that
 * disabling it can remove them all.
 */
#include "world/roles/EntityMonoBase.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "world/roles/GOCRoleChopTrigger.h"
#include "world/roles/GOCRoleFSM.h"
#include "world/roles/GOCRoleMotion.h"
#include "world/roles/RoleAnimSO.h"
#include "world/roles/RoleStates.h"

#include <algorithm>

namespace Brell {

using DruneEngine::ObjectID;

namespace {

// Compared with a squared length, so it corresponds to a stick deflection of about 0.00001.
constexpr float NoStickSquared = 9.9999994e-11f;

template <class State>
void Register(GOCRoleFSM* machine, RoleStateEnum stateEnum, int layer, const std::shared_ptr<const RoleAnimSO>& anim)
{
    // A missing machine is skipped. The state keeps to the machine it was built with, so each
    // machine needs its own instance.
    if (machine)
        machine->RegisterState(stateEnum, std::make_shared<State>(*machine, stateEnum, layer, anim));
}

RoleStateEnum StateOf(const GOCRoleFSM* machine)
{
    // A role without the machine reads as Idle.
    return machine ? machine->roleState() : RoleStateEnum::Idle;
}

} // namespace

// ---- EntityMonoBase

DruneEngine::IKernel* EntityMonoBase::kernel()
{
    return DruneEngine::GameWorld::gameKernel();
}

void EntityMonoBase::Init(LocalBehaviour& root)
{
    // The ID and node are set before OnObjectReady, whose overrides use them to add components.
    // The init flag is raised only once that has finished.
    m_ObjectID = root.objectID();
    m_Transform = Base::Handle<Engine::Node>(&root.node());
    OnObjectReady();
    m_IsInit = true;
}

void EntityMonoBase::AddDynamicCommand(CommandID commandID, DruneEngine::LogicEventCallBack cb)
{
    if (!m_DynamicCommandListeners)
        m_DynamicCommandListeners.emplace();
    // Registering the same command and callback twice has no effect, so the callback is not run
    // twice for one command.
    if (Contains(commandID, cb))
        return;
    // The copy for the list must be made before the callback is moved into the kernel call. It is
    // also recorded when there is no kernel yet.
    m_DynamicCommandListeners->push_back({commandID, cb});
    if (DruneEngine::IKernel* world = kernel())
        KernelExtend::AddDynamicCommand(*world, commandID, std::move(cb), 0);
}

bool EntityMonoBase::Contains(CommandID commandID, const DruneEngine::LogicEventCallBack& cb) const
{
    return m_DynamicCommandListeners && std::ranges::any_of(*m_DynamicCommandListeners, [&](const auto& listener) {
               return listener.commandID == commandID && listener.cb == cb;
           });
}

void EntityMonoBase::ClearDynamicCommand()
{
    DruneEngine::IKernel* world = kernel();
    // Without a kernel the list is left as it is.
    if (!world || !m_DynamicCommandListeners)
        return;
    // The list is moved out and emptied before the removals, so the member is already clean while
    // they run. They go in reverse order of registration.
    std::vector<DynamicCommandListener> listeners = std::move(*m_DynamicCommandListeners);
    m_DynamicCommandListeners->clear();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        KernelExtend::RemoveDynamicCommand(*world, it->commandID, it->cb);
}

void EntityMonoBase::OnDisable()
{
    ClearDynamicCommand();
}

void EntityMonoBase::OnDestroy()
{
    // OnClean is skipped while scenes are being unloaded, so it cannot be relied on for work that
    // must happen then too.
    if (!Engine::Scenes::isUnloading())
        OnClean();
}

// ---- RoleBaseController

void RoleBaseController::Describe(Engine::Fields<RoleBaseController>& fields)
{
    fields.Add("m_AnimSO", &RoleBaseController::m_AnimSO).Add("m_UpperMask", &RoleBaseController::m_UpperMask);
}

void RoleBaseController::SetAnimations(std::shared_ptr<const RoleAnimSO> animSO,
                                       std::shared_ptr<const Engine::BoneMask> upperMask)
{
    m_AnimSO = std::move(animSO);
    m_UpperMask = std::move(upperMask);
}

void RoleBaseController::OnObjectReady()
{
    EntityMonoBase::OnObjectReady();
    DruneEngine::IKernel* world = kernel();
    if (!world)
        return;
    m_Motion = Base::Handle<GOCRoleMotion>(world->AddComponent<GOCRoleMotion>(self(), true));
    m_MainFSM = Base::Handle<GOCRoleFSM>(world->AddComponent<GOCRoleFSM>(self(), true));
    m_UpperFSM = Base::Handle<GOCRoleFSM>(world->AddComponent<GOCRoleUpperFSM>(self(), true));
    // The machines must exist by now: both setup steps skip a null machine, which would leave it
    // without animator or states.
    SetupAnims();
    SetupState();
}

void RoleBaseController::SetupAnims()
{
    // A forklift without a driver has no animation component; its machines then play nothing.
    Engine::Animator* animator = node().GetComponentInChildren<Engine::Animator>(Engine::Inactive::Include);
    m_AnimComponent = Base::Handle<Engine::Animator>(animator);
    if (!animator)
        return;
    // Layer 1 is the one that the worker's upper-body states are registered on; the mask limits it
    // to the chosen bones.
    animator->SetMask(1, m_UpperMask);
    for (GOCRoleFSM* machine : {mainFSM(), upperFSM()}) {
        if (machine)
            machine->SetAnimator(animator);
    }
}

void RoleBaseController::SetupState()
{
    Register<RoleState_Idle>(mainFSM(), RoleStateEnum::Idle, 0, m_AnimSO);
    Register<RoleState_Walk>(mainFSM(), RoleStateEnum::Walk, 0, m_AnimSO);
    Register<RoleState_Run>(mainFSM(), RoleStateEnum::Run, 0, m_AnimSO);
}

void RoleBaseController::OnEnable()
{
    EntityMonoBase::OnEnable();
    // OnDisable drops all listeners, so this has to be added again on every enable.
    AddDynamicCommand(CommandID::OnRoleChangeState, {this, &RoleBaseController::OnRoleChangeState});
}

void RoleBaseController::OnRoleChangeState(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The arguments are the role, true for the main machine or false for the upper one, and the
    // state's number. The zero check keeps an object without an ID from answering a command that
    // carries a zero ID.
    if (self().isZero() || args.GetObject(0) != self())
        return;
    GOCRoleFSM* machine = args.GetBool(1) ? mainFSM() : upperFSM();
    if (machine)
        machine->SetState(static_cast<RoleStateEnum>(args.GetInt32(2)), false);
}

void RoleBaseController::SetMoveInput(Engine::Vec2 moveDir, bool movable)
{
    GOCRoleMotion* motion = m_Motion.get();
    // The movable state is passed on even when the stick is at rest, so the motion component
    // learns of a block at once.
    if (motion)
        motion->SetMovableState(movable);
    // A stick at (0.6, 0.8) has a squared length of 1 and gives Walk; (0, 0) gives Idle, and so
    // does any direction while movable is false.
    const bool moving = movable && glm::dot(moveDir, moveDir) >= NoStickSquared;
    if (moving && motion)
        motion->SetMoveInput(moveDir);
    if (GOCRoleFSM* machine = mainFSM())
        machine->SetState(moving ? RoleStateEnum::Walk : RoleStateEnum::Idle, false);
}

RoleStateEnum RoleBaseController::curStateMain() const
{
    return StateOf(mainFSM());
}

RoleStateEnum RoleBaseController::curStateUpper() const
{
    return StateOf(upperFSM());
}

GOCRoleFSM* RoleBaseController::mainFSM() const
{
    return m_MainFSM.get();
}

GOCRoleFSM* RoleBaseController::upperFSM() const
{
    return m_UpperFSM.get();
}

// ---- RoleWorkerController

void RoleWorkerController::OnObjectReady()
{
    // The base call comes first because it adds the state machines and the animator.
    RoleBaseController::OnObjectReady();
    node().GetOrAddComponent<RoleTriggerController>();
    if (DruneEngine::IKernel* world = kernel())
        world->AddComponent<GOCRoleChopTrigger>(self(), true);
}

void RoleWorkerController::SetupState()
{
    RoleBaseController::SetupState();
    // The base class fills only the main machine. Workers add upper-body states on layer 1, so
    // they can chop or dig while the main machine walks.
    Register<RoleState_Idle>(upperFSM(), RoleStateEnum::Idle, 1, animSO());
    Register<RoleState_Chopping>(upperFSM(), RoleStateEnum::Chopping, 1, animSO());
    Register<RoleState_Digging>(upperFSM(), RoleStateEnum::Digging, 1, animSO());
}

} // namespace Brell
