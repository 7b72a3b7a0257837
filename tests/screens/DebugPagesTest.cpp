/*
 * Checks the frame rate counter by itself, then the debug overlay and the command panel inside the
 * main screen's world. The counter is fed invented times, so its windows pass without real
 * waiting. The overlay is judged by the start of its text, and the command panel by comparing its
 * input line with the last command the module ran.
 */
#include "screens/DebugPages.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "screens/MainPanel.h"
#include "screens/support/HudWorld.h"
#include "shell/DebugModules.h"
#include "ui/UIModule.h"

#include <limits>

namespace Brell {
namespace {

TEST(FPSCounterTest, MeasuresEveryHalfSecondAndKeepsTheLowestRateOfItsWindow)
{
    FPSCounter counter;
    const double start = Engine::Time::unscaledTime();
    // Before any measurement the rate is 0, while the minimum starts at the largest int, so that
    // the first measured rate replaces it.
    EXPECT_EQ(counter.fps(), 0);
    EXPECT_EQ(counter.minFPS(), std::numeric_limits<int>::max());
    // 60 frames a second for 0.6 s, then 30 a second.
    double now = start;
    for (int i = 0; i < 60; ++i)
        counter.Step(now += 1.0 / 60);
    EXPECT_NEAR(counter.fps(), 60, 1);
    // 45 steps of 1/30 s make 1.5 s, long enough for a half-second measurement made up of slow
    // frames alone.
    for (int i = 0; i < 45; ++i)
        counter.Step(now += 1.0 / 30);
    EXPECT_NEAR(counter.fps(), 30, 1);
    EXPECT_EQ(counter.minFPS(), counter.fps());
    // 60 * 31 steps make 31 s, enough to leave the window that held the slow frames, so the low of
    // about 30 is forgotten.
    for (int i = 0; i < 60 * 31; ++i)
        counter.Step(now += 1.0 / 60);
    // A new window starts from the rate of its first moment.
    EXPECT_GE(counter.minFPS(), 59);
}

using DebugPagesTest = Testing::HudWorld;

TEST_F(DebugPagesTest, TheOverlayShowsTheRateOnceAttached)
{
    MainPanel* const hud = OpenHud();
    ASSERT_TRUE(hud);
    hud->ShowDebugInfo(true);
    // The page is attached some time after the request, so the test waits for it.
    ASSERT_TRUE(RunUntil([hud] { return hud->FindPage<DebugInfoPage>() != nullptr; }, 5));
    DebugInfoPage* const page = hud->FindPage<DebugInfoPage>();
    const std::string first = page->node().Find("Text")->GetComponent<Engine::Label>()->text();
    // rfind with position 0 tests the start of the text. The space after the 0 makes it the whole
    // number and not just a first digit.
    EXPECT_EQ(first.rfind("FPS: 0 ", 0), 0u) << first;
    RunSeconds(1);
    // Redrawn every 0.2 s: a measured rate by now.
    const std::string later = page->node().Find("Text")->GetComponent<Engine::Label>()->text();
    EXPECT_EQ(later.rfind("FPS: ", 0), 0u) << later;
    EXPECT_NE(later.rfind("FPS: 0 ", 0), 0u) << later;
    EXPECT_NE(later.find(", GC: 0 0"), std::string::npos) << later;
    hud->ShowDebugInfo(false);
    RunFrames();
    EXPECT_FALSE(hud->IsPageAttached(UIID::DebugInfoPage));
}

TEST_F(DebugPagesTest, APresetFillsTheCommandLineAndConfirmingRunsIt)
{
    auto* const gm = kernel().GetModule<GMModule>();
    ASSERT_TRUE(gm);
    // Set before the panel opens, because the input line is filled from it on opening.
    gm->lastCommand = "addcoins 7";
    Open(UIID::GMPanel);
    auto* const panel = ui().FindPanel<GMPanel>();
    ASSERT_TRUE(panel);
    const auto* const input = panel->node().Find("Input")->GetComponent<Engine::TextInput>();
    EXPECT_EQ(input->text(), "addcoins 7") << "the line run last";

    Tap(At(-400, 0));
    EXPECT_EQ(input->text(), " addcash 100 ");
    EXPECT_EQ(gm->lastCommand, "addcoins 7") << "a preset that only fills runs nothing";
    // The confirm button runs the input line without its outer spaces: " addcash 100 " is run as
    // "addcash 100", while the line itself keeps them.
    Tap(At(400, -300));
    EXPECT_EQ(gm->lastCommand, "addcash 100");

    // A preset that runs at once leaves the line as it is.
    Tap(At(0, 0));
    EXPECT_EQ(gm->lastCommand, "addgems 5");
    EXPECT_EQ(input->text(), " addcash 100 ");

    // Setting the command only fills the line; the tap that follows runs it.
    panel->SetCommand("addcoins 1");
    Tap(At(400, -300));
    EXPECT_EQ(gm->lastCommand, "addcoins 1");

    Tap(At(800, 400));
    EXPECT_FALSE(ui().IsOpened(UIID::GMPanel));
}

} // namespace
} // namespace Brell
