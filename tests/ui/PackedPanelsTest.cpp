/*
 * Opens the packed message boxes and toasts in an offscreen window, checks their texts, sizes,
 * icons and taps, and draws them in three languages and screen shapes. A test first asks MsgBox or
 * FloatMessage for something, then waits for the panel with Open, finds nodes in it by path, and
 * taps where the UI camera sees them. The fixture makes the window first, then starts the UI
 * modules and loads the item and language tables that icons and default captions come from.
 */
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/window/Window.h"
#include "shell/audio/SoundButton.h"
#include "support/Paths.h"
#include "tables/game/TDItem.h"
#include "ui/FloatMessage.h"
#include "ui/MsgBox.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"
#include "ui/support/PackedUI.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

using namespace Brell;

namespace {

// The texts that callers give, in the three languages of the pictures.
struct Language {
    // Picks the language table to load. The captions that the callers leave out come from that
    // table; the texts below are passed in directly.
    std::string prefix;
    std::string message;
    std::string offer;
    // The caption of the OK button in the ad box.
    std::string watch;
    std::string toast;
    std::string reward;
};

const Language English{"",
                       "Your yard was saved. Do you want to load it on this device?",
                       "Drive the big truck for 120 seconds and deliver twice as much!",
                       "Try it",
                       "Not enough cash!",
                       "Task reward"};
const Language German{"de",
                      "Dein Holzhof wurde gesichert. Möchtest du ihn auf diesem Gerät laden?",
                      "Fahre 120 Sekunden lang den großen Lastwagen und liefere doppelt so viel!",
                      "Ausprobieren",
                      "Nicht genug Bargeld!",
                      "Aufgabenbelohnung"};
const Language Japanese{"ja",
                        "木材置き場が保存されました。この端末で読み込みますか？",
                        "大きなトラックを120秒間運転して、2倍の量を届けよう！",
                        "試してみる",
                        "お金が足りません！",
                        "タスク報酬"};

class PackedPanelsTest : public Testing::PackedUIWorld {
protected:
    PackedPanelsTest()
    {
        m_Window = std::make_unique<Engine::Window>(
            Engine::WindowOptions{.title = "panels", .width = 1600, .height = 900, .offscreen = true});
        // At 1600 x 900 the canvas is 1920 x 1080 units, so a unit is 0.83 pixels. Canvas offsets
        // are no screen points here, and taps go through ScreenPointOf.
        Engine::Screen::SetSize(1600, 900);
        // The yard behind the screens.
        Engine::Node& eye = Engine::Node::Create("Main Camera");
        eye.SetTag(Engine::Camera::MainTag);
        auto& camera = eye.AddComponent<Engine::Camera>();
        camera.SetBackground(Engine::Color::FromBytes(0x8f, 0xd1, 0x6a));
        // Without this mask the camera of the yard would draw the panels on layer 5 as well as the
        // UI camera.
        camera.SetCullingMask(Engine::AllLayers & ~Engine::MaskOf(5) & ~Engine::MaskOf(6));
        StartUIModules();
        // Needed before an item toast is shown, since the icon names are looked up in this table.
        LoadPackedTable(TDItemTable::metaData(), "config/item.xc");
        LoadLanguage("");
    }

    // Opens nothing itself: it waits for a panel that was asked for before, until it exists and is
    // active with its parents. If the panel never comes the result is null, so callers check it
    // first. The extra frame lets the layout settle before sizes and positions are read.
    static AbstractPanel* Open(UIID id)
    {
        AbstractPanel* panel = nullptr;
        RunUntil([&] { return (panel = ui().FindPanel(id)) != nullptr && panel->node().activeInHierarchy(); });
        RunFrames();
        return panel;
    }

    // The node at the end of this path anywhere in the panel, as content names it.
    static const Engine::Node* Part(const Engine::Node& root, std::string_view path)
    {
        // Tries the whole path from this node first and then goes down child by child, so the
        // first match in depth order wins. A name that occurs twice needs its parent in the path:
        // "Ok/Caption" and "Cancel/Caption" are told apart that way.
        if (const Engine::Node* direct = root.Find(path))
            return direct;
        for (const Engine::Node& child : root.children()) {
            if (const Engine::Node* found = Part(child, path))
                return found;
        }
        return nullptr;
    }

    // The path must lead to a node with a label; a path that is not found is reported by name.
    static const Engine::Label& LabelAt(const AbstractPanel& panel, std::string_view path)
    {
        const Engine::Node* node = Part(panel.node(), path);
        EXPECT_NE(node, nullptr) << path;
        return *node->GetComponent<Engine::Label>();
    }

    // Counts the parents too, so a node in a switched off branch is not shown. A path that does
    // not exist also gives false.
    static bool Shown(const AbstractPanel& panel, std::string_view path)
    {
        const Engine::Node* node = Part(panel.node(), path);
        return node && node->activeInHierarchy();
    }

    // The middle of the rectangle, in screen pixels.
    static Engine::Vec2 ScreenPointOf(const Engine::Node& node)
    {
        // Corners 0 and 2 are opposite ones, so half their sum is the middle, wherever the pivot
        // lies.
        const auto corners = node.GetComponent<Engine::RectTransform>()->worldCorners();
        const Engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
        return Engine::Vec2(UIRoot::S()->uiCamera()->WorldToScreenPoint(middle));
    }

    // Nothing tappable under 88 canvas units, no shown text under 26, and every button that shows clicks.
    static void ExpectReadable(const AbstractPanel& panel)
    {
        for (const Engine::Button* button : panel.node().GetComponentsInChildren<Engine::Button>()) {
            const Engine::Vec2 size = button->node().GetComponent<Engine::RectTransform>()->size();
            // The shorter side counts: a button of 200 x 80 fails although it is wide enough.
            EXPECT_GE(std::min(size.x, size.y), 88) << button->node().name();
            // A button without an image is only an area to tap, like one that shows nothing, and
            // needs no click sound.
            if (button->node().GetComponent<Engine::Image>()) {
                EXPECT_NE(button->node().GetComponent<ButtonPlaySound>(), nullptr) << button->node().name();
            }
        }
        for (const Engine::Label* label : panel.node().GetComponentsInChildren<Engine::Label>())
            EXPECT_GE(label->fontSize(), 26) << label->node().name();
    }

    // Saved when TIMBERYARD_SHOTS names a folder, for a person to look at.
    Engine::Texture Shoot(const std::string& name)
    {
        // Lets the latest changes reach the drawn picture before it is captured.
        RunFrames(2);
        Engine::Texture picture = m_Window->renderer().Capture();
        // The capture is made in either case, so a caller can check the picture without the
        // variable being set.
        if (const char* folder = std::getenv("TIMBERYARD_SHOTS"))
            Engine::SavePng(picture, std::filesystem::path(folder) / (name + ".png"));
        return picture;
    }

    // Made by this class and so destroyed before the members of PackedUIWorld.
    std::unique_ptr<Engine::Window> m_Window;
};

TEST_F(PackedPanelsTest, ThePlainBoxShowsTheLanguagesDefaultsAndClosesBeforeItsListener)
{
    int ok = 0;
    bool closedFirst = false;
    MsgBox::S().Show("", English.message, true, MsgBoxUIStyle::Default, [&] {
        ++ok;
        // Asked inside the listener, because after the tap the box would be closed in either
        // order.
        closedFirst = !ui().IsOpened(UIID::MsgBoxPanel);
    });
    const AbstractPanel* const box = Open(UIID::MsgBoxPanel);
    ASSERT_NE(box, nullptr);
    // Title and captions were not given and come from the language table; only the content is the
    // caller's.
    EXPECT_EQ(LabelAt(*box, "Title").text(), "Notice");
    EXPECT_EQ(LabelAt(*box, "Content").text(), English.message);
    EXPECT_EQ(LabelAt(*box, "Ok/Caption").text(), "OK");
    EXPECT_EQ(LabelAt(*box, "Cancel/Caption").text(), "Cancel");
    EXPECT_TRUE(Shown(*box, "Header") && Shown(*box, "Ok") && Shown(*box, "Cancel"));
    EXPECT_FALSE(Shown(*box, "Close"));
    ExpectReadable(*box);

    Tap(ScreenPointOf(*Part(box->node(), "Ok")));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(closedFirst);
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();

    // One button left: it stands in the middle.
    MsgBox::S().Show("", English.message, false, MsgBoxUIStyle::S_Context_OK);
    const AbstractPanel* const again = Open(UIID::MsgBoxPanel);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(Shown(*again, "Header") || Shown(*again, "Cancel"));
    // One more frame lets the row close up around the button that is left; 800 is half of the 1600
    // pixels.
    RunFrames();
    EXPECT_NEAR(ScreenPointOf(*Part(again->node(), "Ok")).x, 800, 1);
}

TEST_F(PackedPanelsTest, TheSystemBoxShowsItsDetailAfterElevenTaps)
{
    // The listeners and captions in between are left at their defaults; the last argument is the
    // detail that stays hidden at first.
    MsgBox::S().ShowSystemBox("", English.message, SystemPriority::Default, MsgBoxUIStyle::Default, {}, {}, {}, {},
                              "Saved at 2026-12-28 23:14 on build 1.0.3");
    const AbstractPanel* const box = Open(UIID::SystemMsgBoxPanel);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(LabelAt(*box, "Title").text(), "Notice");
    EXPECT_FALSE(Shown(*box, "HideText"));
    ExpectReadable(*box);
    // Measured once before the taps, since the button stays where it is while they are counted.
    const Engine::Vec2 corner = ScreenPointOf(*Part(box->node(), "HideButton"));
    for (int tap = 0; tap < 11; ++tap)
        Tap(corner);
    EXPECT_TRUE(Shown(*box, "HideText"));
    EXPECT_FALSE(Shown(*box, "Content"));
    EXPECT_EQ(LabelAt(*box, "HideText").text(), "Saved at 2026-12-28 23:14 on build 1.0.3");
}

TEST_F(PackedPanelsTest, TheAdOfferShowsItsPictureAtNativeSizeAndItsCloseButtonCancels)
{
    int ok = 0;
    int cancel = 0;
    MsgBox::S().ShowAdsMsgBox(
        "ui_bg_shijia", English.offer, [&] { ++ok; }, [&] { ++cancel; }, English.watch, "");
    const AbstractPanel* const box = Open(UIID::AdsMsgBoxPanel);
    ASSERT_NE(box, nullptr);
    const auto& picture = *Part(box->node(), "TitleImage")->GetComponent<Engine::Image>();
    ASSERT_TRUE(picture.sprite());
    EXPECT_EQ(picture.sprite()->name(), "ui_bg_shijia");
    // The rectangle must have taken over the size of the sprite, so the picture is neither
    // stretched nor squeezed into the size of the template.
    EXPECT_EQ(picture.rectTransform().size(), picture.sprite()->size());
    EXPECT_EQ(LabelAt(*box, "Content").text(), English.offer);
    EXPECT_EQ(LabelAt(*box, "Ok/Caption").text(), English.watch);
    EXPECT_EQ(LabelAt(*box, "Cancel/Caption").text(), "Cancel");
    ExpectReadable(*box);

    // The close button counts as a refusal: the cancel listener runs once, the OK listener not at
    // all.
    Tap(ScreenPointOf(*Part(box->node(), "Close")));
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(ok, 0);
    RunFrames();
    EXPECT_FALSE(ui().IsOpened(UIID::AdsMsgBoxPanel));
}

TEST_F(PackedPanelsTest, ToastsShowTheirTextsAndItemIconsAndTakeNoTouch)
{
    // Both toasts are asked for before the panel has loaded, and neither may be lost while it
    // does.
    FloatMessage::S().ShowMsg(English.toast);
    FloatMessage::S().ShowGetItem(English.reward, "ItemGems", 25);
    const AbstractPanel* const panel = Open(UIID::FloatMessagePanel);
    ASSERT_NE(panel, nullptr);
    // Late enough for both toasts to be out and early enough for neither to have ended.
    RunSeconds(0.8);
    std::vector<std::string> texts;
    for (const Engine::Node& cell : Part(panel->node(), "Flight")->children()) {
        // Cells that are switched off carry no current toast and are skipped. The order of the
        // cells means nothing, so the texts are compared without it.
        if (cell.activeSelf())
            texts.push_back(cell.Find("Text")->GetComponent<Engine::Label>()->text());
    }
    EXPECT_THAT(texts, testing::UnorderedElementsAre(English.toast, English.reward));
    const Engine::Node* item = nullptr;
    for (const Engine::Node& cell : Part(panel->node(), "Flight")->children()) {
        // Only a cell for items has an "Icon" child; that tells it from the cell of the plain
        // message.
        if (cell.Find("Icon"))
            item = &cell;
    }
    ASSERT_NE(item, nullptr);
    const auto& icon = *item->Find("Icon")->GetComponent<Engine::Image>();
    ASSERT_TRUE(icon.sprite());
    EXPECT_EQ(icon.sprite()->name(), TDItemTable::GetItemIcon("ItemGems"));
    // The blank after the number is part of the text.
    EXPECT_EQ(item->Find("Amount")->GetComponent<Engine::Label>()->text(), "x25 ");
    // One graphic that takes raycasts would be enough to catch touches meant for what lies under
    // the toasts.
    for (const Engine::Graphic* graphic : panel->node().GetComponentsInChildren<Engine::Graphic>())
        EXPECT_FALSE(graphic->raycastTarget()) << graphic->node().name();
    ExpectReadable(*panel);
    // Every item that a task or a shop good can pay has its icon.
    std::ifstream items(Testing::SourcePath("content/tables/item.csv"));
    std::string line;
    // Drops the heading line, so that the loop starts with the first item.
    std::getline(items, line);
    int rows = 0;
    while (std::getline(items, line)) {
        // The id is what stands before the first comma; a line without a comma is taken whole.
        const std::string id = line.substr(0, line.find(','));
        bool found = false;
        // One atlas of the panel that holds the sprite is enough, and empty entries are passed
        // over.
        for (const auto& atlas : panel->spritesData())
            found = found || (atlas && atlas->GetSprite(TDItemTable::GetItemIcon(id)));
        EXPECT_TRUE(found) << id;
        ++rows;
    }
    // A file that could not be opened would skip the loop and check nothing; this makes that case
    // fail.
    EXPECT_GT(rows, 0);
}

// The pictures: English at 16:9, German at 4:3 and Japanese at 21:9.
TEST_F(PackedPanelsTest, EveryBoxAndToastIsDrawnInThreeLanguagesAndShapes)
{
    struct Shot {
        const Language* language;
        int width;
        int height;
        std::string name;
    };
    for (const Shot& shot : {Shot{&English, 1600, 900, "en_16x9"}, Shot{&German, 1440, 1080, "de_4x3"},
                             Shot{&Japanese, 2520, 1080, "ja_21x9"}}) {
        SCOPED_TRACE(shot.name);
        const Language& language = *shot.language;
        // Loaded before the boxes are shown, so their default captions are already in this
        // language.
        LoadLanguage(language.prefix);
        Engine::Screen::SetSize(shot.width, shot.height);
        RunFrames();

        MsgBox::S().Show("", language.message);
        ASSERT_NE(Open(UIID::MsgBoxPanel), nullptr);
        // The picture follows the screen size set above, although the window was made at 1600 x
        // 900.
        EXPECT_EQ(Shoot("msgbox_" + shot.name).size(), glm::ivec2(shot.width, shot.height));
        // Closed before the next box opens, so that each picture holds one box only.
        ui().ClosePanel(UIID::MsgBoxPanel, {});

        MsgBox::S().ShowSystemBox("", language.message);
        ASSERT_NE(Open(UIID::SystemMsgBoxPanel), nullptr);
        Shoot("systembox_" + shot.name);
        ui().ClosePanel(UIID::SystemMsgBoxPanel, {});

        MsgBox::S().ShowAdsMsgBox("ui_bg_shijia", language.offer, {}, {}, language.watch, "");
        ASSERT_NE(Open(UIID::AdsMsgBoxPanel), nullptr);
        Shoot("adsbox_" + shot.name);
        ui().ClosePanel(UIID::AdsMsgBoxPanel, {});

        FloatMessage::S().ShowMsg(language.toast);
        FloatMessage::S().ShowGetItem(language.reward, "ItemCash", 1500);
        ASSERT_NE(Open(UIID::FloatMessagePanel), nullptr);
        RunSeconds(0.8);
        Shoot("toasts_" + shot.name);
        // The toasts run out in this time and the panel closes by itself, so the next shape starts
        // without leftovers.
        RunSeconds(3);
        EXPECT_FALSE(ui().IsOpened(UIID::FloatMessagePanel));
    }
    // Looked at once after the three passes, so an error in one language does not keep the other
    // pictures from being drawn.
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

} // namespace
