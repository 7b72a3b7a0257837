#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "screens/FlyItemRewardPanel.h"
#include "screens/OfflineRewardPanel.h"
#include "screens/RewardAds.h"
#include "screens/support/HudWorld.h"
#include "ui/UIModule.h"

#include <functional>
#include <vector>

namespace Brell {
namespace {

// 100 cash a period of 5 s, and 10 periods away.
class OfflineRewardTest : public Testing::HudWorld {
protected:
    OfflineRewardTest()
    {
        const DruneEngine::ObjectID world = kernel().GetWorld();
        kernel().SetInt64(world, "EachStageOutputCash", 100);
        kernel().SetInt64(world, "LastOfflineTimestamp", 1000);
        // In milliseconds: 10 periods of 5000 after the last stamp. At 100 a period that makes
        // 1000, the amount the tests hand to the panel.
        kernel().SetInt64(world, "OnlineTimestamp", 1000 + 10 * 5000);
        ui().OpenTopPanel(UIID::FlyItemRewardPanel);
        RunUntil([] { return FlyItemRewardPanel::S() != nullptr; }, 5);
        RewardAds::SetPlayer([this](std::string_view tag, RewardAds::Granted granted, RewardAds::Failed failed) {
            m_Tags.emplace_back(tag);
            m_Granted.push_back(std::move(granted));
            m_Failed.push_back(std::move(failed));
        });
    }
    // The player's callback captures this fixture, so it is removed before the fixture goes.
    ~OfflineRewardTest() override { RewardAds::SetPlayer({}); }

    static void OpenReward(std::int64_t amount)
    {
        ui().OpenPanel(UIID::OfflineRewardPanel, {Arg(amount)});
        RunUntil([] { return ui().FindPanel<OfflineRewardPanel>() != nullptr; }, 5);
    }
    static std::int64_t Cash() { return DataBaseModule::S().GetCurrencyCount("ItemCash"); }

    std::vector<std::string> m_Tags;
    std::vector<RewardAds::Granted> m_Granted;
    std::vector<RewardAds::Failed> m_Failed;
};

TEST_F(OfflineRewardTest, ReceivePaysOnceFliesFifteenIconsAndCloses)
{
    OpenReward(1000);
    ASSERT_TRUE(ui().FindPanel<OfflineRewardPanel>());
    Tap(At(200, -300));
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(FlyItemRewardPanel::S()->flyingCount(), 15);
    // The cash is there right after the tap; the closing needs a frame or so more.
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpened(UIID::OfflineRewardPanel));
}

TEST_F(OfflineRewardTest, TheIconsSpringFromTheMiddleOfTheButtonNotFromItsPivot)
{
    OpenReward(1000);
    const Engine::Node* const receive = ui().FindPanel<OfflineRewardPanel>()->node().Find("Receive");
    ASSERT_TRUE(receive);
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle, wherever the pivot
    // is.
    const auto corners = receive->GetComponent<Engine::RectTransform>()->worldCorners();
    const Engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
    const float halfDiagonal = glm::distance(middle, receive->position());
    // If the pivot lay in the middle, the two starting points would be the same and the check
    // below would prove nothing.
    ASSERT_GT(halfDiagonal, 0);
    Tap(At(200, -300));
    Engine::Vec3 sum(0);
    int icons = 0;
    for (const Engine::Node& icon : FlyItemRewardPanel::S()->node().children()) {
        // Icons that are not in flight may remain as inactive children and must not pull the
        // average.
        if (icon.activeSelf()) {
            sum += icon.position();
            ++icons;
        }
    }
    ASSERT_EQ(icons, 15);
    // Takes the average of the icons, which lets single ones scatter. Had they started at the
    // pivot, the average would lie about a whole halfDiagonal away, well over the quarter allowed.
    EXPECT_LT(glm::distance(sum / 15.0f, middle), halfDiagonal / 4);
}

TEST_F(OfflineRewardTest, AGrantedAdPaysTwiceOnceEvenWhenItComesLateOrTwice)
{
    OpenReward(1000);
    Tap(At(-200, -300));
    Tap(At(-200, -300));
    // The button stays live while an ad is pending, so two taps leave two requests, and either of
    // them could pay.
    ASSERT_EQ(m_Granted.size(), 2u);
    EXPECT_EQ(m_Tags.front(), "offline_reward");
    EXPECT_TRUE(ui().IsOpened(UIID::OfflineRewardPanel));
    m_Granted[0](true);
    // Twice the 1000 on offer, and the icons double with it, from 15 to 30.
    EXPECT_EQ(Cash(), 2000);
    EXPECT_EQ(FlyItemRewardPanel::S()->flyingCount(), 30);
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpened(UIID::OfflineRewardPanel));
    // The second grant comes after the panel has gone and pays nothing more.
    m_Granted[1](true);
    EXPECT_EQ(Cash(), 2000);
}

TEST_F(OfflineRewardTest, AFailedAdLeavesBothButtonsUsable)
{
    OpenReward(1000);
    Tap(At(-200, -300));
    ASSERT_EQ(m_Failed.size(), 1u);
    // The panel may hand over no failure callback at all, and an empty one must not be called.
    if (m_Failed[0])
        m_Failed[0]();
    EXPECT_TRUE(ui().IsOpened(UIID::OfflineRewardPanel));
    Tap(At(200, -300));
    // The plain amount, so the failed ad has neither used up the reward nor doubled it.
    EXPECT_EQ(Cash(), 1000);
}

} // namespace
} // namespace Brell
