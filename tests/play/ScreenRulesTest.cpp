#include "app/GameLauncher.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "foundation/UIID.h"
#include "kernel/GameWorld.h"
#include "play/support/PlayGame.h"
#include "play/support/Saves.h"
#include "play/support/ShownAmount.h"
#include "play/support/WalkMap.h"
#include "play/support/Yard.h"
#include "shell/LocalHelper.h"
#include "support/Paths.h"
#include "support/TempFolder.h"
#include "ui/UIModule.h"
#include "world/roles/TreeController.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Play::ShownRange;
using testing::Contains;
using testing::IsEmpty;

constexpr std::string_view HudSettings = "UIRoot/RootCanvas/PanelRoot/MainPanel/Hud/Setting";

using Purse = std::map<std::string, std::int64_t>;

// What left the purse between the two readings, by currency; income of the same moment is not counted.
Purse Spent(const Purse& before, const Purse& after)
{
    Purse spent;
    for (const auto& [item, amount] : before) {
        const auto now = after.find(item);
        const std::int64_t left = now == after.end() ? 0 : now->second;
        if (left < amount)
            spent[item] = amount - left;
    }
    return spent;
}

// The rules that every priced screen keeps, played on the fully built yard: the price shown is the price taken, once
// for each thing bought; a purse that is short buys nothing and says so; a reward is paid once, however the screen is
// tapped or left.
class ScreenRulesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Saves = std::make_unique<Testing::TempFolder>();
        std::string why;
        if (!Play::MakeLateSave(s_Saves->path() / "rich", Testing::ProgramPath("assets.zip"), why))
            s_Fault = why.empty() ? "the rich yard could not be built" : why;
        else if (!Play::SaveWholeYard(s_Saves->path() / "poor", Testing::ProgramPath("assets.zip"), why))
            s_Fault = why.empty() ? "the yard could not be built" : why;
    }

    static void TearDownTestSuite() { s_Saves.reset(); }

    // Starts the game on one of the saves: "rich" has money of every kind, "poor" only what building the yard left;
    // "new" is a new game.
    void Start(std::string_view save)
    {
        ASSERT_EQ(s_Fault, "");
        const std::filesystem::path folder = m_Folder.path() / save;
        if (save == "new")
            std::filesystem::create_directories(folder);
        else
            std::filesystem::copy(s_Saves->path() / save, folder, std::filesystem::copy_options::recursive);
        Play::Options options;
        options.dataFolder = folder;
        options.packageFile = Testing::ProgramPath("assets.zip");
        m_Game = std::make_unique<Play::PlayGame>(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
        m_Game->Wait(2);
        ASSERT_THAT(m_Game->Screens(), IsEmpty());
    }

    Play::PlayGame& game() { return *m_Game; }

    Purse Wallet() const
    {
        Purse purse;
        for (const auto& [item, amount] : m_Game->Currencies())
            purse[item] = amount;
        return purse;
    }

    // The text of the shown label at that path under an open panel, or of the first label inside that node.
    std::string Text(std::string_view panel, std::string_view path) const
    {
        const Engine::Node* root = m_Game->PanelRoot(panel);
        const Engine::Node* node = root ? root->Find(path) : nullptr;
        const Engine::Label* label = node ? node->GetComponentInChildren<Engine::Label>() : nullptr;
        return label ? label->text() : std::string();
    }

    // The toasts that show now.
    std::vector<std::string> Toasts() const
    {
        std::vector<std::string> shown;
        const Engine::Node* root = m_Game->PanelRoot("FloatMessagePanel");
        const Engine::Node* flight = root ? root->Find("Flight") : nullptr;
        if (!flight)
            return shown;
        for (const Engine::Label* label : flight->GetComponentsInChildren<Engine::Label>()) {
            if (label->node().activeInHierarchy() && !label->text().empty())
                shown.push_back(label->text());
        }
        return shown;
    }

    void Tap(std::string_view node)
    {
        std::string why;
        ASSERT_TRUE(game().Tap(node, why)) << why;
    }

    // Walks into the middle of a building's door and taps the bubble that shows there.
    void OpenAtDoor(std::string_view door, std::string_view panel)
    {
        const Engine::Node* spot = Engine::Scenes::Find(door);
        ASSERT_NE(spot, nullptr) << door;
        std::string why;
        ASSERT_TRUE(Play::WalkAround(game(), {spot->position().x, spot->position().z}, why, 0.3f)) << why;
        game().Wait(1);
        ASSERT_NO_FATAL_FAILURE(Tap("WorldNormalUIPanel/UpgradeDesc"));
        game().Wait(1);
        ASSERT_THAT(game().Screens(), Contains(std::string(panel)));
    }

    // The rows of the open upgrade screen whose buy button shows, by node.
    std::vector<const Engine::Node*> BuyableRows() const
    {
        std::vector<const Engine::Node*> rows;
        const Engine::Node* root = m_Game->PanelRoot("BuildingUpgradePanel");
        const Engine::Node* list = root ? root->Find("Window/Body/Scroll/Rows") : nullptr;
        if (!list)
            return rows;
        for (const Engine::Node& row : list->children()) {
            const Engine::Node* button = row.Find("Upgrade");
            if (row.activeInHierarchy() && button && button->activeInHierarchy())
                rows.push_back(&row);
        }
        return rows;
    }

    static std::string LabelOf(const Engine::Node& node, std::string_view path)
    {
        const Engine::Node* child = node.Find(path);
        const Engine::Label* label = child ? child->GetComponentInChildren<Engine::Label>() : nullptr;
        return label ? label->text() : std::string();
    }

    // Leaves every screen and checks that the yard's HUD is back, with no error on the way.
    void Leave()
    {
        std::string why;
        EXPECT_TRUE(game().LeaveScreens(why)) << why;
        EXPECT_THAT(game().Tappable(), Contains(HudSettings));
        EXPECT_THAT(game().errors(), IsEmpty());
    }

    static inline std::unique_ptr<Testing::TempFolder> s_Saves;
    static inline std::string s_Fault;
    Testing::TempFolder m_Folder;
    std::unique_ptr<Play::PlayGame> m_Game;
};

// The price on an upgrade row is what a tap takes, and each tap raises the level by one, also when a second tap
// comes before the row has redrawn.
TEST_F(ScreenRulesTest, AnUpgradeTakesTheShownPriceAndEachTapRaisesOneLevel)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    ASSERT_NO_FATAL_FAILURE(OpenAtDoor("Factory_30/ActiveRoot/MainTrigger", "BuildingUpgradePanel"));
    const std::vector<const Engine::Node*> rows = BuyableRows();
    ASSERT_FALSE(rows.empty());
    const Engine::Node& row = *rows.front();
    const std::string firstLevel = LabelOf(row, "Level");
    const std::string price = LabelOf(row, "Upgrade/Price/Amount");
    const auto [low, high] = ShownRange(price);
    ASSERT_GT(low, 0) << price;

    Purse before = Wallet();
    std::string why;
    ASSERT_TRUE(game().Tap(*row.Find("Upgrade"), why)) << why;
    const Purse spent = Spent(before, Wallet());
    ASSERT_EQ(spent.size(), 1u) << testing::PrintToString(spent);
    EXPECT_GE(static_cast<double>(spent.begin()->second), low) << price;
    EXPECT_LT(static_cast<double>(spent.begin()->second), high) << price;
    game().Wait(1);
    const std::string secondLevel = LabelOf(row, "Level");
    EXPECT_NE(secondLevel, firstLevel);

    // Two taps in a row: two levels, the second at its own price.
    const std::string nextPrice = LabelOf(row, "Upgrade/Price/Amount");
    before = Wallet();
    ASSERT_TRUE(game().Tap(*row.Find("Upgrade"), why)) << why;
    ASSERT_TRUE(game().Tap(*row.Find("Upgrade"), why)) << why;
    const Purse twice = Spent(before, Wallet());
    game().Wait(1);
    const std::string thirdPrice = LabelOf(row, "Upgrade/Price/Amount");
    ASSERT_EQ(twice.size(), 1u) << testing::PrintToString(twice);
    EXPECT_GE(static_cast<double>(twice.begin()->second), ShownRange(nextPrice).first + 1);
    EXPECT_LT(static_cast<double>(twice.begin()->second), ShownRange(nextPrice).second + ShownRange(thirdPrice).second);
    const auto levelNumber = [](const std::string& text) {
        const auto digit = std::ranges::find_if(text, [](char c) { return c >= '0' && c <= '9'; });
        return digit == text.end() ? -1 : std::stoi(std::string(digit, text.end()));
    };
    EXPECT_EQ(levelNumber(LabelOf(row, "Level")), levelNumber(secondLevel) + 2)
        << secondLevel << " -> " << LabelOf(row, "Level");
    Leave();
}

// The price on the buy button of a screen is what a tap takes, in that currency, once; a second tap while the hire
// runs takes nothing more.
TEST_F(ScreenRulesTest, TheBuyButtonsOfTheYardsScreensTakeTheShownPriceOnce)
{
    struct Purchase {
        std::string name;
        std::string door;
        std::string panel;
        std::string button;
        std::string price;
        int taps;
        // A text of the screen that the purchase moves on.
        std::string outcome;
    };
    const Purchase purchases[] = {
        {"the player's strength at home", "Home_10/ActiveRoot/MainTrigger", "RolePanel", "Window/Body/Upgrade",
         "Price/Amount", 1, "Window/Body/Progress/Value"},
        // The next hire of a set costs more.
        {"a hire in the pub", "Pub_60/ActiveRoot/MainTrigger", "RecruitPanel", "Window/Body/Controls/Recruit",
         "Price/Amount", 2, "Window/Body/Controls/Recruit/Price/Amount"},
        {"the coin works", "CoinsFactory_70/ActiveRoot/MainTrigger", "GoldFactoryPanel", "Window/Body/Unlock",
         "Cost/Amount", 1, "Window/Body/Levels/Step/Current/Label"},
    };
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    for (const Purchase& purchase : purchases) {
        SCOPED_TRACE(purchase.name);
        ASSERT_NO_FATAL_FAILURE(OpenAtDoor(purchase.door, purchase.panel));
        const Engine::Node* button = game().PanelRoot(purchase.panel)->Find(purchase.button);
        ASSERT_NE(button, nullptr);
        const std::string price = LabelOf(*button, purchase.price);
        const auto [low, high] = ShownRange(price);
        ASSERT_GT(low, 0) << price;
        const std::string outcome = Text(purchase.panel, purchase.outcome);
        ASSERT_NE(outcome, "");
        const Purse before = Wallet();
        std::string why;
        ASSERT_TRUE(game().Tap(*button, why)) << why;
        for (int tap = 1; tap < purchase.taps; ++tap)
            game().Tap(*button, why);
        const Purse paid = Wallet();
        const Purse spent = Spent(before, paid);
        ASSERT_EQ(spent.size(), 1u) << testing::PrintToString(spent);
        EXPECT_GE(static_cast<double>(spent.begin()->second), low) << price;
        EXPECT_LT(static_cast<double>(spent.begin()->second), high) << price;
        // Nothing more is taken while the screen finishes its work.
        game().Wait(6);
        EXPECT_THAT(Spent(paid, Wallet()), IsEmpty());
        EXPECT_NE(Text(purchase.panel, purchase.outcome), outcome);
        Leave();
    }
}

// A short purse or an unmet requirement buys nothing; the screen says why with a toast.
TEST_F(ScreenRulesTest, AShortPurseOrAnUnmetRequirementBuysNothingAndSaysSo)
{
    struct Refusal {
        std::string name;
        std::string door;
        std::vector<std::string> taps;
        std::string panel;
        std::string button;
    };
    const Refusal refusals[] = {
        {"a hire without coins", "Pub_60/ActiveRoot/MainTrigger", {}, "RecruitPanel", "Window/Body/Controls/Recruit"},
        {"a star before its upgrades",
         "Factory_30/ActiveRoot/MainTrigger",
         {"BuildingUpgradePanel/Window/Body/Top/StarUp"},
         "StarUpgradePanel",
         "Window/Body/Upgrade"},
    };
    ASSERT_NO_FATAL_FAILURE(Start("poor"));
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        ASSERT_NO_FATAL_FAILURE(
            OpenAtDoor(refusal.door, refusal.taps.empty() ? refusal.panel : "BuildingUpgradePanel"));
        for (const std::string& tap : refusal.taps) {
            ASSERT_NO_FATAL_FAILURE(Tap(tap));
            game().Wait(1);
        }
        const Engine::Node* button = game().PanelRoot(refusal.panel)->Find(refusal.button);
        ASSERT_NE(button, nullptr);
        ASSERT_THAT(Toasts(), IsEmpty());
        const Purse before = Wallet();
        std::string why;
        ASSERT_TRUE(game().Tap(*button, why)) << why;
        game().Wait(0.5);
        EXPECT_THAT(Toasts(), testing::Not(IsEmpty()));
        EXPECT_THAT(Spent(before, Wallet()), IsEmpty());
        EXPECT_THAT(game().Screens(), Contains(refusal.panel));
        game().Wait(3);
        EXPECT_THAT(Spent(before, Wallet()), IsEmpty());
        Leave();
    }
}

// The lucky box pays once: a second press of draw while the first one waits changes nothing, and a draw given up by
// closing the wheel before it has played pays nothing and uses no ad ticket.
TEST_F(ScreenRulesTest, TheLuckyBoxPaysOnceForADoubleDrawAndNothingWhenClosedFirst)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    const auto openBox = [this] {
        for (int waited = 0; waited < 180 && !game().IsFree("MainPanel/Hud/Raffle"); ++waited)
            game().Wait(1);
        ASSERT_NO_FATAL_FAILURE(Tap("MainPanel/Hud/Raffle"));
        game().Wait(1);
        ASSERT_THAT(game().Screens(), Contains("RafflePanel"));
    };
    ASSERT_NO_FATAL_FAILURE(openBox());
    const auto [low, high] = ShownRange(Text("RafflePanel", "Window/Body/Reward/Amount"));
    ASSERT_GT(low, 0);
    Purse before = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap("RafflePanel/Window/Body/Draw"));
    ASSERT_NO_FATAL_FAILURE(Tap("RafflePanel/Window/Body/Draw"));
    game().Wait(6);
    Purse after = Wallet();
    EXPECT_EQ(before["ItemAdTicket"] - after["ItemAdTicket"], 1);
    const auto gain = static_cast<double>(after["ItemCash"] - before["ItemCash"]);
    EXPECT_GE(gain, low);
    // The best share of the wheel is five times the reward; a second payment would show on top.
    EXPECT_LT(gain, 5 * high + low);
    EXPECT_THAT(game().Screens(), IsEmpty());

    ASSERT_NO_FATAL_FAILURE(openBox());
    before = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap("RafflePanel/Window/Body/Draw"));
    ASSERT_NO_FATAL_FAILURE(Tap("RafflePanel/Window/Close"));
    game().Wait(6);
    after = Wallet();
    EXPECT_EQ(after["ItemAdTicket"], before["ItemAdTicket"]);
    EXPECT_LT(static_cast<double>(after["ItemCash"] - before["ItemCash"]), low);
    Leave();
}

// A finished task is claimed by a tap on its card: its reward is paid once, however often the card is tapped, and the
// card moves on to the next task.
TEST_F(ScreenRulesTest, ClaimingAFinishedTaskPaysItsRewardOnce)
{
    ASSERT_NO_FATAL_FAILURE(Start("new"));
    const std::string card = "MainPanel/Hud/TaskRoot/TaskPage/Card";
    const auto done = [&] {
        const Engine::Node* flag = Engine::Scenes::Find(card + "/Done");
        return flag && flag->activeInHierarchy();
    };
    // The first task is to fell a few trees: the player stands by one standing tree after another.
    for (int tree = 0; tree < 40 && !done(); ++tree) {
        DruneEngine::IKernel& kernel = Brell::GameLauncher::gameWorld()->kernel();
        const Engine::Vec3 at = Brell::LocalHelper::GetPosition(kernel.GetMainPlayer());
        Brell::IMineable* nearest = nullptr;
        for (Brell::IMineable* candidate : Engine::Scenes::FindComponents<Brell::IMineable>()) {
            using State = Brell::IMineable::TreeStateEnum;
            if (candidate->state != State::Stand && candidate->state != State::Fallen)
                continue;
            if (!nearest ||
                glm::distance(candidate->node().position(), at) < glm::distance(nearest->node().position(), at))
                nearest = candidate;
        }
        ASSERT_NE(nearest, nullptr) << "no tree stands";
        const Engine::Vec3 spot =
            nearest->GetTrsInteract() ? nearest->GetTrsInteract()->position() : nearest->node().position();
        std::string why;
        Play::WalkAround(game(), {spot.x, spot.z}, why, 1.2f);
        game().Wait(5);
        // A full bag goes to the store, which makes room for the next logs.
        if (tree % 3 == 2) {
            const Engine::Node* store = Engine::Scenes::Find("Store_20/ActiveRoot/InTrigger");
            ASSERT_NE(store, nullptr);
            Play::WalkAround(game(), {store->position().x, store->position().z}, why, 0.5f);
            game().Wait(4);
        }
    }
    ASSERT_TRUE(done()) << "the first task was not finished";
    const std::string task = LabelOf(*Engine::Scenes::Find(card), "Text");
    const Purse before = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap(card));
    ASSERT_NO_FATAL_FAILURE(Tap(card));
    game().Wait(0.5);
    // The toast names the reward, and the purse shows it paid once.
    const std::vector<std::string> toasts = Toasts();
    const auto amount = std::ranges::find_if(toasts, [](const std::string& text) { return text.starts_with("x"); });
    ASSERT_NE(amount, toasts.end()) << testing::PrintToString(toasts);
    const auto reward = static_cast<std::int64_t>(ShownRange(*amount).first);
    ASSERT_GT(reward, 0) << *amount;
    // The grove's own income may land in the same moment, but never a second reward.
    Purse after = Wallet();
    const std::int64_t paid = after["ItemCash"] - before.at("ItemCash");
    EXPECT_GE(paid, reward);
    EXPECT_LT(paid, 2 * reward);
    EXPECT_NE(LabelOf(*Engine::Scenes::Find(card), "Text"), task);
    Leave();
}

// The shop's goods: a good bought with gems takes the gems on its button and pays what its cell shows, with the bonus
// of a first purchase; the day's free good is paid once for a double tap.
TEST_F(ScreenRulesTest, TheShopTakesTheShownGemsAndPaysWhatItsCellsShowOnce)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    ASSERT_NO_FATAL_FAILURE(Tap("MainPanel/Hud/Shop"));
    game().Wait(1);
    const std::string coins = "ShopPanel/Window/Body/Scroll/Content/Currency/Section2/SpecialRoot/";
    const auto amount = [&](const std::string& path) {
        const Engine::Node* node = Engine::Scenes::Find(path);
        const Engine::Label* label = node ? node->GetComponentInChildren<Engine::Label>() : nullptr;
        return label ? static_cast<std::int64_t>(ShownRange(label->text()).first) : 0;
    };
    const Engine::Node* buy = Engine::Scenes::Find(coins + "Good/Buy");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(game().ScrollTo(*buy));
    const std::int64_t gems = amount(coins + "Good/Buy/GemPrice");
    const std::int64_t reward = amount(coins + "Good/Reward/Amount");
    const std::int64_t bonus = amount(coins + "Good/Bonus/Text");
    ASSERT_GT(gems, 0);
    ASSERT_GT(reward, 0);
    Purse before = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap(coins + "Good/Buy"));
    game().Wait(1);
    Purse after = Wallet();
    EXPECT_EQ(before["ItemGems"] - after["ItemGems"], gems);
    EXPECT_EQ(after["ItemCoins"] - before["ItemCoins"], reward + bonus);

    const Engine::Node* free = Engine::Scenes::Find(coins + "Good3/Claim");
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(game().ScrollTo(*free));
    const std::int64_t gift = amount(coins + "Good3/Reward/Amount");
    ASSERT_GT(gift, 0);
    before = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap(coins + "Good3/Claim"));
    std::string why;
    game().Tap(coins + "Good3/Claim", why);
    game().Wait(3);
    after = Wallet();
    EXPECT_EQ(after["ItemCoins"] - before["ItemCoins"], gift);
    EXPECT_THAT(Spent(before, after), IsEmpty());
    Leave();
}

// An engineer called back from a building turns up among the free ones; assigning them puts them back to work, with a
// toast that says so.
TEST_F(ScreenRulesTest, AnEngineerRecalledFromAFactoryCanBeAssignedAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    ASSERT_NO_FATAL_FAILURE(OpenAtDoor("Factory_30/ActiveRoot/MainTrigger", "BuildingUpgradePanel"));
    ASSERT_NO_FATAL_FAILURE(Tap("BuildingUpgradePanel/Window/Body/Top/Engineer/Reign/EngineerIcon"));
    game().Wait(1);
    const auto working = [] {
        const Engine::Node* reign = Engine::Scenes::Find("EngineerSelectPanel/Window/Body/Working/Reign");
        return reign && reign->activeInHierarchy();
    };
    ASSERT_TRUE(working());
    EXPECT_FALSE(game().IsFree("EngineerSelectPanel/Window/Body/List/Content/Cell/Assign"));
    ASSERT_NO_FATAL_FAILURE(Tap("EngineerSelectPanel/Window/Body/Working/Recall"));
    game().Wait(1);
    EXPECT_FALSE(working());
    ASSERT_NO_FATAL_FAILURE(Tap("EngineerSelectPanel/Window/Body/List/Content/Cell/Assign"));
    game().Wait(0.5);
    EXPECT_TRUE(working());
    EXPECT_THAT(Toasts(), testing::Not(IsEmpty()));
    EXPECT_FALSE(game().IsFree("EngineerSelectPanel/Window/Body/List/Content/Cell/Assign"));
    Leave();
}

// An engineer without the pieces for the next step cannot be raised: the tap takes nothing, and the way to the pub
// that the screen offers instead leads there.
TEST_F(ScreenRulesTest, AnEngineerShortOfPiecesIsNotRaisedAndIsShownTheWayToThePub)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    for (const char* tap :
         {"MainPanel/Hud/Engineer", "EngineerPanel/Window/Body/View/Content/Owned/Cards/Cell/EngineerRoot/Card"}) {
        ASSERT_NO_FATAL_FAILURE(Tap(tap));
        game().Wait(1);
    }
    const std::string level = Text("EngineerUpgradePanel", "Window/Body/Identity/Level/Value");
    const Purse before = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap("EngineerUpgradePanel/Window/Body/Upgrade"));
    game().Wait(0.5);
    EXPECT_THAT(Spent(before, Wallet()), IsEmpty());
    EXPECT_EQ(Text("EngineerUpgradePanel", "Window/Body/Identity/Level/Value"), level);
    ASSERT_NO_FATAL_FAILURE(Tap("EngineerUpgradePanel/Window/Body/GoTo"));
    game().Wait(1);
    EXPECT_THAT(game().Screens(), Contains("RecruitPanel"));
    Leave();
}

// Once a factory's upgrades meet the requirements of its next star, the star is bought for its shown price, once, and
// the building's screen shows it.
TEST_F(ScreenRulesTest, AStarIsBoughtForItsShownPriceOnceItsRequirementsAreMet)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    ASSERT_NO_FATAL_FAILURE(OpenAtDoor("Factory_30/ActiveRoot/MainTrigger", "BuildingUpgradePanel"));
    const auto stars = [this] {
        int lit = 0;
        const Engine::Node* root = game().PanelRoot("BuildingUpgradePanel");
        const Engine::Node* row = root ? root->Find("Window/Body/Top/Stars") : nullptr;
        if (!row)
            return lit;
        for (const Engine::Node& cell : row->children()) {
            const Engine::Node* star = cell.Find("Star");
            lit += cell.activeInHierarchy() && star && star->activeInHierarchy() ? 1 : 0;
        }
        return lit;
    };
    const int before = stars();
    // Every upgrade a few levels up: more than the first star asks for.
    std::string why;
    for (int round = 0; round < 6; ++round) {
        for (const Engine::Node* row : BuyableRows()) {
            game().ScrollTo(*row->Find("Upgrade"));
            game().Tap(*row->Find("Upgrade"), why);
        }
        game().Wait(0.5);
    }
    ASSERT_NO_FATAL_FAILURE(Tap("BuildingUpgradePanel/Window/Body/Top/StarUp"));
    game().Wait(1);
    ASSERT_THAT(game().Screens(), Contains("StarUpgradePanel"));
    const std::string price = Text("StarUpgradePanel", "Window/Body/Upgrade/Price/Amount");
    const auto [low, high] = ShownRange(price);
    ASSERT_GT(low, 0) << price;
    const Purse wallet = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap("StarUpgradePanel/Window/Body/Upgrade"));
    const Purse spent = Spent(wallet, Wallet());
    ASSERT_EQ(spent.size(), 1u) << testing::PrintToString(spent) << " " << testing::PrintToString(Toasts());
    EXPECT_GE(static_cast<double>(spent.begin()->second), low) << price;
    EXPECT_LT(static_cast<double>(spent.begin()->second), high) << price;
    game().Wait(1);
    if (game().PanelRoot("StarUpgradePanel")) {
        ASSERT_NO_FATAL_FAILURE(Tap("StarUpgradePanel/Window/Close"));
    }
    game().Wait(1);
    EXPECT_EQ(stars(), before + 1);
    Leave();
}

// The pub goes up a level once enough engineers have been hired there: the level's shown price is taken once, and the
// hiring price moves to what the level screen promised.
TEST_F(ScreenRulesTest, ThePubLevelIsBoughtForItsShownPriceOnceEnoughEngineersAreHired)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    ASSERT_NO_FATAL_FAILURE(Tap("MainPanel/Hud/Pub"));
    game().Wait(1);
    const auto levelOpen = [this] {
        const Engine::Node* root = game().PanelRoot("PubUpgradePanel");
        const Engine::Node* button = root ? root->Find("Window/Body/Upgrade") : nullptr;
        return button && button->activeInHierarchy();
    };
    std::string why;
    for (int hire = 0; hire < 12; ++hire) {
        ASSERT_NO_FATAL_FAILURE(Tap("RecruitPanel/Window/Body/Controls/PubUp"));
        game().Wait(1);
        ASSERT_THAT(game().Screens(), Contains("PubUpgradePanel"));
        if (levelOpen())
            break;
        ASSERT_NO_FATAL_FAILURE(Tap("PubUpgradePanel/Window/Close"));
        game().Wait(1);
        ASSERT_NO_FATAL_FAILURE(Tap("RecruitPanel/Window/Body/Controls/Recruit"));
        // The highlight runs over the cards before the hire lands and the controls come back.
        game().Wait(6);
    }
    ASSERT_TRUE(levelOpen()) << Text("PubUpgradePanel", "Window/Body/Missing");
    const std::string promised = Text("PubUpgradePanel", "Window/Body/Price/Next/Amount");
    const std::string price = Text("PubUpgradePanel", "Window/Body/Upgrade/Price/Amount");
    const auto [low, high] = ShownRange(price);
    ASSERT_GT(low, 0) << price;
    const Purse wallet = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap("PubUpgradePanel/Window/Body/Upgrade"));
    game().Tap("PubUpgradePanel/Window/Body/Upgrade", why);
    const Purse spent = Spent(wallet, Wallet());
    ASSERT_EQ(spent.size(), 1u) << testing::PrintToString(spent);
    EXPECT_GE(static_cast<double>(spent.begin()->second), low) << price;
    EXPECT_LT(static_cast<double>(spent.begin()->second), high) << price;
    game().Wait(1);
    if (game().PanelRoot("PubUpgradePanel")) {
        ASSERT_NO_FATAL_FAILURE(Tap("PubUpgradePanel/Window/Close"));
        game().Wait(1);
    }
    // The level screen now starts from what it promised.
    ASSERT_NO_FATAL_FAILURE(Tap("RecruitPanel/Window/Body/Controls/PubUp"));
    game().Wait(1);
    EXPECT_EQ(Text("PubUpgradePanel", "Window/Body/Price/Current"), promised);
    Leave();
}

// Hires in the pub bring engineers and their pieces; an engineer with the pieces for its next step is raised from the
// engineer list for the step's shown price, once, and uses up the step's pieces.
TEST_F(ScreenRulesTest, HiresBringPiecesAndAnEngineerWithEnoughIsRaisedForTheShownPrice)
{
    ASSERT_NO_FATAL_FAILURE(Start("rich"));
    // The pieces shown on an owned engineer's card, held and needed.
    const auto pieces = [](const Engine::Node& card) {
        const Engine::Node* count = card.Find("Pieces/Count");
        const Engine::Label* label = count ? count->GetComponent<Engine::Label>() : nullptr;
        const std::string text = label ? label->text() : std::string();
        const std::size_t slash = text.find('/');
        if (slash == std::string::npos)
            return std::pair(0, 0);
        return std::pair(std::stoi(text.substr(0, slash)), std::stoi(text.substr(slash + 1)));
    };
    const auto ready = [&]() -> const Engine::Node* {
        const Engine::Node* root = game().PanelRoot("EngineerPanel");
        const Engine::Node* cards = root ? root->Find("Window/Body/View/Content/Owned/Cards") : nullptr;
        if (!cards)
            return nullptr;
        for (const Engine::Node& cell : cards->children()) {
            const Engine::Node* card = cell.Find("EngineerRoot/Card");
            if (cell.activeInHierarchy() && card && pieces(*card).second > 0 &&
                pieces(*card).first >= pieces(*card).second)
                return card;
        }
        return nullptr;
    };
    std::string why;
    ASSERT_NO_FATAL_FAILURE(Tap("MainPanel/Hud/Pub"));
    game().Wait(1);
    for (int hire = 0; hire < 20; ++hire) {
        game().Tap("RecruitPanel/Window/Body/Controls/Recruit", why);
        game().Wait(6);
    }
    ASSERT_TRUE(game().LeaveScreens(why)) << why;
    ASSERT_NO_FATAL_FAILURE(Tap("MainPanel/Hud/Engineer"));
    game().Wait(1);
    const Engine::Node* card = ready();
    ASSERT_NE(card, nullptr) << "no engineer has the pieces for a step after twenty hires";
    const int held = pieces(*card).first;
    const int needed = pieces(*card).second;
    ASSERT_TRUE(game().ScrollTo(*card));
    ASSERT_TRUE(game().Tap(*card, why)) << why;
    game().Wait(1);
    ASSERT_THAT(game().Screens(), Contains("EngineerUpgradePanel"));
    const std::string level = Text("EngineerUpgradePanel", "Window/Body/Identity/Level/Value");
    EXPECT_EQ(Text("EngineerUpgradePanel", "Window/Body/Identity/Pieces/Bar/Count"),
              fmt::format("{}/{}", held, needed));
    const std::string price = Text("EngineerUpgradePanel", "Window/Body/Upgrade/Price/Amount");
    const auto [low, high] = ShownRange(price);
    ASSERT_GT(low, 0) << price;
    const Purse wallet = Wallet();
    ASSERT_NO_FATAL_FAILURE(Tap("EngineerUpgradePanel/Window/Body/Upgrade"));
    const Purse spent = Spent(wallet, Wallet());
    ASSERT_EQ(spent.size(), 1u) << testing::PrintToString(spent);
    EXPECT_GE(static_cast<double>(spent.begin()->second), low) << price;
    EXPECT_LT(static_cast<double>(spent.begin()->second), high) << price;
    game().Wait(1);
    EXPECT_EQ(Text("EngineerUpgradePanel", "Window/Body/Identity/Level/Value"), std::to_string(std::stoi(level) + 1));
    EXPECT_THAT(Text("EngineerUpgradePanel", "Window/Body/Identity/Pieces/Bar/Count"),
                testing::StartsWith(std::to_string(held - needed) + "/"));
    Leave();
}

// The developer pages have no button in the game; opened by their id they show, and close back to the yard.
TEST_F(ScreenRulesTest, TheDeveloperPagesOpenByIdAndCloseBackToTheYard)
{
    ASSERT_NO_FATAL_FAILURE(Start("poor"));
    Brell::UIModule::S().OpenPanel(Brell::UIID::GMPanel);
    game().Wait(1);
    ASSERT_THAT(game().Screens(), Contains("GMPanel"));
    EXPECT_THAT(game().Tappable(), testing::Not(Contains(HudSettings)));
    ASSERT_NO_FATAL_FAILURE(Tap("GMPanel/Window/Close"));
    game().Wait(1);
    EXPECT_THAT(game().Screens(), IsEmpty());
    EXPECT_THAT(game().Tappable(), Contains(HudSettings));
    EXPECT_THAT(game().errors(), IsEmpty());
}

// A screen that hides the HUD and turns its opening down (no building, no engineer to show) closes at once, and the
// HUD stays in sight.
TEST_F(ScreenRulesTest, AScreenThatTurnsItsOpeningDownLeavesTheHudShown)
{
    ASSERT_NO_FATAL_FAILURE(Start("poor"));
    for (const Brell::UIID screen :
         {Brell::UIID::BuildingUpgradePanel, Brell::UIID::EngineerSelectPanel, Brell::UIID::EngineerUpgradePanel}) {
        SCOPED_TRACE(Brell::UIIDName(screen));
        Brell::UIModule::S().OpenPanel(screen);
        game().Wait(1);
        EXPECT_THAT(game().Screens(), IsEmpty());
        EXPECT_THAT(game().Tappable(), Contains(HudSettings));
    }
    // Each says why in the log.
    EXPECT_EQ(game().errors().size(), 3u) << testing::PrintToString(game().errors());
}

} // namespace
