/*
 * Checks the UI root that comes with the packed content: its cameras, canvases and panel roots,
 * their fit to screen and safe area, and labels fed by the shipped language tables. The fixture
 * starts the UI modules in its constructor, so the tests find the root ready. After a change of
 * screen they run a frame before reading rectangles, because the layout follows then.
 */
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "shell/res/DontDestory.h"
#include "ui/Localizer.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"
#include "ui/support/PackedUI.h"

using namespace Brell;

namespace {

class PackedRootTest : public Testing::PackedUIWorld {
protected:
    PackedRootTest() { StartUIModules(); }

    // A missing node or rectangle gives false, so a root without this part fails the check instead
    // of being dereferenced.
    static bool Stretches(const Engine::Node* node)
    {
        const auto* rect = node ? node->GetComponent<Engine::RectTransform>() : nullptr;
        return rect && rect->anchorMin() == Engine::Vec2(0, 0) && rect->anchorMax() == Engine::Vec2(1, 1) &&
               rect->sizeDelta() == Engine::Vec2(0, 0);
    }
};

TEST_F(PackedRootTest, TheBuiltInRootHoldsItsSetsAndOutlivesASceneLoad)
{
    UIRoot* const root = ui().uiRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(UIRoot::S(), root);
    EXPECT_TRUE(root->node().GetComponent<DontDestory>());
    ASSERT_TRUE(root->uiCamera() && root->rootCanvas() && root->panelRoot());
    // The UI camera draws layer 5 and nothing else, which is why the panel roots are checked for
    // that layer below.
    EXPECT_EQ(root->uiCamera()->cullingMask(), Engine::MaskOf(5));
    EXPECT_EQ(root->rootCanvas()->camera(), root->uiCamera());
    EXPECT_NEAR(root->uiScale(), 10.0f / 1080, 1e-6f);
    ASSERT_TRUE(root->topUIRoot() && root->topUICamera() && root->topUICanvas() && root->topUIPanelRoot());
    EXPECT_EQ(root->topUICanvas()->node().name(), "TopUICanvas");
    // The top set is built with the root but waits switched off. Its greater depth puts its camera
    // after the UI camera in the drawing order.
    EXPECT_FALSE(root->topUIRoot()->activeSelf());
    EXPECT_GT(root->topUICamera()->depth(), root->uiCamera()->depth());
    for (const Engine::Node* panelRoot : {root->panelRoot(), root->topUIPanelRoot()}) {
        EXPECT_TRUE(Stretches(panelRoot)) << panelRoot->name();
        EXPECT_EQ(panelRoot->layer(), 5) << panelRoot->name();
    }
    // The whole 1920 x 1080 stays in view at any aspect.
    for (const auto& [width, height] : {std::pair{1440, 1080}, {1920, 1080}, {2520, 1080}}) {
        Engine::Screen::SetSize(width, height);
        RunFrames();
        // The laid out rectangle must agree with the size that UIRoot works out from the screen;
        // half a unit is left for rounding.
        const Engine::Vec2 size = root->panelRoot()->GetComponent<Engine::RectTransform>()->size();
        EXPECT_NEAR(size.x, UIRoot::uiSize().x, 0.5f) << width;
        EXPECT_NEAR(size.y, UIRoot::uiSize().y, 0.5f) << width;
    }

    ASSERT_TRUE(root->bottomUIRoot());
    EXPECT_TRUE(root->bottomUICamera() && root->bottomUICanvas());
    EXPECT_TRUE(Stretches(root->bottomUIPanelRoot()));

    LoadEmptyScene();
    RunFrames(2);
    // Comparing the pointer shows that the same root lived on, and not that a new one was made.
    EXPECT_EQ(UIRoot::S(), root);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

TEST_F(PackedRootTest, TheAdapterInsetsBothPanelRoots)
{
    Engine::Screen::SetSize(2340, 1080);
    Engine::Screen::SetSafeArea({90, 0, 2340 - 90, 1080});
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::LandscapeLeft);
    // At 2340 x 1080 a canvas unit is one pixel, so the inset of 90 pixels comes out as 90 units:
    // +90 at the left edge and -90 at the right.
    RunFrames();
    const UIRoot& root = *ui().uiRoot();
    for (const Engine::Node* panelRoot : {root.panelRoot(), root.topUIPanelRoot()}) {
        const auto& rect = *panelRoot->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(rect.offsetMin(), Engine::Vec2(90, 0)) << panelRoot->name();
        EXPECT_EQ(rect.offsetMax(), Engine::Vec2(-90, 0)) << panelRoot->name();
    }
}

// After a switch the language module reads the new table and refreshes every label under the root, those of the
// waiting top set too.
TEST_F(PackedRootTest, LabelsFollowTheShippedLanguageTables)
{
    const UIRoot& root = *ui().uiRoot();
    std::vector<Engine::Label*> labels;
    // The top set is inactive, so its label shows whether the refresh also reaches nodes that are
    // switched off.
    for (Engine::Node* parent : {root.panelRoot(), root.topUIPanelRoot()}) {
        Engine::Node& node = Engine::Node::Create("Cancel", parent);
        node.AddComponent<Engine::RectTransform>();
        labels.push_back(&node.AddComponent<Engine::Label>());
        node.AddComponent<Localizer>().SetKey("Com_Cancel");
    }
    // The same two labels go through the three tables in turn; nothing is built again between the
    // switches.
    for (const auto& [prefix, text] : {std::pair{"", "Cancel"}, {"de", "Abbrechen"}, {"ja", "キャンセル"}}) {
        LoadLanguage(prefix);
        Localizer::RefreshAll();
        for (const Engine::Label* label : labels)
            EXPECT_EQ(label->text(), text) << prefix;
    }
}

} // namespace
