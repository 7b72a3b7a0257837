/*
 * Checks the UI helpers and the safe-area components on real nodes below the panel root of a
 * started UI. The helper tests build their nodes by hand with Rect and call UIHelper directly. The
 * safe-area test instantiates a template instead, changes the screen, and runs frames so that the
 * components can react before their offsets are read. Positions and sizes are chosen so that a
 * result tells which node or atlas it came from.
 */
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "ui/UIHelper.h"
#include "ui/UIRoot.h"
#include "ui/support/UIWorld.h"

using namespace Brell;

namespace {

class HelperTest : public Testing::UIWorld {
protected:
    HelperTest() { StartUI(); }

    // Makes an atlas whose sprites differ in width, so that the size of a sprite found later shows
    // which atlas it came from. The height is 8 throughout.
    static std::shared_ptr<const Engine::Atlas> AtlasOf(std::vector<std::pair<std::string, float>> sprites)
    {
        auto atlas = std::make_shared<Engine::Atlas>();
        for (const auto& [name, width] : sprites) {
            auto sprite = Engine::Sprite::FromTexture(std::make_shared<Engine::Texture>(static_cast<int>(width), 8));
            sprite->SetName(name);
            atlas->sprites.push_back(std::move(sprite));
        }
        return atlas;
    }

    // Needs the UI that the constructor starts, as the root is dereferenced without a check.
    static Engine::Node& PanelRoot() { return *UIRoot::S()->panelRoot(); }

    static Engine::Node& Rect(Engine::Node& parent, std::string name, Engine::Vec2 size, Engine::Vec2 at)
    {
        Engine::Node& node = Engine::Node::Create(std::move(name), &parent);
        auto& rect = node.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return node;
    }
};

TEST_F(HelperTest, SpritesComeFromTheLastAtlasThatHasThem)
{
    const auto first = AtlasOf({{"ui_coin", 16}, {"ui_gem", 16}});
    const auto second = AtlasOf({{"ui_coin", 32}});
    const std::vector<std::shared_ptr<const Engine::Atlas>> atlases{first, nullptr, second};
    Engine::Image& image = Rect(PanelRoot(), "Icon", {10, 10}, {0, 0}).AddComponent<Engine::Image>();

    // Both outer atlases have ui_coin, and the width of 32 shows that the later one wins; the null
    // between them is skipped. The last argument makes the image take the size of the sprite, from
    // 10 to 32.
    EXPECT_TRUE(UIHelper::SetSprite(atlases, &image, "ui_coin", true));
    EXPECT_EQ(image.sprite()->size().x, 32);
    EXPECT_EQ(image.rectTransform().sizeDelta().x, 32);
    // An empty name leaves the image as it was, while an unknown name, as below, takes its sprite
    // away. Both return false.
    EXPECT_FALSE(UIHelper::SetSprite(atlases, &image, "", false));
    EXPECT_NE(image.sprite(), nullptr);
    EXPECT_FALSE(UIHelper::SetSprite(atlases, &image, "ui_none", false));
    EXPECT_EQ(image.sprite(), nullptr);
    EXPECT_FALSE(UIHelper::SetSprite(atlases, nullptr, "ui_coin", false));
    EXPECT_TRUE(m_Log.Contains("Image is null"));
}

TEST_F(HelperTest, RefreshCellReusesCellsAndOnlyDeactivatesTheSurplus)
{
    Engine::Node& container = Rect(PanelRoot(), "List", {100, 100}, {0, 0});
    // The one child serves as the template: asking for five cells adds four copies to it.
    Rect(container, "Cell", {10, 10}, {0, 0});
    std::vector<int> called;
    const UIHelper::CellCallback record = [&called](Engine::Node&, int index) { called.push_back(index); };

    UIHelper::RefreshCell(&container, 5, record);
    EXPECT_EQ(container.childCount(), 5);
    called.clear();
    // The callback runs for the three cells in use. The other two stay as children, switched off,
    // so that a longer list can use them again.
    UIHelper::RefreshCell(&container, 3, record);
    EXPECT_EQ(called, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(container.childCount(), 5);
    EXPECT_TRUE(container.child(2).activeSelf());
    EXPECT_FALSE(container.child(3).activeSelf());
    EXPECT_FALSE(container.child(4).activeSelf());
    UIHelper::RefreshCell(&container, 0, record);
    EXPECT_FALSE(container.child(0).activeSelf());

    // A container without children has no template to copy.
    Engine::Node& empty = Rect(PanelRoot(), "Empty", {100, 100}, {0, 0});
    UIHelper::RefreshCell(&empty, 2, record);
    EXPECT_EQ(empty.childCount(), 0);
    // A null container must be harmless.
    UIHelper::RefreshCell(nullptr, 2, record);
}

TEST_F(HelperTest, ClickableMeansTheFirstHitIsTheObjectOrItsDirectChild)
{
    Engine::Node& panel = Rect(PanelRoot(), "Panel", {1920, 1080}, {0, 0});
    panel.AddComponent<Engine::Canvas>();
    panel.AddComponent<Engine::GraphicRaycaster>();
    // The button spans 200 to 400 across and the covered area -400 to -200, so the two cases do
    // not disturb each other.
    Engine::Node& button = Rect(panel, "Button", {200, 100}, {300, 0});
    Engine::Node& face = Rect(button, "Face", {200, 100}, {0, 0});
    face.AddComponent<Engine::HitArea>();
    Engine::Node& deep = Rect(face, "Deep", {200, 100}, {0, 0});
    deep.AddComponent<Engine::HitArea>();
    Engine::Node& covered = Rect(panel, "Covered", {200, 100}, {-300, 0});
    covered.AddComponent<Engine::HitArea>();
    // Added after Covered in the same place, so it lies on top and takes the hit.
    Rect(panel, "Cover", {200, 100}, {-300, 0}).AddComponent<Engine::HitArea>();
    RunFrames();

    // The first hit here is Deep, the direct child of Face, so Face is clickable. For Button the
    // same hit is a grandchild, and that does not count.
    EXPECT_TRUE(UIHelper::IsClickable(&face));
    EXPECT_FALSE(UIHelper::IsClickable(&button));
    EXPECT_FALSE(UIHelper::IsClickable(&covered));
    EXPECT_FALSE(UIHelper::IsClickable(nullptr));
}

TEST_F(HelperTest, BarsAndTheScreensThatHideTheHud)
{
    // A maximum of 0 gives 0 and no division. The last argument limits the value to 1: 15 of 10
    // gives 1 with it and 1.5 without.
    EXPECT_EQ(UIHelper::GetBarValue(5, 0, false), 0);
    EXPECT_EQ(UIHelper::GetBarValue(15, 10, true), 1);
    EXPECT_EQ(UIHelper::GetBarValue(15, 10, false), 1.5f);
    for (const UIID id : {UIID::ShopRewardPanel, UIID::EngineerIcon, UIID::GMPanel, UIID::MainPanel})
        EXPECT_FALSE(UIHelper::IsInForbidOperatePanel(id));
    for (const UIID id : {UIID::SettingPanel, UIID::GoldFactoryPanel, UIID::AdDisplayerPanel})
        EXPECT_TRUE(UIHelper::IsInForbidOperatePanel(id));
}

TEST_F(HelperTest, SafeAreaInsetsThePanelRootsInLandscapeOnly)
{
    using Engine::Data;
    using Testing::ComponentData;
    // Fills the parent exactly, with offsets of 0, so that any offset read later comes from the
    // adapter or from UIBreakSafeArea.
    const auto stretch = [] {
        return ComponentData(
            "RectTransform",
            {{"anchorMin", Data::List{0, 0}}, {"anchorMax", Data::List{1, 1}}, {"sizeDelta", Data::List{0, 0}}});
    };
    // As in other templates, numbers refer to positions in this list: m_PanelRoots holds 1, the
    // Root, and m_BgRoot is 5, the Art node.
    const auto source = Testing::MakeTemplate(
        "Adapted",
        {{"Adapted", -1, {stretch(), ComponentData("UIScreenAdapter", {{"m_PanelRoots", Data::List{1}}})}},
         {"Root", 0, {stretch()}},
         {"Dimmer", 1, {stretch(), ComponentData("UIBreakSafeArea")}},
         {"LeftOnly", 1, {stretch(), ComponentData("UIBreakSafeArea", {{"m_ApplyLeftOrientation", "LandscapeLeft"}})}},
         {"Background",
          1,
          {ComponentData("RectTransform", {{"sizeDelta", Data::List{1920, 1080}}}),
           ComponentData("UIShellPanelScaler", {{"m_BgRoot", 5}})}},
         {"Art", 4, {}}});
    ASSERT_NE(source, nullptr);
    Engine::Node& adapted = source->Instantiate(&PanelRoot());
    RunFrames();
    ASSERT_NE(adapted.Find("Root/Background/Art"), nullptr);
    EXPECT_NEAR(adapted.Find("Root/Background/Art")->localScale().x, 1970.0f / 1920, 1e-4f);

    Engine::Screen::SetSize(2340, 1080);
    // The margin of 90.2 is rounded up to 91, and the root is moved in by that much on both sides.
    Engine::Screen::SetSafeArea({90.2f, 0, 2340 - 90.2f, 1080});
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::LandscapeRight);
    RunFrames();
    EXPECT_EQ(UIScreenAdapter::offsetX(), 91);
    const auto* root = adapted.Find("Root")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(root->offsetMin(), Engine::Vec2(91, 0));
    EXPECT_EQ(root->offsetMax(), Engine::Vec2(-91, 0));
    // Its parent is 91 narrower on each side, so offsets of -91 and 91 bring it back to the full
    // width.
    const auto* dimmer = adapted.Find("Root/Dimmer")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(dimmer->offsetMin(), Engine::Vec2(-91, 0));
    EXPECT_EQ(dimmer->offsetMax(), Engine::Vec2(91, 0));
    // Its left side reaches back only in landscape left.
    const auto* leftOnly = adapted.Find("Root/LeftOnly")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(leftOnly->offsetMin(), Engine::Vec2(0, 0));
    EXPECT_EQ(leftOnly->offsetMax(), Engine::Vec2(91, 0));

    // Portrait changes nothing.
    Engine::Screen::SetSize(1080, 2340);
    // The safe area is narrower than the screen here too, yet the 91 from landscape stays in
    // force.
    Engine::Screen::SetSafeArea({0, 0, 1000, 2340});
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    RunFrames();
    EXPECT_EQ(UIScreenAdapter::offsetX(), 91);
    EXPECT_EQ(root->offsetMin(), Engine::Vec2(91, 0));
}

} // namespace
