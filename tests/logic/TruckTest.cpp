/*
 * Checks the truck module against a fake yard: how trucks are created, which goods and prices they
 * get, how they park, load, pay and leave, and how saved trucks return. Tables are filled in
 * SetUp, then Start loads the truck chances, starts the modules and registers the trade center
 * whose effects set the order price. No truck behaviour runs here, so the tests set TruckState
 * themselves and call the module's arrival and departure methods in its place. Results are read
 * from kernel properties, the goods record and the call strings kept by the outlets.
 */
#include "logic/support/YardWorld.h"

#include "engine/core/Random.h"
#include "kernel/IKernel.h"
#include "logic/RoleModule.h"
#include "logic/TruckModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"

#include <map>

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;

namespace {

constexpr int TradeCenterUID = 30;
constexpr int SpaceUID = 40;

class TruckTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "PrefabName"},
                 {{"Truck_1", 5, "Pre_Truck"}, {"Super_1", 6, "Pre_SuperTruck"}});
        // Against the default budget of 1000, Board and Chair are the goods an order can hold. Log
        // is not shippable, Free has no price, and one Gold at 2000 already costs more than the
        // budget.
        LoadRows(
            TDItemTable::metaData(), {"ConfigID", "IsShip", "Price"},
            {{"Board", true, 30}, {"Chair", true, 100}, {"Log", false, 5}, {"Free", true, 0}, {"Gold", true, 2000}});
        // OutStoreItem ties a factory to the good it makes, so adding building 11 is what brings
        // Board into the draw.
        LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "OutStoreItem"},
                 {{11, "Factory", "Board"},
                  {12, "Factory", "Chair"},
                  {13, "Factory", "Log"},
                  {14, "Factory", "Free"},
                  {15, "Factory", "Gold"}});
    }

    // Kept apart from SetUp so that a test can choose the chances before the modules start. Kinds
    // are separated by "|", and each reads chance;gems;budget, with chance and budget in
    // ten-thousandths: "300;50;20000" is a 3% chance, 50 gems and twice the base budget.
    void Start(std::string_view bigTruckChance = "")
    {
        LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"BigTruckChance", std::string(bigTruckChance)}});
        m_Trucks = Make<TruckModule>();
        StartYard({Make<RoleModule>(), m_Trucks});
        m_TradeCenter = AddBuilding(TradeCenterUID, "ForkliftFactory");
        // Has to follow AddBuilding, because the effects are keyed by m_TradeCenter, which is
        // unset until then.
        SetPrice(1000, 0);
    }
    // The bonus is in ten-thousandths on top of the base: 120 with a bonus of 2500 gives 150.
    void SetPrice(float base, float bonus)
    {
        m_Yard->effects[{m_TradeCenter, PropType::TruckCoinOrderPrice}] = base;
        m_Yard->effects[{m_TradeCenter, PropType::TruckCoinOrderPriceBouns}] = bonus;
    }
    // Makes a bay the trucks can use: the building itself, its entry among the outlets' parking
    // spaces and the point where a truck stops. The uid doubles as the x coordinate, so bays with
    // different uids do not overlap.
    ObjectID AddSpace(int uid = SpaceUID)
    {
        const ObjectID space = AddBuilding(uid, "ParkingSpace");
        m_Outlets.parkingSpaces.push_back(space);
        m_Outlets.stopPoints[space] = {Engine::Vec3(float(uid), 0, 0), 90};
        return space;
    }
    // Gives the truck its model, as the avatar module does.
    void GiveModel(ObjectID truck)
    {
        // The entity is registered before the command, so that handlers of OnAvatarGenerate
        // already find a model to move.
        m_Outlets.truckEntities.insert(truck);
        KernelExtend::Command(kernel(), truck, CommandID::OnAvatarGenerate);
    }
    void SetState(ObjectID truck, TruckState state) { kernel().SetInt(truck, "TruckState", static_cast<int>(state)); }
    TruckState state(ObjectID truck) { return static_cast<TruckState>(kernel().GetInt(truck, "TruckState")); }
    // Fills the truck's order by hand.
    void Order(ObjectID truck, const std::vector<std::pair<std::string, int>>& goods)
    {
        const RecordPtr record = kernel().FindRecord(truck, TruckModule::TRUCK_GOODS_REC);
        ASSERT_TRUE(record);
        record->Clear();
        for (const auto& [item, need] : goods)
            record->AddRow(VarList{item, 0, need});
    }
    // Matches the whole recorded text, so a call has to be spelled with its arguments, as in "Hide
    // [2-1]".
    bool Called(const std::string& call) { return std::ranges::find(m_Outlets.calls, call) != m_Outlets.calls.end(); }

    TruckModule* m_Trucks = nullptr;
    ObjectID m_TradeCenter;
};

// Trucks have 2 as the first part of their id and count from 1 in the second, up to 10.
const ObjectID Truck1(2, 1);

TEST_F(TruckTest, TenTrucksComeOnceTheForkliftFactoryWorks)
{
    Start();
    // The broadcast alone must not create trucks while the trade center is inactive; the later
    // unlock command then has to do it.
    m_Yard->activated.erase(m_TradeCenter);
    Broadcast(CommandID::OnCreateAllStaticObjectFinish);
    EXPECT_FALSE(kernel().Exists(Truck1));

    m_Yard->activated.insert(m_TradeCenter);
    KernelExtend::Command(kernel(), m_TradeCenter, CommandID::OnBuildingUnlock);
    EXPECT_EQ(m_Trucks->truckList().size(), 10u);
    EXPECT_FALSE(kernel().Exists(ObjectID(2, 11)));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(state(ObjectID(2, n)), TruckState::Enter);
        EXPECT_EQ(kernel().GetInt(ObjectID(2, n), "WaitPos"), n - 1);
    }
    EXPECT_TRUE(Called("Hide [2-1]"));
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

// Chances are out of 10000: 300 gives 0.03, 100 gives 0.01, and the remaining 9600 give type 0,
// the normal truck.
TEST_F(TruckTest, TheKindOfTruckFollowsTheChancesAndTheRestAreNormal)
{
    Start("300;50;20000|100;200;50000");
    ASSERT_EQ(m_Trucks->GetTruckDataList().size(), 2u);
    // Index 7 lies far beyond the two configured kinds and still yields an entry, here the one
    // with 200 gems.
    EXPECT_EQ(m_Trucks->SafeGetTruckData(7)->gems, 200);
    // A fixed seed makes the run repeatable. The tolerances are about four standard deviations
    // wide at 20000 draws, so another seed or a changed order of draws should seldom break them.
    Engine::Random::Seed(3);
    std::map<int, int> drawn;
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i)
        ++drawn[m_Trucks->RandomTruckType()];
    EXPECT_NEAR(drawn[1] / double(Draws), 0.03, 0.005);
    EXPECT_NEAR(drawn[2] / double(Draws), 0.01, 0.003);
    EXPECT_NEAR(drawn[0] / double(Draws), 0.96, 0.006);
}

TEST_F(TruckTest, TheGoodsDrawFollowsWhatWaitsInTheStoresWithinTheBudget)
{
    Start();
    for (int uid : {11, 12, 13, 14, 15})
        AddBuilding(uid, "Factory");
    // With 30 Boards and 10 Chairs waiting, the expected shares are 30/40 = 0.75 and 10/40 = 0.25.
    // Free and Gold have 500 each, so they would dominate the draw if the price checks let them
    // through.
    m_Yard->outputItems[BuildingObjectOf(11)] = 30;
    m_Yard->outputItems[BuildingObjectOf(12)] = 10;
    m_Yard->outputItems[BuildingObjectOf(14)] = 500;
    m_Yard->outputItems[BuildingObjectOf(15)] = 500;
    kernel().CreateObject(Truck1, "TruckNpc");
    Engine::Random::Seed(5);
    std::map<std::string, int> drawn;
    constexpr int Draws = 4000;
    for (int i = 0; i < Draws; ++i) {
        m_Trucks->RandomTruckGoods(Truck1, 0);
        const RecordPtr record = kernel().FindRecord(Truck1, TruckModule::TRUCK_GOODS_REC);
        // One row after every call also shows that a new draw replaces the previous order instead
        // of adding to it.
        ASSERT_TRUE(record && record->rowCount() == 1);
        ++drawn[record->GetString(0, TruckGoodsRecCol::ItemID)];
    }
    EXPECT_NEAR(drawn["Board"] / double(Draws), 0.75, 0.025);
    EXPECT_NEAR(drawn["Chair"] / double(Draws), 0.25, 0.025);
    // Reading the map with [] above inserts a missing key, so the size is at least 2 by now and a
    // third good is what would raise it.
    EXPECT_EQ(drawn.size(), 2u) << "no unshippable, priceless or too dear good";
}

TEST_F(TruckTest, TheQuantitiesMakeTheOrderWorthAtLeastTheBudget)
{
    Start();
    AddBuilding(11, "Factory");
    kernel().CreateObject(Truck1, "TruckNpc");
    m_Trucks->RandomTruckGoods(Truck1, 0);
    const RecordPtr record = kernel().FindRecord(Truck1, TruckModule::TRUCK_GOODS_REC);
    ASSERT_TRUE(record && record->rowCount() == 1);
    // The count is rounded up: 1000 / 30 is 33.3, so 34 Boards are ordered, worth 1020.
    EXPECT_EQ(record->GetInt(0, TruckGoodsRecCol::NeedNum), 34);
    EXPECT_EQ(record->GetInt(0, TruckGoodsRecCol::CurNum), 0);

    // A huge budget takes no round per five units.
    SetPrice(2'000'000'000, 0);
    m_Trucks->RandomTruckGoods(Truck1, 0);
    ASSERT_EQ(record->rowCount(), 1);
    // Rounded up from 66,666,666.7. The budget of 2,000,000,000 is exactly representable as a
    // float, so the expected count does not suffer from rounding of the price.
    EXPECT_EQ(record->GetInt(0, TruckGoodsRecCol::NeedNum), 66'666'667);

    // A budget of zero gives an order without rows. The record pointer taken earlier stays usable
    // because redrawing refills the same record.
    SetPrice(0, 0);
    m_Trucks->RandomTruckGoods(Truck1, 0);
    EXPECT_EQ(record->rowCount(), 0);
}

TEST_F(TruckTest, TheOrderPriceAddsTheBonusesOfTheTradeCenterAndThePlayerWithoutOverflow)
{
    Start();
    SetPrice(120, 2500);
    EXPECT_EQ(m_Trucks->GetTruckOrderPrice(), 150);
    // The result, 2,000,000,000 * 1.5, is above the 32-bit signed limit of 2,147,483,647, so the
    // price has to be computed and returned in a wider type. The base price leaves the bonus out.
    SetPrice(2'000'000'000, 5000);
    EXPECT_EQ(m_Trucks->GetTruckOrderPrice(), 3'000'000'000);
    EXPECT_EQ(m_Trucks->GetTruckOrderBasePrice(), 2'000'000'000);

    // The player's share of the bonus comes from its role, not from a building.
    LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "UpgradeGroupId"}, {{"MainPlayer_001", 1, 1}});
    LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level", "Props"}, {{1, 1, 1, 1, "1014,2500"}});
    // A decoy: the player's role UID is 1 as well, and if the bonus were looked up as a building
    // effect under that number, 90000 would raise the price of 120 to at least 1200 instead of
    // 150.
    m_Yard->effects[{BuildingObjectOf(1), PropType::TruckCoinOrderPriceBouns}] = 90000;
    AddMainPlayer();
    SetPrice(120, 0);
    EXPECT_EQ(m_Trucks->GetTruckOrderPrice(), 150);
}

TEST_F(TruckTest, ASpecialTruckPaysGemsAndOrdersTwoGoodsWithItsOwnBudget)
{
    // A chance of 10000 makes every draw special, so RandomTruckType needs no seed here. The
    // budget is 1000 * 20000 / 10000 = 2000, the lower bound checked at the end.
    Start("10000;5;20000");
    // Two factories with different goods are needed for an order of two rows.
    for (int uid : {11, 12})
        AddBuilding(uid, "Factory");
    kernel().CreateObject(Truck1, "TruckNpc");
    kernel().SetInt(Truck1, "TruckType", m_Trucks->RandomTruckType());
    m_Trucks->RandomTruckGoods(Truck1, 1);

    EXPECT_EQ(m_Trucks->GetGoodsPrice(Truck1), (ItemGroup{"ItemGems", 5}));
    std::vector<ItemGroup> goods;
    m_Trucks->GetTruckNeedItems(Truck1, goods);
    ASSERT_EQ(goods.size(), 2u);
    std::int64_t value = 0;
    for (const ItemGroup& good : goods)
        value += good.count * TDItemTable::GetData(good.itemID)->price();
    EXPECT_GE(value, 2000);
}

TEST_F(TruckTest, ARestoredSpecialTruckWithoutConfiguredKindsPaysAndOrdersAsANormalOne)
{
    Start();
    AddBuilding(11, "Factory");
    kernel().CreateObject(Truck1, "TruckNpc");
    // The stored type survives on the truck although no matching kind is there to look up. Price
    // and order size must then fall back to 1000 coins and a single good.
    kernel().SetInt(Truck1, "TruckType", 2);
    m_Trucks->RandomTruckGoods(Truck1, 2);
    EXPECT_EQ(m_Trucks->GetGoodsPrice(Truck1), (ItemGroup{"ItemCoins", 1000}));
    EXPECT_EQ(kernel().FindRecord(Truck1, TruckModule::TRUCK_GOODS_REC)->rowCount(), 1);
}

// Starts each test with one Board factory, one bay, the trucks and a player, all at default
// prices.
class ParkedTruckTest : public TruckTest {
protected:
    void SetUp() override
    {
        TruckTest::SetUp();
        Start();
        AddBuilding(11, "Factory");
        // The factory and the bay are added before the broadcast that creates the trucks, so both
        // are already in place when orders are drawn.
        m_Space = AddSpace();
        Broadcast(CommandID::OnCreateAllStaticObjectFinish);
        m_Player = AddMainPlayer();
    }

    // Brings truck 1 from the entry to its bay, as its behaviour would.
    void Park()
    {
        GiveModel(Truck1);
        // The move to the waiting place is not expected at once after the model appears; the test
        // allows 2.1 seconds for it.
        RunSeconds(2.1);
        ASSERT_TRUE(Called("MoveToWait [2-1]"));
        SetState(Truck1, TruckState::Wait);
        // Reports the arrival, upon which the module assigns the bay. The truck counts as the
        // bay's parked truck from ToPark on, so the bay is taken while it is still driving in.
        m_Trucks->OnReachWaitPos();
        ASSERT_EQ(state(Truck1), TruckState::ToPark);
        ASSERT_EQ(m_Trucks->GetParkedTruck(m_Space), Truck1);
        ASSERT_TRUE(Called("MoveToPark [2-1]"));
        SetState(Truck1, TruckState::Parked);
    }
    void Land()
    {
        // The list is swapped out before the callbacks run, so a landing that starts another
        // flight cannot change the vector being walked.
        for (auto& landed : std::exchange(m_Outlets.flights, {}))
            landed();
    }

    ObjectID m_Space;
    ObjectID m_Player;
};

TEST_F(ParkedTruckTest, AParkedTruckLoadedFromTheBagPaysOntoItsSpaceLeavesAndComesBackWithANewOrder)
{
    Park();
    Order(Truck1, {{"Board", 2}});
    // Items are taken from the back of the bag: the two last Boards go, and the first Board and
    // the Log stay.
    m_Yard->bags[m_Player] = {"Board", "Log", "Board", "Board"};
    Heard& coins = Listen(CommandID::OnAccumulateCoinsCountChanged);

    EXPECT_TRUE(m_Trucks->PutInOneItem(m_Player, Truck1));
    EXPECT_TRUE(m_Trucks->PutInOneItem(m_Player, Truck1));
    // Goods in flight count against the need: 0 loaded plus 2 in the air already covers 2, so a
    // third Board is refused even though the bag has one.
    EXPECT_FALSE(m_Trucks->PutInOneItem(m_Player, Truck1)) << "two are in the air already";
    EXPECT_EQ(m_Yard->bags[m_Player], (std::vector<std::string>{"Board", "Log"}));

    Land();
    RunFrames();
    EXPECT_EQ(state(Truck1), TruckState::Leave);
    EXPECT_EQ(kernel().GetInt64(m_Space, "AccumulateCoinsValue"), 1000);
    EXPECT_EQ(kernel().GetInt(m_Space, "AccumulateCoinsCount"), 1);
    EXPECT_EQ(coins.count, 1);
    EXPECT_TRUE(Called("LeavePark [2-1]"));
    EXPECT_TRUE(Called("Order normal ItemCoins 1000 1"));
    EXPECT_TRUE(m_Trucks->GetParkedTruck(m_Space).isZero());

    // The same truck is reused for the next round, so the list stays at 10.
    m_Trucks->OnTruckLeave(Truck1);
    EXPECT_EQ(state(Truck1), TruckState::Enter);
    EXPECT_EQ(m_Trucks->truckList().size(), 10u);
}

TEST_F(ParkedTruckTest, AnItemThatCannotFlyStaysInTheBag)
{
    Park();
    Order(Truck1, {{"Board", 2}});
    m_Yard->bags[m_Player] = {"Board"};
    // A refused flight must leave the bag as it was, otherwise the item would be lost.
    m_Outlets.canFly = false;
    EXPECT_FALSE(m_Trucks->PutInOneItem(m_Player, Truck1));
    EXPECT_EQ(m_Yard->bags[m_Player].size(), 1u);
}

TEST_F(ParkedTruckTest, AnItemThatLandsAsItIsThrownLeavesNothingInTheAir)
{
    Park();
    Order(Truck1, {{"Board", 2}});
    m_Yard->bags[m_Player] = {"Board", "Board"};
    // The landing happens while PutInOneItem is still running. If the item were counted as in the
    // air afterwards, 1 loaded plus 1 in the air would wrongly fill the need of 2 and block the
    // second Board.
    m_Outlets.landsAtOnce = true;
    EXPECT_TRUE(m_Trucks->PutInOneItem(m_Player, Truck1));
    EXPECT_TRUE(m_Trucks->PutInOneItem(m_Player, Truck1)) << "the first item is in the truck, not in the air";
    EXPECT_TRUE(m_Yard->bags[m_Player].empty());
    RunFrames();
    EXPECT_EQ(state(Truck1), TruckState::Leave);
}

TEST_F(ParkedTruckTest, ATruckThatIsFullAsItParksIsSoldAtOnce)
{
    Park();
    EXPECT_EQ(state(Truck1), TruckState::Parked);
    Order(Truck1, {});
    RunFrames();
    EXPECT_EQ(state(Truck1), TruckState::Leave);
    m_Trucks->OnTruckLeave(Truck1);

    GiveModel(Truck1);
    SetState(Truck1, TruckState::Wait);
    m_Trucks->OnReachWaitPos();
    // The order becomes full while the truck is still driving in. It must stay in ToPark through
    // the frames, and the sale is due only on reaching Parked.
    Order(Truck1, {});
    RunFrames();
    ASSERT_EQ(state(Truck1), TruckState::ToPark);
    SetState(Truck1, TruckState::Parked);
    // No frame runs in between: the change to Parked itself triggers the sale.
    EXPECT_EQ(state(Truck1), TruckState::Leave);
}

TEST_F(ParkedTruckTest, ARestoredSpecialTruckWithoutConfiguredKindsShowsANormalOrderCard)
{
    Park();
    kernel().SetInt(Truck1, "TruckType", 2);
    Order(Truck1, {});
    RunFrames();
    EXPECT_TRUE(Called("Order normal ItemCoins 1000 0"));
}

TEST_F(ParkedTruckTest, APileTakesAtMostItsLimitOfPayments)
{
    // The coin pile is already at its limit of 200 payments, so the 1000 coins change neither its
    // count nor its value.
    kernel().SetInt(m_Space, "AccumulateCoinsCount", 200);
    kernel().SetInt64(m_Space, "AccumulateGemsValue", 190);
    Park();
    Order(Truck1, {});
    RunFrames();
    EXPECT_EQ(kernel().GetInt(m_Space, "AccumulateCoinsCount"), 200);
    EXPECT_EQ(kernel().GetInt64(m_Space, "AccumulateCoinsValue"), 0);
}

TEST_F(TruckTest, AGemPileFillsUpToItsLimit)
{
    // Every truck is special and pays 30 gems. The pile holds 190, so 220 is cut to the limit of
    // 200, and the partial payment still counts as one.
    Start("10000;30;10000");
    const ObjectID space = AddSpace();
    kernel().SetInt64(space, "AccumulateGemsValue", 190);
    Broadcast(CommandID::OnCreateAllStaticObjectFinish);
    GiveModel(Truck1);
    SetState(Truck1, TruckState::Wait);
    m_Trucks->OnReachWaitPos();
    SetState(Truck1, TruckState::Parked);
    Order(Truck1, {});
    RunFrames();
    EXPECT_EQ(kernel().GetInt64(space, "AccumulateGemsValue"), 200);
    EXPECT_EQ(kernel().GetInt(space, "AccumulateGemsCount"), 1);
}

TEST_F(TruckTest, ATruckSoldBeforeItsModelExistsLeavesOnceItHasOne)
{
    Start();
    const ObjectID space = AddSpace();
    // Builds the truck just to serialize it, then destroys it, so that the module has to create it
    // again from the saved data. Its order is full at 2 of 2 and its state is ToPark.
    kernel().CreateObject(Truck1, "TruckNpc");
    kernel().SetInt(Truck1, "TruckState", static_cast<int>(TruckState::ToPark));
    kernel().SetInt(Truck1, "BelongBuildingID", SpaceUID);
    kernel()
        .AddRecord(Truck1, TruckModule::TRUCK_GOODS_REC, {VarType::String, VarType::Int32, VarType::Int32})
        ->AddRow(VarList{"Board", 2, 2});
    // The goods record is saved along with the properties through its "@" name; without it the
    // restored truck would not have the full order.
    m_Yard->saved[Truck1] =
        kernel().GetPropListSerialized(Truck1, VarList{"TruckState", "BelongBuildingID", "@truck_goods_rec"});
    kernel().Destroy(Truck1);

    Broadcast(CommandID::OnCreateAllStaticObjectFinish);
    EXPECT_EQ(state(Truck1), TruckState::Leave);
    EXPECT_EQ(kernel().GetInt(space, "AccumulateCoinsCount"), 1);
    // The sale and the payment do not need a model, but the drive out does, so LeavePark is held
    // back until GiveModel.
    EXPECT_FALSE(Called("LeavePark [2-1]"));
    GiveModel(Truck1);
    EXPECT_TRUE(Called("LeavePark [2-1]"));
    EXPECT_TRUE(m_Trucks->GetParkedTruck(space).isZero());
}

TEST_F(TruckTest, RestoredWaitingTrucksKeepTheirOrderInNewSlots)
{
    Start();
    // The saved places 7, 3 and 5 have gaps. Sorted by place the trucks are 2, 3 and 1, which get
    // slots 0, 1 and 2, and the new truck 4 follows in slot 3.
    for (const auto& [number, waitPos] : std::vector<std::pair<int, int>>{{1, 7}, {2, 3}, {3, 5}}) {
        const ObjectID truck(2, number);
        kernel().CreateObject(truck, "TruckNpc");
        kernel().SetInt(truck, "TruckState", static_cast<int>(TruckState::Wait));
        kernel().SetInt(truck, "WaitPos", waitPos);
        m_Yard->saved[truck] = kernel().GetPropListSerialized(truck, VarList{"TruckState", "WaitPos"});
        kernel().Destroy(truck);
    }
    Broadcast(CommandID::OnCreateAllStaticObjectFinish);
    EXPECT_EQ(kernel().GetInt(ObjectID(2, 2), "WaitPos"), 0);
    EXPECT_EQ(kernel().GetInt(ObjectID(2, 3), "WaitPos"), 1);
    EXPECT_EQ(kernel().GetInt(ObjectID(2, 1), "WaitPos"), 2);
    EXPECT_EQ(kernel().GetInt(ObjectID(2, 4), "WaitPos"), 3);
}

} // namespace
