/*
 * Plays the recruit panel by taps and checks its labels and cards against the purse, the role
 * pieces and the pub's kernel values. A test puts candidates, cash, level or timer in place and
 * then opens the panel. A draw settles charge and pieces at once, and a highlight run follows
 * until the flip state is Common again. A set with every card taken waits for its replacement,
 * which the countdown can overtake, while the cancel button replaces a started set for free. The
 * sprite and effect lookups are checked without a world.
 */
#include "screens/RecruitPanel.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "screens/RecruitCell.h"
#include "screens/support/RecruitScreensWorld.h"
#include "shell/KernelExtend.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

class RecruitPanelTest : public Testing::RecruitScreensWorld {
protected:
    RecruitPanel* OpenPanel() { return dynamic_cast<RecruitPanel*>(Open(UIID::RecruitPanel)); }
    // Looked up anew on each call, so a poll never holds on to a panel that has been closed.
    static RecruitPanel* Panel() { return dynamic_cast<RecruitPanel*>(ui().FindPanel(UIID::RecruitPanel)); }
    static Engine::Node& Node(std::string_view path) { return NodeOf(UIID::RecruitPanel, path); }
    static bool Shown(std::string_view path) { return ShownIn(UIID::RecruitPanel, path); }
    static std::string Text(std::string_view path) { return TextIn(UIID::RecruitPanel, path); }
    // The card of a candidate row; the first child of the card row is its template.
    static std::string CardText(int row, std::string_view path)
    {
        // Some parts of a card may be absent, so a missing node and a missing label both read as
        // "<no label>".
        const Engine::Node* const node = Card(row).Find(path);
        const Engine::Label* const label = node ? node->GetComponent<Engine::Label>() : nullptr;
        return label ? label->text() : "<no label>";
    }
    static Engine::Node& Card(int row) { return Node("Cards").child(row); }
    static bool Idle()
    {
        // Without an open panel this is false, so a wait for it cannot succeed on a closed one.
        const RecruitPanel* const panel = Panel();
        return panel && panel->flipState() == RecruitPanel::CardFlipState::Common;
    }
    void SetRefreshIn(std::int64_t ms)
    {
        // The timer holds the client time at which the countdown ends, in milliseconds, and not
        // the time left. An offset of 0 is therefore due at once.
        kernel().SetInt64(m_Pub, "PubRefreshTimer", KernelExtend::GetClientTimeStamp() + ms);
    }
    std::int64_t RefreshIn() const
    {
        return kernel().GetInt64(m_Pub, "PubRefreshTimer") - KernelExtend::GetClientTimeStamp();
    }
    // Idle, with the controls faded back in and taking taps.
    static bool Ready() { return Idle() && Node("Controls").GetComponent<Engine::CanvasGroup>()->blocksRaycasts(); }
    bool AllTaken() const { return Taken(0) && Taken(1) && Taken(2); }
    // A candidate set that no draw of the pub makes: the same engineer three times.
    void SetUnmistakableSet() { SetCandidates({{"Blue_1", false}, {"Blue_1", false}, {"Blue_1", false}}); }
};

TEST_F(RecruitPanelTest, ShowsTheCandidatesThePriceAndTheProgressAndScalesThemByTheMultiple)
{
    // The flag of a candidate tells whether its card is already taken.
    SetCandidates({{"Blue_1", false}, {"Purple_1", false}, {"Golden_1", false}});
    m_Role->AddChipNum(Blue, 3);
    // Enough for the price of 100 at multiple 1 but not for 300 at multiple 3, even with the 1
    // added at the end.
    GiveCash(200);
    ASSERT_TRUE(OpenPanel());
    EXPECT_EQ(Text("Controls/Recruit/Cost"), "100");
    EXPECT_FALSE(Shown("Controls/Recruit/Short"));
    EXPECT_EQ(Text("Tips"), "UI_RecruitPanel_UpgradeTips");
    EXPECT_EQ(Text("Progress/Count"), "0/2");
    EXPECT_EQ(CardText(0, "Name"), "Name_Blue");
    EXPECT_EQ(CardText(0, "Pieces"), "x2");
    EXPECT_EQ(CardText(1, "Pieces"), "x3");
    EXPECT_EQ(CardText(2, "Pieces"), "x1");
    // The owned engineer shows its pieces toward the next step; the others are new.
    EXPECT_EQ(CardText(0, "Exp/Value"), "3/5");
    EXPECT_EQ(CardText(0, "Exp/Lv"), "1");
    EXPECT_FALSE(Card(0).Find("New")->activeSelf());
    EXPECT_TRUE(Card(1).Find("New")->activeSelf());
    EXPECT_FALSE(Card(1).Find("Exp")->activeSelf());
    // An untouched set offers the choice of multiple. Once a card is taken, the cancel button
    // stands there instead, as the next test shows.
    EXPECT_TRUE(Shown("Controls/Scale"));
    EXPECT_TRUE(Shown("Controls/Refresh"));
    EXPECT_FALSE(Shown("Controls/Cancel"));
    EXPECT_TRUE(Shown("Controls/Scale/One/Select"));

    TapOn(Node("Controls/Scale/Three"));
    EXPECT_EQ(m_PubModule->GetMultiple(), 3);
    EXPECT_EQ(Text("Controls/Recruit/Cost"), "300");
    // The 3 purple pieces of multiple 1 times 3.
    EXPECT_EQ(CardText(1, "Pieces"), "x9");
    EXPECT_TRUE(Card(1).Find("Bg3")->activeSelf());
    EXPECT_TRUE(Shown("Controls/Scale/Three/Select"));
    EXPECT_FALSE(Shown("Controls/Scale/One/Select"));
    // The too-little marker waits for the next button refresh, which a change of the purse brings.
    GiveCash(1);
    EXPECT_TRUE(Shown("Controls/Recruit/Short"));
}

TEST_F(RecruitPanelTest, ADrawChargesThePriceOfItsPlaceInTheSetTimesTheMultipleAndPaysTheDrawnEngineer)
{
    // Only the blue card is free, which makes the result of the draw certain.
    SetCandidates({{"Blue_1", false}, {"Purple_1", true}, {"Golden_1", true}});
    m_PubModule->SetMultiple(2);
    GiveCash(1000);
    ASSERT_TRUE(OpenPanel());
    // The price depends on how many cards are already taken. The third card costs 400 at level 1,
    // and multiple 2 makes it 800.
    EXPECT_EQ(Text("Controls/Recruit/Cost"), "800");
    EXPECT_TRUE(Node("Controls/Scale/Two/Select").activeSelf());
    EXPECT_FALSE(Node("Controls/Scale/One/Select").activeSelf());
    EXPECT_TRUE(Shown("Controls/Cancel"));
    EXPECT_FALSE(Shown("Controls/Scale"));
    // A second tap while the draw runs charges nothing more.
    TapOn(Node("Controls/Recruit"));
    TapOn(Node("Controls/Recruit"));
    EXPECT_EQ(Cash(), 200);
    EXPECT_TRUE(Taken(0));
    // The 2 blue pieces of this level times 2.
    EXPECT_EQ(Pieces(Blue), 4);
    // One draw at multiple 2 counts as two recruits. That meets the two needed at level 1, so the
    // tip changes as well.
    EXPECT_EQ(m_PubModule->GetTotalRecruitCount(), 2);
    EXPECT_EQ(m_PubModule->GetValidRecruitCount(), 2);
    EXPECT_EQ(Text("Tips"), "UI_RecruitPanel_CanUpgradeTips");
    // The finished set is replaced two seconds later, at multiple 1 and the first card's price.
    ASSERT_TRUE(RunUntil([&] { return Panel()->isReloadPending(); }, 2));
    // Waiting for an untaken first card alone would end too early, as the controls fade back in
    // after the cards are replaced.
    ASSERT_TRUE(RunUntil([&] { return !Taken(0) && Ready(); }, 4));
    EXPECT_EQ(m_PubModule->GetMultiple(), 1);
    EXPECT_EQ(Text("Controls/Recruit/Cost"), "100");
}

TEST_F(RecruitPanelTest, AShortPurseChargesAndMarksNothing)
{
    SetCandidates({{"Blue_1", false}, {"Purple_1", false}, {"Golden_1", false}});
    // One short of the first card's price of 100.
    GiveCash(99);
    ASSERT_TRUE(OpenPanel());
    EXPECT_TRUE(Shown("Controls/Recruit/Short"));
    TapOn(Node("Controls/Recruit"));
    EXPECT_EQ(Cash(), 99);
    EXPECT_FALSE(Taken(0) || Taken(1) || Taken(2));
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
}

TEST_F(RecruitPanelTest, TheHighlightRunEndsOnTheDrawnCardAfterTenToThirteenSteps)
{
    // Even rounds draw from three free cards, odd rounds from two, so both list lengths are
    // covered.
    for (int draw = 0; draw < 4; ++draw) {
        SetCandidates({{"Blue_1", false}, {"Purple_1", false}, {"Golden_1", draw % 2 == 1}});
        // Covers either round: 100 for the first card of a fresh set, or 250 for the second when
        // the golden card is already taken.
        GiveCash(250);
        RecruitPanel* const panel = OpenPanel();
        ASSERT_TRUE(panel);
        TapOn(Node("Controls/Recruit"));
        ASSERT_EQ(panel->flipState(), RecruitPanel::CardFlipState::Flip);
        ASSERT_TRUE(RunUntil([] { return Idle(); }, 3));
        const int listed = draw % 2 == 1 ? 2 : 3;
        // The golden card is taken beforehand in odd rounds, so it is asked last and only stands
        // in when neither of the others was drawn.
        const int drawn = Taken(0) ? 0 : (Taken(1) ? 1 : 2);
        EXPECT_TRUE(Taken(drawn));
        // The index counts from 0, so 9 to 12 means ten to thirteen steps.
        EXPECT_GE(panel->showIndex(), 9);
        EXPECT_LE(panel->showIndex(), 12);
        // The run passes over free cards only. As the taken card is the last row, a place in the
        // list equals its row: with two free cards and row 1 drawn, the index is 9 or 11; with
        // three it can only be 10.
        EXPECT_EQ(panel->showIndex() % listed, drawn) << "draw " << draw;
        EXPECT_FALSE(Card(drawn).Find("Select")->activeSelf());
        // Closing the panel lets the next round open on its own candidates.
        ui().ClosePanel(UIID::RecruitPanel);
        RunFrames(2);
    }
}

TEST_F(RecruitPanelTest, CardsThatAllWeighNothingAreStillDrawn)
{
    // The default weights give golden cards 0.
    SetCandidates({{"Golden_1", false}, {"Golden_1", false}, {"Blue_1", true}});
    GiveCash(1000);
    ASSERT_TRUE(OpenPanel());
    TapOn(Node("Controls/Recruit"));
    // One card is already taken, so the price is that of the second card: 1000 - 250.
    EXPECT_EQ(Cash(), 750);
    // Exactly one of the two golden cards may be taken, whichever it is.
    EXPECT_TRUE(Taken(0) != Taken(1));
    EXPECT_EQ(Pieces(Golden), 1);
    EXPECT_TRUE(RunUntil([] { return Idle(); }, 3));
}

TEST_F(RecruitPanelTest, AFailedSpendPlaysNoRunAndLeavesTheControlsOn)
{
    // The third card of the top level has no price, which the purse refuses to spend.
    kernel().SetInt(m_Pub, "StarLevel", 3);
    // With two cards taken, the next draw is priced as the third card.
    SetCandidates({{"Blue_1", true}, {"Purple_1", true}, {"Golden_1", false}});
    RecruitPanel* const panel = OpenPanel();
    ASSERT_TRUE(panel);
    TapOn(Node("Controls/Recruit"));
    EXPECT_FALSE(Taken(2));
    EXPECT_EQ(Pieces(Golden), 0);
    EXPECT_EQ(panel->flipState(), RecruitPanel::CardFlipState::Common);
    // Time enough for a fade that should not have started to show in the alpha or the raycast
    // flag.
    RunSeconds(0.5);
    const Engine::CanvasGroup* const controls = Node("Controls").GetComponent<Engine::CanvasGroup>();
    EXPECT_TRUE(controls->blocksRaycasts());
    EXPECT_FLOAT_EQ(controls->alpha(), 1);
}

TEST_F(RecruitPanelTest, AFinishedSetIsReplacedOnlyWhileThePanelIsOpenAndOnlyOnce)
{
    SetCandidates({{"Blue_1", true}, {"Purple_1", true}, {"Golden_1", false}});
    // Pays for both draws of this test at the third card's price: 2 x 400 = 800.
    GiveCash(1000);
    ASSERT_TRUE(OpenPanel());
    TapOn(Node("Controls/Recruit"));
    ASSERT_TRUE(RunUntil([&] { return Panel()->isReloadPending(); }, 2));
    // Closed while the replacement waits: it never comes.
    ui().ClosePanel(UIID::RecruitPanel);
    // Outlasts the two seconds a finished set waits, so a replacement that outlived the panel
    // would have come by now.
    RunSeconds(3);
    EXPECT_TRUE(AllTaken());
    // The next opening replaces the finished set.
    ASSERT_TRUE(OpenPanel());
    ASSERT_TRUE(RunUntil([&] { return !AllTaken() && Ready(); }, 4));

    // A replacement by the countdown drops the one still waiting for a finished set.
    SetCandidates({{"Blue_1", true}, {"Purple_1", true}, {"Golden_1", false}});
    TapOn(Node("Controls/Recruit"));
    ASSERT_TRUE(RunUntil([&] { return Panel()->isReloadPending(); }, 2));
    // Makes the countdown due while the finished set is still waiting for its own replacement.
    SetRefreshIn(0);
    ASSERT_TRUE(RunUntil([&] { return !AllTaken(); }, 2));
    EXPECT_FALSE(Panel()->isReloadPending());
    ASSERT_TRUE(RunUntil([] { return Idle(); }, 2));
    // Put in after the countdown's replacement. If the dropped one still came, it would overwrite
    // these cards during the next three seconds.
    SetUnmistakableSet();
    RunSeconds(3);
    EXPECT_EQ(Candidate(0), Blue);
    EXPECT_EQ(Candidate(2), Blue);
}

TEST_F(RecruitPanelTest, TheCountdownShowsMinutesAndSecondsAndReplacesTheSetWhenItRunsOut)
{
    // That is 2 minutes and 5.6 seconds, and the label drops the fraction. The extra 600 ms keep
    // it at 02:05 while opening takes up some time.
    SetRefreshIn(125'600);
    ASSERT_TRUE(OpenPanel());
    EXPECT_EQ(Text("Controls/Time"), "02:05");
    ui().ClosePanel(UIID::RecruitPanel);
    RunFrames(2);

    SetUnmistakableSet();
    // A time long past, so the countdown has run out before the panel opens.
    kernel().SetInt64(m_Pub, "PubRefreshTimer", 1);
    m_PubModule->SetMultiple(3);
    ASSERT_TRUE(OpenPanel());
    // The countdown has already started again when the panel is open, before the new cards are
    // seen.
    EXPECT_GT(RefreshIn(), 290'000);
    ASSERT_TRUE(RunUntil([&] { return Candidate(1) != Blue || Candidate(2) != Blue; }, 3));
    ASSERT_TRUE(RunUntil([] { return Idle(); }, 3));
    // The multiple of 3 chosen for the old set does not carry over to the new one.
    EXPECT_EQ(m_PubModule->GetMultiple(), 1);
}

TEST_F(RecruitPanelTest, AGrantedAdRestartsTheCountdownEvenAfterThePanelClosed)
{
    SetRefreshIn(10'000);
    ASSERT_TRUE(OpenPanel());
    TapOn(Node("Controls/Refresh"));
    ASSERT_EQ(m_Granted.size(), 1u);
    ui().ClosePanel(UIID::RecruitPanel);
    RunFrames(2);
    // The panel is gone by now, so the callback has to restart the countdown without it. The 10
    // seconds set above could never read as more than 290.
    m_Granted.front()(false);
    EXPECT_GT(RefreshIn(), 290'000);
}

TEST_F(RecruitPanelTest, ANewPubLevelRedrawsThePriceAndTheCardsAtTheSameMultiple)
{
    SetCandidates({{"Blue_1", false}, {"Purple_1", false}, {"Golden_1", false}});
    ASSERT_TRUE(OpenPanel());
    TapOn(Node("Controls/Scale/Two"));
    // Raises the level directly in the module while the panel is open, so the panel has to redraw
    // by itself.
    m_PubModule->AddLv();
    // Level 2 asks 150 for the first card and gives 3 blue pieces; at multiple 2 that makes 300
    // and x6.
    EXPECT_EQ(Text("Controls/Recruit/Cost"), "300");
    EXPECT_EQ(CardText(0, "Pieces"), "x6");
    EXPECT_EQ(m_PubModule->GetMultiple(), 2);
    EXPECT_EQ(Text("Progress/Count"), "0/3");
}

TEST_F(RecruitPanelTest, TheCancelButtonReplacesAStartedSetForFreeAndTheButtonsOpenTheirPanels)
{
    SetCandidates({{"Blue_1", true}, {"Blue_1", false}, {"Blue_1", false}});
    // Less than the price of a card, so the unchanged 5 shows that the cancel costs nothing.
    GiveCash(5);
    ASSERT_TRUE(OpenPanel());
    TapOn(Node("Controls/Cancel"));
    ASSERT_TRUE(RunUntil([&] { return Candidate(1) != Blue || Candidate(2) != Blue; }, 2));
    EXPECT_FALSE(Taken(0));
    EXPECT_EQ(Cash(), 5);
    ASSERT_TRUE(RunUntil([] { return Idle(); }, 2));
    // The cards turn back to face the player.
    RunSeconds(0.3);

    std::string opened;
    // The probe page records the first argument it is opened with, which has to be the id of the
    // tapped card.
    Testing::probe().onOpen = [&](AbstractPage&, ArgSpan args) { opened = Helper::QueryStringArgs(args, 0); };
    // The new set is drawn at random, so the expected id is read from the pub before the tap.
    const std::string first = Candidate(0);
    TapOn(*Card(0).Find("Detail"));
    EXPECT_TRUE(RunUntil([&] { return !opened.empty(); }, 5));
    EXPECT_EQ(opened, first);
}

TEST_F(RecruitPanelTest, EveryEngineerAtItsTopClosesThePanel)
{
    // Step 2 is the top step here. With all three engineers there, none is left to recruit, and
    // opening gives no panel.
    for (std::string_view id : {Blue, Purple, Golden})
        m_Role->SetStep(id, 2);
    EXPECT_FALSE(OpenPanel());
}

TEST(RecruitHelperTest, SpritesAndEffectsGoByQualityAndAnyOtherGetsTheFirst)
{
    struct Case {
        int quality;
        std::string_view background, upgrade, chance, pieces, select, flip;
    };
    // Qualities 2 to 4 have names of their own, where the background of 4 ends in 5. Qualities 1
    // and 7 stand for any other value: background and upgrade icon fall back to names ending in 1,
    // the rest to the same names as quality 2.
    const Case cases[] = {
        {2, "ui_recruit_bg_card_2", "ui_recruit_card_2", "ui_icon_zhaomujilv_1001", "ui_icon_zhaomushuliang_1001",
         "Pre_UI_Select002", "Pre_UI_Boom001"},
        {3, "ui_recruit_bg_card_3", "ui_recruit_card_3", "ui_icon_zhaomujilv_1002", "ui_icon_zhaomushuliang_1002",
         "Pre_UI_Select003", "Pre_UI_Boom002"},
        {4, "ui_recruit_bg_card_5", "ui_recruit_card_4", "ui_icon_zhaomujilv_1003", "ui_icon_zhaomushuliang_1003",
         "Pre_UI_Select004", "Pre_UI_Boom003"},
        {1, "ui_recruit_bg_card_1", "ui_recruit_card_1", "ui_icon_zhaomujilv_1001", "ui_icon_zhaomushuliang_1001",
         "Pre_UI_Select002", "Pre_UI_Boom001"},
        {7, "ui_recruit_bg_card_1", "ui_recruit_card_1", "ui_icon_zhaomujilv_1001", "ui_icon_zhaomushuliang_1001",
         "Pre_UI_Select002", "Pre_UI_Boom001"},
    };
    for (const Case& c : cases) {
        // Adds the quality to a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(RecruitHelper::GetRecruitCardBg(c.quality), c.background);
        EXPECT_EQ(RecruitHelper::GetRecruitUpgradeIcon(c.quality), c.upgrade);
        EXPECT_EQ(RecruitHelper::GetRecruitProbabilityIcon(c.quality), c.chance);
        EXPECT_EQ(RecruitHelper::GetPieceCountIcon(c.quality), c.pieces);
        EXPECT_EQ(RecruitHelper::GetSelectEffectName(c.quality), c.select);
        EXPECT_EQ(RecruitHelper::GetFilpEffectName(c.quality), c.flip);
    }
}

} // namespace
} // namespace Brell
