/*
 * Feeds presses and releases at screen points and checks which popups stay open, alone, nested,
 * grouped, under a message box or on the back key. The fixture writes a small bundle of probe
 * panels, starts the UI on it and adds two rows to the panel table. Popups come either straight
 * from MakePopup, or as a real panel through the UI module when opening and caching matter. Press
 * and Release each run frames of their own, so the two halves of a tap can land in different
 * places. The last two tests leave input aside and check that command subscriptions end with their
 * owner.
 */
#include "ui/Tips.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"
#include "ui/support/ProbePanel.h"
#include "ui/support/UIWorld.h"

using namespace Brell;

namespace {

// A 300 x 200 popup at {0, 0} spans x 810 to 1110 and y 440 to 640 around this point. Outside
// misses that one and also those the tests shift by up to 600 units.
const Engine::Vec2 Centre{960, 540};
const Engine::Vec2 Outside{100, 100};

class TipsTest : public Testing::UIWorld {
protected:
    TipsTest()
    {
        // The templates name ProbePanel as a component class, so it has to be registered before
        // one of them is instantiated.
        Testing::RegisterProbes();
        WriteUIBundles({{"ui/box",
                         {{"MsgBoxPanel", Testing::PanelNodes("MsgBoxPanel", "ProbePanel")},
                          {"Opener", Testing::PanelNodes("Opener", "ProbePanel")},
                          {"PopupPanel", PopupPanelNodes()}}}});
        // The bundle files and their list are on disk by now, because StartUI already starts the
        // asset modules and their first load stage.
        StartUI();
        // The rows differ in the last argument, 0 here and 1 for Popup, whose test needs the
        // instance kept after a close.
        UIDataTable::AddPanelData(Opener, {}, "Test/Opener", true, 0);
        UIDataTable::AddPanelData(Popup, {}, "Test/PopupPanel", true, 1);
    }

    // Ids clear of the table's own rows, since AddPanelData refuses an id that is already present.
    static constexpr UIID Opener = static_cast<UIID>(100);
    static constexpr UIID Popup = static_cast<UIID>(101);

    // A panel of 300 x 200 in the middle of the screen that closes on a press outside it.
    static std::vector<Testing::TemplateNode> PopupPanelNodes()
    {
        using Testing::ComponentData;
        // The second entry of a node is the index of its parent, -1 for the root. Area, with
        // anchors 0 to 1 and no extra size, fills the 300 x 200 root and is what a press inside
        // hits.
        return {{"PopupPanel",
                 -1,
                 {ComponentData("RectTransform", {{"sizeDelta", Engine::Data::List{300, 200}}}),
                  ComponentData("Canvas"), ComponentData("GraphicRaycaster"), ComponentData("ProbePanel"),
                  ComponentData("TipsPanel", {{"m_IsClickDownClose", true}})}},
                {"Area",
                 0,
                 {ComponentData("RectTransform", {{"anchorMin", Engine::Data::List{0, 0}},
                                                  {"anchorMax", Engine::Data::List{1, 1}},
                                                  {"sizeDelta", Engine::Data::List{0, 0}}}),
                  ComponentData("HitArea")}}};
    }

    // A popup of 300 x 200 at a canvas point, with its own canvas and raycaster.
    template <class Tips = TipsBehaviour>
    static Tips& MakePopup(std::string name, Engine::Vec2 at, Engine::Node* parent = nullptr)
    {
        Engine::Node& node = Engine::Node::Create(std::move(name), parent ? parent : UIRoot::S()->panelRoot());
        // The cameras of the test UI root draw only layer 5 (mask 1 << 5).
        node.SetLayer(5);
        // Kept inactive until every component is in place, so that activation finds the rect,
        // canvas and raycaster already set up.
        node.SetActive(false);
        auto& rect = node.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({300, 200});
        rect.SetAnchoredPosition(at);
        node.AddComponent<Engine::Canvas>().SetOverrideSorting(true);
        node.AddComponent<Engine::GraphicRaycaster>();
        node.AddComponent<Engine::HitArea>();
        auto& tips = node.AddComponent<Tips>();
        node.SetActive(true);
        return tips;
    }

    static void Press(Engine::Vec2 point)
    {
        Engine::Input::FeedPress(point);
        RunFrames();
    }

    static void Release(Engine::Vec2 point)
    {
        // The pointer travels first, so a release can happen somewhere other than the press before
        // it.
        Engine::Input::FeedMove(point);
        Engine::Input::FeedRelease(point);
        RunFrames();
    }
};

TEST_F(TipsTest, OnlyAPressAndAReleaseBothOutsideCloseAPopup)
{
    TipsBehaviour& tips = MakePopup("Info", {0, 0});
    int closes = 0;
    tips.onClose().Add([&closes] { ++closes; });
    RunFrames();

    // Half a tap inside is enough to keep the popup: first the release is inside, then the press.
    // Only the third try has both halves outside, which is why closes ends at 1.
    Press(Outside);
    Release(Centre);
    EXPECT_TRUE(tips.node().activeSelf());
    Press(Centre);
    Release(Outside);
    EXPECT_TRUE(tips.node().activeSelf());
    Tap(Outside);
    EXPECT_FALSE(tips.node().activeSelf());
    EXPECT_EQ(closes, 1);
    // The frame that handled the release is still the current one, as Tap runs nothing after it.
    EXPECT_EQ(TipsBehaviour::lastProcessEmptyAreaFrame(), Engine::Time::frameCount());
}

TEST_F(TipsTest, AChildsAreaCountsAsInsideAndCyclesAreRefused)
{
    TipsBehaviour& parent = MakePopup("Parent", {0, 0});
    // The child spans x 1410 to 1710, clear of the parent's 810 to 1110, so a tap on it is outside
    // the parent's own rectangle.
    TipsBehaviour& child = MakePopup("Child", {600, 0});
    parent.AddChild(&child);
    // Would close the loop Parent, Child, Parent; the log names the popups on it.
    child.AddChild(&parent);
    EXPECT_TRUE(m_Log.Contains("[TipsBehaviour:CheckNesting] is nesting: Child, Parent"));
    parent.AddChild(&parent);
    RunFrames();

    Tap(Centre + Engine::Vec2(600, 0));
    EXPECT_TRUE(parent.node().activeSelf());
    Tap(Outside);
    EXPECT_FALSE(parent.node().activeSelf());
    EXPECT_FALSE(child.node().activeSelf());
}

TEST_F(TipsTest, AnOpenMessageBoxKeepsPopupsOpen)
{
    TipsBehaviour& tips = MakePopup("Info", {0, 0});
    // Closing on the press alone lets the last step use Press without a release.
    tips.SetClickDownClose(true);
    ui().OpenPanel(UIID::MsgBoxPanel);
    // Opening goes through an asset load, so the panel is awaited. The box fills the screen, and
    // the tap at Outside lands on it.
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::MsgBoxPanel) != nullptr; }, 5));
    Tap(Outside);
    EXPECT_TRUE(tips.node().activeSelf());
    ui().ClosePanel(UIID::MsgBoxPanel);
    Press(Outside);
    EXPECT_FALSE(tips.node().activeSelf());
}

TEST_F(TipsTest, APopupPanelOutlivesTheTapThatOpensItAndClosesOnTheNext)
{
    // Kept when closed, so that it opens again at once, inside the tap that asks for it.
    ui().OpenPanel(Popup);
    // The first open loads the template. Closing then leaves the instance in the cache, ready for
    // the click handler to reopen without a load.
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(Popup) != nullptr; }, 5));
    ui().ClosePanel(Popup);
    ui().OpenPanel(Opener);
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(Opener) != nullptr; }, 5));
    // One onClick script serves all probe panels, hence the check of the page's id.
    const auto openPopup = [](AbstractPage& page) {
        if (page.pageUIID == Opener)
            ui().OpenPanel(Popup);
    };

    // The second time, the kept instance learns of its opening from the open command.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        Testing::probe().onClick = openPopup;
        // Opener fills the screen, so this tap clicks its button and opens the popup, although the
        // same tap lies outside the popup's area.
        Tap(Outside);
        ASSERT_NE(ui().FindPanel(Popup), nullptr);
        // A frame later the tap that opened the popup must still not count against it.
        RunFrames();
        ASSERT_NE(ui().FindPanel(Popup), nullptr);
        Tap(Centre);
        EXPECT_NE(ui().FindPanel(Popup), nullptr);

        // The coming press and release also make a click on Opener, which would open the popup
        // again if the script were left in.
        Testing::probe().onClick = {};
        Press(Outside);
        EXPECT_FALSE(ui().IsOpened(Popup));
        // Lets the pointer go, so the second round starts with a fresh press.
        Release(Outside);
    }
}

TEST_F(TipsTest, AGroupClosesItsMembersTogetherAndGivesBackTheirOwnTests)
{
    TipsBehaviour& left = MakePopup("Left", {-400, 0});
    TipsBehaviour& right = MakePopup("Right", {400, 0});
    TipsBehaviour& low = MakePopup("Low", {0, -300});
    // Switched off before joining, so that the group has two different settings to give back:
    // false for right, true for low.
    right.SetCheckTouchEmpty(false);
    auto& group = Engine::Node::Create("Group", UIRoot::S()->panelRoot()).AddComponent<TipsPanelGroup>();
    for (TipsBehaviour* member : {&left, &right, &low})
        group.AddMember(member);
    EXPECT_FALSE(left.checkTouchEmpty());
    RunFrames();

    // Hits right, at x 1360, and misses left and low. Without the group that would be an empty tap
    // for those two.
    Tap(Centre + Engine::Vec2(400, 0));
    EXPECT_TRUE(left.node().activeSelf() && right.node().activeSelf() && low.node().activeSelf());
    Tap(Outside);
    EXPECT_FALSE(left.node().activeSelf() || right.node().activeSelf() || low.node().activeSelf());

    // The group forgets a destroyed member together with what it kept for it.
    left.node().Destroy();
    RunFrames();
    // The group handles a tap with one member gone before the others are taken out.
    Tap(Outside);
    group.RemoveMember(&right);
    group.RemoveMember(&low);
    EXPECT_FALSE(right.checkTouchEmpty());
    EXPECT_TRUE(low.checkTouchEmpty());
}

TEST_F(TipsTest, TheBackKeyClosesTheNewestPopupFirst)
{
    TipsBehaviour& older = MakePopup("Older", {-400, 0});
    TipsBehaviour& newer = MakePopup("Newer", {400, 0});
    EscModule esc;
    esc.ProcessBackKey();
    EXPECT_FALSE(newer.node().activeSelf());
    EXPECT_TRUE(older.node().activeSelf());
    esc.ProcessBackKey();
    EXPECT_FALSE(older.node().activeSelf());
    // With both popups closed there is nothing left to close, and the key still does not set
    // isQuit.
    esc.ProcessBackKey();
    EXPECT_FALSE(esc.isQuit());
}

TEST_F(TipsTest, ABehaviourLetsGoOfItsCommandsWhenDestroyed)
{
    Engine::Node& node = Engine::Node::Create("Listener", UIRoot::S()->panelRoot());
    auto& group = node.AddComponent<TipsPanelGroup>();
    int heard = 0;
    group.AddDynamicCommand(CommandID::OnTaskEnd, [&heard](DruneEngine::ObjectID, DruneEngine::ObjectID,
                                                           const DruneEngine::IVarList&) { ++heard; });
    // The first send proves that the subscription works; without it, an unchanged count after
    // Destroy would prove nothing.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    EXPECT_EQ(heard, 1);
    node.Destroy();
    RunFrames();
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    EXPECT_EQ(heard, 1);
}

TEST_F(TipsTest, ABehaviourLetsGoOfItsCommandsInTheWorldItSubscribedIn)
{
    Engine::Node& node = Engine::Node::Create("Listener", UIRoot::S()->panelRoot());
    auto& group = node.AddComponent<TipsPanelGroup>();
    int heard = 0;
    group.AddDynamicCommand(CommandID::OnTaskEnd, [&heard](DruneEngine::ObjectID, DruneEngine::ObjectID,
                                                           const DruneEngine::IVarList&) { ++heard; });
    {
        // A world made since is the most recent one, but not the one the behaviour subscribed in.
        const DruneEngine::GameWorld later;
        // Cleared while the later world still exists. An unsubscribe aimed at the newest world
        // would miss the subscription, and the send below would raise heard to 1.
        group.ClearDynamicCommand();
    }
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(group.kernel(), &kernel());
}

} // namespace
