/*
 * Checks how a building is paid open by a player who stands in its lock area, and what its
 * controller shows before and after. Start loads the building rows and models and must come first;
 * Place then puts a controller into the world and ties it to a row by uid. From there a test
 * drives the player, the balances or the commands, runs frames, and reads the paid amounts, the
 * icon texts and the active state of the two roots. Two tests at the end need no world: one covers
 * icon texts, the other the registration of the world's classes.
 */
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "foundation/CommandID.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"
#include "world/WorldRegistration.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/BuildingLockItem.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/GOCBuildingLock.h"
#include "world/support/BuildingWorld.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

// Uids of the rows that Start loads. House has a simple cost, Shed waits for House and costs
// nothing, Mansion asks for two currencies, and Cabin and Barn have a second star model, which
// exists only for Barn.
constexpr int Home = 3;
constexpr int House = 10;
constexpr int Shed = 11;
constexpr int Mansion = 12;
constexpr int Cabin = 13;
constexpr int Barn = 14;

class BuildingTest : public Testing::BuildingWorld {
protected:
    void Start(bool withIcons = true)
    {
        // Costs are item and amount pairs split by semicolons. The model names are split the same
        // way and picked by star level: level 0 of Cabin gives Pre_House_0, level 1 gives
        // Pre_Gone, for which no model is added below.
        Testing::LoadRows(TDBuildingTable::metaData(),
                          {"UID", "Script", "PreBuildingUID", "UnlockCost", "StarPrefabNames"},
                          {{Home, "Home", 0, "", "Pre_House_0"},
                           {House, "Factory", 0, "ItemCash,100", "Pre_House_0"},
                           {Shed, "Factory", House, "", "Pre_House_0"},
                           {Mansion, "Factory", 0, "ItemCash,1000000;ItemCoins,1000", "Pre_House_0"},
                           {Cabin, "Factory", 0, "", "Pre_House_0;Pre_Gone"},
                           {Barn, "Factory", 0, "", "Pre_House_0;Pre_House_1"}});
        AddModel("Pre_House_0");
        AddModel("Pre_House_1");
        Node& frame = AddModel("Pre_LockFrame");
        auto& box = frame.AddComponent<Engine::BoxCollider>();
        box.SetTrigger(true);
        frame.AddComponent<BuildingTrigger>().SetTrigger(&box);
        if (withIcons) {
            // Three icons are enough, since the longest cost in the table, the Mansion's, names
            // two currencies.
            Node& icons = AddModel("Pre_UnlockNeedItems");
            for (int i = 0; i < 3; ++i)
                Node::Create("Icon", &icons).AddComponent<BuildingLockItem>();
        }
        StartBuildings();
    }

    // The roots and the lock area are set in the callback, before MakeReady ties the controller to
    // its uid. The rows for the uid must already be loaded by Start.
    ModelBuildingController& Place(int uid, Vec3 at = Vec3(0))
    {
        auto& controller = PlaceController<ModelBuildingController>(at, [](ModelBuildingController& c) {
            Testing::SetField(c, "m_LockRoot", Base::Handle<Node>(Node::Create("LockRoot", &c.node())));
            Testing::SetField(c, "m_ActiveRoot", Base::Handle<Node>(Node::Create("ActiveRoot", &c.node())));
            Testing::SetField(c, "m_LockArea", Engine::Rect{0, 0, 4, 4});
        });
        MakeReady(controller, uid, "Factory");
        return controller;
    }

    // Null both for a building that needs no payment and for one that has been paid open, so tests
    // use it to see whether a lock is still there.
    GOCBuildingLock* Lock(int uid)
    {
        return kernel().GetComponent<GOCBuildingLock>(BuildingModule::GetBuildingObject(uid));
    }
    // Inactive icons are counted too, so an index keeps its meaning when icons are hidden; an
    // index past the end gives an empty text. Icons follow the order of the cost, so index 1 of
    // the Mansion is ItemCoins.
    std::string IconText(const ModelBuildingController& controller, int index)
    {
        const auto items = controller.lockRoot()->GetComponentsInChildren<BuildingLockItem>(Engine::Inactive::Include);
        return index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)]->text() : "";
    }
    // Counts up from 0 to the cost, whereas the icon counts down: with 2 of 100 paid it reads 98.
    std::int32_t Paid(int uid, std::string_view item)
    {
        return BuildingModule::S().GetUnlockNeedCurrentValue(uid, item);
    }
};

// A frame pays a share of what is still owed, rounded up: 100 x 0.014 = 1.4 gives 2. Rounding up
// also makes the last small remainders reach exactly 100.
TEST_F(BuildingTest, StandingStillInTheAreaPaysTheBuildingOpen)
{
    Start();
    DataBaseModule::S().AddCurrency("ItemCash", 1000000, "Normal");
    ModelBuildingController& house = Place(House);
    ASSERT_TRUE(RunUntil([this] { return Lock(House) != nullptr; }, 1));
    RunFrames(3);
    EXPECT_TRUE(house.lockRoot()->activeSelf());
    EXPECT_FALSE(house.activeRoot()->activeSelf());
    EXPECT_EQ(IconText(house, 0), "100");

    int unlocks = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnBuildingUnlock,
                                    [&unlocks](ObjectID, ObjectID, const IVarList&) { ++unlocks; });
    AddPlayer(Vec3(0));
    RunFrames(1);
    EXPECT_EQ(Paid(House, "ItemCash"), 2) << "ceil(100 x 0.014)";
    EXPECT_EQ(IconText(house, 0), "98");

    ASSERT_TRUE(RunUntil([this] { return Paid(House, "ItemCash") == 100; }, 5));
    EXPECT_EQ(Balance("ItemCash"), 1000000 - 100) << "exactly the cost, no more";
    EXPECT_EQ(unlocks, 0) << "the icons shrink first";
    // The command comes only some frames after the last payment; the further second below makes
    // sure it is not sent again.
    ASSERT_TRUE(RunUntil([&] { return unlocks == 1; }, 1));
    RunFrames(2);
    EXPECT_EQ(Lock(House), nullptr);
    EXPECT_FALSE(house.lockRoot()->activeSelf());
    EXPECT_TRUE(house.activeRoot()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return house.buildingModel() != nullptr; }, 2)) << "the star-level model loads";
    RunSeconds(1);
    EXPECT_EQ(unlocks, 1);
}

// Standing in the area is not enough while the player walks. After the return the share is taken
// from the remainder: had 7 been paid, the next frame would pay ceil(93 x 0.014) = 2.
TEST_F(BuildingTest, AWalkingPlayerPaysNothingAndLeavingKeepsWhatWasPaid)
{
    Start();
    DataBaseModule::S().AddCurrency("ItemCash", 1000000, "Normal");
    Place(House);
    RunFrames(3);
    const ObjectID player = AddPlayer(Vec3(0));
    SetWalking(player, true);
    RunFrames(10);
    EXPECT_EQ(Paid(House, "ItemCash"), 0);

    SetWalking(player, false);
    RunFrames(3);
    const std::int32_t paid = Paid(House, "ItemCash");
    EXPECT_GT(paid, 0);
    MovePlayer(Vec3(20, 0, 0));
    RunFrames(5);
    EXPECT_EQ(Paid(House, "ItemCash"), paid);
    MovePlayer(Vec3(0));
    RunFrames(1);
    EXPECT_EQ(Paid(House, "ItemCash") - paid, static_cast<int>(std::ceil((100 - paid) * 0.014f)))
        << "the rate starts again from 0.01";
}

// The share is taken from what the player can give, so 3 coins against a cost of 1000 count as 3,
// and 3 x 0.018 = 0.054 is rounded up to 1. The coins run out at 3 paid while the cash goes on to
// its full 1,000,000, which leaves half of the 2,000,000.
TEST_F(BuildingTest, SmallBalancesPayAtLeastOneAndLargeAmountsAreCutToWholeNumbers)
{
    Start();
    DataBaseModule::S().AddCurrency("ItemCash", 2000000, "Normal");
    DataBaseModule::S().AddCurrency("ItemCoins", 3, "Normal");
    ModelBuildingController& mansion = Place(Mansion);
    RunFrames(3);
    AddPlayer(Vec3(0));
    RunFrames(1);
    EXPECT_EQ(Paid(Mansion, "ItemCash"), 14000) << "1,000,000 x 0.014";
    EXPECT_EQ(Paid(Mansion, "ItemCoins"), 1) << "ceil(3 x 0.018)";
    EXPECT_EQ(IconText(mansion, 1), "999");
    ASSERT_TRUE(RunUntil([this] { return Balance("ItemCoins") == 0; }, 2));
    RunSeconds(2);
    EXPECT_EQ(Paid(Mansion, "ItemCoins"), 3);
    EXPECT_EQ(Paid(Mansion, "ItemCash"), 1000000);
    EXPECT_EQ(Balance("ItemCash"), 1000000);
    EXPECT_NE(Lock(Mansion), nullptr) << "the coins are still owed";
}

// The absent icon model is logged as an error, which is expected here, so the log is cleared
// before the payment begins. The balance drops from 500 to 400, the cost and no more.
TEST_F(BuildingTest, WithoutItsIconsTheAreaStillTakesThePaymentAndUnlocks)
{
    Start(false);
    DataBaseModule::S().AddCurrency("ItemCash", 500, "Normal");
    ModelBuildingController& house = Place(House);
    RunFrames(3);
    EXPECT_FALSE(m_Log.errors().empty());
    m_Log.Clear();
    AddPlayer(Vec3(0));
    ASSERT_TRUE(RunUntil([this] { return Lock(House) == nullptr; }, 5));
    RunFrames(2);
    EXPECT_EQ(Paid(House, "ItemCash"), 100);
    EXPECT_EQ(Balance("ItemCash"), 400);
    EXPECT_TRUE(house.activeRoot()->activeSelf());
}

TEST_F(BuildingTest, AnUnlockRefreshesTheBuildingAndThoseThatWaitForIt)
{
    Start();
    ModelBuildingController& house = Place(House);
    ModelBuildingController& shed = Place(Shed, Vec3(20, 0, 0));
    RunFrames(2);
    EXPECT_FALSE(shed.activeRoot()->activeSelf()) << "its pre-building is locked";
    EXPECT_FALSE(shed.lockRoot()->activeSelf());
    EXPECT_EQ(Lock(Shed), nullptr) << "a building without a cost gets no area";

    // The whole cost is booked directly and the command sent by hand, so neither a player nor the
    // shrinking icons take part. No frame runs before the checks: both roots switch while the
    // command is being handled, although it names only House.
    BuildingModule::S().AddUnlockNeedValue(House, "ItemCash", 100);
    VarList args;
    args << BuildingModule::GetBuildingObject(House);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, args);
    EXPECT_TRUE(house.activeRoot()->activeSelf());
    EXPECT_TRUE(shed.activeRoot()->activeSelf());
}

TEST_F(BuildingTest, ARefreshWhoseModelDoesNotLoadLeavesTheActiveRootEmpty)
{
    Start();
    ModelBuildingController& cabin = Place(Cabin);
    ASSERT_TRUE(RunUntil([&] { return cabin.buildingModel() != nullptr; }, 2));
    EXPECT_EQ(cabin.activeRoot()->childCount(), 1);

    const ObjectID building = BuildingModule::GetBuildingObject(Cabin);
    // Level 1 picks Pre_Gone, the second name in Cabin's row. The unlock command then serves only
    // to make the controller refresh.
    kernel().SetInt(building, "StarLevel", 1);
    VarList args;
    args << building;
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, args);
    RunSeconds(1);
    m_Log.Clear();
    EXPECT_EQ(cabin.buildingModel(), nullptr) << "the star's model is not in the package";
    EXPECT_EQ(cabin.activeRoot()->childCount(), 0) << "the old star's model is gone too";
}

// A building that is no factory keeps the model it was refreshed with when only its star changes; its next refresh
// (a launch, its unlock) shows the new star.
TEST_F(BuildingTest, AStarChangeAloneKeepsTheModelUntilTheNextRefresh)
{
    Start();
    ModelBuildingController& barn = Place(Barn);
    ASSERT_TRUE(RunUntil([&] { return barn.buildingModel() != nullptr; }, 2));
    const Node* shown = barn.buildingModel();

    kernel().SetInt(BuildingModule::GetBuildingObject(Barn), "StarLevel", 1);
    RunSeconds(0.5);
    EXPECT_EQ(barn.buildingModel(), shown);
    EXPECT_EQ(shown->name(), "Pre_House_0");

    barn.RefreshBuilding();
    // The name is compared as well as the pointer, because the model may be missing or still the
    // old one while the new one loads.
    ASSERT_TRUE(RunUntil([&] { return barn.buildingModel() && barn.buildingModel()->name() == "Pre_House_1"; }, 2))
        << "the barn still shows " << (barn.buildingModel() ? barn.buildingModel()->name() : "nothing");
    EXPECT_THAT(m_Log.errors(), testing::IsEmpty());
}

// Nothing pops up for an amount of 0, nor for House, whose object is not the one the placed
// controller belongs to. Only the third call meets both conditions.
TEST_F(BuildingTest, TheAutomaticCashPopsUpOnlyOverItsOwnBuilding)
{
    Start();
    Place(Home);
    const auto popup = [this](ObjectID building, std::int64_t amount) {
        VarList args;
        args << building << amount;
        KernelExtend::CommandDynamic(kernel(), CommandID::OnPlayAutoOutputCashAnim, args);
    };
    popup(BuildingModule::GetBuildingObject(Home), 0);
    popup(BuildingModule::GetBuildingObject(House), 50);
    EXPECT_TRUE(m_Bubbles.popups.empty());
    popup(BuildingModule::GetBuildingObject(Home), 50);
    ASSERT_EQ(m_Bubbles.popups.size(), 1u);
    EXPECT_EQ(m_Bubbles.popups[0].itemID, "ItemCash");
}

// Zero and negative amounts share the green text, and 1500 is shortened where 999 is not.
TEST(BuildingLockItemTest, ThePaidIconReadsAGreenZero)
{
    Engine::Node& node = Engine::Node::Create("Icon");
    auto& icon = node.AddComponent<BuildingLockItem>();
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "<color=green>0</color>"}, {-5, "<color=green>0</color>"}, {999, "999"}, {1500, "1.5K"}};
    for (const auto& [count, text] : cases) {
        icon.SetItemNum(count);
        EXPECT_EQ(icon.text(), text) << count;
    }
}

} // namespace
} // namespace Brell

namespace Brell {
namespace {

// The engine's classes go into the registry before the world's. Four names are looked up as
// samples, and linking has to fill both optional money areas.
TEST(WorldRegistrationTest, EveryClassOfTheWorldHasAName)
{
    Engine::Registry registry;
    Engine::RegisterEngine(registry);
    ASSERT_NO_THROW(RegisterWorld(registry));
    for (const char* name : {"StoreMono", "FactoryBuildingController", "TrashCanEntity", "CashBoxController"})
        EXPECT_NE(registry.components.Find(name), nullptr) << name;

    WorldComponents components;
    LinkWorldComponents(components);
    EXPECT_TRUE(components.parkingMoneyArea.has_value());
    EXPECT_TRUE(components.coinsFactoryMoneyArea.has_value());
}

} // namespace
} // namespace Brell
