/*
 * Runs a lumberjack's work as nested routines: StartTask loops, ChooseSearchOrCarry picks tree or
 * store by the room in the bag, and the steps await one another until the pass ends. m_TargetTree
 * carries the claimed tree between steps, which check it again after waits because it may have
 * gone. Standing and walking are requested by command from the animation host, while
 * GOCRoleChopTrigger is handed the tree to chop. Stopping the routine skips the steps' own
 * cleanup, so OnDisable does that work itself.
 */
#include "world/roles/GOCLumberjackController.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/GOCRoleChopTrigger.h"
#include "world/roles/TreeController.h"
#include "world/roles/Workplaces.h"

#include <cmath>

namespace Brell {

using DruneEngine::ObjectID;
using DruneEngine::VarList;
using Engine::NextFrame;
using Engine::Routine;
using Engine::Vec3;
using Engine::WaitSeconds;
using TreeState = IMineable::TreeStateEnum;

namespace {

// A squared distance: a position counts as reached when it is less than 0.01 away.
constexpr float ReachedSquared = 0.0001f;
// Below this length RunToPos uses a zero direction instead of dividing by almost nothing.
constexpr float MinDirectionLength = 0.00001f;

} // namespace

void GOCLumberjackController::OnAwake()
{
    GOComponentBase::OnAwake();
    m_BagModule = m_Kernel->GetModule<BagModule>();
    m_Employer = BuildingObjectOf(m_Kernel->GetInt(m_Self, "BelongBuildingID"));
    m_Kernel->AddComponent<GOCRoleAction>(m_Self, true);
    m_Kernel->AddComponent<GOCRoleChopTrigger>(m_Self, true);
    m_Kernel->AddComponent<GOCRoleBag>(m_Self, true);
    // Sent after GOCRoleAction has been added, because that component listens for the command.
    RequestMainState(0);
}

void GOCLumberjackController::OnEnable()
{
    GOComponentBase::OnEnable();
    m_Coroutine = KernelExtend::StartCoroutine(*m_Kernel, m_Self, StartTask());
}

void GOCLumberjackController::OnStart()
{
    GOComponentBase::OnStart();
    // When OnEnable has already started the routine, a second one would run the same work in
    // parallel on the same target tree.
    if (!m_Coroutine.isRunning())
        m_Coroutine = KernelExtend::StartCoroutine(*m_Kernel, m_Self, StartTask());
}

void GOCLumberjackController::OnDisable()
{
    GOComponentBase::OnDisable();
    m_Coroutine.Stop();
    m_Coroutine = {};
    // A stopped lumberjack neither walks on nor keeps a tree from the others.
    if (Engine::Node* self = LocalHelper::GetTransform(*m_Kernel, m_Self))
        Engine::Tweens::Kill(*self);
    // Has to come before SetTargetTree(nullptr), which clears the handle that tells the trigger
    // which tree to drop.
    if (GOCRoleChopTrigger* chop = m_Kernel->GetComponent<GOCRoleChopTrigger>(m_Self))
        chop->CleanTargetTree(m_TargetTree.get());
    SetTargetTree(nullptr);
}

void GOCLumberjackController::Reset2Cache()
{
    GOComponentBase::Reset2Cache();
    m_Coroutine.Stop();
    m_Coroutine = {};
    SetTargetTree(nullptr);
    m_Employer = {};
    m_BagModule = nullptr;
    // A kept count could make a reused lumberjack skip its first search, although it may then
    // belong to another grove.
    m_NoFreeTreeAt.reset();
}

// Looks the store up by id on each call instead of keeping a pointer, so callers must handle null;
// they skip their work then.
IWoodStore* GOCLumberjackController::employer() const
{
    return FindStaticObject<IWoodStore>(*m_Kernel, m_Employer);
}

MineableGroupMgr* GOCLumberjackController::grove() const
{
    IWoodStore* store = employer();
    return store ? store->grove() : nullptr;
}

bool GOCLumberjackController::HasRoom() const
{
    return m_BagModule && m_BagModule->IsExistFreeSpace(m_Self);
}

// The argument order must match what GOCAction::OnRoleChangeState reads: object, main-machine
// flag, state number. RunToPos sends 1 when setting off and 0 on arrival.
void GOCLumberjackController::RequestMainState(int state)
{
    VarList args;
    args << m_Self << true << static_cast<std::int32_t>(state);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleChangeState, args);
}

void GOCLumberjackController::SetTargetTree(IMineable* tree)
{
    // The old claim is released before the new one is made. In the reverse order, passing the tree
    // already claimed would end with its owner cleared.
    if (IMineable* claimed = m_TargetTree.get())
        claimed->SetAiOwner({});
    m_TargetTree = Base::Handle<IMineable>(tree);
    if (tree)
        tree->SetAiOwner(m_Self);
}

// Measures in three dimensions, so height counts as well; RunToPos therefore puts its target at
// WalkHeight before asking.
bool GOCLumberjackController::IsReached(Vec3 position) const
{
    const Vec3 offset = KernelExtend::GetPosition(*m_Kernel, m_Self) - position;
    return glm::dot(offset, offset) < ReachedSquared;
}

Routine GOCLumberjackController::StartTask()
{
    while (enable()) {
        // Some passes return at once, for instance without an employer or a free tree. Without
        // this frame check the loop would then spin within a single frame and never give control
        // back.
        const std::int64_t frame = Engine::Time::frameCount();
        co_await ChooseSearchOrCarry();
        // A pass that did not wait is followed by the next one on a later frame.
        if (Engine::Time::frameCount() == frame)
            co_await NextFrame{};
    }
}

Routine GOCLumberjackController::ChooseSearchOrCarry()
{
    if (!m_Kernel->Exists(m_Self))
        co_return;
    if (HasRoom())
        co_await StartSearch();
    else
        co_await StartCarry();
}

Routine GOCLumberjackController::StartSearch()
{
    MineableGroupMgr* trees = grove();
    // An empty m_NoFreeTreeAt equals no count, so the first search always goes ahead. If a search
    // fails at count 7, later passes return here until the count differs from 7.
    if (!trees || m_NoFreeTreeAt == IMineable::changeCount())
        co_return;
    IMineable* tree = trees->GetNearestAvailableTree(KernelExtend::GetPosition(*m_Kernel, m_Self));
    if (!tree) {
        m_NoFreeTreeAt = IMineable::changeCount();
        co_return;
    }
    m_NoFreeTreeAt.reset();
    // Claimed before the walk begins, so the claim already stands while the lumberjack is on its
    // way.
    SetTargetTree(tree);
    if (const Engine::Node* spot = tree->GetTrsInteract())
        co_await RunToPos(spot->position(), TreeDistance);
    co_await StartChop();
    // Reached however StartChop ended, so a felled, lost or unfinished tree is released alike.
    SetTargetTree(nullptr);
}

Routine GOCLumberjackController::StartChop()
{
    IMineable* tree = m_TargetTree.get();
    if (!tree || !tree->IsTreeChoppable())
        co_return;
    co_await RotateToTree();
    co_await ChopStandTree();
    // The waits above may have outlived the tree, so the pointer taken before them must not be
    // used again. The interaction spot is fetched anew for the same reason.
    tree = m_TargetTree.get();
    if (!tree || !HasRoom())
        co_return;
    const Engine::Node* spot = tree->GetTrsInteract();
    if (!spot)
        co_return;
    co_await RunToPos(spot->position(), TreeDistance);
    co_await ChopFallenTree();
}

// Turns about the vertical axis at a fixed rate. Facing (0, 0, 1) with the tree towards (1, 0, 0)
// gives cross 1 and dot 0, hence 90 degrees and 1.5 seconds at 60 degrees per second. For a tree
// on the other side angle and speed are both negative, so the time stays positive.
Routine GOCLumberjackController::RotateToTree()
{
    Engine::Node* self = LocalHelper::GetTransform(*m_Kernel, m_Self);
    const IMineable* tree = m_TargetTree.get();
    if (!self || !tree)
        co_return;
    Vec3 dir = tree->node().position() - self->position();
    dir.y = 0;
    Vec3 facing = self->forward();
    facing.y = 0;
    const float cross = facing.z * dir.x - facing.x * dir.z;
    const float angle = glm::degrees(std::atan2(cross, glm::dot(facing, dir)));
    const float speed = angle >= 0 ? TurnDegreesPerSecond : -TurnDegreesPerSecond;
    float remaining = std::max(angle / speed, 0.0f);
    const Base::Handle<Engine::Node> node(self);
    while (remaining > 0) {
        // The last step is cut to the time left, so the turn does not overshoot.
        const float step = std::min(Engine::Time::deltaTime(), remaining);
        remaining -= step;
        if (Engine::Node* turning = node.get())
            turning->SetRotation(Engine::AngleAxis(step * speed, Engine::Axis::Up) * turning->rotation());
        co_await NextFrame{};
    }
    // Sets the exact direction at the end, removing the rounding error of the single steps.
    if (Engine::Node* turned = node.get())
        turned->SetForward(dir);
}

Routine GOCLumberjackController::ChopStandTree()
{
    // A copy of the handle keeps this step on the same tree and turns null if the tree is
    // destroyed during a wait.
    const Base::Handle<IMineable> tree = m_TargetTree;
    GOCRoleChopTrigger* trigger = m_Kernel->GetComponent<GOCRoleChopTrigger>(m_Self);
    if (!tree || tree->state != TreeState::Stand || !trigger)
        co_return;
    const Base::Handle<GOCRoleChopTrigger> chop(trigger);
    chop->AddTreeToTarget(tree.get());
    // The chopping stops without room in the bag, so the wait does too.
    while (tree && tree->state == TreeState::Stand && HasRoom())
        co_await WaitSeconds{TreePoll};
    if (chop)
        chop->CleanTargetTree(tree.get());
    // After Stand the tree may pass through Waiting; this holds the routine until that is over,
    // because ChopFallenTree returns at once unless the tree is Fallen.
    while (tree && tree->state == TreeState::Waiting && HasRoom())
        co_await WaitSeconds{TreePoll};
}

Routine GOCLumberjackController::ChopFallenTree()
{
    const Base::Handle<IMineable> tree = m_TargetTree;
    GOCRoleChopTrigger* trigger = m_Kernel->GetComponent<GOCRoleChopTrigger>(m_Self);
    if (!tree || tree->state != TreeState::Fallen || !trigger)
        co_return;
    const Base::Handle<GOCRoleChopTrigger> chop(trigger);
    chop->AddTreeToTarget(tree.get());
    while (tree && tree->state == TreeState::Fallen && HasRoom())
        co_await WaitSeconds{TreePoll};
    if (chop)
        chop->CleanTargetTree(tree.get());
    // The claim is still held during this pause, since StartSearch releases it only after
    // StartChop has returned.
    co_await WaitSeconds{TreePoll};
}

Routine GOCLumberjackController::StartCarry()
{
    IWoodStore* store = employer();
    if (!store)
        co_return;
    // Range 0 leads right onto the spot that the store assigns to this worker's id.
    co_await RunToPos(store->GetCarryInPos(m_Kernel->GetInt(m_Self, "WorkerID")), 0);
    co_await PutItemToStorage();
}

Routine GOCLumberjackController::PutItemToStorage()
{
    if (IWoodStore* store = employer())
        store->AddToWaitPutQueue(m_Self);
    // Nothing here takes items out; the routine only polls until the bag is empty or the
    // lumberjack no longer exists.
    while (m_BagModule && m_Kernel->Exists(m_Self) && !m_BagModule->IsBagEmpty(m_Self))
        co_await WaitSeconds{StorePoll};
}

// Walks a straight line at WalkHeight and stops `range` short of the target. From x = 0 to x = 10
// with range 1 the midpoint is 5 and the end 9; at speed 3 the walk takes 3 seconds.
Routine GOCLumberjackController::RunToPos(Vec3 target, float range)
{
    Engine::Node* self = LocalHelper::GetTransform(*m_Kernel, m_Self);
    if (!self)
        co_return;
    const Base::Handle<Engine::Node> node(self);
    target.y = WalkHeight;
    Vec3 cur = self->position();
    cur.y = WalkHeight;
    const Vec3 mid = (cur + target) * 0.5f;
    if (range > 0) {
        const float distance = glm::distance(cur, target);
        const Vec3 direction = distance > MinDirectionLength ? (target - cur) / distance : Vec3(0);
        target -= direction * range;
    }
    // Returning before the walk request keeps the walk state from being entered for no movement.
    if (IsReached(target))
        co_return;
    float speed = m_Kernel->GetFloat(m_Self, NameOf(ObjectPropName::MoveSpeed));
    // The duration is a division by this speed, so the walk waits until it is positive.
    while (speed <= 0) {
        co_await NextFrame{};
        speed = m_Kernel->GetFloat(m_Self, NameOf(ObjectPropName::MoveSpeed));
    }
    RequestMainState(1);
    if (Engine::Node* walking = node.get())
        Engine::Tweens::FollowPath(*walking, {mid, target}, glm::distance(target, cur) / speed);
    while (!IsReached(target)) {
        // If the node is destroyed on the way, the target can no longer be reached and the loop
        // would not end by itself.
        if (!node)
            co_return;
        co_await NextFrame{};
    }
    // The tolerance is met slightly before the path ends, so the tween may still be running and
    // would go on moving the node.
    if (Engine::Node* arrived = node.get())
        Engine::Tweens::Kill(*arrived);
    RequestMainState(0);
}

} // namespace Brell
