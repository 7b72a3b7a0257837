/*
 * Runs a porter as a loop of four states that share one controller. ToTargeting asks home for a
 * source and walks there, WaitMount stands until the bag has no free space, GoHomeing walks back,
 * and WaitDump stands until the bag is empty. A state queues at its building on entry and reads
 * its slot from the porter's properties; a waiting porter that is no longer at its slot returns to
 * the walking state. The walking states keep their place in the queue on exit, and the waiting
 * states give it up.
 */
#include "world/roles/GOCPorterController.h"

#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/GOCRoleMotion.h"
#include "world/roles/Workplaces.h"

namespace Brell {

using DruneEngine::ObjectID;
using DruneEngine::VarList;

namespace {

// Set on leaving ToTargeting and cleared on leaving WaitMount, so it is true while the porter
// stands at its source. CanPut works the same way for GoHomeing and WaitDump at home.
constexpr std::string_view CanTakeOut = "CanTakeOut";
constexpr std::string_view CanPut = "CanPut";
constexpr int IdleState = 0;
constexpr int WalkState = 1;
// Added once per fruitless check, so from zero it takes about 100 checks to pass GiveUpTime.
// Checks can lie further apart than CheckInterval, which makes the real wait longer than 10
// seconds.
constexpr float GiveUpStep = 0.1f;

} // namespace

// ---- GOCProterFSM

void GOCProterFSM::RegisterState(std::shared_ptr<ProterFSMState> state)
{
    if (m_FSMEntity && m_FSMEntity->stateFactory() && state) {
        // The key is read in its own statement because the order in which call arguments are
        // evaluated is not fixed: next to std::move(state), the pointer could already be empty
        // when stateID() is called.
        const ProterState key = state->stateID();
        m_FSMEntity->stateFactory()->RegisterState(key, std::move(state));
    }
}

ProterState GOCProterFSM::curStateID() const
{
    const auto* state = m_FSMEntity ? dynamic_cast<const ProterFSMState*>(m_FSMEntity->currentState().get()) : nullptr;
    return state ? state->stateID() : ProterState::ToTargeting;
}

void GOCProterFSM::SetState(ProterState state, bool force)
{
    if (!m_FSMEntity)
        return;
    // The currentState() test matters for a fresh machine: curStateID() answers ToTargeting when
    // there is no state, so without it the first SetState(ToTargeting) would be dropped as a
    // repeat.
    if (m_FSMEntity->currentState() && !force && state == curStateID())
        return;
    m_FSMEntity->SetCurrentStateByID(state);
}

void GOCProterFSM::Reset2Cache()
{
    // The states get their DisposeState() call before the base class resets the machine that holds
    // them.
    if (m_FSMEntity && m_FSMEntity->stateFactory()) {
        for (const auto& [key, state] : m_FSMEntity->stateFactory()->GetStatesMap()) {
            if (auto* porterState = dynamic_cast<ProterFSMState*>(state.get()))
                porterState->DisposeState();
        }
    }
    GOCEntityFSM::Reset2Cache();
}

// ---- GOCPorterController

void GOCPorterController::OnAwake()
{
    m_SelfTran = Base::Handle<Engine::Node>(LocalHelper::GetTransform(*m_Kernel, m_Self));
    m_BagModule = m_Kernel->GetModule<BagModule>();
    m_Kernel->AddComponent<GOCRoleBag>(m_Self, true);
    m_Kernel->AddComponent<GOCAction>(m_Self, true);
    m_OwnerBuilding = m_Kernel->GetObjectID(m_Self, "Owner");
    // Has to come last: choosing the first state reads the bag module, and entering it asks the
    // home building for a source or a place in the queue.
    OnInitStates();
}

void GOCPorterController::OnInitStates()
{
    GOCProterFSM* machine = m_Kernel->AddComponent<GOCProterFSM>(m_Self, true);
    m_ProterFSM = Base::Handle<GOCProterFSM>(machine);
    if (!machine)
        return;
    // Each state looks up GOCRoleMotion once, in its constructor. The component must be on the
    // role by now, or motion() stays null for that state and it sets no move target.
    machine->RegisterState(std::make_shared<ProterState_ToTargeting>(*this));
    machine->RegisterState(std::make_shared<ProterState_WaitMount>(*this));
    machine->RegisterState(std::make_shared<ProterState_GoHomeing>(*this));
    machine->RegisterState(std::make_shared<ProterState_WaitDump>(*this));
    // A porter that wakes with a load delivers it first. Without a bag module the bag counts as
    // empty.
    const bool empty = !m_BagModule || m_BagModule->IsBagEmpty(m_Self);
    machine->SetState(empty ? ProterState::ToTargeting : ProterState::GoHomeing, false);
}

IPutBuilding* GOCPorterController::putBuilding() const
{
    return m_OwnerBuilding.isZero() ? nullptr : m_Kernel->GetComponent<IPutBuilding>(m_OwnerBuilding);
}

IOutBuilding* GOCPorterController::outBuilding() const
{
    // The source may disappear while the porter is under way. The null given then makes
    // ToTargeting look for another one.
    if (m_OutBuilding.isZero() || !m_Kernel->Exists(m_OutBuilding))
        return nullptr;
    return m_Kernel->GetComponent<IOutBuilding>(m_OutBuilding);
}

void GOCPorterController::RefreshTargetBuilding(ObjectID role)
{
    IPutBuilding* home = putBuilding();
    // Home picks the source. With no home the ID becomes zero, which outBuilding() turns into
    // null.
    m_OutBuilding = home ? home->GetGoToTargetBuilding(role) : ObjectID();
}

bool GOCPorterController::IsReached(Engine::Vec3 position, float dis) const
{
    const Engine::Node* self = m_SelfTran.get();
    if (!self)
        return false;
    // Squares are compared to spare the root, and height counts too. With dis 0.1 the limit is
    // 0.01: an offset of (0.06, 0, 0.07) gives 0.0085 and is reached, (0.08, 0, 0.08) gives 0.0128
    // and is not.
    const Engine::Vec3 offset = self->position() - position;
    return glm::dot(offset, offset) < dis * dis;
}

Engine::Vec3 GOCPorterController::slot() const
{
    return {m_Kernel->GetFloat(m_Self, "ToTargetPosX"), 0, m_Kernel->GetFloat(m_Self, "ToTargetPosZ")};
}

void GOCPorterController::RequestMainState(int state)
{
    VarList args;
    args << m_Self << true << static_cast<std::int32_t>(state);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleChangeState, args);
}

void GOCPorterController::Reset2Cache()
{
    m_ProterFSM = {};
    m_BagModule = nullptr;
    m_SelfTran = {};
    m_OwnerBuilding = {};
    m_OutBuilding = {};
}

// ---- ProterFSMState

ProterFSMState::ProterFSMState(GOCPorterController& controller)
    : m_PorterController(&controller), m_Kernel(controller.kernel()),
      m_Motion(m_Kernel->GetComponent<GOCRoleMotion>(controller.self()))
{}

void ProterFSMState::SetState(ProterState state) const
{
    if (GOCPorterController* controller = porter()) {
        if (GOCProterFSM* machine = controller->proterFSM())
            machine->SetState(state, false);
    }
}

GOCPorterController* ProterFSMState::DueForCheck(float& countdown, float dt) const
{
    // The call that uses up the countdown still returns null; the next one gives the porter, and
    // the overshoot is not carried over. With dt 0.04 the countdown runs 0.1, 0.06, 0.02, -0.02,
    // so every fourth call is a check.
    if (countdown > 0) {
        countdown -= dt;
        return nullptr;
    }
    countdown = GOCPorterController::CheckInterval;
    return porter();
}

// ---- ToTargeting

void ProterState_ToTargeting::Enter(ObjectID obj)
{
    kernel().SetBool(obj, CanTakeOut, false);
    SetOffToSource(obj);
}

void ProterState_ToTargeting::SetOffToSource(ObjectID obj)
{
    GOCPorterController* controller = porter();
    if (!controller)
        return;
    // The source is chosen anew on each call, so outBuilding() must be read after this line.
    controller->RefreshTargetBuilding(obj);
    IOutBuilding* source = controller->outBuilding();
    // Without a source the porter stands and asks again on its next check.
    if (GOCRoleMotion* walk = motion())
        walk->SetMovableState(source != nullptr);
    m_Time = GOCPorterController::CheckInterval;
    if (source)
        source->AddOutRole(obj);
    controller->RequestMainState(source ? WalkState : IdleState);
}

void ProterState_ToTargeting::Update(ObjectID obj, float dt)
{
    GOCPorterController* controller = porter();
    if (!controller)
        return;
    if (!controller->outBuilding()) {
        // This branch also serves a porter whose source vanished on the way. SetOffToSource
        // restarts m_Time, so a failed search is repeated after another interval.
        m_Time -= dt;
        if (m_Time <= 0)
            SetOffToSource(obj);
        return;
    }
    // The slot is read again on every update, so a porter whose slot changes turns toward the new
    // one in mid-walk.
    if (GOCRoleMotion* walk = motion())
        walk->SetMoveTarget(controller->slot());
    if (controller->IsAtSlot())
        SetState(ProterState::WaitMount);
}

void ProterState_ToTargeting::Exit(ObjectID obj)
{
    kernel().SetBool(obj, CanTakeOut, true);
    if (GOCRoleMotion* walk = motion())
        walk->SetMovableState(false);
}

// ---- WaitMount

void ProterState_WaitMount::Enter(ObjectID obj)
{
    GOCPorterController* controller = porter();
    if (controller)
        controller->RequestMainState(IdleState);
    m_Time = GOCPorterController::CheckInterval;
    // The number AddOutRole returns counts as time already waited. If it returns 4, about 60
    // fruitless checks are enough to pass GiveUpTime instead of about 100.
    m_OutTime = 0;
    if (IOutBuilding* source = controller ? controller->outBuilding() : nullptr)
        m_OutTime = static_cast<float>(source->AddOutRole(obj));
}

void ProterState_WaitMount::Update(ObjectID obj, float dt)
{
    GOCPorterController* controller = DueForCheck(m_Time, dt);
    if (!controller)
        return;
    IOutBuilding* source = controller->outBuilding();
    BagModule* bags = controller->bagModule();
    const bool bagEmpty = !bags || bags->IsBagEmpty(obj);
    // Time is counted only while the source has nothing for this porter and its bag is empty. A
    // porter with a partly filled bag therefore has no time limit and waits for the rest. The
    // count is not set back when items arrive, only on the next Enter.
    if ((!source || source->GetOutItemCount(obj) <= 0) && bagEmpty)
        m_OutTime += GiveUpStep;
    // Given up on a source that stays empty, or no longer at the slot: look for a source again.
    if (m_OutTime > GOCPorterController::GiveUpTime || !controller->IsAtSlot())
        SetState(ProterState::ToTargeting);
    else if (bags && bags->IsExistFreeSpace(obj))
        return;
    else
        SetState(ProterState::GoHomeing);
}

void ProterState_WaitMount::Exit(ObjectID obj)
{
    kernel().SetBool(obj, CanTakeOut, false);
    // outBuilding() is still the source the porter queued at, because only SetOffToSource replaces
    // it, and that runs after this state has been left.
    if (GOCPorterController* controller = porter()) {
        if (IOutBuilding* source = controller->outBuilding())
            source->RemoveOutRole(obj);
    }
}

// ---- GoHomeing

void ProterState_GoHomeing::Enter(ObjectID obj)
{
    if (GOCRoleMotion* walk = motion())
        walk->SetMovableState(true);
    // Home has to be asked for a place before the first Update. Until it gives a slot, the
    // properties can still hold the one at the source, where IsAtSlot() would be true at once.
    GOCPorterController* controller = porter();
    if (IPutBuilding* home = controller ? controller->putBuilding() : nullptr)
        home->AddPutRole(obj);
    kernel().SetBool(obj, CanPut, false);
    if (controller)
        controller->RequestMainState(WalkState);
}

void ProterState_GoHomeing::Update(ObjectID, float)
{
    GOCPorterController* controller = porter();
    if (!controller || !controller->putBuilding())
        return;
    if (GOCRoleMotion* walk = motion())
        walk->SetMoveTarget(controller->slot());
    if (controller->IsAtSlot())
        SetState(ProterState::WaitDump);
}

void ProterState_GoHomeing::Exit(ObjectID obj)
{
    if (GOCRoleMotion* walk = motion())
        walk->SetMovableState(false);
    kernel().SetBool(obj, CanPut, true);
}

// ---- WaitDump

void ProterState_WaitDump::Enter(ObjectID obj)
{
    GOCPorterController* controller = porter();
    if (IPutBuilding* home = controller ? controller->putBuilding() : nullptr)
        home->AddPutRole(obj);
    kernel().SetBool(obj, CanPut, true);
    if (controller)
        controller->RequestMainState(IdleState);
    m_Time = GOCPorterController::CheckInterval;
}

void ProterState_WaitDump::Update(ObjectID obj, float dt)
{
    GOCPorterController* controller = DueForCheck(m_Time, dt);
    if (!controller)
        return;
    // The slot is checked before the bag, so a porter that was moved on walks to its new slot
    // first, even if its bag is already empty.
    if (!controller->IsAtSlot())
        SetState(ProterState::GoHomeing);
    else if (controller->bagModule() && controller->bagModule()->IsBagEmpty(obj))
        SetState(ProterState::ToTargeting);
}

void ProterState_WaitDump::Exit(ObjectID obj)
{
    GOCPorterController* controller = porter();
    if (IPutBuilding* home = controller ? controller->putBuilding() : nullptr)
        home->RemovePutRole(obj);
    kernel().SetBool(obj, CanPut, false);
}

} // namespace Brell
