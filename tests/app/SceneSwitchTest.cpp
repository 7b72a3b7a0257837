/*
 * Runs scene switches on a real kernel and checks the order of their announcements, the progress
 * bar, saving, and the clearing step between scenes. Start assembles the modules and subscribes to
 * the switch commands, whose handler fills the lists that the tests compare. Starting the world
 * already begins a switch, so most tests call Start and pump frames until isSwitching() is false.
 * The clearing step is tested apart, by running its node alone over a UI world.
 */
#include "app/LoadingModule.h"
#include "app/SceneLoadModule.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "foundation/files/FileHelper.h"
#include "foundation/files/SerializeHelper.h"
#include "foundation/timing/ScheduleModule.h"
#include "kernel/IKernel.h"
#include "logic/SaveDataModule.h"
#include "shell/KernelExtend.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/support/ShellWorld.h"
#include "support/Paths.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"
#include "ui/support/ProbePanel.h"
#include "ui/support/UIWorld.h"

using namespace Brell;
using namespace DruneEngine;

namespace {

// The modules of a scene switch on the real binding, with the engine scenes "Null" and "World2" built in.
class SceneSwitchTest : public Testing::ShellWorld {
protected:
    // `withYard` false leaves "World2" unprovided, so the switch meets a scene that cannot load.
    // `more` is placed after the standard modules.
    void Start(bool withYard = true, std::vector<ILogicModule*> more = {})
    {
        // The save's cipher settings, which the shipped package holds.
        const std::string settings(SerializeHelper::CipherSettingsPath);
        m_Folder.Write("data/Res/" + settings, AsText(Helper::ReadFile(Testing::SourcePath("content/" + settings))));
        Engine::Resources::Provide("Scenes/Null", std::make_shared<Engine::Scene>());
        if (withYard)
            Engine::Resources::Provide("Scenes/World2", std::make_shared<Engine::Scene>());
        m_SceneLoad = Make<SceneLoadModule>();
        m_Loading = Make<LoadingModule>();
        std::vector<ILogicModule*> modules{Make<ScheduleModule>(), Make<GlobalResMgrModule>(), Make<SceneModule>(),
                                           m_SceneLoad, m_Loading};
        modules.insert(modules.end(), more.begin(), more.end());
        // The handlers are added in the start callback because the first switch is under way once
        // StartWorld returns, and its OnSceneSwitchStart would be missed by a later subscription.
        StartWorld(modules, [this] {
            for (const CommandID command : {CommandID::OnSceneSwitchStart, CommandID::LoadSaveDataFinish,
                                            CommandID::OnCreateAllStaticObjectFinish, CommandID::OnSceneReady,
                                            CommandID::OnSceneSwitchEnd, CommandID::OnLoadingProgressChanged}) {
                KernelExtend::AddDynamicCommand(
                    kernel(), command, [this, command](ObjectID, ObjectID, const IVarList& args) {
                        // Progress goes to its own list, since the number of its messages varies
                        // and would disturb the exact order expected of m_Heard.
                        if (command == CommandID::OnLoadingProgressChanged) {
                            m_Progress.push_back(args.GetFloat(0));
                            // The bool adds 0 or 1, so this counts the progress messages that came
                            // while pictures were held.
                            m_ProgressWhilePicturesHeld += Engine::Runtime::arePicturesHeld();
                        } else {
                            m_Heard.push_back(command);
                            m_PicturesHeld.push_back(Engine::Runtime::arePicturesHeld());
                        }
                    });
            }
        });
    }

    // Grows together with m_PicturesHeld, one entry in each per command, so equal indexes belong
    // to the same moment.
    std::vector<CommandID> m_Heard;
    // Whether pictures were held as each of m_Heard was heard.
    std::vector<bool> m_PicturesHeld;
    std::vector<float> m_Progress;
    int m_ProgressWhilePicturesHeld = 0;
    SceneLoadModule* m_SceneLoad = nullptr;
    LoadingModule* m_Loading = nullptr;
};

TEST_F(SceneSwitchTest, ASwitchLoadsTheYardAndAnnouncesItsStepsInOrder)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return !m_SceneLoad->isSwitching(); }));

    EXPECT_EQ(m_Heard, (std::vector{CommandID::OnSceneSwitchStart, CommandID::LoadSaveDataFinish,
                                    CommandID::OnCreateAllStaticObjectFinish, CommandID::OnSceneReady,
                                    CommandID::OnSceneSwitchEnd}));
    EXPECT_EQ(Engine::Scenes::currentName(), "World2");
    EXPECT_EQ(m_SceneLoad->lastProtoID(), 1);
    EXPECT_EQ(m_SceneLoad->lastSceneName(), "World2");
    ASSERT_FALSE(m_Progress.empty());
    // The bar may pause but not run backwards: equal neighbours pass, a smaller value after a
    // larger one fails.
    EXPECT_TRUE(std::ranges::is_sorted(m_Progress));
    EXPECT_FLOAT_EQ(m_Progress.back(), 1);
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();

    // No picture is drawn while the bar stands still behind the loading screen, from the yard's arrival to the
    // closing wait; the bar moves only outside that stretch.
    EXPECT_EQ(m_PicturesHeld, (std::vector{false, true, true, false, false}));
    EXPECT_EQ(m_ProgressWhilePicturesHeld, 0);
    EXPECT_FALSE(Engine::Runtime::arePicturesHeld());
}

TEST_F(SceneSwitchTest, ASceneCreatedDuringASwitchWaitsForItsEnd)
{
    Start();
    RunFrames(3);
    // Makes sure that the request below really falls inside a running switch; otherwise the test
    // would prove nothing about waiting.
    ASSERT_TRUE(m_SceneLoad->isSwitching());
    kernel().GetModule<SceneModule>()->CreateScene();
    // Waiting for isSwitching() to turn false could stop between the two switches, so the ends are
    // counted instead.
    ASSERT_TRUE(RunUntil([&] { return std::ranges::count(m_Heard, CommandID::OnSceneSwitchEnd) == 2; }));

    const auto firstEnd = std::ranges::find(m_Heard, CommandID::OnSceneSwitchEnd);
    ASSERT_NE(firstEnd + 1, m_Heard.end());
    // The second start directly after the first end shows that the switches did not overlap.
    EXPECT_EQ(*(firstEnd + 1), CommandID::OnSceneSwitchStart);
    EXPECT_EQ(std::ranges::count(m_Heard, CommandID::OnSceneSwitchStart), 2);
}

TEST_F(SceneSwitchTest, AYardThatCannotLoadIsLoggedAndTheSwitchStillEnds)
{
    Start(false);
    ASSERT_TRUE(RunUntil([&] { return !m_SceneLoad->isSwitching(); }));

    EXPECT_TRUE(m_Log.Contains("the scene \"World2\" cannot be loaded"));
    // The scene is announced as ready even though the yard failed, so listeners to that command
    // are still served.
    EXPECT_NE(std::ranges::find(m_Heard, CommandID::OnSceneReady), m_Heard.end());
}

} // namespace

namespace {

TEST_F(SceneSwitchTest, WorldPanelsWithoutTemplatesAreLoggedAndTheSwitchStillEnds)
{
    // The UI gets its root, so it can start, but no bundles with panels are written. That leaves
    // the two world panels as the ones that fail to open.
    Engine::Resources::Provide(UIRoot::ResourcePath, Testing::MakeTemplate("UIRoot", Testing::UIRootNodes()));
    Start(true, {&ResLoadMgr::S(), &UIModule::S()});
    ASSERT_TRUE(RunUntil([&] { return !m_SceneLoad->isSwitching(); }));

    EXPECT_TRUE(m_Log.Contains("the panel WorldNormalUIPanel did not open"));
    EXPECT_TRUE(m_Log.Contains("the panel FlyItemRewardPanel did not open"));
    EXPECT_NE(std::ranges::find(m_Heard, CommandID::OnSceneReady), m_Heard.end());
}

TEST_F(SceneSwitchTest, SavingBeginsOnlyAfterTheYardHasLoaded)
{
    // Each pass is a complete run with its own world. The yard loads in the first and fails in the
    // second, and saving must be allowed in the first alone.
    for (const bool withYard : {true, false}) {
        Start(withYard, {&SaveDataModule::S()});
        ASSERT_TRUE(RunUntil([&] { return !m_SceneLoad->isSwitching(); }));
        EXPECT_EQ(SaveDataModule::S().canSave(), withYard);
        // The message is expected exactly when the yard is absent, so a good load that logs it
        // fails as well.
        EXPECT_EQ(m_Log.Contains("nothing is saved for the rest of this run: the scene \"World2\" did not load"),
                  !withYard);
        // The save module is a singleton used in both passes, so the world is stopped and the
        // engine restarted before Start runs again.
        StopWorld();
        RestartEngine();
    }
}

} // namespace

namespace {

// A kept panel, a lingering template and a scene bundle, for the step that clears them between scenes.
class SceneClearTest : public Testing::UIWorld {
protected:
    static constexpr UIID Kept = static_cast<UIID>(103);

    SceneClearTest()
    {
        Testing::RegisterProbes();
        Testing::ResetProbe();
        // Three bundles for three cases: a panel that the UI caches, a template that loses its
        // holder and a scene bundle held by a loader.
        WriteUIBundles({{"ui/test", {{"Kept", Testing::PanelNodes("Kept", "ProbePanel")}}},
                        {"prefab/things", {{"Pre_Thing", {{"Pre_Thing"}}}}},
                        {"scene/yard", {{"Yard", {{"Yard"}}}}}});
        StartUI();
        UIDataTable::AddPanelData(Kept, {}, "Test/Kept", true, 1);
    }

    ~SceneClearTest() override { StopWorld(); }
};

TEST_F(SceneClearTest, ForceClearDropsKeptPanelsTheSceneBundleAndWhatNobodyHolds)
{
    ui().OpenPanel(Kept);
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(Kept) != nullptr; }));
    ui().ClosePanel(Kept);
    // The closed panel must be in the cache first, or the empty cache found after clearing would
    // show nothing.
    ASSERT_EQ(ui().cachedActives().size(), 1u);

    ResLoader sceneLoader;
    sceneLoader.AddRes("scene/yard");
    sceneLoader.StartLoad();
    ResLoader things;
    things.AddRes("prefab/things Pre_Thing");
    things.StartLoad();
    // Both loads must be complete, so that the step clears finished resources and not pending
    // requests.
    ASSERT_TRUE(RunUntil([&] { return sceneLoader.isFinish() && things.isFinish(); }));
    RunFrames(); // what finished moves to the loaded list
    // A template lingers after its last holder lets go, until a release pass picks it.
    things.ReleaseAll();
    // Confirms that the template has outlived its release, so its absence at the end is the work
    // of the clearing step.
    ASSERT_NE(ResLoadMgr::S().FindRes("prefab/things Pre_Thing"), nullptr);

    auto context = std::make_shared<SceneLoadNode::Context>();
    // The context takes the address of a local loader, so sceneLoader must outlive the node. The
    // test does not release this loader itself, so the scene bundle goes through the node.
    context->sceneLoader = &sceneLoader;
    const WorkNodePtr clear = SceneLoadNode::MakeForceClearNode(&kernel(), context);
    // No frame runs between Start and the checks, so the step has to do its whole work within this
    // call.
    clear->Start();

    EXPECT_TRUE(clear->isDone());
    EXPECT_TRUE(ui().cachedActives().empty());
    // Dropping the kept panel disposes of it, and that is the last event the probe saw.
    EXPECT_EQ(Testing::probe().journal.back(), "OnDispose:Kept");
    EXPECT_EQ(ResLoadMgr::S().FindRes("scene/yard"), nullptr);
    EXPECT_EQ(ResLoadMgr::S().FindRes("prefab/things Pre_Thing"), nullptr);
    // The bundle goes as well as the template taken from it.
    EXPECT_EQ(ResLoadMgr::S().FindRes("prefab/things"), nullptr);
    clear->End();
}

} // namespace
