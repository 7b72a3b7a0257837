/*
 * Checks the piles of coins and gems that stand for money waiting at a building. Place builds a
 * building with the named piles, Pay changes the stored totals and sends the matching command, and
 * the money component turns the number of payments into pieces and the value into a bubble. A
 * player who steps onto a pile is credited and the stored totals go back to zero. Parking spaces
 * and the coins factory have separate components and property names, but are held to the same
 * rules.
 */
#include "engine/scene/Node.h"
#include "foundation/CommandID.h"
#include "foundation/scene/NodeHelper.h"
#include "logic/BuildingModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/ItemStackArea.h"
#include "world/buildings/MoneyAreas.h"
#include "world/support/BuildingWorld.h"

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

constexpr int Parking = 20;
// The only one of the three with a price to unlock: 10 ItemCash, which the locked test pays in
// full.
constexpr int LockedParking = 21;
constexpr int Mint = 22;

class MoneyPileTest : public Testing::BuildingWorld {
protected:
    void SetUp() override
    {
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "UnlockCost"},
                          {{Parking, "ParkingSpace", ""},
                           {LockedParking, "ParkingSpace", "ItemCash,10"},
                           {Mint, "CoinsFactory", ""}});
        AddItem("ItemCoins");
        AddItem("ItemGems");
        StartBuildings();
    }

    // A building with piles at those paths under its controller, each with its trigger.
    ObjectID Place(int uid, std::string_view script, const std::vector<std::pair<std::string, Vec3>>& piles)
    {
        auto& controller = PlaceController<BuildingController>(Vec3(0), [&](BuildingController& c) {
            Node& active = Node::Create("ActiveRoot", &c.node());
            Testing::SetField(c, "m_ActiveRoot", Base::Handle<Node>(active));
            for (const auto& [name, at] : piles) {
                Node& pileNode = TriggerAt(at, Vec3(2), &active);
                pileNode.SetName(name);
                // The grid holds 4 * 10 * 1 = 40 pieces, equal to the capacity given as the last
                // argument.
                pileNode.AddComponent<ItemStackArea>().InitInfo(Vec3(0.2f), {4, 10, 1}, 40);
            }
        });
        return MakeReady(controller, uid, script);
    }

    ItemStackArea* Pile(ObjectID building, std::string_view path)
    {
        return Helper::Find<ItemStackArea>(*GetStaticObject(kernel(), building), path);
    }

    void Pay(ObjectID parking, std::string_view count, std::string_view value, int payments, std::int64_t amount)
    {
        // The old count is read before it is overwritten, because the command carries it next to
        // the building's id.
        const int old = kernel().GetInt(parking, count);
        // Both numbers are new totals, not additions: going from 500 to 700 means that 200 more
        // was paid. The value is written before the count, and both before the command, so a
        // listener finds them up to date.
        kernel().SetInt64(parking, value, amount);
        kernel().SetInt(parking, count, payments);
        VarList args;
        args << parking << old;
        KernelExtend::CommandDynamic(kernel(),
                                     count == "AccumulateCoinsCount" ? CommandID::OnAccumulateCoinsCountChanged
                                                                     : CommandID::OnAccumulateGemsCountChanged,
                                     args);
    }
};

// Point001 is the coin pile and Point002 the gem pile.
const std::vector<std::pair<std::string, Vec3>> ParkingPiles{{"Point001", Vec3(5, 0, 0)}, {"Point002", Vec3(5, 0, 5)}};

TEST_F(MoneyPileTest, ARestoredParkingSpaceShowsItsPilesAtOnce)
{
    const ObjectID parking = Place(Parking, "ParkingSpace", ParkingPiles);
    // Set before the component is added, as for a building that already had money waiting.
    kernel().SetInt(parking, "AccumulateCoinsCount", 3);
    kernel().SetInt64(parking, "AccumulateCoinsValue", 500);
    kernel().AddComponent<GOCParkingMoneyArea>(parking);
    ItemStackArea* coins = Pile(parking, "ActiveRoot/Point001");
    // Each payment shows as 8 pieces, so 3 payments give 24.
    ASSERT_EQ(coins->count(), 24);
    EXPECT_TRUE(Testing::IsNear(coins->GetItemAt(23)->localPosition(), coins->GetLocalPos(23))) << "no jump";
    EXPECT_EQ(m_Bubbles.shown["count " + parking.ToString() + " 1"], "ItemCoins 500");
    EXPECT_FALSE(m_Bubbles.IsShown("count " + parking.ToString() + " 2")) << "no gems waiting";

    Pay(parking, "AccumulateCoinsCount", "AccumulateCoinsValue", 4, 700);
    ASSERT_EQ(coins->count(), 32);
    // Index 24 is the first piece of the fourth payment. No frame has run since, so it is still at
    // its starting point.
    EXPECT_TRUE(Testing::IsNear(coins->GetItemAt(24)->position(), Vec3(0))) << "the new ones jump from the building";
    EXPECT_EQ(m_Bubbles.shown["count " + parking.ToString() + " 1"], "ItemCoins 700");
    Pay(parking, "AccumulateCoinsCount", "AccumulateCoinsValue", 9, 900);
    // 9 payments would be 72 pieces; the pile stops at 40.
    EXPECT_EQ(coins->count(), 40) << "at most the pile's capacity";
}

TEST_F(MoneyPileTest, WalkingOntoEitherPileCollectsCoinsAndGems)
{
    const ObjectID parking = Place(Parking, "ParkingSpace", ParkingPiles);
    kernel().AddComponent<GOCParkingMoneyArea>(parking);
    Pay(parking, "AccumulateCoinsCount", "AccumulateCoinsValue", 2, 300);
    Pay(parking, "AccumulateGemsCount", "AccumulateGemsValue", 1, 7);
    AddPlayer(Vec3(30, 0, 0));
    RunFrames(2);
    // This is the gem pile, yet the coins lying at the other one must be collected too.
    MovePlayer(Vec3(5, 0, 5));
    RunFrames(1);
    EXPECT_EQ(Balance("ItemCoins"), 300);
    EXPECT_EQ(Balance("ItemGems"), 7);
    EXPECT_EQ(kernel().GetInt(parking, "AccumulateCoinsCount"), 0);
    EXPECT_EQ(kernel().GetInt64(parking, "AccumulateGemsValue"), 0);
    EXPECT_EQ(Pile(parking, "ActiveRoot/Point001")->count(), 0) << "the coins fly to the player";
    // Time for the pieces to arrive; then there is one popup for coins and one for gems.
    RunSeconds(1);
    EXPECT_EQ(m_Bubbles.popups.size(), 2u);

    // The player has to leave first, so that reaching the coin pile is a new entry.
    MovePlayer(Vec3(30, 0, 0));
    RunFrames(2);
    MovePlayer(Vec3(5, 0, 0));
    RunFrames(2);
    EXPECT_EQ(Balance("ItemCoins"), 300) << "nothing is paid twice";
}

TEST_F(MoneyPileTest, ALockedBuildingShowsNoBubble)
{
    const ObjectID parking = Place(LockedParking, "ParkingSpace", ParkingPiles);
    kernel().SetInt(parking, "AccumulateCoinsCount", 1);
    kernel().SetInt64(parking, "AccumulateCoinsValue", 100);
    kernel().AddComponent<GOCParkingMoneyArea>(parking);
    EXPECT_FALSE(m_Bubbles.IsShown("count " + parking.ToString() + " 1"));

    BuildingModule::S().AddUnlockNeedValue(LockedParking, "ItemCash", 10);
    VarList args;
    args << parking;
    // Paying the price is followed by the unlock command, sent here by the test, and the bubble
    // must show at once.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, args);
    EXPECT_TRUE(m_Bubbles.IsShown("count " + parking.ToString() + " 1"));
}

TEST_F(MoneyPileTest, AMissingPileIsLoggedAndTheOtherStillWorks)
{
    const ObjectID parking = Place(Parking, "ParkingSpace", {{"Point001", Vec3(5, 0, 0)}});
    kernel().AddComponent<GOCParkingMoneyArea>(parking);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>{"GOCParkingMoneyArea:OnAwake gems root is not exist!"});
    m_Log.Clear();
    Pay(parking, "AccumulateCoinsCount", "AccumulateCoinsValue", 1, 50);
    // There is no pile to show these gems on; paying them must leave the coin pile as it is.
    Pay(parking, "AccumulateGemsCount", "AccumulateGemsValue", 1, 5);
    EXPECT_EQ(Pile(parking, "ActiveRoot/Point001")->count(), 8);
}

TEST_F(MoneyPileTest, TheCoinsFactoryPileIsCollectedWithoutAnotherOutputStep)
{
    const ObjectID mint = Place(Mint, "CoinsFactory", {{"CurrencyArea", Vec3(5, 0, 0)}});
    kernel().SetInt(mint, "CoinOutNumberTimes", 2);
    kernel().SetInt64(mint, "CurCoinOutput", 80);
    kernel().AddComponent<GOCCoinsFactoryMoneyArea>(mint);
    // Here one output step shows as 5 pieces, so 2 steps give 10, unlike the 8 for each parking
    // payment.
    EXPECT_EQ(Pile(mint, "ActiveRoot/CurrencyArea")->count(), 10);
    EXPECT_TRUE(m_Bubbles.IsShown("count " + mint.ToString() + " 1"));

    int steps = 0;
    // Added after the starting numbers are set, so it counts only commands sent during the
    // collection. The count must drop to zero without one, or emptying the pile would pass for
    // another output step.
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnCoinOutNumberTimesChanged,
                                    [&steps](ObjectID, ObjectID, const IVarList&) { ++steps; });
    AddPlayer(Vec3(5, 0, 0));
    RunFrames(1);
    EXPECT_EQ(Balance("ItemCoins"), 80);
    EXPECT_EQ(kernel().GetInt(mint, "CoinOutNumberTimes"), 0);
    EXPECT_EQ(kernel().GetInt64(mint, "CurCoinOutput"), 0);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(m_Bubbles.IsShown("count " + mint.ToString() + " 1"));
    EXPECT_EQ(Pile(mint, "ActiveRoot/CurrencyArea")->count(), 0);
}

} // namespace
} // namespace Brell
