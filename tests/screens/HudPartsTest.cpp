/*
 * Checks parts that live on or around the main HUD: the stack of truck order cards, the flying
 * reward icons, the joystick layer and the task page. The tests open the real panels in the HUD
 * world, let them load, then move time on by frames or seconds and read positions, counts and
 * visibility. Most checks depend on time, so the order and length of the waits are part of what is
 * tested.
 */
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "screens/FlyItemRewardPanel.h"
#include "screens/JoystickTouchPanel.h"
#include "screens/MainPanel.h"
#include "screens/TruckOrderPage.h"
#include "screens/support/HudWorld.h"
#include "ui/UIModule.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using testing::ElementsAre;

class HudPartsTest : public Testing::HudWorld {
protected:
    // The height of a card in the stack: the slots lie at 0, -100 and -200 from the top down.
    static float SlotY(const Engine::Node* card)
    {
        return card->GetComponent<Engine::RectTransform>()->anchoredPosition().y;
    }
};

TEST_F(HudPartsTest, TruckCardsStackHoldAtTheTopAndClimbOneSlotAtATime)
{
    ASSERT_TRUE(OpenHud());
    ASSERT_TRUE(RunUntil([] { return TruckOrderPage::S() != nullptr; }, 5));
    TruckOrderPage* const page = TruckOrderPage::S();
    const std::vector<ItemGroup> four{{"ItemLog", 3}, {"ItemBlock", 2}, {"ItemBoard", 1}, {"ItemLog", 7}};
    const std::vector<ItemGroup> two{{"ItemBlock", 5}, {"ItemBoard", 6}};
    page->Push(false, "ItemCoins", 1500, four);
    page->Push(true, "ItemGems", 3, two);
    page->Push(false, "ItemCoins", 20, two);
    // A copy of the list as it is now, so the same cards can still be named after the page has
    // moved them to other slots.
    std::vector<Engine::Node*> slots = page->slots();
    ASSERT_EQ(slots.size(), 3u);
    Engine::Node& first = *slots[0];
    // The reward is shortened and carries a plus, 1500 as +1.5K, while the goods to hand over
    // carry a minus.
    EXPECT_EQ(first.Find("Price/Text")->GetComponent<Engine::Label>()->text(), "+1.5K");
    EXPECT_EQ(first.Find("Items")->childCount(), 4);
    EXPECT_EQ(first.Find("Items")->child(3).Find("Text")->GetComponent<Engine::Label>()->text(), "-7");
    EXPECT_TRUE(slots[1]->Find("Gem")->activeSelf());
    EXPECT_FALSE(slots[1]->Find("Normal")->activeSelf());

    RunSeconds(0.32);
    EXPECT_FLOAT_EQ(SlotY(slots[2]), -200);
    // The top card holds 2 s and fades for 0.5 s; then the others climb one slot each.
    RunSeconds(2.4);
    // 0.32 + 2.4 = 2.72 s have passed, more than the 2 s and 0.5 s together, so the hold starts
    // some time after the push and not with it.
    EXPECT_EQ(page->slots()[0], &first);
    RunSeconds(0.2);
    // Gone, and the two below have started their climb into the slots above them.
    EXPECT_FALSE(first.activeSelf());
    // A free slot stays in the list as null, behind the cards that moved up.
    EXPECT_THAT(page->slots(), ElementsAre(slots[1], slots[2], nullptr));
    // Above -100 would mean the climb from -200 is over; here the card is below that and still has
    // a way to go.
    EXPECT_LT(SlotY(slots[2]), -100);
    RunSeconds(0.32);
    EXPECT_FLOAT_EQ(SlotY(slots[1]), 0);
    EXPECT_FLOAT_EQ(SlotY(slots[2]), -100);

    // A reused card with two goods shows two rows and hides the rest.
    page->Push(false, "ItemCoins", 5, two);
    Engine::Node* const reused = page->slots().back();
    ASSERT_TRUE(reused);
    int shown = 0;
    // Counts the active rows and not the children, because rows made for a card with four goods
    // remain as hidden children.
    for (const Engine::Node& row : reused->Find("Items")->children())
        shown += row.activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

TEST_F(HudPartsTest, RewardFlightsSendOneToThirtyIconsThatAllLand)
{
    ui().OpenTopPanel(UIID::FlyItemRewardPanel);
    ASSERT_TRUE(RunUntil([] { return FlyItemRewardPanel::S() != nullptr; }, 5));
    FlyItemRewardPanel& fly = *FlyItemRewardPanel::S();
    fly.FlyCash(Engine::Vec3(0), 50);
    // The number of icons is held between 1 and 30: 50 asked for gives 30, and 0 asked for below
    // still gives one, 31 in all.
    EXPECT_EQ(fly.flyingCount(), 30);
    fly.FlyGems(Engine::Vec3(0), 0);
    EXPECT_EQ(fly.flyingCount(), 31);
    RunSeconds(0.5);
    EXPECT_EQ(fly.flyingCount(), 31);
    RunSeconds(0.7);
    // 0.5 + 0.7 = 1.2 s after the start the last icon has landed and left the count.
    EXPECT_EQ(fly.flyingCount(), 0);
}

TEST_F(HudPartsTest, TheJoystickSendsTheRestingInputEveryFrameAndLiesUnderTheHud)
{
    std::vector<std::pair<Engine::Vec2, bool>> sent;
    JoystickTouchPanel::SetMoveInput([&sent](Engine::Vec2 move, bool movable) {
        sent.emplace_back(move, movable);
        return true;
    });
    ASSERT_TRUE(OpenHud());
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel<JoystickTouchPanel>() != nullptr; }, 5));
    auto* const joystick = ui().FindPanel<JoystickTouchPanel>();
    EXPECT_LT(joystick->sortIndex(), ui().FindPanel<MainPanel>()->sortIndex());
    // Drops what was sent while the HUD was opening, so that the two frames below account for
    // exactly two entries.
    sent.clear();
    RunFrames(2);
    EXPECT_THAT(sent, ElementsAre(std::pair(Engine::Vec2(0), false), std::pair(Engine::Vec2(0), false)));
    // The handler holds a reference to the local list, so it is taken out before the list goes.
    JoystickTouchPanel::SetMoveInput({});
}

TEST_F(HudPartsTest, TheTaskPageClosesItselfWhileNoTaskRuns)
{
    MainPanel* const hud = OpenHud();
    ASSERT_TRUE(hud);
    // Without a task the HUD attaches no task page, and one attached by hand closes itself at once.
    EXPECT_FALSE(hud->IsPageAttached(UIID::TaskPage));
    hud->AttachPage(UIID::TaskPage, &hud->node());
    RunFrames(5);
    EXPECT_FALSE(hud->IsPageOpened(UIID::TaskPage));
}

} // namespace
} // namespace Brell
