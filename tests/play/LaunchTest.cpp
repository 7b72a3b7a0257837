/*
 * Runs the whole game against a temporary data folder and checks launching, taps, scripts, drawing
 * and the handling of damaged saves. The tests share one fixture, which gives out the options; a
 * PlayGame is launched, given time with Wait or RunFrames, then asked for its state, panels or
 * errors. Later groups of tests bring their own includes and helpers. Where a test starts the game
 * twice on the same folder, the second run meets the saves of the first.
 */
#include "app/GameLauncher.h"
#include "base/Format.h"
#include "kernel/GameWorld.h"
#include "net/GameNetwork.h"
#include "play/support/PlayGame.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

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

    // New for each test, so the first launch in a test finds no saves.
    Testing::TempFolder m_Folder;
};

TEST_F(LaunchTest, TheGameLaunchesClosesAndLaunchesAgainInOneProcess)
{
    Play::PlayGame game(Options());
    std::string why;
    // The second round reuses the same PlayGame, so anything left behind by Close would meet the
    // next launch.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(game.Launch(why)) << why;
        const DruneEngine::GameWorld* world = Brell::GameLauncher::gameWorld();
        ASSERT_NE(world, nullptr);
        // The cast is made on a pointer, so a network of another class gives null and a failed
        // expectation instead of an exception.
        EXPECT_NE(dynamic_cast<DruneEngine::GameNetwork*>(&world->gameNetwork()), nullptr);
        game.Wait(1);
        game.Close();
        EXPECT_EQ(Brell::GameLauncher::gameWorld(), nullptr);
    }
}

// The hidden switch behind the version line hands the game's state to the diagnostic upload, which this build
// gives no address.
TEST_F(LaunchTest, NineTapsOnTheVersionLineStartTheDiagnosticUpload)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);
    ASSERT_TRUE(game.Tap("MainPanel/Hud/Setting", why)) << why;
    game.Wait(1);
    // Made once the panel is open, so that the count below is about the taps and not about the
    // launch.
    const Testing::LogCapture log;
    for (int tap = 0; tap < 9; ++tap) {
        ASSERT_TRUE(game.Tap("SettingPanel/Version", why)) << why;
        // Frames run between the taps so that each is handled as a tap of its own.
        game.RunFrames();
    }
    // Exactly one: the ninth tap starts the upload and the eight before it do not.
    EXPECT_EQ(log.Count("no upload address is configured"), 1);
    EXPECT_THAT(log.errors(), testing::IsEmpty());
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
#include "engine/scene/Scenes.h"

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
    game.Wait(1);
    Engine::Node* settings = Engine::Scenes::Find("MainPanel/Hud/Setting");
    ASSERT_NE(settings, nullptr) << "the HUD is open";
    EXPECT_THAT(game.Tappable(), testing::Contains(settings->path()));

    // An image over the button takes the touch.
    const auto& button = *settings->GetComponent<Engine::RectTransform>();
    Engine::Node& cover = MakeRect("Cover", settings->parent(), {300, 300});
    auto& coverRect = *cover.GetComponent<Engine::RectTransform>();
    // An anchored position is measured from the anchors, so both anchors must match the button's
    // before the same position puts the cover on the same spot.
    coverRect.SetAnchorMin(button.anchorMin());
    coverRect.SetAnchorMax(button.anchorMax());
    coverRect.SetAnchoredPosition(button.anchoredPosition());
    // The rect alone draws nothing; the image is what makes the cover take the touch.
    cover.AddComponent<Engine::Image>();
    game.RunFrames();
    EXPECT_THAT(game.Tappable(), testing::Not(testing::Contains(settings->path())));
    EXPECT_FALSE(game.Tap("MainPanel/Hud/Setting", why));
    EXPECT_THAT(why, testing::HasSubstr("covered"));

    cover.Destroy();
    // Nor is one pushed off the screen, where nothing covers it.
    auto& place = *settings->GetComponent<Engine::RectTransform>();
    // Remembered so that the button can be put back. The tap that succeeds after that shows that
    // the earlier refusals came from the cover and the position, not from the button.
    const Engine::Vec2 home = place.anchoredPosition();
    place.SetAnchoredPosition(home + Engine::Vec2(-4000, 0));
    game.RunFrames();
    EXPECT_THAT(game.Tappable(), testing::Not(testing::Contains(settings->path())));
    EXPECT_FALSE(game.Tap("MainPanel/Hud/Setting", why));
    place.SetAnchoredPosition(home);
    game.RunFrames();
    EXPECT_TRUE(game.Tap("MainPanel/Hud/Setting", why)) << why;
    game.Wait(1);
    // The quotes are part of the match, so a longer name that merely contains this one does not
    // pass.
    EXPECT_THAT(game.State(), testing::HasSubstr("\"SettingPanel\""));

    // The settings panel has just been opened, yet the reason given must be that the button is
    // hidden. No frame runs in between, so the tap has to look at the node's present state.
    settings->SetActive(false);
    EXPECT_FALSE(game.Tap("MainPanel/Hud/Setting", why));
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
        // The comment and the blank line must be passed over without output. The output is parsed
        // as one JSON document, so any other text in it would make the parse throw.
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
    // The unknown step ends the script before its state step, so nothing is printed.
    EXPECT_TRUE(out.str().empty());
}

} // namespace

#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/support/RenderScene.h"

#include <fstream>

namespace {

TEST_F(LaunchTest, TheBackProjectionPassShowsWhatIsHiddenInAShot)
{
    Play::Options options = Options();
    // A small picture with round numbers: the orthographic size 5 is half the height, so 180
    // pixels show 10 units, 18 pixels to the unit.
    options.width = 320;
    options.height = 180;
    Play::PlayGame game(options);
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);
    const Engine::Color blue = Engine::Color::FromBytes(30, 60, 220);
    // The white roof lies between the camera and the red box. Unlit, it keeps its full white,
    // which the thresholds of 200 below rely on.
    Testing::AddModel(Testing::BoxMesh({6, 1, 6}, Engine::Color::White), {0, 3, 0}).material()->lit = false;
    Engine::MeshRenderer& hidden =
        Testing::AddModel(Testing::BoxMesh(Engine::Vec3(1), Engine::Color::FromBytes(220, 40, 40)), {-1, 0, 0});
    // The pass is blue while the box itself is red, so blue in the picture can come from this pass
    // but not from the box drawn plainly.
    hidden.material()->passes = {{"BackProjection", blue}};
    Engine::Node& top = Engine::Node::Create("top");
    top.SetPosition({0, 20, 0});
    top.SetEulerAngles({90, 0, 0});
    auto& camera = top.AddComponent<Engine::Camera>();
    camera.SetOrthographic(5);
    // From a height of 20, looking straight down, both the roof at 3 and the box at 0 lie within
    // this range.
    camera.SetClipRange(1, 50);
    // Over whatever the yard's own cameras show.
    camera.SetDepth(50);
    camera.SetBackground(Engine::Color::FromBytes(90, 160, 230));
    game.RunFrames();

    const std::filesystem::path file = m_Folder.path() / "shot.png";
    if (!game.Shot(file, why))
        FAIL() << "the frame could not be drawn off screen: " << why;
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    const auto picture = Engine::DecodeImage(bytes);
    ASSERT_NE(picture, nullptr);
    // The hidden box lies under the pixel (160 - 18, 90); the white roof everywhere around it.
    const Engine::Color32 under = picture->GetPixel(160 - 18, 90);
    // 27 pixels are 1.5 units to the right of the centre: still on the roof, but clear of the box,
    // whose centre is one unit to the left.
    const Engine::Color32 beside = picture->GetPixel(160 + 27, 90);
    EXPECT_GT(under.b, under.r);
    EXPECT_GT(beside.r, 200);
    EXPECT_GT(beside.g, 200);
    EXPECT_GT(nlohmann::json::parse(game.State())["drawCalls"].get<int>(), 0);
}

} // namespace

#include "engine/render/MeshRenderer.h"
#include "engine/scene/InstancePool.h"
#include "kernel/IKernel.h"
#include "world/buildings/ItemStackArea.h"
#include "world/roles/GOCRoleBag.h"

namespace {

// What the player carries takes part in the player's silhouette: walking towards the camera with a load in front does
// not show the player flat through it.
TEST_F(LaunchTest, ThePlayersLoadTakesPartInTheirSilhouette)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    ASSERT_NE(kernel, nullptr);
    const auto* bag = kernel->GetComponent<Brell::GOCRoleBag>(kernel->GetMainPlayer());
    ASSERT_NE(bag, nullptr);
    auto* pile = bag->GetBagRoot()->GetComponent<Brell::ItemStackArea>();
    ASSERT_NE(pile, nullptr);
    Engine::Node* log = pile->PushItem("ItemWood_01");
    ASSERT_NE(log, nullptr);
    int meshes = 0;
    log->ForEachInSubtree([&meshes](Engine::Node& node) {
        // Nodes without a renderer are passed over; the count makes sure that the loop did not
        // pass by finding no mesh at all.
        if (const auto* renderer = node.GetComponent<Engine::MeshRenderer>()) {
            ++meshes;
            EXPECT_NE(renderer->activeMaterial().FindPass("BackProjection"), nullptr) << node.name();
        }
    });
    EXPECT_GT(meshes, 0);
    // Takes the item off the pile again and hands it back to the pool; log must not be used after
    // this.
    Engine::InstancePool::Despawn(pile->PopItem());
}

} // namespace

namespace {

// A damaged save is never loaded: the game goes on from the backup pair, keeps the damaged files aside and says so in a
// box over the yard.
TEST_F(LaunchTest, ADamagedSaveIsSetAsideAndThePlayerIsToldInABox)
{
    {
        // The block ends the first run before its save is edited, so the game can't write over the
        // damage.
        Play::PlayGame game(Options());
        std::string why;
        ASSERT_TRUE(game.Launch(why)) << why;
        game.Wait(1);
        game.Close();
    }
    std::string bytes = m_Folder.Read("cache/main_data.save");
    // Changes one byte in the middle and keeps the length. An A becomes B and anything else
    // becomes A, so the byte differs whatever it was. The save must not be empty.
    bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'A' ? 'B' : 'A';
    m_Folder.Write("cache/main_data.save", bytes);

    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);
    EXPECT_THAT(game.OpenPanels(), testing::Contains("SystemMsgBoxPanel"));
    EXPECT_THAT(game.errors(), testing::Contains(testing::HasSubstr("the save before the last one is loaded instead")));
    // The file set aside must be the damaged one, byte for byte.
    EXPECT_EQ(m_Folder.Read("cache/kept-1/main_data.save"), bytes);
    game.Close();
}

} // namespace

namespace {

// Makes a folder immutable for as long as it lives, where the file system allows it: so even root can neither add nor
// move anything in it.
struct Immutable {
    // The folder is declared before the flag and so is set first; Chattr reads it while the flag
    // is being initialised.
    explicit Immutable(std::filesystem::path folder) : folder(std::move(folder)), on(Chattr("+i")) {}
    // A copy would clear the attribute when it went away, while the original still counted on it.
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    // Without this the temporary folder could not be removed. It runs at the end of the test body,
    // before the fixture destroys that folder.
    ~Immutable() { Chattr("-i"); }

    bool Chattr(std::string_view flag) const
    {
        // Needs a shell with chattr and the right to use it; any failure gives false, and the test
        // is then skipped.
        return std::system(Base::Format("chattr {0} '{1}' 2>/dev/null", flag, folder.string()).c_str()) == 0;
    }

    std::filesystem::path folder;
    bool on;
};

// A damaged save in a folder where nothing can be moved is left as it is, nothing is written over it, and the player
// is told that progress can't be saved.
TEST_F(LaunchTest, ADamagedSaveThatCannotBeSetAsideIsLeftAndThePlayerIsTold)
{
    {
        Play::PlayGame game(Options());
        std::string why;
        ASSERT_TRUE(game.Launch(why)) << why;
        game.Wait(1);
        game.Close();
    }
    std::string bytes = m_Folder.Read("cache/main_data.save");
    bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'A' ? 'B' : 'A';
    m_Folder.Write("cache/main_data.save", bytes);
    // Frozen after the damaged save is written. The attribute stops entries from being added,
    // moved or removed, but files already there can still be written, which is why the bytes are
    // compared at the end.
    const Immutable frozen(m_Folder.path() / "cache");
    std::error_code error;
    // Tries the folder as well, since the command may succeed without effect. With an error code,
    // a refused create_directory returns false instead of throwing, which is the result wanted
    // here.
    if (!frozen.on || std::filesystem::create_directory(m_Folder.path() / "cache" / "probe", error))
        GTEST_SKIP() << "the save folder cannot be made immutable here";

    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);
    EXPECT_THAT(game.OpenPanels(), testing::Contains("SystemMsgBoxPanel"));
    EXPECT_THAT(game.errors(), testing::Contains(testing::HasSubstr("a damaged save could not be set aside")));
    game.Close();
    // Read after Close, so that a save written on closing would be noticed too.
    EXPECT_EQ(m_Folder.Read("cache/main_data.save"), bytes);
}

} // namespace
