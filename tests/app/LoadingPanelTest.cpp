/*
 * Drives the loading module and checks what its panel shows and what it announces on closing.
 * SetUp registers the panel class, builds a panel with a slider and a label and starts the UI, and
 * each test opens the loading screen and waits for the panel before reading it. Progress within a
 * stage is mapped to the whole bar by the module.
 */
#include "app/LoadingPanel.h"
#include "app/LoadingModule.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "shell/KernelExtend.h"
#include "ui/UIModule.h"
#include "ui/support/UIWorld.h"

using namespace Brell;
using Testing::ComponentData;

namespace {

// The loading module over a loading panel with a bar and a percentage.
class LoadingPanelTest : public Testing::UIWorld {
protected:
    void SetUp() override
    {
        Engine::Runtime::registry().components.Add<LoadingPanel>();
        // The numbers are node indexes: 2 is Bar and 3 is Percent, appended in that order below.
        // Swapping the two push_back calls would bind the fields to the wrong nodes.
        auto nodes = Testing::PanelNodes("LoadingPanel", "LoadingPanel", {{"m_Scrollbar", 2}, {"m_ProgressText", 3}});
        nodes.push_back({"Bar", 0, {ComponentData("RectTransform"), ComponentData("Slider")}});
        nodes.push_back({"Percent", 0, {ComponentData("RectTransform"), ComponentData("Label")}});
        WriteUIBundles({{"ui/loading", {{"LoadingPanel", nodes}}}});
        m_Loading = Make<LoadingModule>();
        StartUI({m_Loading});
        KernelExtend::AddDynamicCommand(
            kernel(), CommandID::OnStartCloseLoading,
            [this](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) { ++m_Closings; });
    }

    // Null until the panel has opened. Percent and Bar use it unchecked, so wait for the panel
    // before calling them.
    LoadingPanel* Panel() const { return ui().FindPanel<LoadingPanel>(); }
    std::string Percent() const { return Panel()->node().Find("Percent")->GetComponent<Engine::Label>()->text(); }
    float Bar() const { return Panel()->node().Find("Bar")->GetComponent<Engine::Slider>()->value(); }

    LoadingModule* m_Loading = nullptr;
    int m_Closings = 0;
};

TEST_F(LoadingPanelTest, ThePanelShowsTheProgressMappedIntoTheStage)
{
    m_Loading->OpenLoading();
    ASSERT_TRUE(RunUntil([&] { return Panel() != nullptr; }));
    EXPECT_EQ(Percent(), "0%");

    m_Loading->SetRange(0.1f, 0.5f);
    // Half of the stage from 0.1 to 0.5 is 0.1 + 0.5 * 0.4 = 0.3, shown as 30%.
    m_Loading->SetProgress(0.5f);
    EXPECT_EQ(Percent(), "30%");
    EXPECT_FLOAT_EQ(Bar(), 0.3f);
    // The mapped value is clamped, not the input: 0.1 - 0.5 * 0.4 = -0.1 becomes 0%, whereas a
    // clamped input would give 10%.
    m_Loading->SetProgress(-0.5f);
    EXPECT_EQ(Percent(), "0%");
    m_Loading->SetRange(0, 1);
    m_Loading->SetProgress(1);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(Panel()->sortIndex(), LoadingPanel::SortIndex);
}

TEST_F(LoadingPanelTest, OpeningTwiceKeepsTheStageAndClosingAnnouncesIt)
{
    m_Loading->OpenLoading();
    ASSERT_TRUE(RunUntil([&] { return Panel() != nullptr; }));
    m_Loading->SetEnd(0.1f);
    m_Loading->SetEnd(0.5f);
    // The stage now runs from 0.1 to 0.5. Opening a screen that is already open must not start it
    // afresh, so the start is still 0.1.
    m_Loading->OpenLoading();
    EXPECT_FLOAT_EQ(m_Loading->progressStart(), 0.1f);

    m_Loading->CloseLoading();
    // Each call to close is announced, even a repeated one, so two calls count 2. Closing also
    // puts the end of the stage back to 1.
    m_Loading->CloseLoading();
    RunFrames();
    EXPECT_FALSE(ui().IsOpened(UIID::LoadingPanel));
    EXPECT_EQ(m_Closings, 2);
    EXPECT_FLOAT_EQ(m_Loading->progressEnd(), 1);
}

} // namespace
