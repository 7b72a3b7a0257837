/*
 * Checks how GlobalResMgrModule takes the modules through the loading stages, one stage at a time.
 * Load collects what the modules depend on, starts them in that order and finishes at once if they
 * already report completion; otherwise later frames ask again. A participant with switches records
 * its calls and holds a stage open on demand. The remaining tests cover the resource cache and the
 * nodes that outlive a scene load.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/DontDestory.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResourceMgr.h"
#include "shell/support/ResWorld.h"

using namespace Brell;
using namespace DruneEngine;

namespace {

// Takes part in every stage after the bundle database, and completes when told to.
class Participant final : public ILogicModule, public IGlobalResModule {
public:
    void OnStartLoad(GlobalResLoadStage stage) override
    {
        started.push_back(stage);
        bundleListWasRead = AssetBundleDBMgr::S().isLoadFinished();
    }
    // Two switches hold a stage open: complete blocks them all, incompleteStage just one. Its
    // default, Max, blocks none of the stages used here.
    bool IsLoaded(GlobalResLoadStage stage) override { return complete && stage != incompleteStage; }
    void OnClean(GlobalResLoadStage stage) override { cleaned.push_back(stage); }
    // Only InSplash waits for the bundle database; in other stages the participant can start
    // straight away.
    std::vector<IGlobalResModule*> OnCollectDepends(GlobalResLoadStage stage) override
    {
        if (stage == GlobalResLoadStage::InSplash)
            return {&AssetBundleDBMgr::S()};
        return {};
    }

    std::vector<GlobalResLoadStage> started;
    std::vector<GlobalResLoadStage> cleaned;
    bool bundleListWasRead = false;
    bool complete = true;
    GlobalResLoadStage incompleteStage = GlobalResLoadStage::Max;
};

class GlobalResTest : public Testing::ResWorld {
protected:
    // Running the frames lets the stage set off by the scene finish first. Without it a test's own
    // Load could meet a manager that is still working.
    void Start()
    {
        m_Participant = Make<Participant>();
        m_GlobalRes = Make<GlobalResMgrModule>();
        StartWorld({&AssetBundleDBMgr::S(), m_Participant, m_GlobalRes});
        RunFrames(); // the scene's stage
    }

    Participant* m_Participant = nullptr;
};

TEST_F(GlobalResTest, AModuleStartsOnceWhatItDependsOnHasCompleted)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    Start();
    ASSERT_EQ(m_Participant->started, std::vector{GlobalResLoadStage::BeforeSceneReady});

    m_GlobalRes->Load(GlobalResLoadStage::InSplash);
    // The flag is overwritten at each start, so it now speaks for InSplash. It is true only if the
    // database had finished before the participant was started. No frame has run since Load, so
    // the stage was completed inside the call.
    EXPECT_TRUE(m_Participant->bundleListWasRead);
    EXPECT_TRUE(m_GlobalRes->IsLoaded(GlobalResLoadStage::InSplash));
    EXPECT_FALSE(m_GlobalRes->isWorking());
    EXPECT_EQ(AssetBundleDBMgr::S().GetAssetBundleName("Wood"), "texture/wood");
}

TEST_F(GlobalResTest, ASecondStageWaitsForTheFirst)
{
    Start();
    m_Participant->complete = false;
    m_GlobalRes->Load(GlobalResLoadStage::InSplash);
    // The manager is still busy, so this request only leaves a log line naming both stages, and
    // InSplash stays the current one.
    m_GlobalRes->Load(GlobalResLoadStage::BeforeLogin);
    EXPECT_TRUE(m_Log.Contains("GlobalResMgrModule is working, cur stage: InSplash, request stage: BeforeLogin"));
    RunFrames(3);
    EXPECT_FALSE(m_GlobalRes->IsLoaded(GlobalResLoadStage::InSplash));

    m_Participant->complete = true;
    RunFrames();
    EXPECT_TRUE(m_Log.Contains("[GlobalResMgrModule:OnUpdate] stage InSplash is already loaded."));
    EXPECT_FALSE(m_GlobalRes->isWorking());
}

TEST_F(GlobalResTest, BeforeLoginIsAnnouncedWhenItCompletes)
{
    Start();
    int heard = 0;
    // The listener is added before Load, as the stage may complete inside that call. The extra
    // frames then show that the announcement is not repeated.
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnGlobalResBeforeLoginLoadFinish,
                                    [&](ObjectID, ObjectID, const IVarList&) { ++heard; });
    m_GlobalRes->Load(GlobalResLoadStage::BeforeLogin);
    RunFrames(3);
    EXPECT_EQ(heard, 1);
}

TEST_F(GlobalResTest, ASecondSceneDoesNotStartTheSceneStageAgain)
{
    Start();
    kernel().CreateScene(1, 2);
    RunFrames();
    // The one start is from the first scene, made in Start.
    EXPECT_EQ(m_Participant->started.size(), 1u);
}

TEST_F(GlobalResTest, CleaningLetsEveryModuleGoAndForgetsTheBundleList)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    Start();
    m_GlobalRes->Load(GlobalResLoadStage::InSplash);
    m_GlobalRes->Clean(GlobalResLoadStage::InSplash);

    EXPECT_EQ(m_Participant->cleaned, std::vector{GlobalResLoadStage::InSplash});
    // The database drops its loaded state too, so a later Load has to read the list again.
    EXPECT_FALSE(AssetBundleDBMgr::S().IsLoaded(GlobalResLoadStage::InSplash));
    EXPECT_FALSE(m_GlobalRes->IsLoaded(GlobalResLoadStage::InSplash));
}

TEST_F(GlobalResTest, TheCacheAnswersOnlyForTheKindAsked)
{
    ResourceMgr& cache = ResourceMgr::S();
    Engine::Node& source = Engine::Node::Create("Crate");
    cache.SetResource("prefab/items Crate", std::make_shared<Engine::Template>(source));
    cache.SetResource("texture/wood Wood", std::make_shared<Engine::BinaryAsset>());

    // The key exists, but its asset is of another kind, so the answer is null. Instantiate
    // likewise gives null for something that is not a template.
    EXPECT_EQ(cache.GetResource<Engine::BinaryAsset>("prefab/items Crate"), nullptr);
    EXPECT_EQ(cache.Instantiate("texture/wood Wood"), nullptr);
    Engine::Node* copy = cache.Instantiate("prefab/items Crate");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate");
}

TEST_F(GlobalResTest, MarkedNodesSurviveASceneLoad)
{
    Engine::Node& root = Engine::Node::Create("UIRoot");
    root.AddComponent<DontDestory>();
    Engine::Node::Create("Plain");
    // Adding the component is enough to enter the list; the plain node must not appear in it.
    EXPECT_EQ(DontDestory::allDontDestoryObjs(), std::vector<Engine::Node*>{&root});

    LoadEmptyScene();
    EXPECT_NE(Engine::Scenes::Find("UIRoot"), nullptr);
    EXPECT_EQ(Engine::Scenes::Find("Plain"), nullptr);
}

TEST_F(GlobalResTest, WithoutParticipantsAStageIsLoadedAtOnce)
{
    m_GlobalRes = Make<GlobalResMgrModule>();
    StartWorld({m_GlobalRes});
    m_GlobalRes->Load(GlobalResLoadStage::InSplash);
    EXPECT_TRUE(m_GlobalRes->IsLoaded(GlobalResLoadStage::InSplash));
    // Max never counts as loaded, even with no module to wait for.
    m_GlobalRes->Load(GlobalResLoadStage::Max);
    EXPECT_FALSE(m_GlobalRes->IsLoaded(GlobalResLoadStage::Max));
}

TEST_F(GlobalResTest, AskingAboutAnEarlierStageLeavesTheWorkOnTheCurrentOne)
{
    Start();
    m_GlobalRes->Load(GlobalResLoadStage::InSplash);
    ASSERT_TRUE(m_GlobalRes->IsLoaded(GlobalResLoadStage::InSplash));

    // Holds back only BeforeLogin, so the participant still answers true for InSplash. The
    // question about InSplash below must not be taken as the end of the stage in progress.
    m_Participant->incompleteStage = GlobalResLoadStage::BeforeLogin;
    m_GlobalRes->Load(GlobalResLoadStage::BeforeLogin);
    EXPECT_TRUE(m_GlobalRes->IsLoaded(GlobalResLoadStage::InSplash));
    EXPECT_TRUE(m_GlobalRes->isWorking());

    m_Participant->incompleteStage = GlobalResLoadStage::Max;
    RunFrames();
    EXPECT_FALSE(m_GlobalRes->isWorking());
}

} // namespace
