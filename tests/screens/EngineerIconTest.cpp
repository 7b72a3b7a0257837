/*
 * Checks the engineer card by itself: what it shows for an owned, a fully raised, an unowned and
 * an unknown engineer, and what a tap on it does. Card() opens the building upgrade panel and
 * places a card in its engineer slot, and the tests then drive that card through SetInfo and its
 * switches. Engineer state is changed through the role module before SetInfo, which reads it.
 */
#include "screens/EngineerIcon.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "foundation/values/ArgQueries.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "screens/BuildingUpgradePanel.h"
#include "screens/support/UpgradeScreensWorld.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

// Cards are put into the slot of the building upgrade panel, which gives them a canvas to be tapped on.
class EngineerIconTest : public Testing::UpgradeScreensWorld {
protected:
    // The pub has to be active for the panel to show its engineer slot. No engineer is assigned,
    // so the slot is switched from empty to filled by hand; under an inactive holder every part of
    // the card would count as hidden.
    EngineerIcon* Card()
    {
        ActivatePub();
        if (!OpenWith(UIID::BuildingUpgradePanel, m_Saw))
            return nullptr;
        Engine::Node& holder = NodeOf(UIID::BuildingUpgradePanel, "Engineer/Reign");
        NodeOf(UIID::BuildingUpgradePanel, "Engineer/Empty").SetActive(false);
        holder.SetActive(true);
        return EngineerIcon::GetOrAllocate(&holder);
    }
    // A wrong path or a node without a label gives a readable mark, so the comparison fails with a
    // message instead of a null access.
    static std::string Text(const EngineerIcon& card, std::string_view path)
    {
        const Engine::Node* const node = card.node().Find(path);
        const Engine::Label* const label = node ? node->GetComponent<Engine::Label>() : nullptr;
        return label ? label->text() : "<no label>";
    }
    // The full bar is 100 wide, so the width reads as a percentage.
    static float BarWidth(const EngineerIcon& card)
    {
        return card.node().Find("Piece/Bar")->GetComponent<Engine::RectTransform>()->sizeDelta().x;
    }
    // Counts the parents too: a part that is on inside a hidden card is not shown.
    static bool Shown(const EngineerIcon& card, std::string_view path)
    {
        return card.node().Find(path)->activeInHierarchy();
    }
};

TEST_F(EngineerIconTest, AnOwnedEngineerShowsItsLevelAndPiecesTowardTheNextLevel)
{
    m_Role->AddChipNum(EngineerID, 3);
    EngineerIcon* const card = Card();
    ASSERT_TRUE(card);
    // Asking again for the same holder returns the card it already has, not a second one.
    EXPECT_EQ(EngineerIcon::GetOrAllocate(card->node().parent()), card);
    card->SetInfo(EngineerID);
    EXPECT_EQ(Text(*card, "Lv/Text"), "1");
    EXPECT_EQ(Text(*card, "Piece/Count"), "3/5");
    // 3 of 5 pieces fill 60 of 100.
    EXPECT_FLOAT_EQ(BarWidth(*card), 60);
    EXPECT_FALSE(Shown(*card, "Work"));
    // Switching a part off takes effect at once, and the next SetInfo shows every part again.
    card->SetShowPiece(false);
    card->SetShowLv(false);
    card->SetShowType(false);
    card->SetShowBuildingIcon(false);
    EXPECT_FALSE(Shown(*card, "Piece"));
    EXPECT_FALSE(Shown(*card, "Lv"));
    EXPECT_FALSE(card->isShowPiece() || card->isShowLv() || card->isShowType() || card->isShowBuildingIcon());
    card->SetInfo(EngineerID);
    EXPECT_TRUE(Shown(*card, "Piece"));
    EXPECT_TRUE(Shown(*card, "Lv"));
    EXPECT_TRUE(card->isShowPiece() && card->isShowLv() && card->isShowType() && card->isShowBuildingIcon());
}

TEST_F(EngineerIconTest, AtTheTopLevelTheBarIsFullAndShowsThePreviousNeed)
{
    m_Role->AddChipNum(EngineerID, 3);
    // Level 2 is the top for this engineer, so there is no next need to count toward.
    m_Role->SetStep(EngineerID, 2);
    EngineerIcon* const card = Card();
    ASSERT_TRUE(card);
    card->SetInfo(EngineerID);
    EXPECT_EQ(Text(*card, "Lv/Text"), "2");
    EXPECT_EQ(Text(*card, "Piece/Count"), "3/5");
    // The count still reads 3/5, taken from the need of the level before, but the bar ignores that
    // ratio, which would give 60, and is full.
    EXPECT_FLOAT_EQ(BarWidth(*card), 100);
}

TEST_F(EngineerIconTest, AnEngineerNotOwnedShowsNoPiecesAndAnUnknownIdHidesTheCard)
{
    EngineerIcon* const card = Card();
    ASSERT_TRUE(card);
    card->SetInfo(EngineerID);
    EXPECT_FALSE(Shown(*card, "Piece"));
    // An id without a role hides the whole card and is not stored, so the card still names the
    // engineer it had.
    card->SetInfo("Nobody");
    EXPECT_FALSE(card->node().activeSelf());
    EXPECT_EQ(card->engineerUID(), EngineerID);
}

TEST_F(EngineerIconTest, ATapOpensTheEngineersUpgradePanelUnlessTheOwnerHandlesIt)
{
    EngineerIcon* const card = Card();
    ASSERT_TRUE(card);
    card->SetInfo(EngineerID);
    RunFrames(1);
    std::string opened;
    Testing::probe().onOpen = [&](AbstractPage&, ArgSpan args) { opened = Helper::QueryStringArgs(args, 0); };
    TapOn(card->node());
    EXPECT_TRUE(RunUntil([] { return ui().FindPanel(UIID::EngineerUpgradePanel) != nullptr; }, 5));
    EXPECT_EQ(opened, EngineerID);
    ui().ClosePanel(UIID::EngineerUpgradePanel);
    // Lets the close finish, so the last check of this test cannot meet the panel opened by the
    // first tap.
    RunFrames(2);

    int handled = 0;
    EXPECT_FALSE(card->onClick());
    // A handler set by the owner replaces the card's own action and is not called in addition to
    // it.
    card->SetOnClick([&](Engine::Node&) { ++handled; });
    EXPECT_TRUE(card->onClick());
    TapOn(card->node());
    // A second gives the upgrade panel time to appear if the tap had asked for it; checked at
    // once, its absence would prove little.
    RunSeconds(1);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(ui().IsOpened(UIID::EngineerUpgradePanel));
}

} // namespace
} // namespace Brell
