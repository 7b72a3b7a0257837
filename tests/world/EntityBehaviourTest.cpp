/*
 * Checks how controllers placed on a model node bind to the world object above them, and how role
 * state requests reach them. A request goes out as a kernel command and comes back as a changed
 * main or upper state, so the tests read the controller after each command. The fixture starts the
 * role world first; a test then builds an object, adds a controller to its model and runs Init on
 * the object's LocalBehaviour before it expects any reaction. Pooling, scene unloading and the
 * rules that attach a lumberjack's components are covered too.
 */
#include "world/support/RoleWorld.h"

#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/LogicLinks.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "shell/LocalBehaviour.h"
#include "world/roles/EntityMonoBase.h"
#include "world/roles/GOCLumberjackController.h"
#include "world/roles/GOCRoleChopTrigger.h"
#include "world/roles/GOCRoleFSM.h"
#include "world/roles/RoleRegistration.h"

#include <gmock/gmock.h>

using namespace Brell;
using namespace DruneEngine;

namespace {

// Sends a state change the way game code would, through the command and not by a direct call. The
// arguments are positional: role, then true for the main state or false for the upper one, then
// the state as a 32-bit integer.
void Request(IKernel& kernel, ObjectID role, bool main, RoleStateEnum state)
{
    VarList args;
    args << role << main << static_cast<std::int32_t>(state);
    KernelExtend::CommandDynamic(kernel, CommandID::OnRoleChangeState, args);
}

// Counts clean-ups in an integer owned by the test. The pointer is followed without a null check,
// so it must be set before the node can be destroyed, and the integer must outlive the component.
class CleanCounter final : public EntityMonoBase {
public:
    int* cleaned = nullptr;

private:
    void OnClean() override { ++*cleaned; }
};

class EntityBehaviourTest : public Testing::RoleWorld {
protected:
    void SetUp() override { StartRoles(); }

    // A forklift-like object whose model carries the behaviour, bound as its module binds it.
    template <class Controller>
    Controller& Bound(ObjectID id)
    {
        AddRole(id, "XTruckNpc", "");
        auto& controller = NodeOf(id).Find("Model")->AddComponent<Controller>();
        // The controller and its animations are in place before Init, because the tests take the
        // object as bound once Init returns.
        controller.SetAnimations(m_Anim, nullptr);
        NodeOf(id).GetComponent<LocalBehaviour>()->Init();
        return controller;
    }
};

TEST_F(EntityBehaviourTest, AModelBehaviourBindsToItsObjectAndHearsOnlyItsOwnRequests)
{
    auto& worker = Bound<RoleWorkerController>(ObjectID(60, 2));
    auto& plain = Bound<RoleBaseController>(ObjectID(61, 2));
    ASSERT_TRUE(worker.isInit());
    EXPECT_EQ(worker.self(), ObjectID(60, 2));
    EXPECT_EQ(worker.root(), &NodeOf(ObjectID(60, 2)));

    Request(kernel(), worker.self(), true, RoleStateEnum::Walk);
    Request(kernel(), worker.self(), false, RoleStateEnum::Chopping);
    EXPECT_EQ(worker.curStateMain(), RoleStateEnum::Walk);
    EXPECT_EQ(worker.curStateUpper(), RoleStateEnum::Chopping);
    // Both controllers live in the same kernel, so an Idle state here shows that the two requests
    // were filtered by object id.
    EXPECT_EQ(plain.curStateMain(), RoleStateEnum::Idle);

    Request(kernel(), plain.self(), false, RoleStateEnum::Chopping);
    EXPECT_EQ(plain.curStateUpper(), RoleStateEnum::Idle) << "a plain role has no chop state";

    // A disabled controller ignores the Idle request and stays in Walk. Enabling it twice covers a
    // repeated call, after which a new request must still arrive.
    worker.SetEnabled(false);
    Request(kernel(), worker.self(), true, RoleStateEnum::Idle);
    EXPECT_EQ(worker.curStateMain(), RoleStateEnum::Walk);
    worker.SetEnabled(true);
    worker.SetEnabled(true);
    Request(kernel(), worker.self(), true, RoleStateEnum::Idle);
    EXPECT_EQ(worker.curStateMain(), RoleStateEnum::Idle);
}

TEST_F(EntityBehaviourTest, AModelWithoutAnAnimatorStillGetsItsMachines)
{
    const ObjectID forklift(62, 2);
    kernel().CreateObject(forklift, "XTruckNpc");
    kernel().PlaceTo(forklift, 0, 0, 0, 0);
    // The object is built by hand instead of through Bound, so its model node starts with nothing
    // but the controller.
    auto& worker = Engine::Node::Create("Model", &NodeOf(forklift)).AddComponent<RoleWorkerController>();
    worker.SetAnimations(m_Anim, nullptr);
    NodeOf(forklift).GetComponent<LocalBehaviour>()->Init();
    ASSERT_TRUE(worker.isInit());
    Request(kernel(), forklift, false, RoleStateEnum::Digging);
    EXPECT_EQ(worker.curStateUpper(), RoleStateEnum::Digging);
    EXPECT_THAT(GameErrors(), testing::IsEmpty());
}

TEST_F(EntityBehaviourTest, AModelDestroyedInItsSceneCleansUpButNotWhenTheSceneGoes)
{
    int cleaned = 0;
    Engine::Node& destroyed = Engine::Node::Create("Destroyed");
    destroyed.AddComponent<CleanCounter>().cleaned = &cleaned;
    // Both components share one counter. The explicit destroy raises it to 1, and unloading the
    // scene with the second node must leave it at 1.
    Engine::Node::Create("Unloaded").AddComponent<CleanCounter>().cleaned = &cleaned;
    destroyed.Destroy();
    RunFrames();
    EXPECT_EQ(cleaned, 1);
    LoadEmptyScene();
    EXPECT_EQ(cleaned, 1);
}

TEST_F(EntityBehaviourTest, AWorkerModelGetsItsTriggerRelayAndChopTrigger)
{
    auto& worker = Bound<RoleWorkerController>(ObjectID(60, 2));
    EXPECT_NE(worker.node().GetComponent<RoleTriggerController>(), nullptr);
    EXPECT_NE(kernel().GetComponent<GOCRoleChopTrigger>(worker.self()), nullptr);
}

TEST_F(EntityBehaviourTest, AMachineThatWentBackToThePoolDoesNothingOnItsTick)
{
    auto& worker = Bound<RoleWorkerController>(ObjectID(60, 2));
    auto* machine = kernel().GetComponent<GOCRoleFSM>(worker.self());
    machine->Reset2Cache();
    EXPECT_EQ(machine->fsmMachine(), nullptr);
    // The component is still registered with the kernel after its reset, so these frames tick it
    // while its machine is null.
    RunFrames();
    machine->SetState(RoleStateEnum::Walk);
    EXPECT_EQ(machine->roleState(), RoleStateEnum::Idle);
}

TEST_F(EntityBehaviourTest, TheRulesAttachALumberjacksBehavioursOnce)
{
    LinkWorldRoleComponents(LogicLinks::Get().components);
    const ObjectID jack = AddRole(ObjectID(10, 1), "LumberjackNpc", JackRole);
    auto& worker = NodeOf(jack).Find("Model")->AddComponent<RoleWorkerController>();
    AttachWorldBehaviour(kernel(), jack, WorldBehaviour::Lumberjack);
    auto* controller = kernel().GetComponent<GOCLumberjackController>(jack);
    ASSERT_NE(controller, nullptr);
    AttachWorldBehaviour(kernel(), jack, WorldBehaviour::Lumberjack);
    // Adding the component again hands back the existing instance, so comparing pointers proves
    // there is no second controller.
    EXPECT_EQ(kernel().AddComponent<GOCLumberjackController>(jack, true), controller);
    EXPECT_TRUE(worker.isInit());
    RunFrames();
    EXPECT_TRUE(controller->isWorking());
    // The links are global state filled at the start of this test, so they are emptied again for
    // the tests that follow.
    LogicLinks::Get() = {};
}

} // namespace
