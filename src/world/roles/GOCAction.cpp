/*
 * Prepares a walking role's components and clip set, then turns role-change commands and stick
 * input into states of its two machines. OnAwake attaches motion and machines before
 * LoadAnimations starts the load; OnAnimationsLoaded then hands over the animator, registers the
 * states and replays a request that came too early. m_AnimSO doubles as the ready flag: while it
 * is null, OnRoleChangeState stores the request instead of applying it. Reset2Cache drops handles,
 * resources and the stored request, so that the next OnAwake builds everything afresh.
 */
#include "world/roles/GOCAction.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDRole.h"
#include "world/roles/GOCRoleFSM.h"
#include "world/roles/GOCRoleMotion.h"
#include "world/roles/RoleAnimSO.h"
#include "world/roles/RoleStates.h"

namespace Brell {

using DruneEngine::ObjectID;

namespace {

// Compared with the squared length of the input, which saves a square root; it corresponds to a
// deflection of about 0.00001.
constexpr float NoStickSquared = 9.9999994e-11f;
constexpr int MainLayer = 0;
constexpr int UpperLayer = 1;

// Does nothing when the machine is gone, so callers can pass the result of a handle straight in.
template <class State>
void Register(GOCRoleFSM* machine, RoleStateEnum stateEnum, int layer, const std::shared_ptr<const RoleAnimSO>& anim)
{
    if (machine)
        machine->RegisterState(stateEnum, std::make_shared<State>(*machine, stateEnum, layer, anim));
}

} // namespace

GOCAction::GOCAction() = default;
GOCAction::~GOCAction() = default;

void GOCAction::OnAwake()
{
    GOComponentBase::OnAwake();
    m_SelfTran = Base::Handle<Engine::Node>(LocalHelper::GetTransform(*m_Kernel, m_Self));
    m_Motion = Base::Handle<GOCRoleMotion>(m_Kernel->AddComponent<GOCRoleMotion>(m_Self, true));
    m_MainFSM = Base::Handle<GOCRoleFSM>(m_Kernel->AddComponent<GOCRoleFSM>(m_Self, true));
    // The upper machine is a component type of its own, but it is held as a GOCRoleFSM so that
    // later code can treat both machines alike.
    m_UpperFSM = Base::Handle<GOCRoleFSM>(m_Kernel->AddComponent<GOCRoleUpperFSM>(m_Self, true));
    if (!m_Loader)
        m_Loader = std::make_unique<ResLoader>();
    // Also here, for a host added without OnEnable; the listener is added once.
    AddDynamicCommand(CommandID::OnRoleChangeState, {this, &GOCAction::OnRoleChangeState});
    LoadAnimations();
}

// Goes from the object's config id to its table row and from there to the resource paths. With no
// row or no clip name it logs and starts no load, so m_AnimSO stays null and requests are only
// stored. The mask is optional: an empty name skips it without an error.
void GOCAction::LoadAnimations()
{
    const std::string configID = m_Kernel->GetString(m_Self, NameOf(ObjectPropName::ConfigID));
    const TDRole* role = TDRoleTable::GetData(configID);
    if (!role) {
        DruneEngine::Debugger::LogErrorF("[GOCAction:OnAwake] role config is not exist! configID={0}", configID);
        return;
    }
    if (role->animName().empty()) {
        DruneEngine::Debugger::LogErrorF("[GOCAction:OnAwake] animation is not config! configID={0}", configID);
        return;
    }
    // The load may complete inside StartLoad, so the names are in place first.
    m_AnimName = ResPath::GetPath(role->animName());
    m_MaskName = role->maskName().empty() ? std::string() : ResPath::GetPath(role->maskName());
    m_Loader->AddRes(m_AnimName);
    if (!m_MaskName.empty())
        m_Loader->AddRes(m_MaskName);
    m_Loader->StartLoad({this, &GOCAction::OnAnimationsLoaded});
}

// Runs as the loader's completion callback. If the clip set is missing it stops before registering
// states, and a stored request stays stored. Otherwise the animator is handed over first, then the
// states are registered, and only then can the stored request find the state it names.
void GOCAction::OnAnimationsLoaded()
{
    const ResourceMgr& resources = ResourceMgr::S();
    m_AnimSO = resources.GetResource<RoleAnimSO>(m_AnimName);
    m_UpperMask = m_MaskName.empty() ? nullptr : resources.GetResource<Engine::BoneMask>(m_MaskName);
    if (!m_AnimSO) {
        DruneEngine::Debugger::LogErrorF("[GOCAction:OnAwake] animation is not loaded! name={0}", m_AnimName);
        return;
    }
    SetupAnims();
    SetupState();
    // The exchange clears the flag while testing it, so a stored request is replayed once at most.
    if (std::exchange(m_ExistCache, false))
        SetState(m_CacheIsMainState, m_CacheState);
}

void GOCAction::SetupAnims()
{
    Engine::Node* self = m_SelfTran.get();
    // Inactive children are searched too, so the animator of a model that is still hidden is
    // found.
    Engine::Animator* animator =
        self ? self->GetComponentInChildren<Engine::Animator>(Engine::Inactive::Include) : nullptr;
    m_AnimComponent = Base::Handle<Engine::Animator>(animator);
    if (animator)
        animator->SetMask(UpperLayer, m_UpperMask);
    // Both machines are given the result even when no animator was found; they then hold null.
    for (GOCRoleFSM* machine : {mainFSM(), upperFSM()}) {
        if (machine)
            machine->SetAnimator(animator);
    }
}

// Registers the states common to the variants on the main machine, then lets the subclass add its
// own. GOCAction by itself registers none on the upper machine.
void GOCAction::SetupState()
{
    Register<RoleState_Idle>(mainFSM(), RoleStateEnum::Idle, MainLayer, m_AnimSO);
    Register<RoleState_Walk>(mainFSM(), RoleStateEnum::Walk, MainLayer, m_AnimSO);
    Register<RoleState_Run>(mainFSM(), RoleStateEnum::Run, MainLayer, m_AnimSO);
    OnSetupState();
}

void GOCRoleAction::OnSetupState()
{
    // A separate Idle object from the one on the main machine, since each state is built for one
    // machine and one layer.
    Register<RoleState_Idle>(upperFSM(), RoleStateEnum::Idle, UpperLayer, animSO());
    Register<RoleState_Chopping>(upperFSM(), RoleStateEnum::Chopping, UpperLayer, animSO());
    Register<RoleState_Digging>(upperFSM(), RoleStateEnum::Digging, UpperLayer, animSO());
}

void GOCEngineerAction::OnSetupState()
{
    Register<RoleState_Check>(mainFSM(), RoleStateEnum::Check, MainLayer, animSO());
    Register<RoleState_ToCheckPoint>(mainFSM(), RoleStateEnum::ToCheckPoint, MainLayer, animSO());
}

void GOCAction::OnEnable()
{
    GOComponentBase::OnEnable();
    AddDynamicCommand(CommandID::OnRoleChangeState, {this, &GOCAction::OnRoleChangeState});
}

// The command reaches every listening host, so each one first compares argument 0 with its own
// object. Argument 1 selects the main machine when true, and argument 2 is the state as an
// integer.
void GOCAction::OnRoleChangeState(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    if (args.GetObject(0) != m_Self)
        return;
    const bool isMainState = args.GetBool(1);
    const auto state = static_cast<RoleStateEnum>(args.GetInt32(2));
    if (m_AnimSO) {
        SetState(isMainState, state);
        return;
    }
    // One slot serves both machines, and the latest request wins: main Walk followed by upper
    // Chopping leaves Chopping to be replayed.
    m_CacheIsMainState = isMainState;
    m_CacheState = state;
    m_ExistCache = true;
}

void GOCAction::SetState(bool isMainState, RoleStateEnum state)
{
    if (GOCRoleFSM* machine = isMainState ? mainFSM() : upperFSM())
        machine->SetState(state, false);
}

// The movable flag is passed on with every call, but the direction only while moving. With movable
// set, an input of (0.6, 0.8) has squared length 1 and selects Walk, while (0, 0) falls below the
// threshold and selects Idle without touching the direction.
void GOCAction::SetMoveInput(Engine::Vec2 moveDir, bool movable)
{
    GOCRoleMotion* motion = m_Motion.get();
    if (motion)
        motion->SetMovableState(movable);
    const bool moving = movable && glm::dot(moveDir, moveDir) >= NoStickSquared;
    if (moving && motion)
        motion->SetMoveInput(moveDir);
    if (GOCRoleFSM* machine = mainFSM())
        machine->SetState(moving ? RoleStateEnum::Walk : RoleStateEnum::Idle, false);
}

RoleStateEnum GOCAction::curStateMain() const
{
    const GOCRoleFSM* machine = mainFSM();
    return machine ? machine->roleState() : RoleStateEnum::Idle;
}

RoleStateEnum GOCAction::curStateUpper() const
{
    const GOCRoleFSM* machine = upperFSM();
    return machine ? machine->roleState() : RoleStateEnum::Idle;
}

GOCRoleFSM* GOCAction::mainFSM() const
{
    return m_MainFSM.get();
}

GOCRoleFSM* GOCAction::upperFSM() const
{
    return m_UpperFSM.get();
}

void GOCAction::Reset2Cache()
{
    GOComponentBase::Reset2Cache();
    m_SelfTran = {};
    if (m_Loader) {
        // Resources are released through the loader before it is destroyed; OnAwake creates a new
        // one because the pointer is null again.
        m_Loader->ReleaseAll();
        m_Loader.reset();
    }
    // A pooled host starts again from nothing: without its clip set it must not count as loaded.
    m_AnimName.clear();
    m_MaskName.clear();
    // A request left over from the previous use would otherwise be replayed on the next role once
    // its clips have loaded.
    m_ExistCache = false;
    m_CacheIsMainState = false;
    m_CacheState = RoleStateEnum::Idle;
    m_AnimSO.reset();
    m_UpperMask.reset();
    m_AnimComponent = {};
    m_MainFSM = {};
    m_UpperFSM = {};
    m_Motion = {};
}

} // namespace Brell
