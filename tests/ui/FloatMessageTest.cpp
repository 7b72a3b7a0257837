/*
 * Runs the toast panel in a small UI world and checks when toasts start, in which order, and when
 * the panel goes away. The fixture writes a bundle with a panel template, starts the UI, and reads
 * the toasts back from the node tree. Messages go in through FloatMessage, which opens the panel
 * when needed, or directly into an open panel. Time moves only through the Run calls, so a test
 * decides how long toasts have to start and fade.
 */
#include "ui/FloatMessage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "ui/UIModule.h"
#include "ui/UIPanelActive.h"
#include "ui/support/UIWorld.h"

using namespace Brell;
using Engine::Data;
using Testing::ComponentData;
using Testing::TemplateNode;

namespace {

Data Rect(float width, float height)
{
    return ComponentData("RectTransform", {{"sizeDelta", Data::List{width, height}}});
}

class FloatMessageTest : public Testing::UIWorld {
protected:
    FloatMessageTest()
    {
        // The number after a name is the position of the parent in this list, -1 for the top. The
        // component fields use the same positions: m_TextTemplate 2 is TextCell and its m_Text 3
        // is the Text below it. A node put in between shifts all later numbers.
        const std::vector<TemplateNode> nodes{
            {"FloatMessagePanel",
             -1,
             {ComponentData("RectTransform", {{"anchorMin", Data::List{0, 0}}, {"anchorMax", Data::List{1, 1}}}),
              ComponentData("Canvas"),
              ComponentData("FloatMessagePanel", {{"m_TextTemplate", 2},
                                                  {"m_GetItemTemplate", 4},
                                                  {"m_Root", 1},
                                                  {"m_StartPos", Data::List{0, 0}},
                                                  {"m_EndPos", Data::List{0, 300}}})}},
            {"Root", 0, {Rect(1920, 1080)}},
            {"TextCell", 0, {Rect(600, 80), ComponentData("FloatMessageCell", {{"m_Text", 3}})}},
            {"Text", 2, {Rect(600, 80), ComponentData("Label")}},
            {"ItemCell",
             0,
             {Rect(600, 80), ComponentData("FloatMsgCellGetItem", {{"m_Text", 5}, {"m_Icon", 6}, {"m_NumText", 7}})}},
            {"Text", 4, {Rect(400, 80), ComponentData("Label")}},
            {"Icon", 4, {Rect(80, 80), ComponentData("Image")}},
            {"Amount", 4, {Rect(120, 80), ComponentData("Label")}},
        };
        WriteUIBundles({{"ui/common", {{"FloatMessagePanel", nodes}}}});
        StartUI();
        RunSeconds(0.2);
    }

    // Null while the panel is not there, which the tests use to wait for it.
    static FloatMessagePanel* Panel()
    {
        return dynamic_cast<FloatMessagePanel*>(ui().FindPanel(UIID::FloatMessagePanel));
    }

    // The texts of the toasts under way, in the order they started.
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        if (FloatMessagePanel* panel = Panel()) {
            // The two template cells are siblings of Root and not its children, so they are not
            // counted as toasts.
            for (const Engine::Node& cell : panel->node().Find("Root")->children())
                texts.push_back(cell.Find("Text")->GetComponent<Engine::Label>()->text());
        }
        return texts;
    }
};

TEST_F(FloatMessageTest, ToastsSentWhileThePanelLoadsAllArriveInCallOrder)
{
    FloatMessage::S().ShowMsg("first");
    FloatMessage::S().ShowMsg("second");
    FloatMessage::S().ShowMsg("third");
    EXPECT_EQ(Panel(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Shown().size() == 3; }, 5));
    // The first starts at once, and the ones that came too fast follow newest first.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "third", "second"}));
}

TEST_F(FloatMessageTest, ABurstIsSpacedOutAndThePanelClosesWhenAllHaveFaded)
{
    FloatMessage::S().ShowMsg("warm");
    ASSERT_TRUE(RunUntil([] { return Panel() != nullptr; }, 5));
    const int instance = ui().FindRunningPanel(UIID::FloatMessagePanel)->instanceID();
    // Lets the spacing after "warm" run out, so that "a" starts at once and the other four wait.
    RunSeconds(0.2);
    std::vector<double> starts;
    for (const char* text : {"a", "b", "c", "d", "e"})
        Panel()->ShowMsg(text);
    // A message without text is dropped: four are waiting and not five.
    Panel()->ShowMsg(std::nullopt);
    EXPECT_EQ(Panel()->waitingCount(), 4u);
    std::size_t seen = Shown().size();
    while (Panel() && Panel()->waitingCount() > 0) {
        RunFrames();
        // A change in number is taken as a start. That holds while no toast has faded yet, which
        // the six texts checked below confirm.
        if (Shown().size() != seen) {
            seen = Shown().size();
            starts.push_back(Engine::Time::realTime());
        }
    }
    ASSERT_EQ(starts.size(), 4u);
    // The small tolerance allows for rounding when two times are subtracted.
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GT(starts[i] - starts[i - 1], 0.1 - 1e-9);
    // "a" found the way free; the waiting ones then came newest first, from "e" back to "b".
    EXPECT_EQ(Shown(), (std::vector<std::string>{"warm", "a", "e", "d", "c", "b"}));

    ASSERT_TRUE(RunUntil([] { return !ui().IsOpened(UIID::FloatMessagePanel); }, 5));
    ASSERT_EQ(ui().cachedActives().size(), 1u);
    FloatMessage::S().ShowMsg("again");
    // No frame has run since the call: the closed panel was cached, so it is back at once, with
    // the same instance ID and without its old toasts.
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(ui().FindRunningPanel(UIID::FloatMessagePanel)->instanceID(), instance);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"again"}));
}

TEST_F(FloatMessageTest, AnItemToastShowsTheAmountShortWithATrailingBlank)
{
    FloatMessage::S().ShowGetItem("Gems for you", "ItemGems", 1500);
    ASSERT_TRUE(RunUntil([] { return Panel() && Panel()->animItemCount() == 1; }, 5));
    const Engine::Node& cell = Panel()->node().Find("Root")->child(0);
    EXPECT_EQ(cell.Find("Text")->GetComponent<Engine::Label>()->text(), "Gems for you");
    // 1500 is shortened to 1.5K, and the blank at the end belongs to the text.
    EXPECT_EQ(cell.Find("Amount")->GetComponent<Engine::Label>()->text(), "x1.5K ");
}

} // namespace
