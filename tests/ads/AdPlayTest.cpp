#include "ads/AdDisplayerPanel.h"
#include "ads/AdGroup.h"
#include "ads/AdHandler.h"
#include "ads/AdsModule.h"
#include "ads/AdsPlayModule.h"
#include "ads/MediationService.h"
#include "ads/analytics/AnalyticsServices.h"
#include "ads/support/AdsScreenWorld.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Joystick.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDLanguage.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AdPlayTest : public Testing::AdsScreenWorld {
protected:
    static std::vector<AnalyticsRecord> Records(std::string_view service, std::string_view operation,
                                                std::string_view name)
    {
        return AnalyticsRecorder::S().Find(service, operation, name);
    }

    // Plays the rewarded ad of a screen; the outcome lands in the fields below.
    void Play(std::string_view tag = "Raffle")
    {
        // Exactly one of the two callbacks is expected per accepted request: the first pays and
        // tells whether the ad was clicked, the second reports the failure.
        AdsPlayModule::S().PlayRewardAd(
            tag, [this](bool clicked) { m_Paid.push_back(clicked); }, [this] { ++m_Failed; });
    }

    static AdDisplayerPanel* panel()
    {
        // A dynamic_cast of a null pointer gives null, so a null result covers a panel that was
        // not found as well as one of another type.
        return dynamic_cast<AdDisplayerPanel*>(UIModule::S().FindPanel(UIID::AdDisplayerPanel));
    }
    // Dereferences the lookup, so it may be called only once the game has started and the rows
    // have created Reward0.
    static AdGroup& group() { return *AdsModule::S().GetAdGroup("Reward0"); }
    static bool WaitReady()
    {
        return RunUntil([] { return group().isAdReady(); }, 10);
    }
    // Until the panel has gone and the group has heard of the close.
    static bool WaitSettled(double seconds = 10)
    {
        // All three have to hold, as they end at different moments: the panel can be gone while
        // the group still waits for the close, and a request still pending would make the next one
        // be dropped.
        return RunUntil([] { return !panel() && !group().isShowing() && !AdDisplayerPanel::hasPendingRequest(); },
                        seconds);
    }
    // Read from the kernel's world object, where the game keeps it, so it shows what the rest of
    // the game sees. Rewards paid without an ad leave it unchanged.
    int PlayAdCount() { return kernel().GetInt(kernel().GetWorld(), "PlayAdCount"); }

    // One element per payment, holding the clicked flag. A list with a single false means paid
    // once without a click, not that payment failed; an empty list means nothing was paid.
    std::vector<bool> m_Paid;
    int m_Failed = 0;
};

TEST_F(AdPlayTest, AnAdAskedForBeforeItIsReadyWaitsShowsAndPaysOnce)
{
    StartGame();
    int successes = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnAdShowShowSuccess,
                                    [&](auto, auto, const auto&) { ++successes; });
    // The screen asks as soon as the first unit is ready; a second unit loads while the ad shows.
    ASSERT_TRUE(WaitReady());
    Play();
    ASSERT_TRUE(RunUntil([] { return panel() != nullptr; }, 2));
    // The cover may already be up in the frame in which the panel appeared, or follow shortly
    // after, so both orders pass.
    EXPECT_TRUE(MediationStandIn::isCoverShowing() || RunUntil([] { return MediationStandIn::isCoverShowing(); }, 1));
    RunSeconds(1);
    EXPECT_TRUE(panel() != nullptr) << "the other unit's load notice must not end the show";
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, ElementsAre(false));
    EXPECT_EQ(m_Failed, 0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(PlayAdCount(), 1);
    // Gives a late or repeated event time to arrive, which would show up as a second element in
    // the list.
    RunSeconds(5);
    EXPECT_THAT(m_Paid, ElementsAre(false)) << "exactly once";
    EXPECT_TRUE(group().isAdReady()) << "the next ad is possible";
}

// When the game ends during an ad, the ads close before the screens: the panel that still shows it must not reach
// back into its destroyed group as it closes.
TEST_F(AdPlayTest, AnAdShowingAsTheGameEndsLetsItsPanelCloseAfterTheAdsHaveGone)
{
    StartGame();
    ASSERT_TRUE(WaitReady());
    Play();
    ASSERT_TRUE(RunUntil([] { return panel() != nullptr; }, 2));
    // Closes the ads by hand first, so that StopWorld takes down the screens when the group behind
    // the open panel no longer exists. The interrupted ad must not pay.
    AdsModule::S().Close();
    StopWorld();
    EXPECT_TRUE(m_Paid.empty());
}

TEST_F(AdPlayTest, TheRewardTellsWhetherThePlayerClickedAndNoAdIsReadyWhileOneShows)
{
    MediationStandIn::script("unit_a").shows.push_back({.click = true});
    StartGame();
    ASSERT_TRUE(WaitReady());
    EXPECT_TRUE(AdsPlayModule::S().IsRewardReady());
    Play();
    ASSERT_TRUE(RunUntil([] { return MediationStandIn::isCoverShowing(); }, 2));
    // The request is still being served, so a screen that asks now has to hear no, even if another
    // unit has loaded meanwhile.
    EXPECT_FALSE(AdsPlayModule::S().IsRewardReady());
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, ElementsAre(true));
    const auto shown = Records("thinkingdata", "track", "s_ad_imp_show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0].params,
        EventParams().Add("ad_tag", "Raffle").Add("interface", "Reward0").Add("ad_type", 2).Add("s_event_times", 0));
    const auto ended = Records("thinkingdata", "track", "s_ad_imp_end");
    ASSERT_EQ(ended.size(), 1u);
    // Only the presence of the duration is checked, because its value depends on how long the ad
    // ran.
    EXPECT_TRUE(ended[0].params.Contains("#duration"));
}

TEST_F(AdPlayTest, ARequestWaitsWithASpinnerForTheFirstLoad)
{
    // unit_a is the only unit that can fill the request: it starts at 2 s and takes 4 s, which
    // leaves time to see the spinner, while unit_b stays in loading far beyond the test.
    MediationStandIn::script("unit_a").loads.push_back({.delaySeconds = 4});
    MediationStandIn::script("unit_b").loads.push_back({.delaySeconds = 1000});
    StartGame();
    ASSERT_TRUE(RunUntil([] { return group().GetHandlerList()[0]->adState() == AdState::Loading; }, 5));
    // A screen asks only for a ready ad; the panel itself waits for one.
    AdDisplayerPanel::ShowAd(
        "Raffle", "RewardCommon", true,
        [this](bool shown, bool rewarded, bool clicked, const std::string&) {
            if (shown && rewarded)
                m_Paid.push_back(clicked);
        },
        "");
    ASSERT_TRUE(RunUntil([] { return panel() != nullptr; }, 2));
    EXPECT_TRUE(panel()->isWaiting());
    EXPECT_TRUE(panel()->isSpinning());
    ASSERT_TRUE(RunUntil([] { return MediationStandIn::isCoverShowing(); }, 6));
    EXPECT_FALSE(panel()->isSpinning());
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, ElementsAre(false));
}

TEST_F(AdPlayTest, AWaitThatRunsOutClosesThePanelWithoutReward)
{
    MediationStandIn::script("unit_a").loads.push_back({.delaySeconds = 1000});
    MediationStandIn::script("unit_b").loads.push_back({.delaySeconds = 1000});
    // The second argument is the longest time the panel waits, 10 s here. The panel is still open
    // 9.5 s after it appeared and has to be gone within the next second.
    StartGame(0, 10);
    RunSeconds(3);
    AdsPlayModule::S().PlayAd(
        "Raffle", [this](bool c) { m_Paid.push_back(c); }, [this] { ++m_Failed; }, "Reward0", "RewardCommon");
    EXPECT_EQ(m_Failed, 1) << "not ready: the failure comes at once";
    // Through the panel, which is what waits.
    AdDisplayerPanel::ShowAd(
        "Raffle", "RewardCommon", true,
        [this](bool shown, bool rewarded, bool, const std::string&) { m_Paid.push_back(shown || rewarded); }, "");
    ASSERT_TRUE(RunUntil([] { return panel() != nullptr; }, 2));
    RunSeconds(9.5);
    EXPECT_NE(panel(), nullptr);
    ASSERT_TRUE(RunUntil([] { return panel() == nullptr; }, 1));
    EXPECT_THAT(m_Paid, ElementsAre(false));
    EXPECT_FALSE(AdDisplayerPanel::hasPendingRequest());
}

TEST_F(AdPlayTest, AFailedLoadDuringTheWaitStartsTheWaitAgain)
{
    MediationStandIn::script("unit_a").loads.push_back(
        {.delaySeconds = 4, .failure = MediationError{204, "no fill", ""}});
    MediationStandIn::script("unit_b").loads.push_back({.delaySeconds = 1000});
    StartGame(0, 10);
    // The first unit starts to load after 2 s and fails at 6 s.
    RunSeconds(3);
    bool delivered = false;
    AdDisplayerPanel::ShowAd(
        "Raffle", "RewardCommon", true, [&](bool, bool, bool, const std::string&) { delivered = true; }, "");
    // The request comes at 3 s, so a wait of 10 s counted from there would end at 13 s. The clock
    // now reads 14 s and the panel is still open: the failure at 6 s restarted the wait, which
    // ends at about 16 s.
    RunSeconds(11);
    EXPECT_NE(panel(), nullptr) << "the wait began again at the failure";
    EXPECT_TRUE(panel() && panel()->isSpinning());
    ASSERT_TRUE(RunUntil([] { return panel() == nullptr; }, 3));
    EXPECT_TRUE(delivered);
}

// One way for an ad to end: the scripted outcome of the first show, and whether that show is
// expected to pay.
struct BadEnd {
    const char* name;
    MediationShowOutcome outcome;
    bool paid;
};

class AdPlayEndTest : public AdPlayTest, public testing::WithParamInterface<BadEnd> {};

TEST_P(AdPlayEndTest, EveryEndLeavesTheGamePlayableAndTheNextAdPossible)
{
    MediationStandIn::script("unit_a").shows.push_back(GetParam().outcome);
    StartGame();
    ASSERT_TRUE(WaitReady());
    Play();
    // The limit is far above the default because NeverEnds sends no end of its own; the request
    // has to be given up from the game's side within this time.
    ASSERT_TRUE(WaitSettled(70));
    // Checks both sides: a paid end gives one payment and no failure, an unpaid end no payment and
    // one failure.
    EXPECT_EQ(m_Paid.size() == 1, GetParam().paid);
    EXPECT_EQ(m_Failed, GetParam().paid ? 0 : 1);

    // The next ad plays and pays.
    m_Paid.clear();
    m_Failed = 0;
    ASSERT_TRUE(WaitReady());
    Play();
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, ElementsAre(false));
}

// The last argument names each case after its row. GoogleTest needs such names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, AdPlayEndTest,
    testing::Values(BadEnd{"EarlyClose", {.earlyClose = true}, false},
                    BadEnd{"FailedDisplay", {.displayFailure = true}, false},
                    // The close reaches the group 0.1 s after the hidden event, so a late reward still counts.
                    BadEnd{"RewardAfterClose", {.rewardAfterHidden = true}, true},
                    BadEnd{"NeverEnds", {.noEnd = true}, false}),
    [](const testing::TestParamInfo<BadEnd>& info) { return std::string(info.param.name); });

TEST_F(AdPlayTest, ARewardThatComesAfterItsAdClosedPaysForNoOtherAd)
{
    // The first ad's reward arrives a second after its close, while the next request's ad shows; that ad ends early.
    MediationStandIn::script("unit_a").shows.push_back({.rewardAfterHidden = true, .rewardDelaySeconds = 1});
    MediationStandIn::script("unit_b").shows.push_back({.earlyClose = true});
    StartGame();
    ASSERT_TRUE(WaitReady());
    Play("first");
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(m_Failed, 1) << "the close came before the reward";

    // The other unit loaded while the first ad showed.
    ASSERT_TRUE(WaitReady());
    Play("second");
    // The short limit matters: the second ad has to be up early enough for the first one's late
    // reward to fall into its request.
    ASSERT_TRUE(RunUntil([] { return MediationStandIn::isCoverShowing(); }, 1));
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, IsEmpty()) << "the second ad closed early";
    // One failure for each request. If the late reward were credited to whichever request is
    // current, the second ad would have paid despite its early close.
    EXPECT_EQ(m_Failed, 2);
}

TEST_F(AdPlayTest, AnAdsCloseReportedTwiceDoesNotCutTheNextAdShort)
{
    // Twenty seconds keep the second ad on screen well past the moment at which the repeated close
    // is sent.
    MediationStandIn::script("unit_b").shows.push_back({.durationSeconds = 20});
    StartGame();
    ASSERT_TRUE(WaitReady());
    Play("first");
    ASSERT_TRUE(WaitSettled());

    // The other unit loaded while the first ad showed; the first unit's close is reported again during its ad.
    ASSERT_TRUE(WaitReady());
    Play("second");
    ASSERT_TRUE(RunUntil([] { return MediationStandIn::isCoverShowing(); }, 1));
    RunSeconds(2);
    // The list is ordered by price, so index 0 is unit_a, the unit of the first ad. Its close
    // belongs to a show that is over and must not end the one running on unit_b.
    group().GetHandlerList()[0]->HandleOnAdClosed();
    RunSeconds(1);
    EXPECT_NE(panel(), nullptr);
    // The default limit of 10 s would expire while the 20 s ad is still running.
    ASSERT_TRUE(WaitSettled(30));
    EXPECT_THAT(m_Paid, ElementsAre(false, false)) << "the second ad ran to its end and rewarded";
    EXPECT_EQ(m_Failed, 0);
}

TEST_F(AdPlayTest, AFailedLoadIsNotTheEndOfTheGame)
{
    // Two failures for both units, so the group has nothing to offer at first and becomes ready
    // only on a third load.
    for (int i = 0; i < 2; ++i) {
        MediationStandIn::script("unit_a").loads.push_back({.failure = MediationError{204, "no fill", ""}});
        MediationStandIn::script("unit_b").loads.push_back({.failure = MediationError{204, "no fill", ""}});
    }
    StartGame();
    // The not-ready toast needs 5 s of real time since the start.
    RunSeconds(6);
    Play();
    EXPECT_EQ(m_Failed, 1);
    EXPECT_EQ(m_Outlets.messages.size(), 1u) << "the not-ready toast";
    // The waits after the two failures are 10 s and 15 s, so with the polling in between, a third
    // load is due well within this limit.
    ASSERT_TRUE(RunUntil([] { return group().isAdReady(); }, 60)) << "the back-off gives way to a load";
    Play();
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, ElementsAre(false));
}

TEST_F(AdPlayTest, ATicketOrTheDailyAllowancePaysAtOnce)
{
    Testing::LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"DailyCancelAd", "3"}});
    StartGame();
    DataBaseModule::S().AddCurrency("ItemAdTicket", 1, "Normal");
    // No frame runs between this call and the check, and no ad was waited for: the ticket pays
    // within the call itself. Payments made without an ad carry true as their clicked flag.
    Play();
    EXPECT_THAT(m_Paid, ElementsAre(true));
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemAdTicket"), 0);

    kernel().SetInt(kernel().GetWorld(), "IsNoAdsMode", 1);
    // Two of the three daily uses are spent, so one is left. The current timestamp makes them
    // count for today, and the ticket is already used up, so only the allowance can pay here.
    kernel().SetInt(kernel().GetWorld(), "DailyRemoveAdCount", 2);
    kernel().SetInt64(kernel().GetWorld(), "LastRemoveAdTimestamp", KernelExtend::GetClientTimeStamp());
    Play();
    EXPECT_THAT(m_Paid, ElementsAre(true, true));
    EXPECT_EQ(m_Outlets.messages.size(), 2u);
    EXPECT_EQ(PlayAdCount(), 0) << "no ad was played";
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(AdPlayTest, ASecondRequestWhileOneIsPendingIsDroppedAndAnInvalidOneLeavesNoTrace)
{
    StartGame();
    // An unknown placement is refused before anything is stored. The callback is not called
    // either, as the count of 0 at the end of the test shows.
    AdDisplayerPanel::ShowAd(
        "x", "Nowhere", true, [this](bool, bool, bool, const std::string&) { ++m_Failed; }, "");
    EXPECT_TRUE(m_Log.Contains("[AdDisplayerPanel:ShowAd] Invalid First AD PlacementID."));
    EXPECT_FALSE(AdDisplayerPanel::hasPendingRequest());

    ASSERT_TRUE(WaitReady());
    Play("first");
    // The dropped request gets neither callback: one payment and no failure remain for the two
    // calls. A caller must not rely on hearing back from a request made while another is pending.
    Play("second");
    EXPECT_TRUE(m_Log.Contains("There are ads being displayed."));
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(m_Paid.size(), 1u);
    EXPECT_EQ(m_Failed, 0);
}

TEST_F(AdPlayTest, APanelThatClosesAsItOpensIsNotAnnouncedAsOpenAfterwards)
{
    // Nothing can wait: the panel closes from its own open callback.
    MediationStandIn::script("unit_a").loads.push_back({.delaySeconds = 1000});
    MediationStandIn::script("unit_b").loads.push_back({.delaySeconds = 1000});
    // With a longest wait of 0 s and both units still loading, the panel gives up while it is
    // opening, so its close runs inside its own open step.
    StartGame(0, 0);
    std::vector<std::string> commands;
    for (const CommandID command : {CommandID::OnPanelOpen, CommandID::OnPanelClose})
        KernelExtend::AddDynamicCommand(
            kernel(), command, [&commands, command](auto, auto, const DruneEngine::IVarList& args) {
                // The commands are sent for other panels too; the first argument tells which panel
                // is meant.
                if (args.GetInt32(0) == static_cast<int>(UIID::AdDisplayerPanel))
                    commands.push_back(command == CommandID::OnPanelOpen ? "open" : "close");
            });
    bool delivered = false;
    AdDisplayerPanel::ShowAd(
        "Raffle", "RewardCommon", true,
        [&](bool shown, bool rewarded, bool, const std::string&) { delivered = !shown && !rewarded; }, "");
    RunSeconds(1);
    EXPECT_TRUE(delivered);
    // No announcement at all is fine, but an open as the last entry would leave listeners
    // believing that the panel is still on screen.
    EXPECT_TRUE(commands.empty() || commands.back() == "close") << testing::PrintToString(commands);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(AdDisplayerPanel::hasPendingRequest());
}

TEST_F(AdPlayTest, TheStandInsCoverSaysWhatItIsAndItsCloseButtonEndsTheAdWithoutReward)
{
    // Loaded before the game starts, so that the cover finds the translated texts when it is
    // built.
    Testing::LoadRows(TDLanguageTable::metaData(), {"Id", "Content"},
                      {{"UI_AdStandIn_Title", "Platzhalter"}, {"UI_AdStandIn_Text", "Keine echte Werbung."}});
    StartGame();
    ASSERT_TRUE(WaitReady());
    Play();
    ASSERT_TRUE(RunUntil([] { return MediationStandIn::isCoverShowing(); }, 2));
    EXPECT_TRUE(MediationStandIn::isCoverDrawn());
    const Engine::Node* cover = UIRoot::S()->rootCanvas()->node().FindDescendant("AdStandInCover");
    ASSERT_NE(cover, nullptr);
    // Title and text are joined by a line break into one label, and the expected text goes through
    // ValidateValue so that it has the form the language table hands out.
    EXPECT_EQ(cover->Find("Text")->GetComponent<Engine::Label>()->text(),
              TDLanguageTable::ValidateValue("Platzhalter\nKeine echte Werbung."))
        << "in the player's language";
    Tap({960, 540});
    EXPECT_TRUE(MediationStandIn::isCoverShowing()) << "the cover takes the touch, and only its button ends it";
    // The button sits in the top right corner; screen points count from the lower left.
    Tap({1830, 990});
    ASSERT_TRUE(WaitSettled());
    EXPECT_FALSE(MediationStandIn::isCoverDrawn());
    EXPECT_THAT(m_Paid, IsEmpty());
    // Closing by the button counts as an ad without a reward, so the failure callback runs and
    // nothing is paid.
    EXPECT_EQ(m_Failed, 1);
}

// An interstitial takes the screen while the player's thumb may rest on the stick; once it has paid, the stick lets
// go, so that the player does not walk on by themselves.
TEST_F(AdPlayTest, AnInterstitialLetsGoOfTheMovementStickAfterItHasPaid)
{
    StartGame();
    auto& stick = Engine::Node::Create("Stick").AddComponent<Engine::Joystick>();
    Engine::PointerEvent press;
    stick.OnPointerDown(press);
    ASSERT_TRUE(stick.isHeld());
    ASSERT_TRUE(WaitReady());

    bool heldWhenPaid = false;
    AdsPlayModule::S().PlayInter(
        "Raffle", "Reward0", "RewardCommon",
        [&](bool clicked) {
            m_Paid.push_back(clicked);
            // Records the stick during the payment, because the state after the whole run cannot
            // show which of the two came first.
            heldWhenPaid = stick.isHeld();
        },
        [this] { ++m_Failed; });
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, ElementsAre(false));
    EXPECT_TRUE(heldWhenPaid) << "the reward comes first";
    EXPECT_EQ(PlayAdCount(), 1);
    EXPECT_FALSE(stick.isHeld());
    // Letting go ends the current press only. The stick stays enabled and registered as the
    // movement stick, so the player can walk again with the next touch.
    EXPECT_TRUE(stick.enabled());
    EXPECT_EQ(Engine::Joystick::Find(Engine::Joystick::MovementName), &stick);
}

TEST_F(AdPlayTest, AThrowingResultStillFreesTheRequest)
{
    StartGame();
    ASSERT_TRUE(WaitReady());
    // The exception has to be contained before it leaves the frame loop, or it would end this
    // test. The failure callback is empty on purpose, so the request must be freed without its
    // help.
    AdsPlayModule::S().PlayRewardAd("Raffle", [](bool) { throw std::runtime_error("the screen broke"); }, {});
    ASSERT_TRUE(RunUntil([] { return !panel() && !AdDisplayerPanel::hasPendingRequest(); }, 10));
    // A request left pending would block all later ads, so a complete second ad is played to prove
    // that the path is open again.
    ASSERT_TRUE(WaitReady());
    Play();
    ASSERT_TRUE(WaitSettled());
    EXPECT_THAT(m_Paid, ElementsAre(false));
}

} // namespace
} // namespace Brell
