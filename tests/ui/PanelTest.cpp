/*
 * Drives a UI through `ui()` with small probe panels and checks what opening, stacking, masking,
 * caching and closing leave behind. The fixture writes the templates into a bundle, starts the UI,
 * then adds the table rows that map each UIID to a template, and the tests only open, close and
 * tap. Templates load over frames, so a test waits with `WaitFor` before it touches a panel and
 * runs frames before it reads sorting or masks. Results are read from three records: the probe
 * journal of page callbacks, `m_Commands` with the kernel commands, and `m_Log`.
 */
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/tween/Tweens.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "shell/KernelExtend.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/UIPanelActive.h"
#include "ui/UIRoot.h"
#include "ui/support/ProbePanel.h"
#include "ui/support/UIWorld.h"

#include <cmath>

using namespace Brell;
using Testing::ComponentData;
using Testing::PanelNodes;
using Testing::probe;
using Testing::ProbePanel;

namespace {

// The numbers matter as well as the names: listeners record them as text, so PanelA shows up in
// expectations as "Open:100" and in the repair log line as 100. Changing a value means changing
// those strings.
constexpr UIID PanelA = static_cast<UIID>(100);
constexpr UIID PanelB = static_cast<UIID>(101);
constexpr UIID PanelTop = static_cast<UIID>(102);
constexpr UIID Kept = static_cast<UIID>(103);
constexpr UIID Many = static_cast<UIID>(104);
constexpr UIID Nested = static_cast<UIID>(105);
constexpr UIID Page = static_cast<UIID>(106);
// Has a table row but no entry in the bundle, so its opening fails at finding the resource.
constexpr UIID Unlisted = static_cast<UIID>(107);
// Its template exists, but the root carries a ProbePage instead of a ProbePanel, so loading
// succeeds and the opening fails one step later.
constexpr UIID NotAPanel = static_cast<UIID>(108);
// The page counterpart of `Unlisted`: a table row with no template behind it.
constexpr UIID UnlistedPage = static_cast<UIID>(109);

// A point that every stacked probe panel covers with its hit area, so which panel counts the click
// depends on order and blocking alone.
const Engine::Vec2 Centre{960, 540};

class PanelTest : public Testing::UIWorld {
protected:
    PanelTest()
    {
        Testing::RegisterProbes();
        // The probe is reached through a free function and outlives a single fixture, so without
        // this reset the exact journal comparisons would also see entries of the test before.
        Testing::ResetProbe();
        auto nested = PanelNodes("Nested", "ProbePanel");
        // Parent index 0 hangs this node under the panel's root, the first entry of the list;
        // roots themselves are given -1. The page is thus part of the panel's own template and is
        // created with it.
        nested.push_back({"Inner", 0, {ComponentData("RectTransform"), ComponentData("ProbePage")}});
        WriteUIBundles(
            {{"ui/test",
              {{"PanelA", PanelNodes("PanelA", "ProbePanel")},
               {"PanelB", PanelNodes("PanelB", "ProbePanel")},
               {"PanelTop", PanelNodes("PanelTop", "ProbePanel")},
               {"Kept", PanelNodes("Kept", "ProbePanel")},
               {"Many", PanelNodes("Many", "ProbePanel")},
               {"Nested", nested},
               {"Page", {{"Page", -1, {ComponentData("RectTransform"), ComponentData("ProbePage")}}}},
               {"NotAPanel", {{"NotAPanel", -1, {ComponentData("RectTransform"), ComponentData("ProbePage")}}}}}}});
        StartUI();
        // The last two arguments decide reuse. The flag makes a panel single: PanelA gives its
        // running instance back when opened again, while Many, with false, gives a second one. The
        // number is how many closed instances are kept: 0 disposes of the panel, 1 keeps it for
        // the next opening.
        UIDataTable::AddPanelData(PanelA, {}, "Test/PanelA", true, 0);
        UIDataTable::AddPanelData(PanelB, {}, "Test/PanelB", true, 0);
        UIDataTable::AddPanelData(PanelTop, {}, "Test/PanelTop", true, 0);
        UIDataTable::AddPanelData(Kept, {}, "Test/Kept", true, 1);
        UIDataTable::AddPanelData(Many, {}, "Test/Many", false, 0);
        UIDataTable::AddPanelData(Nested, {}, "Test/Nested", true, 0);
        UIDataTable::AddPanelData(Page, {}, "Test/Page", false, 0);
        UIDataTable::AddPanelData(Unlisted, {}, "Test/Unlisted", true, 0);
        UIDataTable::AddPanelData(NotAPanel, {}, "Test/NotAPanel", true, 0);
        UIDataTable::AddPanelData(UnlistedPage, {}, "Test/UnlistedPage", false, 0);
        // One listener for each command, so that `m_Commands` holds all three kinds in the order
        // in which they were sent.
        for (const CommandID command : {CommandID::OnPanelOpen, CommandID::OnPanelClose, CommandID::OnUIOpen})
            KernelExtend::AddDynamicCommand(kernel(), command, Listener(command));
    }

    // The world closes its panels, which tells the listeners below.
    ~PanelTest() override { StopWorld(); }

    // Records the command's first argument, the UIID as a number, giving entries such as
    // "Close:105". The callback holds `this`, so it may only run while `m_Commands` is alive;
    // stopping the world in the destructor's body, before members are destroyed, keeps to that.
    DruneEngine::LogicEventCallBack Listener(CommandID command)
    {
        return [this, command](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args) {
            // Whatever is not an open or a close is named UIOpen. That is right for the three
            // commands registered; a fourth would need its own name here.
            const char* name = command == CommandID::OnPanelOpen    ? "Open"
                               : command == CommandID::OnPanelClose ? "Close"
                                                                    : "UIOpen";
            m_Commands.push_back(std::string(name) + ":" + std::to_string(args.GetInt32(0)));
        };
    }

    // Null while the template is still loading, even though `IsOpened` is already true, and null
    // too if the panel is not a ProbePanel.
    ProbePanel* Panel(UIID id) const { return dynamic_cast<ProbePanel*>(ui().FindPanel(id)); }

    // Waits for the instance itself, since `IsOpened` turns true inside the opening call and would
    // end the wait too early. Returns false at the limit, so callers wrap it in ASSERT_TRUE before
    // they dereference `Panel(id)`.
    bool WaitFor(UIID id)
    {
        return RunUntil([&] { return Panel(id) != nullptr; }, 5);
    }

    // The -1 for a null panel makes an order expectation fail with a readable value instead of
    // crashing the run.
    static int SortingOrder(const AbstractPanel* panel)
    {
        return panel ? panel->node().GetComponent<Engine::Canvas>()->sortingOrder() : -1;
    }

    // Belongs to the fixture, not to the probe: `ResetProbe` leaves it alone, and a test that
    // loops over cases must clear it itself.
    std::vector<std::string> m_Commands;
};

TEST_F(PanelTest, PanelOpensFromItsPackedTemplateFramesLater)
{
    // The path in the table row, "Test/PanelA", resolves to the bundle "ui/test" and the asset
    // "PanelA", joined by a space.
    EXPECT_EQ(UIDataTable::GetFullPathByUIID(PanelA), "ui/test PanelA");
    const int id = ui().OpenPanel(PanelA, Args{"wood", "3"});
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ui().IsOpened(PanelA));
    // The id is handed out and the panel counts as opened before there is any instance to find;
    // callers must be ready for this gap.
    EXPECT_EQ(ui().FindPanel(PanelA), nullptr);

    ASSERT_TRUE(WaitFor(PanelA));
    EXPECT_EQ(ui().FindPanelByPanelID(id), Panel(PanelA));
    EXPECT_EQ(probe().journal, (std::vector<std::string>{"OnCreate:PanelA", "OnOpen:PanelA:wood,3"}));
    // The page's own announcement comes before the panel's. Tests in which a panel closes halfway
    // rely on this order to tell how far the opening got.
    EXPECT_EQ(m_Commands, (std::vector<std::string>{"UIOpen:100", "Open:100"}));
    EXPECT_EQ(Panel(PanelA)->node().layer(), 5);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

// The first instance pays for the loading. For the second the template is already there, so it
// exists when `OpenPanel` returns, with no frame run in between.
TEST_F(PanelTest, ASecondInstanceOfALoadedTemplateOpensInsideTheCall)
{
    ui().OpenPanel(Many);
    ASSERT_TRUE(WaitFor(Many));
    const int second = ui().OpenPanel(Many);
    ASSERT_NE(ui().FindPanelByPanelID(second), nullptr);
    EXPECT_NE(ui().FindPanelByPanelID(second), Panel(Many));
    // Index 1 puts the newcomer directly after the first instance, which has 0.
    EXPECT_EQ(ui().GetSiblingIndex(second), 1);
}

TEST_F(PanelTest, PanelsStackSortAndOnlyTheTopOneTakesATap)
{
    // Opened first on purpose: it still has to end above the two opened after it, which shows that
    // the top group wins over the opening order.
    ui().OpenTopPanel(PanelTop);
    ui().OpenPanel(PanelA);
    ui().OpenPanel(PanelB);
    ASSERT_TRUE(WaitFor(PanelA) && WaitFor(PanelB) && WaitFor(PanelTop));
    RunFrames();

    // Orders go up in steps of 10 from the bottom: A 10, B 20, Top 30. The values are recomputed
    // for the running panels, so they change as panels close or move.
    EXPECT_EQ(SortingOrder(Panel(PanelA)), 10);
    EXPECT_EQ(SortingOrder(Panel(PanelB)), 20);
    EXPECT_EQ(SortingOrder(Panel(PanelTop)), 30);

    Tap(Centre);
    EXPECT_EQ(Panel(PanelTop)->clicks, 1);
    EXPECT_EQ(Panel(PanelB)->clicks, 0);
    EXPECT_EQ(Panel(PanelA)->clicks, 0);

    ui().ClosePanel(PanelTop);
    RunFrames();
    Tap(Centre);
    EXPECT_EQ(Panel(PanelB)->clicks, 1);
    EXPECT_EQ(Panel(PanelA)->clicks, 0);

    // Re-opening a running singleton gives the same instance, above its equals, with the new arguments.
    const int again = ui().OpenPanel(PanelA, Args{"again"});
    // The id is compared with the running record, so a second record made for the same singleton
    // would be noticed.
    EXPECT_EQ(again, ui().FindRunningPanel(PanelA)->instanceID());
    RunFrames();
    // Two panels are left and A moved above B, so B takes 10 and A takes 20.
    EXPECT_EQ(SortingOrder(Panel(PanelA)), 20);
    EXPECT_EQ(probe().journal.back(), "OnOpen:PanelA:again");
    Tap(Centre);
    EXPECT_EQ(Panel(PanelA)->clicks, 1);
}

TEST_F(PanelTest, AHideMaskActsOnThePanelsBelowOnly)
{
    ui().OpenPanel(PanelA);
    ui().OpenPanel(PanelB);
    ASSERT_TRUE(WaitFor(PanelA) && WaitFor(PanelB));
    // Taken before any mask, because hiding also moves a panel; the later comparison shows that it
    // returns to exactly this place.
    const Engine::Vec2 shown = Panel(PanelA)->node().GetComponent<Engine::RectTransform>()->anchoredPosition();

    Panel(PanelB)->SetHideMask(PanelHideMask::Hide);
    RunFrames();
    EXPECT_EQ(Panel(PanelA)->node().layer(), UILayer::Hide_UI);
    EXPECT_EQ(Panel(PanelB)->node().layer(), UILayer::UI);
    // Masked counts as not active although the panel is still open.
    EXPECT_FALSE(ui().IsPanelActive(PanelA));

    // Replacing the mask also undoes the old one: A becomes visible again and only its raycaster
    // stays off.
    Panel(PanelB)->SetHideMask(PanelHideMask::UnInteractive);
    RunFrames();
    EXPECT_EQ(Panel(PanelA)->node().layer(), UILayer::UI);
    EXPECT_EQ(Panel(PanelA)->node().GetComponent<Engine::RectTransform>()->anchoredPosition(), shown);
    EXPECT_FALSE(Panel(PanelA)->node().GetComponent<Engine::GraphicRaycaster>()->enabled());

    // With B's hit area out of the way, a tap falls through B and still does not reach A.
    Panel(PanelB)->node().Find("Hit")->SetActive(false);
    RunFrames();
    Tap(Centre);
    EXPECT_EQ(Panel(PanelA)->clicks, 0);

    // The mask goes with the panel that carried it, so A reacts again without any call on A.
    ui().ClosePanel(PanelB);
    RunFrames();
    EXPECT_TRUE(Panel(PanelA)->node().GetComponent<Engine::GraphicRaycaster>()->enabled());
    Tap(Centre);
    EXPECT_EQ(Panel(PanelA)->clicks, 1);
}

TEST_F(PanelTest, VisibleFlagsAndCameraListsPlaceAndShowPanels)
{
    ui().OpenPanel(PanelA);
    ui().OpenPanel(PanelB);
    ASSERT_TRUE(WaitFor(PanelA) && WaitFor(PanelB));
    // The visibility calls act on the layer at once, so no frame is run before the checks here.
    // The hide mask further down does get its frames.
    ui().SetPanelVisible(PanelA, false);
    EXPECT_EQ(Panel(PanelA)->node().layer(), UILayer::Hide_UI);
    // Overrides the false flag set just before, but not a mask: once B hides what lies below it, A
    // is hidden even with this set.
    ui().SetPanelAlwaysVisible(PanelA, true);
    EXPECT_EQ(Panel(PanelA)->node().layer(), UILayer::UI);
    Panel(PanelB)->SetHideMask(PanelHideMask::Hide);
    RunFrames();
    EXPECT_EQ(Panel(PanelA)->node().layer(), UILayer::Hide_UI);

    // A panel of a camera's list sits under that camera's root and shows at once, whatever lies above it; taken off
    // the list, it is masked again at once. Nothing here waits for a frame or another re-sort.
    const auto shownAt = [](const ProbePanel* panel) {
        // Layer and position are checked together, since a panel could be on the visible layer and
        // still stand off to the side. Shown means within 1000 of the middle; parked means more
        // than 1000 to the right.
        return panel->node().layer() == UILayer::UI &&
               std::abs(panel->node().GetComponent<Engine::RectTransform>()->anchoredPosition().x) < 1000;
    };
    const auto parked = [](const ProbePanel* panel) {
        return panel->node().layer() == UILayer::Hide_UI &&
               panel->node().GetComponent<Engine::RectTransform>()->anchoredPosition().x > 1000;
    };
    ASSERT_TRUE(parked(Panel(PanelA)));
    Engine::Node* const topRoot = UIRoot::S()->topUIRoot();
    EXPECT_FALSE(topRoot->activeSelf());
    // Setting the list does three things in the call: it activates the top root, moves A under
    // that root's panel node and lifts B's mask from it.
    ui().SetPanelsInTopCamera(std::vector<UIID>{PanelA});
    EXPECT_TRUE(topRoot->activeSelf());
    EXPECT_EQ(Panel(PanelA)->node().parent(), UIRoot::S()->topUIPanelRoot());
    EXPECT_TRUE(shownAt(Panel(PanelA)));
    EXPECT_TRUE(ui().IsPanelActive(PanelA));
    // Passing nullopt withdraws the list: the root goes inactive again, and A returns to the
    // ordinary panel root, where B's mask applies once more.
    ui().SetPanelsInTopCamera(std::nullopt);
    EXPECT_FALSE(topRoot->activeSelf());
    EXPECT_EQ(Panel(PanelA)->node().parent(), UIRoot::S()->panelRoot());
    EXPECT_TRUE(parked(Panel(PanelA)));

    // This world has no bottom set, so the panel stays where it is; the list alone shows it.
    ui().SetPanelsInBottomCamera(std::vector<UIID>{PanelA});
    EXPECT_TRUE(shownAt(Panel(PanelA)));
    ui().SetPanelsInBottomCamera(std::nullopt);
    EXPECT_TRUE(parked(Panel(PanelA)));
}

TEST_F(PanelTest, AClosedPanelWithACacheCountIsKeptAndReused)
{
    const int first = ui().OpenPanel(Kept);
    ASSERT_TRUE(WaitFor(Kept));
    // This pointer is used after the close, which works only because the cache count of 1 keeps
    // the instance alive.
    ProbePanel* const panel = Panel(Kept);
    ui().ClosePanel(Kept);
    EXPECT_FALSE(ui().IsOpened(Kept));
    ASSERT_EQ(ui().cachedActives().size(), 1u);
    EXPECT_FALSE(panel->node().activeSelf());

    // The kept record is taken back into use, so the same id and the same object return inside the
    // call.
    EXPECT_EQ(ui().OpenPanel(Kept, Args{"back"}), first);
    EXPECT_EQ(Panel(Kept), panel);
    EXPECT_TRUE(panel->node().activeSelf());
    // One OnCreate for two openings, and no OnDispose between them: a kept panel is closed, not
    // destroyed.
    EXPECT_EQ(probe().journal,
              (std::vector<std::string>{"OnCreate:Kept", "OnOpen:Kept", "OnClose:Kept", "OnOpen:Kept:back"}));

    ui().ClosePanel(Kept);
    // Low memory empties the cache, and this is when the kept panel is finally disposed of.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnLowMemory);
    EXPECT_TRUE(ui().cachedActives().empty());
    EXPECT_EQ(probe().journal.back(), "OnDispose:Kept");
}

TEST_F(PanelTest, AKeptPanelClosedAndOpenedAgainWhileItLoadsStillAppears)
{
    const int first = ui().OpenPanel(Kept, Args{"first"});
    // Confirms that the close below really falls into the loading time; with an instance present
    // this would only repeat the plain cache case.
    ASSERT_EQ(Panel(Kept), nullptr);
    ui().ClosePanel(Kept);
    EXPECT_EQ(ui().OpenPanel(Kept, Args{"again"}), first);

    ASSERT_TRUE(WaitFor(Kept));
    // Neither the first opening nor the close reached the page, as it did not exist yet. It is
    // created once and opened with the latest arguments only.
    EXPECT_EQ(probe().journal, (std::vector<std::string>{"OnCreate:Kept", "OnOpen:Kept:again"}));
    EXPECT_TRUE(ui().cachedActives().empty());
}

TEST_F(PanelTest, APanelDestroyedFromOutsideIsRepairedAtTheNextOpening)
{
    ui().OpenPanel(PanelA);
    ASSERT_TRUE(WaitFor(PanelA));
    // Destroys the node behind the UI module's back. The module goes on reporting A as opened,
    // because its check runs only when a panel is opened.
    Panel(PanelA)->node().Destroy();
    RunFrames();
    EXPECT_TRUE(ui().IsOpened(PanelA));
    // Any opening will do to trigger the check; using B shows that A's stale record is cleared
    // even when A is not the one asked for.
    ui().OpenPanel(PanelB);
    EXPECT_FALSE(ui().IsOpened(PanelA));
    EXPECT_TRUE(m_Log.Contains("[UIModule:CheckInvalid]panel destroyed unmanaged, try to repair it 100"));
    // It opens afresh.
    ui().OpenPanel(PanelA);
    EXPECT_TRUE(WaitFor(PanelA));
}

TEST_F(PanelTest, DependentsCloseWithTheirMaster)
{
    const int master = ui().OpenPanel(PanelA);
    ASSERT_TRUE(WaitFor(PanelA));
    const int dependent = ui().OpenDependPanel(master, PanelB, {}, {});
    // Makes a chain of master, dependent and Many, so that closing the master has to reach a panel
    // two steps away.
    ui().OpenDependPanel(dependent, Many, {}, {});
    // With true the search climbs to the head of the chain: it answers `master`, not `dependent`,
    // which is Many's direct master.
    EXPECT_EQ(ui().FindMasterPanel(ui().FindRunningPanel(Many)->instanceID(), true), master);
    // An unknown master opens nothing and returns 0, a value no opened panel has, as ids are above
    // 0.
    EXPECT_EQ(ui().OpenDependPanel(9999, PanelTop, {}, {}), 0);
    EXPECT_TRUE(m_Log.Contains("[UIModule:OpenDependPanel]can't find master panel 9999"));

    // B and Many were never waited for, so this also covers dependents that close while they are
    // still loading.
    ui().ClosePanelByPanelID(master);
    EXPECT_TRUE(ui().runningActives().empty());
}

TEST_F(PanelTest, APanelThatClosesItselfInItsOpeningFinishesNothingOfIt)
{
    bool called = false;
    probe().onOpen = [](AbstractPage& page, ArgSpan) { page.CloseSelf(); };
    ui().OpenPanel(Nested, [&called](AbstractPanel*) { called = true; }, {});
    // There is no instance to wait for, since the panel closes while it opens. A fixed run of
    // frames gives wrong late callbacks the time to show up.
    RunFrames(60);

    EXPECT_FALSE(called);
    EXPECT_FALSE(ui().IsOpened(Nested));
    // The close is announced although no open was, so a listener must accept a Close without an
    // Open before it.
    EXPECT_EQ(m_Commands, (std::vector<std::string>{"Close:105"}));
    // The nested page was created with its panel but never opened.
    EXPECT_EQ(probe().journal, (std::vector<std::string>{"OnCreate:Nested", "OnCreate:Inner", "OnOpen:Nested",
                                                         "OnDispose:Inner", "OnClose:Nested", "OnDispose:Nested"}));
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(PanelTest, APanelThatClosesItselfWhenShownFinishesNothingOfItsOpening)
{
    // The first showing comes as its page opens, the second as the opened panel applies its visibility.
    for (const int closeAt : {1, 2}) {
        SCOPED_TRACE(closeAt);
        Testing::ResetProbe();
        m_Commands.clear();
        int shown = 0;
        bool called = false;
        probe().onVisibleChanged = [&shown, closeAt](AbstractPage& page, bool visible) {
            // The test on `visible` comes first, so hiding is not counted and `shown` numbers only
            // the real showings.
            if (visible && ++shown == closeAt)
                page.CloseSelf();
        };
        ui().OpenPanel(PanelA, [&called](AbstractPanel*) { called = true; }, {});
        RunFrames(60);

        EXPECT_FALSE(called);
        EXPECT_FALSE(ui().IsOpened(PanelA));
        // The page that had opened in full was announced; the panel never was.
        const std::vector<std::string> closedOnly{"Close:100"};
        const std::vector<std::string> pageAnnounced{"UIOpen:100", "Close:100"};
        EXPECT_EQ(m_Commands, closeAt == 1 ? closedOnly : pageAnnounced);
        const std::vector<std::string> opened{"OnCreate:PanelA", "OnOpen:PanelA", "OnClose:PanelA", "OnDispose:PanelA"};
        const std::vector<std::string> unopened{"OnCreate:PanelA", "OnClose:PanelA", "OnDispose:PanelA"};
        EXPECT_EQ(probe().journal, closeAt == 1 ? unopened : opened);
    }
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(PanelTest, APanelClosedFromAClickATimerOrATweenLeavesNoSubscription)
{
    // Three callers of CloseSelf, each running inside a different update loop that has to survive
    // the panel going away beneath it.
    enum class Way { Click, Timer, Tween };
    for (const Way way : {Way::Click, Way::Timer, Way::Tween}) {
        SCOPED_TRACE(static_cast<int>(way));
        Testing::ResetProbe();
        int heard = 0;
        probe().onOpen = [&heard, way](AbstractPage& page, ArgSpan) {
            // Subscribed through the page, with no matching removal anywhere in the test, so it is
            // the page's closing that has to end it.
            page.AddDynamicCommand(
                CommandID::OnTaskProgressChanged,
                [&heard](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) { ++heard; });
            // Timer and tween run after this hook has returned, so they carry the page in a handle
            // instead of relying on the hook's reference.
            const Base::Handle<AbstractPage> self(&page);
            if (way == Way::Timer)
                page.AddTimer(
                    "close", [self](float) { self->CloseSelf(); }, 0.1f);
            if (way == Way::Tween)
                Engine::Tweens::DelayedCall(0.1f, [self] { self->CloseSelf(); }).SetTarget(page.node());
        };
        probe().onClick = [](AbstractPage& page) { page.CloseSelf(); };
        ui().OpenPanel(PanelA);
        ASSERT_TRUE(WaitFor(PanelA));
        // Proves that the subscription works before the close; otherwise the unchanged count at
        // the end would show nothing. `WaitFor` returns as soon as the panel exists, ahead of the
        // 0.1 delays.
        KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskProgressChanged);
        EXPECT_EQ(heard, 1);

        if (way == Way::Click)
            Tap(Centre);
        ASSERT_TRUE(RunUntil([&] { return !ui().IsOpened(PanelA); }, 2));
        RunFrames();
        // Sent again after the panel is gone: `heard` must stay at 1.
        KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskProgressChanged);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(probe().journal.back(), "OnDispose:PanelA");
    }
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(PanelTest, NestedAndAttachedPagesFollowTheirPanel)
{
    ui().OpenPanel(Nested, Args{"n"});
    ASSERT_TRUE(WaitFor(Nested));
    AbstractPanel* const panel = Panel(Nested);
    EXPECT_EQ(probe().journal,
              (std::vector<std::string>{"OnCreate:Nested", "OnCreate:Inner", "OnOpen:Nested:n", "OnOpen:Inner"}));
    // The fixture adds no row for the nested page; its entry, named after panel and node, comes
    // from opening the panel.
    const auto inner = UIDataTable::GetByName("Nested:Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_GT(static_cast<int>(inner->uiID()), 33);

    // Deactivating a nested page closes it in the next late frame, and activating it opens it again.
    Engine::Node* const innerNode = panel->node().Find("Inner");
    innerNode->SetActive(false);
    RunFrames();
    EXPECT_EQ(probe().journal.back(), "OnClose:Inner");
    innerNode->SetActive(true);
    RunFrames();
    EXPECT_EQ(probe().journal.back(), "OnOpen:Inner");

    // A page detached while its template loads is not created; attached again, it loads and opens with its new
    // arguments in the same record.
    probe().journal.clear();
    const int loading = panel->AttachPage(Page, &panel->node(), {}, false, Args{"q"});
    EXPECT_GT(loading, 0);
    panel->DettachPage(loading);
    // Long enough for the abandoned load to end, so the empty journal means the page was dropped
    // and not merely late.
    RunFrames(30);
    EXPECT_EQ(probe().journal, std::vector<std::string>());
    // Getting `loading` back shows that the detached record is used again, and "q" is replaced by
    // "p".
    EXPECT_EQ(panel->AttachPage(Page, &panel->node(), {}, false, Args{"p"}), loading);
    ASSERT_TRUE(RunUntil([&] { return panel->IsPageOpened(Page); }, 5));
    EXPECT_EQ(probe().journal, (std::vector<std::string>{"OnCreate:Page", "OnOpen:Page:p"}));
    // A second attach of a page that is not single makes another.
    EXPECT_NE(panel->AttachPage(Page, &panel->node(), {}, false, Args{"r"}), loading);
    // Read without running a frame: the template is loaded by now, so the page opens inside the
    // call.
    EXPECT_EQ(probe().journal.back(), "OnOpen:Page:r");

    ui().ClosePanel(Nested);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(PanelTest, APageThatDetachesItselfInItsOpeningGetsNoOpenCallback)
{
    ui().OpenPanel(PanelA);
    ASSERT_TRUE(WaitFor(PanelA));
    AbstractPanel* const panel = Panel(PanelA);
    // Opened once without a hook, so that the attach under test reuses an existing page and runs
    // its whole opening inside the call.
    const int first = panel->AttachPage(Page, &panel->node(), {}, true, {});
    ASSERT_TRUE(RunUntil([&] { return panel->IsPageOpened(Page); }, 5));

    m_Commands.clear();
    probe().journal.clear();
    probe().onPageOpen = [](AbstractPage& page, ArgSpan) { page.CloseSelf(); };
    bool called = false;
    // The id is still returned although the page has closed itself by then, so an id alone does
    // not tell the caller that the page is open.
    EXPECT_EQ(panel->AttachPage(Page, &panel->node(), [&called](AbstractPage*) { called = true; }, true, {}), first);

    EXPECT_FALSE(called);
    EXPECT_FALSE(panel->IsPageOpened(Page));
    EXPECT_EQ(probe().journal, (std::vector<std::string>{"OnOpen:Page", "OnClose:Page"}));
    // Not even the page's UIOpen is sent, since the opening never completed.
    EXPECT_EQ(m_Commands, std::vector<std::string>());
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(PanelTest, APanelWhoseTemplateCannotBeMadeFailsItsOpeningAndAnswersItsCaller)
{
    struct Case {
        UIID id;
        const char* line;
    };
    for (const Case& test : {Case{Unlisted, "[UIPanelActive:CreateAllSubPages]can't find resource"},
                             Case{NotAPanel, "[UIPanelActive:CreateAllSubPages]can't find abstract panel component"}}) {
        SCOPED_TRACE(UIIDName(test.id));
        // Cleared for each case, so that the count of 1 below belongs to this opening alone.
        m_Log.Clear();
        // A list instead of a flag, to show that the caller is answered exactly once and with
        // null.
        std::vector<AbstractPanel*> answers;
        ui().OpenPanel(test.id, [&answers](AbstractPanel* panel) { answers.push_back(panel); }, {});

        // Waiting callers learn that it will not come, and nothing is left running for them to wait on.
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 5));
        // The extra frames would reveal a second answer or a repeated log line.
        RunFrames(10);
        EXPECT_EQ(answers, std::vector<AbstractPanel*>{nullptr});
        EXPECT_FALSE(ui().IsOpened(test.id));
        EXPECT_TRUE(ui().runningActives().empty());
        EXPECT_EQ(m_Log.Count(test.line), 1);
        EXPECT_EQ(m_Commands, std::vector<std::string>());

        // The next opening tries again.
        answers.clear();
        ui().OpenPanel(test.id, [&answers](AbstractPanel* panel) { answers.push_back(panel); }, {});
        EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }, 5));
        EXPECT_FALSE(ui().IsOpened(test.id));
    }
}

TEST_F(PanelTest, APageWhoseTemplateIsMissingIsNotLeftAttached)
{
    ui().OpenPanel(PanelA);
    ASSERT_TRUE(WaitFor(PanelA));
    AbstractPanel* const panel = Panel(PanelA);
    // Holds the panel's record, which is asked directly whether the failed page left anything
    // attached.
    const std::shared_ptr<UIPanelActive> active = ui().FindRunningPanel(PanelA);
    m_Log.Clear();
    // The second round shows that a failed attach is not remembered: it tries again, answers again
    // and logs again, hence the count of 2.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        std::vector<AbstractPage*> answers;
        panel->AttachPage(UnlistedPage, &panel->node(), [&answers](AbstractPage* page) { answers.push_back(page); });
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 5));
        EXPECT_EQ(answers, std::vector<AbstractPage*>{nullptr});
        EXPECT_FALSE(active->IsPageAttached(UnlistedPage));
        EXPECT_EQ(active->FindPage(UnlistedPage), nullptr);
    }
    EXPECT_EQ(m_Log.Count("[UIPanelActive:CreateAllSubPages]can't find resource"), 2);
    // A failing page does not take its panel down with it.
    EXPECT_TRUE(ui().IsOpened(PanelA));
}

TEST_F(PanelTest, ClicksAreBlockedForAWhile)
{
    ui().OpenPanel(PanelA);
    ASSERT_TRUE(WaitFor(PanelA));
    ui().StartBlockUIClick(0.5f);
    Tap(Centre);
    EXPECT_EQ(Panel(PanelA)->clicks, 0);
    RunSeconds(0.6);
    EXPECT_FALSE(ui().isBlockingClicks());
    Tap(Centre);
    // One click, not two: the tap made during the block was dropped, not held back until the block
    // ended.
    EXPECT_EQ(Panel(PanelA)->clicks, 1);
}

} // namespace
