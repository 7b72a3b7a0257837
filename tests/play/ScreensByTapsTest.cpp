#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "play/support/PlayGame.h"
#include "play/support/ShownAmount.h"
#include "play/support/WalkMap.h"
#include "play/support/Yard.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include "world/buildings/CashBoxController.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using Play::ShownRange;
using testing::Contains;
using testing::IsEmpty;

constexpr std::string_view HudSettings = "UIRoot/RootCanvas/PanelRoot/MainPanel/Hud/Setting";

// One way into a screen as a player finds it: taps (and walks) from the yard, the screen that must show, and the button
// that leaves it.
struct Visit {
    std::string name;
    // Where to walk first, by node; empty for none.
    std::string walkTo;
    std::vector<std::string> taps;
    std::string panel;
    // The taps that lead back to the yard.
    std::vector<std::string> wayOut;
};

// Every screen that the built yard offers, reached by a player's taps from the HUD, from the buttons of other screens
// and from the bubbles over the buildings.
class ScreensByTapsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Yard = std::make_unique<Testing::TempFolder>();
        std::string why;
        if (!Play::SaveWholeYard(s_Yard->path() / "yard", Testing::ProgramPath("assets.zip"), why))
            s_Fault = why.empty() ? "the yard could not be built" : why;
    }

    static void TearDownTestSuite() { s_Yard.reset(); }

    void SetUp() override
    {
        ASSERT_EQ(s_Fault, "");
        std::filesystem::copy(s_Yard->path() / "yard", m_Folder.path(), std::filesystem::copy_options::recursive);
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        m_Game = std::make_unique<Play::PlayGame>(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
        m_Game->Wait(2);
        ASSERT_THAT(m_Game->Screens(), IsEmpty());
    }

    Play::PlayGame& game() { return *m_Game; }

    std::int64_t Purse(std::string_view currency) const
    {
        for (const auto& [item, amount] : m_Game->Currencies()) {
            if (item == currency)
                return amount;
        }
        return 0;
    }
    std::int64_t Cash() const { return Purse("ItemCash"); }

    // Lets game time pass until the node shows, for at most that long.
    bool WaitFor(std::string_view path, double seconds)
    {
        for (double waited = 0; waited < seconds; waited += 1) {
            if (std::ranges::any_of(game().Tappable(), [&](const std::string& node) { return node.ends_with(path); }))
                return true;
            game().Wait(1);
        }
        return false;
    }

    // The screen is open and in sight, and none of its shown texts is a language key that found no text.
    testing::AssertionResult Shows(std::string_view panel)
    {
        const Engine::Node* root = game().PanelRoot(panel);
        if (!root || !root->activeInHierarchy())
            return testing::AssertionFailure()
                   << panel << " is not open; open are " << testing::PrintToString(game().OpenPanels());
        static const std::regex Key("^(UI|MSG|Name|Des|Prop|Task|Tips|Com)_[A-Za-z0-9_]+$");
        for (const Engine::Label* label : root->GetComponentsInChildren<Engine::Label>()) {
            if (label->node().activeInHierarchy() && std::regex_match(label->text(), Key))
                return testing::AssertionFailure() << label->node().path() << " shows the key " << label->text();
        }
        return testing::AssertionSuccess();
    }

    // Taps the way in, checks that the screen shows, taps its way out, and checks that the yard's HUD is back.
    void Take(const Visit& visit)
    {
        SCOPED_TRACE(visit.name);
        std::string why;
        if (!visit.walkTo.empty()) {
            const Engine::Node* spot = Engine::Scenes::Find(visit.walkTo);
            ASSERT_NE(spot, nullptr) << visit.walkTo;
            // Into the middle of the spot, as a player steps onto it.
            ASSERT_TRUE(Play::WalkAround(game(), {spot->position().x, spot->position().z}, why, 0.3f)) << why;
            game().Wait(1);
        }
        for (const std::string& tap : visit.taps) {
            ASSERT_TRUE(game().Tap(tap, why)) << why;
            game().Wait(1);
        }
        EXPECT_TRUE(Shows(visit.panel));
        for (const std::string& tap : visit.wayOut) {
            ASSERT_TRUE(game().Tap(tap, why)) << why;
            game().Wait(1);
        }
        EXPECT_THAT(game().Screens(), IsEmpty());
        EXPECT_THAT(game().Tappable(), Contains(HudSettings));
        EXPECT_THAT(game().errors(), IsEmpty());
    }

    static inline std::unique_ptr<Testing::TempFolder> s_Yard;
    static inline std::string s_Fault;
    Testing::TempFolder m_Folder;
    std::unique_ptr<Play::PlayGame> m_Game;
};

TEST_F(ScreensByTapsTest, EachButtonOfTheHudOpensItsScreenAndItsCloseButtonLeavesIt)
{
    const std::string shop = "ShopPanel/Window/Close";
    const Visit visits[] = {
        {"settings", "", {"MainPanel/Hud/Setting"}, "SettingPanel", {"SettingPanel/Window/Close"}},
        {"shop", "", {"MainPanel/Hud/Shop"}, "ShopPanel", {shop}},
        {"vehicle offer", "", {"MainPanel/Hud/FirstRecharge"}, "ShopPanel", {shop}},
        {"no-ads offer", "", {"MainPanel/Hud/SkipAds"}, "ShopPanel", {shop}},
        {"shop by the purse", "", {"MainPanel/Hud/PageRoot/CurrencyPage/Cells/Cell"}, "ShopPanel", {shop}},
        {"engineers", "", {"MainPanel/Hud/Engineer"}, "EngineerPanel", {"EngineerPanel/Window/Close"}},
        {"pub", "", {"MainPanel/Hud/Pub"}, "RecruitPanel", {"RecruitPanel/Window/Close"}},
    };
    for (const Visit& visit : visits)
        ASSERT_NO_FATAL_FAILURE(Take(visit));
}

TEST_F(ScreensByTapsTest, ScreensOpenFromTheButtonsOfOtherScreensAndCloseBackToThem)
{
    const Visit visits[] = {
        {"an engineer's card in the list",
         "",
         {"MainPanel/Hud/Engineer", "EngineerPanel/Window/Body/View/Content/Owned/Cards/Cell/EngineerRoot/Card"},
         "EngineerUpgradePanel",
         {"EngineerUpgradePanel/Window/Close", "EngineerPanel/Window/Close"}},
        {"a card for hire in the pub",
         "",
         {"MainPanel/Hud/Pub", "RecruitPanel/Window/Body/Cards/Card/Detail"},
         "EngineerUpgradePanel",
         {"EngineerUpgradePanel/Window/Close", "RecruitPanel/Window/Close"}},
        {"the pub's level",
         "",
         {"MainPanel/Hud/Pub", "RecruitPanel/Window/Body/Controls/PubUp"},
         "PubUpgradePanel",
         {"PubUpgradePanel/Window/Close", "RecruitPanel/Window/Close"}},
        {"the star of a factory",
         "Factory_30/ActiveRoot/MainTrigger",
         {"WorldNormalUIPanel/UpgradeDesc", "BuildingUpgradePanel/Window/Body/Top/StarUp"},
         "StarUpgradePanel",
         {"StarUpgradePanel/Window/Close", "BuildingUpgradePanel/Window/Close"}},
        {"the engineer of a factory",
         "Factory_30/ActiveRoot/MainTrigger",
         {"WorldNormalUIPanel/UpgradeDesc", "BuildingUpgradePanel/Window/Body/Top/Engineer/Reign/EngineerIcon"},
         "EngineerSelectPanel",
         {"EngineerSelectPanel/Window/Close", "BuildingUpgradePanel/Window/Close"}},
    };
    for (const Visit& visit : visits)
        ASSERT_NO_FATAL_FAILURE(Take(visit));
}

// The bubble over a building shows while the player stands at its door; a tap on it opens the building's screen.
TEST_F(ScreensByTapsTest, TheBubbleAtEachBuildingsDoorOpensItsScreen)
{
    const std::string bubble = "WorldNormalUIPanel/UpgradeDesc";
    const Visit visits[] = {
        {"store",
         "Store_20/ActiveRoot/MainTrigger",
         {bubble},
         "BuildingUpgradePanel",
         {"BuildingUpgradePanel/Window/Close"}},
        {"home", "Home_10/ActiveRoot/MainTrigger", {bubble}, "RolePanel", {"RolePanel/Window/Close"}},
        {"ride offer",
         "Home_10/CarSpot",
         {"WorldNormalUIPanel/IconBtn"},
         "AdsMsgBoxPanel",
         {"AdsMsgBoxPanel/Root/Close"}},
        {"pub", "Pub_60/ActiveRoot/MainTrigger", {bubble}, "RecruitPanel", {"RecruitPanel/Window/Close"}},
        {"coin works",
         "CoinsFactory_70/ActiveRoot/MainTrigger",
         {bubble},
         "GoldFactoryPanel",
         {"GoldFactoryPanel/Window/Close"}},
        {"factory",
         "Factory_31/ActiveRoot/MainTrigger",
         {bubble},
         "BuildingUpgradePanel",
         {"BuildingUpgradePanel/Window/Close"}},
    };
    for (const Visit& visit : visits)
        ASSERT_NO_FATAL_FAILURE(Take(visit));
}

// A tap on the task card shows the player where the task is to be done, with an arrow at the spot.
TEST_F(ScreensByTapsTest, ATapOnTheTaskCardPointsAtWhereTheTaskIsDone)
{
    const auto arrowShown = [] {
        const Engine::Node* guide = Engine::Scenes::Find("WorldNormalUIPanel/PosGuide/GuideRoot/Flag");
        return guide && guide->activeInHierarchy();
    };
    ASSERT_FALSE(arrowShown());
    std::string why;
    ASSERT_TRUE(game().Tap("MainPanel/Hud/TaskRoot/TaskPage/Card", why)) << why;
    game().Wait(1);
    EXPECT_TRUE(arrowShown());
    EXPECT_THAT(game().Screens(), IsEmpty());
    EXPECT_THAT(game().errors(), IsEmpty());
}

// The language list in the settings switches every text at once, the HUD's under the screen too.
TEST_F(ScreensByTapsTest, ChoosingALanguageInTheSettingsRewordsTheGame)
{
    std::string why;
    for (const char* tap : {"MainPanel/Hud/Setting", "SettingPanel/Window/Body/Language/Choice"}) {
        ASSERT_TRUE(game().Tap(tap, why)) << why;
        game().Wait(1);
    }
    const Engine::Node* list = game().PanelRoot("SettingPanel")->Find("Window/Body/Language/Choice/List");
    ASSERT_NE(list, nullptr);
    const Engine::Node* german = nullptr;
    for (const Engine::Label* label : list->GetComponentsInChildren<Engine::Label>()) {
        if (label->text() == "Deutsch")
            german = label->node().parent();
    }
    ASSERT_NE(german, nullptr) << "German is not on the list";
    ASSERT_TRUE(game().Tap(*german, why)) << why;
    game().Wait(1);
    ASSERT_TRUE(Shows("SettingPanel"));
    const auto caption = [](std::string_view path) {
        const Engine::Node* node = Engine::Scenes::Find(path);
        const Engine::Label* label = node ? node->GetComponentInChildren<Engine::Label>() : nullptr;
        return label ? label->text() : std::string();
    };
    EXPECT_EQ(caption("SettingPanel/Window/Header/Title"), "Einstellungen");
    ASSERT_TRUE(game().Tap("SettingPanel/Window/Close", why)) << why;
    game().Wait(1);
    EXPECT_EQ(caption("MainPanel/Hud/Setting/Caption"), "Optionen");
    EXPECT_THAT(game().Screens(), IsEmpty());
    EXPECT_THAT(game().errors(), IsEmpty());
}

// The no-ads pack, bought in the shop through the store's confirmation, pays its gems at once and then a daily
// share, shown by the reward popup.
TEST_F(ScreensByTapsTest, TheNoAdsPackPaysAtOnceAndItsDailyGemsShowInTheRewardPopup)
{
    const std::string pack = "ShopPanel/Window/Body/Scroll/Content/Special/Privilege/";
    std::string why;
    const std::int64_t gems = Purse("ItemGems");
    for (const std::string& tap : {std::string("MainPanel/Hud/Shop"), pack + "Buy"}) {
        ASSERT_TRUE(game().Tap(tap, why)) << why;
        game().Wait(1);
    }
    ASSERT_TRUE(Shows("MsgBoxPanel"));
    ASSERT_TRUE(game().Tap("MsgBoxPanel/Root/Body/Buttons/Ok", why)) << why;
    game().Wait(2);
    const std::int64_t bought = Purse("ItemGems");
    EXPECT_GT(bought, gems);

    ASSERT_TRUE(game().Tap(pack + "Receive", why)) << why;
    game().Wait(1);
    ASSERT_TRUE(Shows("ShopRewardPanel"));
    const std::int64_t daily = Purse("ItemGems");
    EXPECT_GT(daily, bought);
    ASSERT_TRUE(game().Tap("ShopRewardPanel/Window/Body/Ok", why)) << why;
    game().Wait(1);
    EXPECT_THAT(game().Screens(), testing::ElementsAre("ShopPanel"));
    // The day's share is taken.
    EXPECT_THAT(game().Tappable(), testing::Not(Contains(testing::EndsWith(pack + "Receive"))));
    ASSERT_TRUE(game().Tap("ShopPanel/Window/Close", why)) << why;
    game().Wait(1);
    EXPECT_THAT(game().Screens(), IsEmpty());
    EXPECT_EQ(Purse("ItemGems"), daily);
    EXPECT_THAT(game().errors(), IsEmpty());
}

// A box of money turns up beside the player now and then; the HUD's button and the box's own bubble both open the
// wheel, which pays on a draw, after an ad, and closes itself.
TEST_F(ScreensByTapsTest, TheLuckyBoxOpensFromTheHudAndFromTheBoxAndADrawPays)
{
    ASSERT_TRUE(WaitFor("MainPanel/Hud/Raffle", 120)) << "no box came out";
    ASSERT_NO_FATAL_FAILURE(
        Take({"lucky box from the HUD", "", {"MainPanel/Hud/Raffle"}, "RafflePanel", {"RafflePanel/Window/Close"}}));
    // Closing the wheel gives up that box; the next one comes after a while.
    EXPECT_THAT(game().Tappable(), testing::Not(Contains(testing::HasSubstr("WorldNormalUIPanel/CashBoxDesc"))));

    ASSERT_TRUE(WaitFor("MainPanel/Hud/Raffle", 120)) << "no second box came out";
    // The box comes out a step from the player, who walks onto it to see its bubble.
    const std::vector<Brell::CashBoxController*> boxes = Engine::Scenes::FindComponents<Brell::CashBoxController>();
    ASSERT_EQ(boxes.size(), 1u);
    const Engine::Vec3 box = boxes.front()->node().position();
    std::string why;
    ASSERT_TRUE(Play::WalkAround(game(), {box.x, box.z}, why, 0.3f)) << why;
    ASSERT_TRUE(WaitFor("WorldNormalUIPanel/CashBoxDesc", 5)) << "the box shows no bubble";
    ASSERT_TRUE(game().Tap("WorldNormalUIPanel/CashBoxDesc", why)) << why;
    game().Wait(1);
    ASSERT_TRUE(Shows("RafflePanel"));
    const std::int64_t before = Cash();
    ASSERT_TRUE(game().Tap("RafflePanel/Window/Body/Draw", why)) << why;
    // Without tickets the draw plays an ad first, over everything.
    game().Wait(0.8);
    EXPECT_THAT(game().OpenPanels(), Contains("AdDisplayerPanel"));
    game().Wait(5);
    EXPECT_GT(Cash(), before);
    EXPECT_THAT(game().Screens(), IsEmpty());
    EXPECT_THAT(game().Tappable(), Contains(HudSettings));
    EXPECT_THAT(game().errors(), IsEmpty());
}

// Back after a long time away, the player is welcomed with what the yard earned meanwhile, paid once however often
// the claim is pressed.
TEST_F(ScreensByTapsTest, BackAfterALongAbsenceTheWelcomeShowsAndItsClaimPaysOnce)
{
    game().Close();
    Engine::Time::Skip(std::chrono::hours(1));
    std::string why;
    ASSERT_TRUE(game().Launch(why)) << why;
    game().Wait(2);
    ASSERT_TRUE(Shows("OfflineRewardPanel"));
    const Engine::Node* value = game().PanelRoot("OfflineRewardPanel")->Find("Window/Body/Value");
    ASSERT_NE(value, nullptr);
    const auto [low, high] = ShownRange(value->GetComponent<Engine::Label>()->text());
    ASSERT_GT(low, 0) << value->GetComponent<Engine::Label>()->text();

    const std::int64_t before = Cash();
    ASSERT_TRUE(game().Tap("OfflineRewardPanel/Window/Body/Receive", why)) << why;
    game().Tap("OfflineRewardPanel/Window/Body/Receive", why);
    game().Wait(1);
    const auto gain = static_cast<double>(Cash() - before);
    EXPECT_GE(gain, low);
    // The yard's own sales of that second come on top, but never a second reward.
    EXPECT_LT(gain, high + low / 2);
    EXPECT_THAT(game().Screens(), IsEmpty());
    EXPECT_THAT(game().Tappable(), Contains(HudSettings));
    EXPECT_THAT(game().errors(), IsEmpty());
}

} // namespace
