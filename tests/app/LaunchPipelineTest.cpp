/*
 * Starts the whole game launcher on a minimal package and follows the launch from its first step
 * to its announcement, then covers pausing, quitting and resetting. Launch writes the package,
 * registers the classes, starts the launcher and subscribes to OnLaunchFinished, whose handler
 * fills the two members the tests read. RunUntilLaunched pumps frames until that handler has run,
 * so Launch has to come first. Order within the launch is judged from the captured log.
 */
#include "app/Boot.h"
#include "app/GameLauncher.h"
#include "app/LaunchModule.h"
#include "app/Registration.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/support/EngineTest.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "support/Paths.h"
#include "tables/core/TableMgr.h"
#include "tables/support/Package.h"

#include <fstream>
#include <iterator>
#include <thread>

using namespace Brell;
using namespace DruneEngine;

namespace {

// Reads a source file as raw bytes. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<std::uint8_t> Source(std::string_view path)
{
    std::ifstream file(Testing::SourcePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The launcher in a package that holds only the logic-class files.
class LaunchPipelineTest : public Testing::EngineTest {
protected:
    // `prepare` runs once the classes are known, before the launcher starts.
    void Launch(const std::function<void()>& prepare = {})
    {
        Testing::WritePackage(m_Folder.path() / "assets.zip",
                              {{"struct/logic_class.xml", Source("content/struct/logic_class.xml")},
                               {"struct/logic_class_client.xml", Source("content/struct/logic_class_client.xml")}});
        RegisterGame(Engine::Runtime::registry());
        if (prepare)
            prepare();
        LaunchGame();
        // kernel() dereferences the world, so a null one must stop Launch before the next
        // statement.
        ASSERT_NE(GameLauncher::gameWorld(), nullptr);
        // The handler is added after LaunchGame returns, so it relies on the launch finishing in a
        // later frame.
        KernelExtend::AddDynamicCommand(kernel(), CommandID::OnLaunchFinished,
                                        [this](ObjectID, ObjectID, const IVarList&) {
                                            ++m_Finished;
                                            // The scene is sampled inside the handler, because a
                                            // check made afterwards could not tell whether it
                                            // already existed when the announcement came.
                                            m_SceneAtFinish = !kernel().GetScene().isZero();
                                        });
    }

    // Valid only while the launcher has a world; after Quit gameWorld() is null and this must not
    // be called.
    static IKernel& kernel() { return GameLauncher::gameWorld()->kernel(); }

    // The tables are read on a worker thread, in real time.
    bool RunUntilLaunched()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Returns at once when m_Finished is already above zero, so a test that waits for a second
        // launch has to clear it first.
        while (m_Finished == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    static void Chord()
    {
        Engine::Input::FeedKey(Engine::Key::I, true);
        Engine::Input::FeedKey(Engine::Key::O, true);
        RunFrames();
        Engine::Input::FeedKey(Engine::Key::P, true);
        RunFrames();
        Engine::Input::FeedKey(Engine::Key::P, false);
        RunFrames();
    }

    int m_Finished = 0;
    bool m_SceneAtFinish = false;
};

TEST_F(LaunchPipelineTest, TheLaunchIsAnnouncedOnceTheSceneExists)
{
    Launch();
    ASSERT_TRUE(RunUntilLaunched());
    // A repeated announcement would need time to show, so ten more frames run before the count is
    // compared with 1.
    RunFrames(10);
    EXPECT_EQ(m_Finished, 1);
    EXPECT_TRUE(m_SceneAtFinish);
    EXPECT_EQ(Engine::Runtime::targetFrameRate(), AppInitModule::TargetFrameRate);
    EXPECT_TRUE(m_Log.Contains("[WorkNode::End]LaunchNode"));
}

TEST_F(LaunchPipelineTest, TheSdkStepStartsTheAnalyticsAndThenTheAds)
{
    Launch();
    ASSERT_TRUE(RunUntilLaunched());
    const std::vector<std::string> lines = m_Log.lines();
    // Gives the first line that contains the text, or end() when none does. The iterators point
    // into one vector, so comparing them compares positions in the log.
    const auto at = [&lines](std::string_view text) {
        return std::ranges::find_if(lines,
                                    [text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    const auto analytics = at("[DataAnalysisModule:InitSDKs]");
    const auto ads = at("[AdsModule:Init]Init.");
    // A missing line would give end(), which sorts after each real line and would make the order
    // check misleading, so both are required first.
    ASSERT_NE(analytics, lines.end());
    ASSERT_NE(ads, lines.end());
    EXPECT_LT(analytics, ads);
    EXPECT_LT(at("[WorkNode::Start]SDKInitNode"), analytics);
}

TEST_F(LaunchPipelineTest, TheDebugChordFreezesAndThawsTheGame)
{
    Launch();
    Chord();
    EXPECT_TRUE(GameLauncher::isPaused());
    EXPECT_FALSE(GameLauncher::isPlaying());
    // The time scale is read after one more frame, while the paused flag is already right when
    // Chord returns.
    RunFrames();
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    Chord();
    EXPECT_FALSE(GameLauncher::isPaused());
    EXPECT_TRUE(GameLauncher::isPlaying());
    RunFrames();
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(LaunchPipelineTest, QuittingClosesTheWorld)
{
    Launch();
    RunFrames(3);
    Engine::Runtime::Quit();
    // Checked right after Quit with no frame between, so the world has to be gone when the call
    // returns.
    EXPECT_EQ(GameLauncher::gameWorld(), nullptr);
}

} // namespace

namespace {

TEST_F(LaunchPipelineTest, AResetReloadsAndCreatesTheSceneAgain)
{
    Launch();
    ASSERT_TRUE(RunUntilLaunched());
    // Emptied before the reset, so that the node lines found below cannot come from the first
    // launch.
    m_Log.Clear();
    kernel().GetModule<LaunchModule>()->Reset();
    // The subscription made in Launch is still in place, so clearing the counter is enough to wait
    // for the second announcement. No frame runs between Reset and this line.
    m_Finished = 0;
    ASSERT_TRUE(RunUntilLaunched());
    EXPECT_TRUE(m_Log.Contains("[WorkNode::End]ReloadResNode"));
    EXPECT_TRUE(m_Log.Contains("[WorkNode::End]OnResetNode"));
    EXPECT_FALSE(kernel().GetScene().isZero());
    // A non-zero id alone could be left over from the scene before the reset; Exists shows that
    // the kernel still knows the object.
    EXPECT_TRUE(kernel().Exists(kernel().GetScene()));
}

} // namespace

#include "engine/assets/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "kernel/log/Debugger.h"
#include "ui/support/UIWorld.h"

namespace {

TEST_F(LaunchPipelineTest, TheLaunchLowersTheLogLevelToInfo)
{
    Launch();
    ASSERT_TRUE(RunUntilLaunched());
    EXPECT_EQ(Debugger::logLevel(), LogLevel::Info);
}

TEST_F(LaunchPipelineTest, TheStartUpPictureIsShownOnceAndClosedWithTheFirstSwitch)
{
    // The template has to be provided through `prepare`, because the picture is expected to be up
    // as soon as Launch returns.
    Launch([] {
        Engine::Resources::Provide(
            AppInitModule::CGPanelPath,
            Testing::MakeTemplate("ShellCGShowPanel",
                                  {{"ShellCGShowPanel", -1, {Testing::ComponentData("ShellCGShowPanel")}}}));
    });
    auto* appInit = kernel().GetModule<AppInitModule>();
    ASSERT_TRUE(appInit->isCGPanelShown());
    // Opening again while the picture is shown must leave the one panel that is there, hence the
    // count of 1.
    appInit->OpenCGPanel();
    EXPECT_EQ(Engine::Scenes::FindComponents<ShellCGShowPanel>().size(), 1u);
    EXPECT_TRUE(m_Log.Contains("[ShellCGShowPanel:Awake] screen width:"));
    EXPECT_EQ(appInit->LoadPanel<ShellCGShowPanel>("No/Such/Panel"), nullptr);

    ASSERT_TRUE(RunUntilLaunched());
    // The picture may outlast the announcement by a moment, so two frames pass before it must be
    // closed.
    RunFrames(2);
    EXPECT_FALSE(appInit->isCGPanelShown());
}

} // namespace
