/*
 * Runs the raffle wheel with a fake ad player that keeps the callbacks of each ad, so the tests
 * choose when an ad is granted or fails. A draw tap starts a wait, the wait ends in a request for
 * an ad, and the granted callback pays the multiplier under the pointer and closes the panel. The
 * stage cash has to be written again right before a reward is computed.
 */
#include "screens/RafflePanel.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "screens/RewardAds.h"
#include "screens/support/HudWorld.h"
#include "ui/UIModule.h"

#include <optional>

namespace Brell {
namespace {

// A base reward of 20 cash a stage times 50 stages.
class RafflePanelTest : public Testing::HudWorld {
protected:
    RafflePanelTest()
    {
        // Both callbacks of an ad are stored under the same index, and nothing is called here. A
        // test can thus grant an ad late, or after it has failed.
        RewardAds::SetPlayer([this](std::string_view, RewardAds::Granted granted, RewardAds::Failed failed) {
            m_Granted.push_back(std::move(granted));
            m_Failed.push_back(std::move(failed));
        });
    }
    // The player's lambda holds this fixture, so it has to be removed before the fixture is gone.
    ~RafflePanelTest() override { RewardAds::SetPlayer({}); }

    // The idle income recomputes the stage cash on its beat, so it is set just before it is read.
    void SetStageCash() { kernel().SetInt64(kernel().GetWorld(), "EachStageOutputCash", 20); }

    RafflePanel* Open()
    {
        SetStageCash();
        ui().OpenPanel(UIID::RafflePanel);
        RunUntil(
            [this] {
                SetStageCash();
                return ui().FindPanel<RafflePanel>() != nullptr;
            },
            5);
        // Null if the panel did not appear within the wait, which the callers assert on.
        return ui().FindPanel<RafflePanel>();
    }
    static std::string Text(std::string_view path)
    {
        return ui().FindPanel<RafflePanel>()->node().Find(path)->GetComponent<Engine::Label>()->text();
    }
    static std::int64_t Cash() { return DataBaseModule::S().GetCurrencyCount("ItemCash"); }

    std::vector<RewardAds::Granted> m_Granted;
    std::vector<RewardAds::Failed> m_Failed;
};

TEST_F(RafflePanelTest, TheSectorsReadTheirMultipliersAndThePointerStartsOnTheSmallest)
{
    RafflePanel* const wheel = Open();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->boxRatios(), (std::vector<int>{5, 3, 2, 1}));
    EXPECT_EQ(Text("First/Label"), "x5");
    EXPECT_EQ(Text("Fourth/Label"), "x1");
    EXPECT_EQ(Text("Count"), "(x1)");
    EXPECT_EQ(Text("Reward"), "1K");
    struct Case {
        float angle;
        std::optional<int> count;
    };
    // Angles of both signs are tried near the edges: 2.4 still reads x5 while -2.76 is already x3,
    // and -48.7 and 60 lie beyond the last sector and give no count.
    for (const Case& c : {Case{0, 5}, Case{10, 3}, Case{-20, 2}, Case{40, 1}, Case{2.4f, 5}, Case{-2.76f, 3},
                          Case{-48.7f, std::nullopt}, Case{60, std::nullopt}})
        EXPECT_EQ(wheel->CountAt(c.angle), c.count) << c.angle;
}

TEST_F(RafflePanelTest, QuickDrawsAskForOneAdAndTheBoxPaysOnce)
{
    ASSERT_TRUE(Open());
    Tap(At(0, -400));
    Tap(At(0, -400));
    RunSeconds(0.6);
    ASSERT_EQ(m_Granted.size(), 1u);
    // A failed ad leaves the wheel open, and draw asks again.
    if (m_Failed[0])
        m_Failed[0]();
    EXPECT_TRUE(ui().IsOpened(UIID::RafflePanel));
    Tap(At(0, -400));
    RunSeconds(0.6);
    ASSERT_EQ(m_Granted.size(), 2u);
    // The pointer stands on x1 (no swing time is set): 1 x 20 x 50.
    SetStageCash();
    m_Granted[1](true);
    EXPECT_EQ(Cash(), 1000);
    // The first ad has already failed and the box has been paid, so this late grant must add
    // nothing to the 1000.
    m_Granted[0](true);
    EXPECT_EQ(Cash(), 1000);
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpened(UIID::RafflePanel));
}

TEST_F(RafflePanelTest, ADrawCancelledDuringItsWaitAsksForNoAdAndPaysNothing)
{
    ASSERT_TRUE(Open());
    Tap(At(0, -400));
    Tap(At(-400, -400));
    // Longer than the 0.6 seconds after which the test above finds its ad requested, so a draw
    // that survived the cancel would show up.
    RunSeconds(0.8);
    EXPECT_FALSE(ui().IsOpened(UIID::RafflePanel));
    EXPECT_TRUE(m_Granted.empty());
    EXPECT_EQ(Cash(), 0);
}

} // namespace
} // namespace Brell
