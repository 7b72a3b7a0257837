/*
 * Checks what becomes of state requests that reach a role's animation host while its clips are
 * still being loaded from a bundle. The fixture writes that bundle and a bundle list into the data
 * folder, starts the resource modules and waits for the list before a test body runs. A test then
 * adds a role with its component, sends state commands through the kernel and runs frames until
 * the clips or the wanted state arrive. Two of the tests destroy a role on the way, so that its
 * successor takes over.
 */
#include "world/support/RoleWorld.h"

#include "engine/assets/BundleFile.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "foundation/Bytes.h"
#include "foundation/timing/ScheduleModule.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingDefine.h"
#include "pack/BundleList.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResStrategyModule.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCMainPlayerController.h"
#include "world/roles/RoleRegistration.h"

#include <gmock/gmock.h>

using namespace Brell;
using namespace DruneEngine;

namespace {

// The static object that the building's user data refers to; the node it sits on is the parent of
// the engineer's path points.
class FakeBuilding final : public AbstractStaticObject {
public:
    std::string scriptType() const override { return "Factory"; }
    int ident() const override { return 3; }
    bool IsCreateObject() override { return true; }
};

// The clip set comes from a bundle, so that it arrives frames after the role host asks for it.
class AnimationLoadTest : public Testing::RoleWorld {
protected:
    // The files have to be in the folder before OnStartLoad sets off the reading of the list, and
    // the list has to be finished before a role asks for its clips.
    void SetUp() override
    {
        RegisterWorldRoles(Engine::Runtime::registry());
        WriteAnimationBundle();
        StartRoles({Make<ScheduleModule>(), &ResLoadMgr::S(), Make<ResStrategyModule>(), &AssetBundleDBMgr::S(),
                    Make<GlobalResMgrModule>()},
                   false);
        AssetBundleDBMgr::S().OnStartLoad(GlobalResLoadStage::InSplash);
        ASSERT_TRUE(RunUntil([] { return AssetBundleDBMgr::S().isLoadFinished(); }, 5));
    }

    void WriteAnimationBundle()
    {
        Engine::BundleWriter writer("anim/roles");
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->SetName("Clip_Any");
        writer.Add("Clip_Any", *clip);
        RoleAnimSO anim;
        // One clip fills each of these fields, so the tests tell states apart by MainState and not
        // by the clip.
        anim.idleClip = anim.walkClip = anim.runClip = anim.ridingClip = anim.ridingIdleClip = clip;
        anim.checkClips = {clip};
        writer.Add("RoleAnim", anim);
        m_Folder.Write("data/Res/anim/roles", AsText(writer.Finish()));
        // The bundle name is the same as the writer's and as the file's path under data/Res.
        const Pack::BundleInfo info{"anim/roles",
                                    std::vector<std::string>{"Assets/Clip_Any.anim", "Assets/RoleAnim.asset"},
                                    std::vector<std::string>(), 0};
        m_Folder.Write("data/Res/" + std::string(AssetBundleDBMgr::bundListPath),
                       AsText(Pack::WriteBundleList({info})));
    }

    // Goes through the kernel's command instead of calling the host; the state travels as a 32-bit
    // integer, third after the role and a flag.
    void Request(ObjectID role, RoleStateEnum state)
    {
        VarList args;
        args << role << true << static_cast<std::int32_t>(state);
        KernelExtend::CommandDynamic(kernel(), CommandID::OnRoleChangeState, args);
    }
};

// Neither request shows while the clips are missing, so the state stays Idle; once they arrive,
// Walk wins over the earlier Run.
TEST_F(AnimationLoadTest, AHostAppliesTheLastRequestThatCameBeforeItsClips)
{
    const ObjectID porter = AddRole(ObjectID(50, 1), "PorterNpc", PorterRole);
    auto* action = kernel().AddComponent<GOCAction>(porter, true);
    ASSERT_FALSE(action->isAnimReady()) << "the clips are still on their way";
    Request(porter, RoleStateEnum::Run);
    Request(porter, RoleStateEnum::Walk);
    EXPECT_EQ(MainState(porter), RoleStateEnum::Idle);

    ASSERT_TRUE(RunUntil([&] { return action->isAnimReady(); }, 5));
    EXPECT_EQ(MainState(porter), RoleStateEnum::Walk);
    EXPECT_THAT(GameErrors(), testing::IsEmpty());
}

// The Walk request is still waiting when its role is destroyed. The pointer comparison proves that
// the second role got the same host, so ending in Idle means the request did not carry over.
TEST_F(AnimationLoadTest, AHostFromThePoolForgetsTheRequestItsLastRoleLeftWaiting)
{
    const ObjectID gone = AddRole(ObjectID(50, 1), "PorterNpc", PorterRole);
    auto* pooled = kernel().AddComponent<GOCAction>(gone, true);
    Request(gone, RoleStateEnum::Walk);
    kernel().Destroy(gone);
    RunFrames();

    const ObjectID porter = AddRole(ObjectID(50, 2), "PorterNpc", PorterRole);
    auto* action = kernel().AddComponent<GOCAction>(porter, true);
    ASSERT_EQ(action, pooled) << "the host comes from the pool";
    ASSERT_TRUE(RunUntil([&] { return action->isAnimReady(); }, 5));
    EXPECT_EQ(MainState(porter), RoleStateEnum::Idle);
}

TEST_F(AnimationLoadTest, AReplacementEngineerFromThePoolStillPatrols)
{
    const ObjectID building = AddBuilding(20, "Factory");
    Engine::Node& node = Engine::Node::Create("Factory");
    Engine::Node& root = Engine::Node::Create("WorkPathRoot", &node);
    Engine::Node::Create("Point", &root).SetPosition({2, 0, 2});
    kernel().SetUserData(building, BuildingDefine::STATIC_OBJECT,
                         std::make_shared<StaticObjectRef>(node.AddComponent<FakeBuilding>()));
    // Both engineers use the same id, so the second may be made only after the first is destroyed.
    // Speed and owner are in place before the controller is added.
    const auto engineer = [&] {
        const ObjectID id(20, 10000);
        AddRole(id, "EngineerNpc", EngineerRole);
        kernel().SetFloat(id, NameOf(ObjectPropName::MoveSpeed), 4);
        kernel().SetObjectID(id, "Owner", building);
        kernel().AddComponent<GOCEngineerController>(id, true);
        return id;
    };

    const ObjectID first = engineer();
    ASSERT_TRUE(RunUntil([&] { return MainState(first) == RoleStateEnum::Check; }, 5));
    kernel().Destroy(first);
    RunFrames();
    // The clips are loaded afresh, so the replacement's host waits for them as the first one did.
    ResLoadMgr::S().ReleaseAllUnused();
    RunFrames();
    const ObjectID replacement = engineer();
    ASSERT_TRUE(RunUntil([&] { return MainState(replacement) == RoleStateEnum::Check; }, 5));
}

} // namespace
