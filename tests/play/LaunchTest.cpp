#include "app/GameLauncher.h"
#include "play/support/PlayGame.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

class LaunchTest : public testing::Test {
protected:
    Play::Options Options() const
    {
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.launchTimeout = 60;
        return options;
    }

    Testing::TempFolder m_Folder;
};

TEST_F(LaunchTest, TheGameLaunchesClosesAndLaunchesAgainInOneProcess)
{
    Play::PlayGame game(Options());
    std::string why;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(game.Launch(why)) << why;
        EXPECT_NE(Brell::GameLauncher::gameWorld(), nullptr);
        game.Wait(1);
        game.Close();
        EXPECT_EQ(Brell::GameLauncher::gameWorld(), nullptr);
    }
}

} // namespace

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace {

Engine::Node& MakeRect(std::string name, Engine::Node* parent, Engine::Vec2 size, Engine::Vec2 position = {})
{
    Engine::Node& node = Engine::Node::Create(std::move(name), parent);
    node.SetLayer(Engine::UILayer);
    auto& rect = node.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return node;
}

TEST_F(LaunchTest, TapsReachOnlyVisibleUncoveredButtons)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    auto& camera = Engine::Node::Create("UICamera").AddComponent<Engine::Camera>();
    camera.SetOrthographic(5);
    camera.SetClipRange(0.1f, 1000);
    Engine::Node& canvas = MakeRect("Hud", nullptr, {1920, 1080});
    canvas.AddComponent<Engine::Canvas>().SetCamera(&camera);
    canvas.AddComponent<Engine::CanvasScaler>();
    canvas.AddComponent<Engine::GraphicRaycaster>();
    Engine::Node& ok = MakeRect("Ok", &canvas, {200, 100}, {-400, 0});
    ok.AddComponent<Engine::Image>();
    int clicks = 0;
    ok.AddComponent<Engine::Button>().onClick().Add([&clicks] { ++clicks; });
    Engine::Node& shop = MakeRect("Shop", &canvas, {200, 100}, {400, 0});
    shop.AddComponent<Engine::Image>();
    shop.AddComponent<Engine::Button>();
    MakeRect("Cover", &canvas, {300, 300}, {400, 0}).AddComponent<Engine::Image>();
    game.RunFrames();

    EXPECT_EQ(game.Tappable(), std::vector<std::string>{ok.path()});
    EXPECT_TRUE(game.Tap("Hud/Ok", why)) << why;
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(game.Tap("Shop", why));
    EXPECT_THAT(why, testing::HasSubstr("covered"));
    ok.SetActive(false);
    EXPECT_FALSE(game.Tap("Ok", why));
    EXPECT_THAT(why, testing::HasSubstr("hidden"));
    EXPECT_FALSE(game.Tap("Nowhere", why));
}

} // namespace

#include "play/support/Script.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace {

TEST_F(LaunchTest, AScriptReportsTheStateAndFailsOnABadStep)
{
    {
        Play::PlayGame game(Options());
        std::istringstream script("# a comment\n\nwait 0.5\nstate\n");
        std::ostringstream out;
        Play::RunScript(script, game, out);
        const auto state = nlohmann::json::parse(out.str());
        EXPECT_GE(state["time"].get<double>(), 0.5);
        for (const char* key : {"currencies", "task", "buildings", "panels", "errors", "drawCalls", "triangles"})
            EXPECT_TRUE(state.contains(key)) << key;
    }
    Play::PlayGame game(Options());
    std::istringstream script("wait 0.1\nfly 3\nstate\n");
    std::ostringstream out;
    EXPECT_FALSE(Play::RunScript(script, game, out));
    EXPECT_TRUE(out.str().empty());
}

} // namespace
