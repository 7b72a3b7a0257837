/*
 * Runs trucks along a small test road and checks queueing, backing into the bay, loading, payment,
 * leaving and the barriers. The fixture loads tables, starts the modules, builds the road and one
 * parking space, and then gives models to the first two trucks. From there the tests step time
 * until the state kept in the kernel or the truck's own movement state is reached, and compare
 * positions, bags and coins. The barrier tests leave the models out and write the truck states
 * themselves, so that only the barrier's reaction is measured.
 */
#include "world/support/VehicleYard.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "kernel/IKernel.h"
#include "logic/RoleModule.h"
#include "logic/TruckModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDRole.h"
#include "tables/support/LoadRows.h"
#include "world/QueryLayers.h"
#include "world/buildings/ItemStackArea.h"
#include "world/roles/GOCAction.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/TruckEntity.h"
#include "world/vehicles/TruckPath.h"
#include "world/vehicles/TruckWorld.h"

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;
using Testing::SetField;
using MoveState = TruckEntity::MoveState;

namespace {

constexpr int TradeCenterUID = 30;
constexpr int FactoryUID = 11;
constexpr int SpaceUID = 40;
const ObjectID Truck1(2, 1);
const ObjectID Truck2(2, 2);

// The truck road of the tests: trucks appear far down the z axis, wait in a line along it, and turn into one bay
// whose back point is the origin; they leave along +z and then +x.
class TruckRoadTest : public Testing::VehicleYard, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // Rows are loaded before the modules are made and the yard starts, so that both find their
        // tables filled.
        LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "PrefabName"},
                 {{"Truck_1", 5, "Pre_Truck"}, {"MainPlayer_001", 1, "Pre_Player"}});
        LoadRows(TDItemTable::metaData(), {"ConfigID", "IsShip", "Price", "PrefabName"},
                 {{"Board", true, 30, "Pre_Board"}, {"Chair", false, 100, "Pre_Chair"}});
        for (const std::string model : {"Pre_Board", "Pre_Chair"}) {
            Engine::Node& source = Engine::Node::Create(model);
            // The template is stored under the path made from the model's name; the node it was
            // made from is then destroyed, so it does not stay in the scene.
            ResourceMgr::S().SetResource(ResPath::GetPath(model), std::make_shared<Engine::Template>(source));
            source.Destroy();
        }
        LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "OutStoreItem"}, {{FactoryUID, "Factory", "Board"}});
        LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"BigTruckChance", std::string()}});
        m_Trucks = Make<TruckModule>();
        StartYard({Make<RoleModule>(), m_Trucks});

        // The roads come first because the parking space is given m_Bay, which BuildRoads sets.
        // The road manager in turn gets its list of spaces only once the space exists.
        BuildRoads();
        const ObjectID tradeCenter = AddBuilding(TradeCenterUID, "ForkliftFactory");
        m_Yard->effects[{tradeCenter, PropType::TruckCoinOrderPrice}] = 60; // two boards
        AddBuilding(FactoryUID, "Factory");
        // The factory has 100 boards in its output, far more than the two that an order asks for.
        m_Yard->outputItems[BuildingObjectOf(FactoryUID)] = 100;
        m_Space = AddParkingSpace(SpaceUID, m_Bay).objectID();
        SetField(*m_Roads, "m_ParkingSpaces",
                 std::vector<Base::Handle<ParkingSpaceController>>{TruckWorld::GetParkingSpaceController(m_Space)});
        m_Player = AddMainPlayer();
        Broadcast(CommandID::OnCreateAllStaticObjectFinish);
        // GiveModel needs the truck's body to exist, so it runs at the very end. A derived fixture
        // must therefore set m_WithModels before calling this SetUp.
        if (m_WithModels) {
            GiveModel(Truck1);
            GiveModel(Truck2);
        }
    }

    void BuildRoads()
    {
        Engine::Node& roads = Engine::Node::Create("TruckRoads");
        m_Roads = &roads.AddComponent<TruckPathMgr>();
        // The two children are the corners of the way out: along +z to (0, 0, 10), then facing +x
        // at (20, 0, 10). The leave point follows at (20, 0, 40).
        Engine::Node& leave = Point("LeavePath", Engine::Vec3(0));
        Point("L0", {0, 0, 10}, {0, 0, 1}, &leave);
        Point("L1", {20, 0, 10}, {1, 0, 0}, &leave);
        SetField(*m_Roads, "m_EnterPoint", Base::Handle<Engine::Node>(&Point("Enter", {0, 0, -80})));
        SetField(*m_Roads, "m_WaitPoint", Base::Handle<Engine::Node>(&Point("Wait", {0, 0, -20})));
        SetField(*m_Roads, "m_LeavePath", Base::Handle<Engine::Node>(&leave));
        SetField(*m_Roads, "m_LeavePoint", Base::Handle<Engine::Node>(&Point("End", {20, 0, 40})));

        // A truck drives forward from z = -10 to the origin, then reverses through (5, 0, -5) to
        // the stop at (10, 0, -5). Both of those points face -x, so it ends with its nose towards
        // the road.
        Engine::Node& bay = Engine::Node::Create("Bay");
        m_Bay = &bay.AddComponent<TruckPath>();
        SetField(*m_Bay, "m_BackBeginPoint", Base::Handle<Engine::Node>(&Point("BackBegin", {0, 0, -10})));
        SetField(*m_Bay, "m_BackPoint", Base::Handle<Engine::Node>(&Point("Back", {0, 0, 0}, {0, 0, 1})));
        SetField(*m_Bay, "m_BackEndPoint", Base::Handle<Engine::Node>(&Point("BackEnd", {5, 0, -5}, {-1, 0, 0})));
        SetField(*m_Bay, "m_StopPoint", Base::Handle<Engine::Node>(&Point("Stop", {10, 0, -5}, {-1, 0, 0})));
        // This clearance box lies round the stop point; a role standing in it holds back a truck
        // that wants to leave.
        Engine::Node& clearance = Block({8, 0, -5}, {6, 2, 4}, QueryLayers::TrafficObstacle);
        SetField(*m_Bay, "m_BackObstacle",
                 Base::Handle<Engine::BoxCollider>(clearance.GetComponent<Engine::BoxCollider>()));
    }

    // The truck's model with its behaviour, hand-in sphere and goods pile, as the avatar module makes it.
    void GiveModel(ObjectID truck)
    {
        Engine::Node* body = LocalHelper::GetTransform(kernel(), truck);
        ASSERT_TRUE(body);
        Engine::Node& model = Engine::Node::Create("Model", body);
        Engine::Node& goods = Engine::Node::Create("Goods", &model);
        goods.AddComponent<ItemStackArea>().InitInfo({1, 0.2f, 0.2f}, {1, 50, 1}, 0);
        // The sphere is the hand-in zone. With a radius of 3 it reaches a player who stands 2.5
        // from the parked truck.
        auto& sphere = model.AddComponent<Engine::SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(3);
        TruckEntity& entity = model.AddComponent<TruckEntity>();
        SetField(entity, "m_GoodsArea", Base::Handle<ItemStackArea>(goods.GetComponent<ItemStackArea>()));
        SetField(entity, "m_SensorLength", 1.0f);
        // The command goes out last, when the collider, the pile and the entity's fields are all
        // in place.
        KernelExtend::Command(kernel(), truck, CommandID::OnAvatarGenerate);
    }

    // The main player standing beside the bay, on the layer "Player".
    void PlacePlayerBesideTheBay()
    {
        Engine::Node* body = LocalHelper::GetTransform(kernel(), m_Player);
        ASSERT_TRUE(body);
        // The truck stops at (10, 0, -5), so the player is 2.5 away: inside the hand-in sphere,
        // yet to the side of the clearance box, where the player does not keep the truck from
        // leaving.
        body->SetPosition({10, 0, -7.5f});
        body->SetLayer(QueryLayers::Player);
        body->AddComponent<Engine::BoxCollider>().SetSize(Engine::Vec3(0.5f));
        kernel().AddComponent<GOCAction>(m_Player, true); // standing idle
    }

    // This is the order's progress, kept as a kernel property. The entity's MoveState tracks the
    // driving separately, and the two can differ: a paid truck is already in Leave here while its
    // entity is still in StopToBack.
    TruckState state(ObjectID truck) { return static_cast<TruckState>(kernel().GetInt(truck, "TruckState")); }
    // Dereferences the lookup directly, so it is meant for the two trucks that were given models.
    TruckEntity& entity(ObjectID truck) { return *TruckWorld::GetTruckEntity(truck); }
    Engine::Vec3 position(ObjectID truck) { return LocalHelper::GetTransform(kernel(), truck)->position(); }
    Engine::Vec3 forward(ObjectID truck) { return LocalHelper::GetTransform(kernel(), truck)->forward(); }
    // GetParam works only inside TEST_P cases; the TEST_F cases on this fixture pass 60 directly.
    int fps() const { return GetParam(); }

    bool m_WithModels = true;
    TruckModule* m_Trucks = nullptr;
    TruckPathMgr* m_Roads = nullptr;
    TruckPath* m_Bay = nullptr;
    ObjectID m_Space;
    ObjectID m_Player;
};

TEST_P(TruckRoadTest, TrucksQueueBackInAreLoadedPayAndLeave)
{
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(Truck1) == TruckState::Parked; }, 60));
    EXPECT_TRUE(Testing::IsNear(position(Truck1), {10, 0, -5}));
    EXPECT_TRUE(Testing::IsNear(forward(Truck1), {-1, 0, 0}, 1e-2f)) << "nose out of the bay";
    EXPECT_TRUE(m_Bay->isOccupied);
    // The clearance box is off while the truck is parked.
    EXPECT_FALSE(m_Bay->isBackObstacleEnabled());
    EXPECT_TRUE(entity(Truck1).IsIdle());

    // The second truck has moved up to the head of the line.
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(Truck2) == TruckState::Wait && entity(Truck2).IsIdle(); }, 30));
    // Truck1 has left the line, so Truck2 holds place 0 and stands on the wait point itself.
    EXPECT_EQ(kernel().GetInt(Truck2, "WaitPos"), 0);
    EXPECT_TRUE(Testing::IsNear(position(Truck2), {0, 0, -20}));

    // Someone stands in the bay's clearance box as the truck is paid.
    Engine::Node& walker = Block({6, 0, -5}, Engine::Vec3(0.5f), QueryLayers::Npc);
    // Three boards against an order of two: at 30 each the order comes to 60 coins, and one board
    // stays in the bag.
    m_Yard->bags[m_Player] = {"Board", "Board", "Board"};
    PlacePlayerBesideTheBay();
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(Truck1) == TruckState::Leave; }, 5));
    EXPECT_EQ(m_Yard->bags[m_Player], std::vector<std::string>{"Board"});
    EXPECT_EQ(kernel().GetInt64(m_Space, "AccumulateCoinsValue"), 60);
    EXPECT_EQ(entity(Truck1).goodsStackList(), (std::vector<std::string>{"Board", "Board"}));

    // That keeps the leaving truck in the bay; the next truck is sent to the bay and waits at its back-begin point.
    ASSERT_TRUE(StepUntil(
        fps(),
        [&] {
            return Testing::IsNear(position(Truck2), {0, 0, -10});
        },
        10));
    // A further second shows that both trucks are really held, not just passing through these
    // positions.
    Step(fps(), 1);
    EXPECT_EQ(entity(Truck1).state(), MoveState::StopToBack);
    EXPECT_TRUE(Testing::IsNear(position(Truck1), {10, 0, -5}));
    // Truck2 is sent off as soon as the order is paid, although the bay is still occupied; the
    // back-begin point is where it is made to wait.
    EXPECT_EQ(state(Truck2), TruckState::ToPark);
    EXPECT_EQ(entity(Truck2).state(), MoveState::ToBackBegin);
    EXPECT_TRUE(Testing::IsNear(position(Truck2), {0, 0, -10}));
    EXPECT_TRUE(m_Bay->isOccupied);

    walker.Destroy();
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return entity(Truck1).state() == MoveState::Leave; }, 10));
    Step(fps(), 0.1);
    EXPECT_EQ(entity(Truck2).state(), MoveState::ToBackMid) << "the bay is free once the first has turned out";
    // The handle is taken while the first body still exists. It does not keep the node alive, so
    // it turns false when the node is destroyed, even though the same id gets a new body.
    const Base::Handle<Engine::Node> firstBody(LocalHelper::GetTransform(kernel(), Truck1));
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(Truck1) == TruckState::Enter; }, 30));
    Step(fps(), 0.1);
    EXPECT_FALSE(firstBody) << "the truck that left is made anew under its id";
    EXPECT_TRUE(LocalHelper::GetTransform(kernel(), Truck1));
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(Truck2) == TruckState::Parked; }, 30));
    EXPECT_TRUE(Testing::IsNear(position(Truck2), {10, 0, -5}));
    EXPECT_EQ(errors(), std::vector<std::string>());
}

TEST_P(TruckRoadTest, ABlockedRayHoldsATruckInPlaceUntilTheWayIsClear)
{
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return entity(Truck1).state() == MoveState::ToWait; }, 10));
    Step(fps(), 0.5);
    // Position and obstacle are taken with no step in between, so any movement after the block
    // appears would show up below.
    const Engine::Vec3 held = position(Truck1);
    // Trucks come in along +z. A box of size 1 centred 1.5 ahead has its near face 1.0 ahead,
    // which matches the sensor length set in GiveModel.
    Engine::Node& player = Block(held + Engine::Vec3(0, 0.5f, 1.5f), Engine::Vec3(1), QueryLayers::Player);
    Step(fps(), 2);
    EXPECT_TRUE(Testing::IsNear(position(Truck1), held));

    player.Destroy();
    // Leaving Enter proves that the truck drove on and reached the line, not merely that it moved
    // a little.
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(Truck1) != TruckState::Enter; }, 20));
}

// Each TEST_P case runs twice, with steps of 1/60 and 1/15 of a second, so the outcome must not
// hang on the step length.
INSTANTIATE_TEST_SUITE_P(Rates, TruckRoadTest, testing::Values(60, 15));

TEST_F(TruckRoadTest, AParkedTruckShowsItsGoodsAndDropsTheTopmostOfAnItemFirst)
{
    ASSERT_TRUE(StepUntil(
        60, [&] { return state(Truck1) == TruckState::Parked; }, 60));
    TruckEntity& truck = entity(Truck1);
    ItemStackArea& pile = *truck.itemArea();
    // Reads the names from bottom to top, so that the shown models can be compared with the list
    // of goods in the same order.
    const auto models = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < pile.count(); ++i)
            names.push_back(pile.GetItemAt(i)->name());
        return names;
    };
    for (const char* item : {"Board", "Chair", "Board", "Board"})
        truck.ChangeGoods(item, 1);
    // The pile is Board, Chair, Board, Board. Taking two boards removes the last two and leaves
    // the first board under the chair.
    truck.ChangeGoods("Board", -2);
    EXPECT_EQ(truck.goodsStackList(), (std::vector<std::string>{"Board", "Chair"}));
    EXPECT_EQ(models(), (std::vector<std::string>{"Pre_Board", "Pre_Chair"}));

    SetField(pile, "m_Capacity", 2);
    truck.ChangeGoods("Board", 1);
    EXPECT_EQ(truck.goodsStackList().size(), 2u) << "a full pile shows no more";

    // Binding again rebuilds the pile from the order record, and claims the bay of a truck restored as parked.
    m_Bay->isOccupied = false;
    const RecordPtr record = kernel().FindRecord(Truck1, TruckModule::TRUCK_GOODS_REC);
    // The record now says one board, while the pile still shows a board and a chair; after
    // binding, the record must win.
    record->SetInt(0, TruckGoodsRecCol::CurNum, 1);
    // A capacity of 0 left over from before must not keep the board from being shown after
    // SetObject.
    SetField(pile, "m_Capacity", 0);
    truck.SetObject(Truck1);
    EXPECT_EQ(truck.goodsStackList(), std::vector<std::string>{"Board"});
    EXPECT_TRUE(m_Bay->isOccupied);
    EXPECT_TRUE(truck.node().GetComponent<Engine::SphereCollider>()->enabled()) << "hand-in trigger of a parked truck";
}

// The truck's own body lies inside its hand-in sphere and stays there on every step; the player beside it still
// hands in.
TEST_F(TruckRoadTest, ThePlayerHandsInBesideATruckWhoseOwnBodyLiesInItsSphere)
{
    ASSERT_TRUE(StepUntil(
        60, [&] { return state(Truck1) == TruckState::Parked; }, 60));
    Engine::Node& model = entity(Truck1).node();
    Engine::Node& body = Engine::Node::Create("Body", &model);
    body.SetLayer(QueryLayers::Npc);
    // Half the box's diagonal is the root of 1 + 1 + 4, about 2.45, so it fits wholly inside the
    // sphere of radius 3.
    body.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 4});
    m_Yard->bags[m_Player] = {"Board", "Board"};
    PlacePlayerBesideTheBay();

    // The second is run as 60 steps, with the truck's body in the sphere throughout, so the player
    // must be noticed in spite of it.
    Step(60, 1);

    EXPECT_EQ(m_Yard->bags[m_Player], std::vector<std::string>{});
    EXPECT_EQ(state(Truck1), TruckState::Leave) << "its order of two boards is loaded";
}

// Trucks without models stand at the entry point, where the barriers' boxes are.
class BarrierTest : public TruckRoadTest {
protected:
    void SetUp() override
    {
        // Without entities nothing drives the trucks, so they stay at the entry point and keep
        // whatever state a test writes.
        m_WithModels = false;
        TruckRoadTest::SetUp();
    }

    AutomaticBrake& AddBarrier(bool isEnter)
    {
        Engine::Node& host = Engine::Node::Create("Barrier");
        // The barrier is switched on only after its fields are set, because it takes its first
        // position on being enabled.
        host.SetActive(false);
        m_Arm = &Engine::Node::Create("Arm", &host);
        m_Obstacle = &Engine::Node::Create("Obstacle", &host);
        // The box lies on the entry point at z = -80, so every truck without a model is inside it.
        Engine::Node& box = Block({0, 0, -80}, Engine::Vec3(4), 0);
        auto& barrier = host.AddComponent<AutomaticBrake>();
        SetField(barrier, "m_Brake", Base::Handle<Engine::Node>(m_Arm));
        SetField(barrier, "m_Obstacle", Base::Handle<Engine::Node>(m_Obstacle));
        SetField(barrier, "m_TriggerCollider",
                 Base::Handle<Engine::BoxCollider>(box.GetComponent<Engine::BoxCollider>()));
        SetField(barrier, "m_IsEnter", isEnter);
        host.SetActive(true);
        return barrier;
    }
    void SetAll(TruckState truckState)
    {
        for (const ObjectID truck : m_Trucks->truckList())
            kernel().SetInt(truck, "TruckState", static_cast<int>(truckState));
    }
    // A closed arm has its local z axis pointing up. Turning a vector avoids comparing Euler
    // angles, which can describe one rotation in several ways.
    bool armClosed() const { return IsNear(m_Arm->localRotation() * Engine::Vec3(0, 0, 1), Engine::Vec3(0, 1, 0)); }
    static testing::AssertionResult IsNear(Engine::Vec3 a, Engine::Vec3 b) { return Testing::IsNear(a, b, 1e-3f); }

    Engine::Node* m_Arm = nullptr;
    Engine::Node* m_Obstacle = nullptr;
};

TEST_F(BarrierTest, AnEntryBarrierOpensForTrucksInLineOnlyWhileABayIsFreeAndAlwaysForOneOnItsWayToABay)
{
    ASSERT_EQ(m_Trucks->truckList().size(), 10u);
    AutomaticBrake& barrier = AddBarrier(true);
    EXPECT_FALSE(barrier.isClose()) << "trucks entering, and the bay is free";
    EXPECT_FALSE(m_Obstacle->activeSelf());

    // The bay is taken: trucks in line keep it closed; the arm swings, and the obstacle shows once it is down.
    kernel().SetInt(Truck1, "BelongBuildingID", SpaceUID);
    kernel().SetInt(Truck1, "TruckState", static_cast<int>(TruckState::Parked));
    // A quarter of a second is enough for the barrier to check its trucks again, but too short for
    // the arm to finish its swing.
    Step(60, 0.25);
    EXPECT_TRUE(barrier.isClose());
    EXPECT_FALSE(m_Obstacle->activeSelf()) << "mid-swing";
    Step(60, 0.5);
    EXPECT_TRUE(armClosed());
    EXPECT_TRUE(m_Obstacle->activeSelf());

    // The bay is still taken here, so it is the ToPark state alone that opens the barrier.
    kernel().SetInt(Truck2, "TruckState", static_cast<int>(TruckState::ToPark));
    Step(60, 0.25);
    EXPECT_FALSE(barrier.isClose()) << "on its way to a bay";

    SetAll(TruckState::Parked);
    Step(60, 0.25);
    EXPECT_TRUE(barrier.isClose()) << "parked trucks never open it";
    EXPECT_EQ(errors(), std::vector<std::string>());
}

TEST_F(BarrierTest, AnExitBarrierEnabledWithALeavingTruckInItsBoxStartsOpenWithoutASwing)
{
    SetAll(TruckState::Leave);
    AutomaticBrake& barrier = AddBarrier(false);
    EXPECT_FALSE(barrier.isClose());
    // No step has run since the barrier was enabled, so the arm must already be at its open
    // angles.
    EXPECT_TRUE(IsNear(m_Arm->localEulerAngles(), Engine::Vec3(0)));

    SetAll(TruckState::Wait);
    Step(60, 0.25);
    EXPECT_TRUE(barrier.isClose());

    kernel().SetInt(Truck1, "TruckState", static_cast<int>(TruckState::Leave));
    // Leave lasts for just 0.05 seconds between two checks and is back to Wait before the next
    // one, so the barrier stays closed. Held for 0.25 seconds, as below, the same state opens it.
    Step(60, 0.05);
    kernel().SetInt(Truck1, "TruckState", static_cast<int>(TruckState::Wait));
    Step(60, 0.2);
    EXPECT_TRUE(barrier.isClose()) << "a change between two checks is not seen";

    kernel().SetInt(Truck1, "TruckState", static_cast<int>(TruckState::Leave));
    Step(60, 0.25);
    EXPECT_FALSE(barrier.isClose());
}

} // namespace
