/*
 * Checks labels that take their text from a language key, elements that are kept over a point of
 * the 3D world, and the canvas size that follows from the screen shape. The fixture starts the UI
 * in its constructor, so a test can hang nodes under the panel root at once. The follow tests move
 * a target, a point or the camera, run frames, and compare the pixel where the UI camera sees the
 * element with the expected one.
 */
#include "engine/canvas/Label.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "tables/game/TDLanguage.h"
#include "tables/support/LoadRows.h"
#include "ui/Localizer.h"
#include "ui/UIRoot.h"
#include "ui/WorldUI.h"
#include "ui/support/UIWorld.h"

using namespace Brell;
using Testing::IsNear;

namespace {

class LabelAndWorldTest : public Testing::UIWorld {
protected:
    LabelAndWorldTest() { StartUI(); }

    static Engine::Node& PanelRoot() { return *UIRoot::S()->panelRoot(); }

    // The key is set last, when the label is already on the node, and tests read the text right
    // after this call without running a frame. The node owns the label, so the returned reference
    // lasts as long as the node.
    static Engine::Label& MakeLabel(Engine::Node& parent, std::string key, bool active = true)
    {
        Engine::Node& node = Engine::Node::Create("Label", &parent);
        node.SetActive(active);
        node.AddComponent<Engine::RectTransform>();
        auto& label = node.AddComponent<Engine::Label>();
        node.AddComponent<Localizer>().SetKey(std::move(key));
        return label;
    }

    static Engine::Camera& MakeMainCamera()
    {
        Engine::Node& node = Engine::Node::Create("Main Camera");
        node.SetTag(Engine::Camera::MainTag);
        auto& camera = node.AddComponent<Engine::Camera>();
        camera.SetPerspective(40);
        camera.SetClipRange(0.3f, 500);
        // Draws neither layer 5, which belongs to the UI, nor layer 6, which a test below uses as
        // the hidden layer.
        camera.SetCullingMask(Engine::AllLayers & ~Engine::MaskOf(5) & ~Engine::MaskOf(6));
        return camera;
    }

    // Where the element is seen on the screen, in pixels.
    static Engine::Vec2 SeenAt(const Engine::Node& element)
    {
        return Engine::Vec2(UIRoot::S()->uiCamera()->WorldToScreenPoint(element.position()));
    }

    // Needs a main camera, so a test calls MakeMainCamera before it asks for this point.
    static Engine::Vec2 ScreenOf(Engine::Vec3 world)
    {
        return Engine::Vec2(Engine::Camera::main()->WorldToScreenPoint(world));
    }
};

TEST_F(LabelAndWorldTest, LabelsFollowALanguageSwitchAlsoOnHiddenPanels)
{
    Testing::LoadRows(TDLanguageTable::metaData(), {"Id", "Content"}, {{"Com_OK", "OK"}});
    Engine::Label& shown = MakeLabel(PanelRoot(), "Com_OK");
    Engine::Node& hiddenPanel = Engine::Node::Create("Kept", &PanelRoot());
    Engine::Label& hidden = MakeLabel(hiddenPanel, "Com_OK");
    // Hidden only after its label has been made, so the label is set up while active and must
    // still follow the later switch.
    hiddenPanel.SetActive(false);
    // A key without a row in the table is shown as it stands.
    Engine::Label& unknown = MakeLabel(PanelRoot(), "Nowhere");
    Engine::Label& blank = MakeLabel(PanelRoot(), "");
    EXPECT_EQ(shown.text(), "OK");
    EXPECT_EQ(unknown.text(), "Nowhere");
    EXPECT_EQ(blank.text(), "");

    Testing::LoadRows(TDLanguageTable::metaData(), {"Id", "Content"}, {{"Com_OK", "Gut"}});
    // No frame runs between the refresh and the checks: the new text must be there at once, also
    // under the inactive parent.
    Localizer::RefreshAll();
    EXPECT_EQ(shown.text(), "Gut");
    EXPECT_EQ(hidden.text(), "Gut");
}

TEST_F(LabelAndWorldTest, WorldBoundElementsFollowTheirTargetAtEveryAspect)
{
    MakeMainCamera();
    Engine::Node& target = Engine::Node::Create("Truck");
    target.SetPosition({2, 1, 20});
    Engine::Node& element = Engine::Node::Create("Label", &PanelRoot());
    element.AddComponent<Engine::RectTransform>();
    auto& follower = Engine::Node::Create("Binder", &PanelRoot()).AddComponent<WorldUIBindTransform>();
    follower.SetTargetUI(&element);
    follower.SetFollowTransform(&target);

    // The canvas fits itself to each new screen; the element is placed again although its point stayed.
    for (const int width : {1440, 1920, 2520}) {
        SCOPED_TRACE(width);
        Engine::Screen::SetSize(width, 1080);
        RunFrames(2);
        EXPECT_LT(glm::distance(SeenAt(element), ScreenOf(target.position())), 0.5f);
        // The moves add up over the passes: x goes from 2 to 0.5, -1 and -2.5, while the depth
        // stays 20.
        target.SetPosition(target.position() + Engine::Vec3(-1.5f, 0.5f, 0));
        RunFrames();
        EXPECT_LT(glm::distance(SeenAt(element), ScreenOf(target.position())), 0.5f);
        // Only x and y follow; the target's depth must not push the element out of the canvas
        // plane.
        EXPECT_EQ(element.localPosition().z, 0);
    }
}

TEST_F(LabelAndWorldTest, AnElementStopsFollowingOutsideTheViewWindowAfterOneLastPlacement)
{
    Engine::Camera& camera = MakeMainCamera();
    Engine::Node& element = Engine::Node::Create("Label", &PanelRoot());
    element.AddComponent<Engine::RectTransform>();
    auto& follower = Engine::Node::Create("Binder", &PanelRoot()).AddComponent<WorldUIBindPos>();
    follower.SetTargetUI(&element);
    follower.SetFollowPosition({0, 0, 20});
    RunFrames();
    // The point lies straight ahead of a camera at the origin, so it lands in the middle of 1920 x
    // 1080.
    const Engine::Vec2 centre = SeenAt(element);
    EXPECT_TRUE(IsNear(Engine::Vec3(centre, 0), Engine::Vec3(960, 540, 0), 0.5f));

    // A point at 1.1 of the view is still followed; at 1.25 the element is placed once more and then left.
    const auto pointAt = [&camera](float viewportX) { return camera.ViewportToWorldPoint({viewportX, 0.5f, 20}); };
    follower.SetFollowPosition(pointAt(1.1f));
    RunFrames();
    EXPECT_NEAR(SeenAt(element).x, 1.1f * 1920, 0.5f);
    follower.SetFollowPosition(pointAt(1.25f));
    RunFrames();
    EXPECT_NEAR(SeenAt(element).x, 1.25f * 1920, 0.5f);
    const Engine::Vec3 left = element.localPosition();
    // Moving the camera would shift a followed element on the screen. Exact equality after three
    // frames shows that the element was not placed again.
    camera.node().SetPosition({1, 0, 0});
    RunFrames(3);
    EXPECT_EQ(element.localPosition(), left);

    // A new offset places it once although it is out of view; an element on the hidden layer never moves.
    follower.SetUIOffset({0, 40, 0});
    RunFrames();
    EXPECT_NE(element.localPosition(), left);
    // The layer is set on the node of the follower, not on the element that it moves.
    follower.node().SetLayer(6);
    follower.SetFollowPosition({0, 0, 20});
    RunFrames();
    const Engine::Vec3 hidden = element.localPosition();
    camera.node().SetPosition({0, 0, 0});
    RunFrames(3);
    EXPECT_EQ(element.localPosition(), hidden);
}

// 2340 x 1080 is wider than 16:9, so the height stays 1080 and the width grows. 2048 x 1536 is
// narrower, so the width stays 1920 and the height becomes 1536 * 1920 / 2048 = 1440. At exactly
// 16:9 neither match flag is set. The values are read without running a frame.
TEST_F(LabelAndWorldTest, TheScreenShapeDecidesTheUISize)
{
    for (const auto& [width, height, size, matchWidth, matchHeight] :
         {std::tuple{2340, 1080, Engine::Vec2(2340, 1080), false, true},
          {2048, 1536, Engine::Vec2(1920, 1440), true, false},
          {1920, 1080, Engine::Vec2(1920, 1080), false, false}}) {
        Engine::Screen::SetSize(width, height);
        EXPECT_TRUE(IsNear(Engine::Vec3(UIRoot::uiSize(), 0), Engine::Vec3(size, 0), 0.01f));
        EXPECT_EQ(UIRoot::isMatchWidth(), matchWidth);
        EXPECT_EQ(UIRoot::isMatchHeight(), matchHeight);
    }
}

} // namespace
