/*
 * Drives the plain, system and ad message boxes through real taps, on small templates built here
 * by hand. The fixture writes the templates as bundles, then starts the UI, then loads the
 * language rows for the default texts. Boxes load over several frames, so a test shows a box,
 * waits with RunUntil until its panel exists, and only then reads texts or taps. The tap points
 * are worked out from the positions in the templates, so the two must change together.
 */
#include "ui/MsgBox.h"
#include "engine/canvas/Label.h"
#include "tables/game/TDLanguage.h"
#include "tables/support/LoadRows.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/UIPanelActive.h"
#include "ui/support/UIWorld.h"

using namespace Brell;
using Engine::Data;
using Testing::ComponentData;
using Testing::TemplateNode;

namespace {

// No anchors are given, so the position counts from the middle of the parent; the tap points below
// rely on that.
Data Rect(float x, float y, float width, float height)
{
    return ComponentData("RectTransform",
                         {{"anchoredPosition", Data::List{x, y}}, {"sizeDelta", Data::List{width, height}}});
}

// Anchors in opposite corners and no extra size make the node fill its parent.
Data Stretch()
{
    return ComponentData(
        "RectTransform",
        {{"anchorMin", Data::List{0, 0}}, {"anchorMax", Data::List{1, 1}}, {"sizeDelta", Data::List{0, 0}}});
}

// Title, text, OK at (-300, -200) and cancel at (300, -200) in canvas units, and for the system box a hide button at
// (0, 400) with its hidden label.
std::vector<TemplateNode> BoxNodes(std::string name, std::string panelClass)
{
    // The node fields hold positions in the list built below, where the root is 0: m_OkButton 4 is
    // "Ok" and m_CancelButton 6 is "Cancel". Putting a node in between shifts the later numbers,
    // both here and in the parent column.
    Data::Map fields{{"m_TitleRoot", 1},    {"m_Title", 2},        {"m_Context", 3},          {"m_OkButton", 4},
                     {"m_OkButtonText", 5}, {"m_CancelButton", 6}, {"m_CancelButtonText", 7}, {"m_UIStyle", 11}};
    if (panelClass == "SystemMsgBoxPanel") {
        fields.emplace_back("m_HideBtn", 8);
        fields.emplace_back("m_HideContentText", 9);
    }
    // The number after the name is the position of the parent, -1 for the root. "OkText" has
    // parent 4 and so hangs under "Ok". The captions are no raycast targets, which leaves the tap
    // to the hit area of their button.
    std::vector<TemplateNode> nodes{
        {name,
         -1,
         {Stretch(), ComponentData("Canvas"), ComponentData("GraphicRaycaster"),
          ComponentData(panelClass, std::move(fields))}},
        {"TitleRoot", 0, {Rect(0, 300, 800, 100)}},
        {"Title", 1, {Rect(0, 0, 800, 100), ComponentData("Label")}},
        {"Context", 0, {Rect(0, 0, 800, 300), ComponentData("Label")}},
        {"Ok", 0, {Rect(-300, -200, 200, 100), ComponentData("HitArea"), ComponentData("Button")}},
        {"OkText", 4, {Rect(0, 0, 200, 100), ComponentData("Label", {{"raycastTarget", false}})}},
        {"Cancel", 0, {Rect(300, -200, 200, 100), ComponentData("HitArea"), ComponentData("Button")}},
        {"CancelText", 6, {Rect(0, 0, 200, 100), ComponentData("Label", {{"raycastTarget", false}})}},
    };
    // Appended last, so they land at 8 and 9 as the fields above say. The closing false makes
    // "Hidden" start inactive.
    if (panelClass == "SystemMsgBoxPanel") {
        nodes.push_back({"Hide", 0, {Rect(0, 400, 200, 100), ComponentData("HitArea"), ComponentData("Button")}});
        nodes.push_back({"Hidden", 0, {Rect(0, 0, 800, 300), ComponentData("Label")}, false});
    }
    return nodes;
}

// Screen middle plus the offset of the button, with y growing upwards: OK is at (660, 340). This
// holds while the screen is 1920 x 1080, where one canvas unit is one pixel.
const Engine::Vec2 OkPoint{960 - 300, 540 - 200};
const Engine::Vec2 CancelPoint{960 + 300, 540 - 200};
const Engine::Vec2 HidePoint{960, 540 + 400};

class MsgBoxTest : public Testing::UIWorld {
protected:
    MsgBoxTest()
    {
        // The ad box has its own fields and node order, again numbered from the root:
        // m_CloseButton 1 is "Close", m_CancelButton 4 is "Cancel".
        std::vector<TemplateNode> ads{
            {"AdsMsgBoxPanel",
             -1,
             {Stretch(), ComponentData("Canvas"), ComponentData("GraphicRaycaster"),
              ComponentData("AdsMsgBoxPanel",
                            {{"m_CloseButton", 1}, {"m_Content", 2}, {"m_OkButton", 3}, {"m_CancelButton", 4}})}},
            {"Close", 0, {Rect(600, 400, 100, 100), ComponentData("HitArea"), ComponentData("Button")}},
            {"Content", 0, {Rect(0, 0, 800, 300), ComponentData("Label")}},
            {"Ok", 0, {Rect(-300, -200, 200, 100), ComponentData("HitArea"), ComponentData("Button")}},
            {"Cancel", 0, {Rect(300, -200, 200, 100), ComponentData("HitArea"), ComponentData("Button")}},
        };
        // The templates are in place before the UI starts and can be asked for them.
        WriteUIBundles({{"ui/msgbox",
                         {{"MsgBoxPanel", BoxNodes("MsgBoxPanel", "MsgBoxPanel")},
                          {"SystemMsgBoxPanel", BoxNodes("SystemMsgBoxPanel", "SystemMsgBoxPanel")},
                          {"AdsMsgBoxPanel", ads}}}});
        StartUI();
        Testing::LoadRows(TDLanguageTable::metaData(), {"Id", "Content"},
                          {{"Com_Title", "Notice"}, {"Com_OK", "OK"}, {"Com_Cancel", "Cancel"}});
    }

    // Returns only boxes whose panel exists, in the order of the running list; a request that is
    // still loading is left out. Waiting on the size therefore waits for the load. The pointers
    // are borrowed and must not be used once a box is destroyed.
    static std::vector<MsgBoxPanel*> Boxes(UIID id)
    {
        std::vector<MsgBoxPanel*> boxes;
        for (const auto& running : ui().runningActives()) {
            if (running->id() == id && running->panel())
                boxes.push_back(dynamic_cast<MsgBoxPanel*>(running->panel()));
        }
        return boxes;
    }

    static std::string Text(const AbstractPanel& panel, std::string_view path)
    {
        const Engine::Node* node = panel.node().Find(path);
        return node ? node->GetComponent<Engine::Label>()->text() : "<none>";
    }

    // Looks at the node's own switch and not at its parents, and needs a path that exists.
    static bool Shown(const AbstractPanel& panel, std::string_view path)
    {
        return panel.node().Find(path)->activeSelf();
    }
};

TEST_F(MsgBoxTest, BoxesShownBeforeTheirTemplateLoadedKeepTheirOwnTexts)
{
    std::vector<std::string> calls;
    // The listener notes how many boxes exist at the moment it runs, which shows whether its own
    // box has already gone.
    const int first = MsgBox::S().Show("First", "one", false, MsgBoxUIStyle::Default, [&calls] {
        calls.push_back("ok1:" + std::to_string(Boxes(UIID::MsgBoxPanel).size()));
    });
    const int second =
        MsgBox::S().Show("", "two", false, MsgBoxUIStyle::S_Context_OK, [&calls] { calls.push_back("ok2"); });
    EXPECT_NE(first, second);
    // Two requests made before the template arrived must give two boxes, in the order of the
    // calls, and not one box with the later text.
    ASSERT_TRUE(RunUntil([] { return Boxes(UIID::MsgBoxPanel).size() == 2; }, 5));
    const auto boxes = Boxes(UIID::MsgBoxPanel);
    EXPECT_EQ(boxes[0]->panelID(), first);
    EXPECT_EQ(Text(*boxes[0], "TitleRoot/Title"), "First");
    EXPECT_EQ(Text(*boxes[0], "Context"), "one");
    // The title is filled from Com_Title although this style hides the title bar; the OK caption
    // comes from the table in the same way.
    EXPECT_EQ(Text(*boxes[1], "TitleRoot/Title"), "Notice");
    EXPECT_EQ(Text(*boxes[1], "Context"), "two");
    EXPECT_EQ(Text(*boxes[1], "Ok/OkText"), "OK");
    EXPECT_FALSE(Shown(*boxes[1], "TitleRoot"));
    EXPECT_FALSE(Shown(*boxes[1], "Cancel"));
    EXPECT_TRUE(Shown(*boxes[0], "Cancel"));
    EXPECT_FALSE(ui().isBlockingClicks());

    // The upper box takes the tap; each listener runs after its box has gone.
    Tap(OkPoint);
    // Both OK buttons lie on the same point. The first tap closes the second box and the next tap
    // reaches the first one, whose listener then counts 0 boxes.
    Tap(OkPoint);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok2", "ok1:0"}));
    // Plain boxes are kept for reuse.
    EXPECT_EQ(ui().cachedActives().size(), 2u);
}

TEST_F(MsgBoxTest, AListenerThatThrowsIsLoggedAndTheBoxStillCloses)
{
    // The OK listener is left out and the cancel listener throws. The exception must end in the
    // log and not come out of Tap.
    MsgBox::S().Show("t", "c", true, MsgBoxUIStyle::Default, {}, [] { throw std::runtime_error("listener broke"); });
    ASSERT_TRUE(RunUntil([] { return Boxes(UIID::MsgBoxPanel).size() == 1; }, 5));
    // Follows from the true passed as third argument above; the boxes of the previous test pass
    // false and block no clicks.
    EXPECT_EQ(Boxes(UIID::MsgBoxPanel)[0]->hideMask(), PanelHideMask::UnInteractive);
    Tap(CancelPoint);
    EXPECT_TRUE(Boxes(UIID::MsgBoxPanel).empty());
    EXPECT_TRUE(m_Log.Contains("listener broke"));
}

TEST_F(MsgBoxTest, SystemBoxesGoByPriorityAndHideTheirDetailUntilTheEleventhTap)
{
    MsgBox::S().ShowSystemBox("Reset", "first", SystemPriority::Reset);
    // Ignored while the reset request is pending, and while its box is open.
    MsgBox::S().ShowSystemBox("Default", "second", SystemPriority::Default);
    ASSERT_TRUE(RunUntil([] { return Boxes(UIID::SystemMsgBoxPanel).size() == 1; }, 5));
    MsgBox::S().ShowSystemBox("Default", "third", SystemPriority::Default);
    RunFrames(5);
    auto* box = dynamic_cast<SystemMsgBoxPanel*>(Boxes(UIID::SystemMsgBoxPanel)[0]);
    EXPECT_EQ(Text(*box, "Context"), "first");
    // A request of the same priority is let through and fills the box that is already open, so the
    // pointer taken above stays good. The 301 characters of detail are just over the limit for the
    // largest type.
    MsgBox::S().ShowSystemBox("Reset", "fourth", SystemPriority::Reset, MsgBoxUIStyle::Default, {}, {}, {}, {},
                              std::string(301, 'x'));
    RunFrames(5);
    EXPECT_EQ(Text(*box, "Context"), "fourth");
    EXPECT_EQ(box->node().Find("Hidden")->GetComponent<Engine::Label>()->fontSize(), 18);

    // Ten taps must change nothing; the eleventh swaps the text for the detail.
    for (int tap = 1; tap <= 10; ++tap)
        Tap(HidePoint);
    EXPECT_TRUE(Shown(*box, "Context"));
    EXPECT_FALSE(Shown(*box, "Hidden"));
    Tap(HidePoint);
    EXPECT_FALSE(Shown(*box, "Context"));
    EXPECT_TRUE(Shown(*box, "Hidden"));

    // The size is chosen anew at each call and can grow again: from 18 to 22 for 300 characters,
    // then down to 14 for 601.
    for (const auto& [length, size] : {std::pair{300, 22.0f}, {601, 14.0f}}) {
        box->SetHideText(std::string(static_cast<std::size_t>(length), 'y'));
        EXPECT_EQ(box->node().Find("Hidden")->GetComponent<Engine::Label>()->fontSize(), size);
    }
}

// A request whose box was closed before it appeared, or whose template failed to load, blocks no later request.
TEST_F(MsgBoxTest, ASystemBoxThatNeverAppearedLeavesNoPendingPriority)
{
    // Looks the box up afresh at each call, so it can be polled while boxes come and go.
    const auto shownText = [] {
        const auto boxes = Boxes(UIID::SystemMsgBoxPanel);
        return boxes.empty() ? "<none>" : Text(*boxes[0], "Context");
    };
    MsgBox::S().ShowSystemBox("Reset", "first", SystemPriority::Reset);
    // Closed before a frame has run, so the first box never appears. The 1.5 seconds after it give
    // a late load the time to bring it up after all.
    MsgBox::S().CloseAll();
    RunSeconds(1.5);
    EXPECT_FALSE(ui().IsOpened(UIID::SystemMsgBoxPanel));
    // Has the lower priority, so it gets through only if the closed Reset request has given its
    // priority back.
    MsgBox::S().ShowSystemBox("Default", "second", SystemPriority::Default);
    ASSERT_TRUE(RunUntil([&] { return shownText() == "second"; }, 5));
    ui().ClosePanel(UIID::SystemMsgBoxPanel);

    // A template that cannot be loaded, with no box kept from before.
    ui().DestoryAllCachePanel();
    // Copied out, because the row is removed next and added back further down.
    const UIDataTable::Row row = UIDataTable::Get(UIID::SystemMsgBoxPanel);
    ASSERT_TRUE(UIDataTable::Remove(UIID::SystemMsgBoxPanel));
    UIDataTable::AddPanelData(UIID::SystemMsgBoxPanel, {}, "MsgBoxPanel/Missing", true, 1);
    MsgBox::S().ShowSystemBox("Reset", "third", SystemPriority::Reset);
    ASSERT_TRUE(RunUntil([] { return !ui().IsOpened(UIID::SystemMsgBoxPanel); }, 5));
    // After the failed load the builder must be back at Invalid, or it would go on turning lower
    // requests away.
    EXPECT_EQ(MsgBox::S().systemBuilder().prior(), SystemPriority::Invalid);

    // While a request's box loads, and while it is open, a lower request is still ignored.
    ASSERT_TRUE(UIDataTable::Remove(UIID::SystemMsgBoxPanel));
    UIDataTable::Add(row);
    MsgBox::S().ShowSystemBox("Reset", "fourth", SystemPriority::Reset);
    // Makes sure that the box is still loading, so that "fifth" meets a pending request and
    // "sixth" below an open box.
    ASSERT_EQ(ui().FindPanel(UIID::SystemMsgBoxPanel), nullptr);
    MsgBox::S().ShowSystemBox("Default", "fifth", SystemPriority::Default);
    ASSERT_TRUE(RunUntil([&] { return shownText() == "fourth"; }, 5));
    MsgBox::S().ShowSystemBox("Default", "sixth", SystemPriority::Default);
    RunFrames(5);
    EXPECT_EQ(shownText(), "fourth");
    // Closing the open box frees the priority as well, so the Default request that follows is
    // shown.
    ui().ClosePanel(UIID::SystemMsgBoxPanel);
    MsgBox::S().ShowSystemBox("Default", "seventh", SystemPriority::Default);
    EXPECT_TRUE(RunUntil([&] { return shownText() == "seventh"; }, 5));
}

TEST_F(MsgBoxTest, TheAdBoxCloseButtonCancels)
{
    int ok = 0;
    int cancel = 0;
    MsgBox::S().ShowAdsMsgBox(
        "", "Try the truck", [&ok] { ++ok; }, [&cancel] { ++cancel; });
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::AdsMsgBoxPanel) != nullptr; }, 5));
    EXPECT_EQ(Text(*ui().FindPanel(UIID::AdsMsgBoxPanel), "Content"), "Try the truck");
    // The middle of "Close", at (1560, 940). It must run the cancel listener once and leave the OK
    // listener alone.
    Tap({960 + 600, 540 + 400});
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(ui().IsOpened(UIID::AdsMsgBoxPanel));
}

} // namespace
