/*
 * Drives forklifts over a small hand-built road network and checks that they carry boards from one
 * factory to the trucks that order them. SetUp lays out both roads, their traffic zones and the
 * loading point; each test adds one or two parking spaces, with a truck and a forklift each, and
 * steps time. A zone records the node that uses it, and some tests hold or rename a zone through
 * m_Zones to see how a forklift waits, drives on or gives up. All tests run at two frame rates, so
 * position checks must allow for the longer step.
 */
#include "world/support/VehicleYard.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/TruckModule.h"
#include "shell/LocalBehaviour.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"
#include "world/QueryLayers.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/XTruckController.h"
#include "world/vehicles/XTruckPath.h"

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;
using Testing::SetField;

namespace {

constexpr int FactoryUID = 11;
const ObjectID Factory = BuildingObjectOf(FactoryUID);

// Two parking spaces side by side share one factory with a single loading point. The enter road runs along z = 5
// past both homes and the trash point to the factory door; the leave road comes back along z = 10.
class ForkliftTest : public Testing::VehicleYard, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "OutStoreItem"}, {{FactoryUID, "Factory", "Board"}});
        m_Trucks = Make<TruckModule>();
        StartYard({m_Trucks});
        m_Sites.yard = m_Yard;
        m_Sites.kernel = &kernel();
        AddBuilding(FactoryUID, "Factory");
        m_Yard->outputItems[Factory] = 100;
        // Index 0 matches the Factory0 group below and the 0 that the tests pass to
        // GetFreeFactoryPointNum and GetFactoryPoint.
        m_Sites.factoryIndices[Factory] = 0;
        m_EachFrame = [this] { m_Sites.ServeOutRoles(); };

        Engine::Node& roads = Engine::Node::Create("ForkliftRoads");
        m_Roads = &roads.AddComponent<XTruckPathMgr>();
        Engine::Node& enter = Point("Enter", Engine::Vec3(0));
        // The names join the parts: H1 and H2 are also the home points that tests pass to
        // AddSpaceWithForklift, and P is also the name of the factory's loading point, so keep
        // both sides the same.
        Waypoint(enter, "H1", {0, 0, 5}, {1, 0, 0}, {{0, 0, 4.5f}, {4, 2, 6}});
        Waypoint(enter, "H2", {10, 0, 5}, {1, 0, 0}, {{10, 0, 4.5f}, {4, 2, 6}});
        Waypoint(enter, "Trash", {20, 0, 5}, {1, 0, 0}, {{20, 0, 5}, {4, 2, 4}});
        // Spans x 22 to 30, starting where the trash zone ends (20 + 4 / 2 = 22), so there is no
        // free strip between the two.
        Waypoint(enter, "P", {30, 0, 5}, {0, 0, 1}, {{26, 0, 5}, {8, 2, 4}});
        Engine::Node& leave = Point("Leave", Engine::Vec3(0));
        Waypoint(leave, "P", {30, 0, 10}, {0, 0, 1}, {{30, 0, 9}, {4, 2, 5}});
        Waypoint(leave, "H2", {10, 0, 10}, {-1, 0, 0}, {{10, 0, 10}, {4, 2, 4}});
        Waypoint(leave, "H1", {0, 0, 10}, {-1, 0, 0}, {{0, 0, 10}, {4, 2, 4}});
        Engine::Node& factories = Point("Factories", Engine::Vec3(0));
        Engine::Node& group = Point("Factory0", Engine::Vec3(0), {0, 0, 1}, &factories);
        Point("P", {30, 0, 15}, {0, 0, 1}, &group);
        // The fields are named by string, so a rename in XTruckPathMgr has to be repeated here.
        SetField(*m_Roads, "m_EnterPath", Base::Handle<Engine::Node>(&enter));
        SetField(*m_Roads, "m_LeavePath", Base::Handle<Engine::Node>(&leave));
        SetField(*m_Roads, "m_Factories", Base::Handle<Engine::Node>(&factories));
        SetField(*m_Roads, "m_TrashPoint", Base::Handle<Engine::Node>(&Point("Trash", {20, 0, 2})));
    }

    // A zone given by its centre and full edge lengths, not half lengths: centre x 10 with size 4
    // covers x 8 to 12.
    struct Box {
        Engine::Vec3 center;
        Engine::Vec3 size;
    };

    // A waypoint of a road with its traffic zone.
    void Waypoint(Engine::Node& road, std::string_view name, Engine::Vec3 position, Engine::Vec3 forward, Box zone)
    {
        Engine::Node& point = Point(name, position, forward, &road);
        Engine::Node& obstacle = Engine::Node::Create("Obstacle", &point);
        obstacle.SetPosition(zone.center);
        obstacle.SetLayer(QueryLayers::TrafficObstacle);
        auto& box = obstacle.AddComponent<Engine::BoxCollider>();
        box.SetSize(zone.size);
        auto& traffic = obstacle.AddComponent<TrafficObstacle>();
        SetField(traffic, "m_BoxCollider", Base::Handle<Engine::BoxCollider>(&box));
        // Zones keep the order of the Waypoint calls in SetUp: 0 is H1 and 1 is H2 on the enter
        // road, and the leave road starts at 4. Tests pick zones by index, so a new waypoint must
        // not shift the ones they use.
        m_Zones.push_back(&traffic);
    }

    // A parking space with its home point, a truck parked there that orders boards, and its forklift.
    ObjectID AddSpaceWithForklift(int uid, std::string_view home, float x, int boards)
    {
        AddParkingSpace(uid, nullptr, &Point(home, {x, 0, 0}));
        // The truck's id has uid second and the forklift's has it first: space 40 gets truck (2,
        // 40) and forklift (40, 2), which is how the tests name the forklift.
        const ObjectID truck(2, static_cast<std::uint32_t>(uid));
        kernel().CreateObject(truck, "TruckNpc");
        kernel().SetInt(truck, "BelongBuildingID", uid);
        kernel().SetInt(truck, "TruckState", static_cast<int>(TruckState::Parked));
        kernel()
            .AddRecord(truck, TruckModule::TRUCK_GOODS_REC, {VarType::String, VarType::Int32, VarType::Int32})
            ->AddRow(VarList{"Board", 0, boards});
        kernel().PlaceTo(truck, x, 0, -10, 0);

        const ObjectID forklift(static_cast<std::uint32_t>(uid), 2);
        kernel().CreateObject(forklift, "XTruckNpc");
        kernel().SetInt(forklift, "BelongBuildingID", uid);
        kernel().SetFloat(forklift, ObjectPropName::MoveSpeed, 5);
        // A load is at most 3 boards, so an order of 2 fits in one trip and an order of 4 needs at
        // least two.
        kernel().SetInt(forklift, ObjectPropName::BagMaxCapacity, 3);
        kernel().PlaceTo(forklift, x, 0, 0, 0);
        Engine::Node* body = LocalHelper::GetTransform(kernel(), forklift);
        Engine::Node& model = Engine::Node::Create("Model", body);
        model.SetLayer(QueryLayers::Npc);
        auto& box = model.AddComponent<Engine::BoxCollider>();
        box.SetSize({1.6f, 1, 2.4f});
        auto& controller = model.AddComponent<XTruckController>();
        SetField(controller, "m_BoxCollider", Base::Handle<Engine::BoxCollider>(&box));
        body->GetComponent<LocalBehaviour>()->Init();
        return truck;
    }

    TruckState state(ObjectID truck) { return static_cast<TruckState>(kernel().GetInt(truck, "TruckState")); }
    // Reads the first row of the truck's order. A truck without the record gives -1, which a
    // failure message can tell from 0 boards.
    int loaded(ObjectID truck)
    {
        const RecordPtr record = kernel().FindRecord(truck, TruckModule::TRUCK_GOODS_REC);
        return record ? record->GetInt(0, TruckGoodsRecCol::CurNum) : -1;
    }
    bool zonesFree() const
    {
        return std::ranges::none_of(m_Zones, [](const TrafficObstacle* zone) { return zone->isUsed(); });
    }
    int fps() const { return GetParam(); }

    TruckModule* m_Trucks = nullptr;
    XTruckPathMgr* m_Roads = nullptr;
    std::vector<TrafficObstacle*> m_Zones;
};

TEST_P(ForkliftTest, TwoForkliftsShareTheirRoadsAndOneFactoryDoorUntilBothTrucksAreLoaded)
{
    const ObjectID first = AddSpaceWithForklift(40, "H1", 0, 4);
    const ObjectID second = AddSpaceWithForklift(41, "H2", 10, 4);

    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(first) == TruckState::Leave && state(second) == TruckState::Leave; }, 600))
        << loaded(first) << " and " << loaded(second) << " boards loaded";
    // 100 boards less two orders of 4 leaves 92; the empty bags below show that none of the 8 is
    // still being carried.
    EXPECT_EQ(m_Yard->outputItems[Factory], 92) << "no board made or lost";
    EXPECT_TRUE(m_Yard->bags[ObjectID(40, 2)].empty());
    EXPECT_TRUE(m_Yard->bags[ObjectID(41, 2)].empty());

    // Both come home and give everything back.
    Step(fps(), 40);
    EXPECT_TRUE(zonesFree());
    EXPECT_EQ(m_Roads->GetFreeFactoryPointNum(0), 1);
    EXPECT_TRUE(Testing::IsNear(LocalHelper::GetTransform(kernel(), ObjectID(40, 2))->position(), {0, 0, 0}));
    EXPECT_TRUE(Testing::IsNear(LocalHelper::GetTransform(kernel(), ObjectID(41, 2))->forward(), {0, 0, 1}));
    EXPECT_EQ(errors(), std::vector<std::string>());
}

// The driver sits inside the forklift's box with a solid collider of its own, on the layer the forklifts look at; it
// must not count as something in the way, nor keep a zone that the forklift stands in from being empty.
TEST_P(ForkliftTest, AForkliftIsNotHeldByTheColliderOfItsOwnDriver)
{
    const ObjectID truck = AddSpaceWithForklift(40, "H1", 0, 2);
    Engine::Node* model = LocalHelper::GetTransform(kernel(), ObjectID(40, 2))->Find("Model");
    // The capsule hangs below the model, the node that carries the forklift's controller, and so
    // travels with it.
    Engine::Node& driver = Engine::Node::Create("Driver", &Engine::Node::Create("Seat001", model));
    driver.SetLayer(QueryLayers::Npc);
    driver.AddComponent<Engine::CapsuleCollider>();

    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(truck) == TruckState::Leave; }, 120))
        << loaded(truck) << " boards loaded";
    EXPECT_EQ(errors(), std::vector<std::string>());
}

TEST_P(ForkliftTest, AForkliftDestroyedInTheFactoryDoorLeavesTheRoadsToTheOther)
{
    const ObjectID first = AddSpaceWithForklift(40, "H1", 0, 4);
    const ObjectID second = AddSpaceWithForklift(41, "H2", 10, 4);
    // A zone's user is the Model node, not the object's own node, so this is the pointer to
    // compare with. It is read only before the forklift is destroyed.
    const Engine::Node* firstModel = LocalHelper::GetTransform(kernel(), ObjectID(40, 2))->Find("Model");
    TrafficObstacle* door = m_Roads->FindLeaveObstacle(m_Roads->GetFactoryPoint(0, 0));
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return door->user == firstModel; }, 120));

    kernel().Destroy(ObjectID(40, 2));
    Step(fps(), 0.1);
    EXPECT_FALSE(door->isUsed());
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(second) == TruckState::Leave; }, 300));
    // The first forklift is destroyed on its first visit to the door with at most 3 boards, so the
    // order of 4 cannot be complete.
    EXPECT_EQ(state(first), TruckState::Parked);
}

TEST_P(ForkliftTest, AForkliftWaitsAtTheEdgeOfAZoneHeldByAnotherUntilTheHolderIsGone)
{
    const ObjectID truck = AddSpaceWithForklift(40, "H1", 0, 2);
    TrafficObstacle* crossing = m_Zones[1]; // the enter road in front of the second home
    // A bare node that never moves or gives the zone back; only its destruction ends the hold.
    Engine::Node& holder = Engine::Node::Create("OtherForklift");
    crossing->user = Base::Handle<Engine::Node>(&holder);
    const Engine::Node* forklift = LocalHelper::GetTransform(kernel(), ObjectID(40, 2));

    ASSERT_TRUE(StepUntil(
        fps(), [&] { return forklift->position().x > 1; }, 30));
    Step(fps(), 10);
    // The zone begins at x = 10 - 4 / 2 = 8 and the forklift's nose is 2.4 / 2 = 1.2 ahead of its
    // centre, so the centre must stay below 6.8. The lower bound of 5 shows that it drove up to
    // the edge and did not stop far back.
    EXPECT_LT(forklift->position().x, 8 - 1.2f) << "outside the held zone";
    EXPECT_GT(forklift->position().x, 5);

    holder.Destroy();
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(truck) == TruckState::Leave; }, 120));
    EXPECT_EQ(errors(), std::vector<std::string>());
}

TEST_P(ForkliftTest, AForkliftInsideAZoneThatAnotherTakesDrivesOnAndOut)
{
    const ObjectID truck = AddSpaceWithForklift(40, "H1", 0, 2);
    const Engine::Node* forklift = LocalHelper::GetTransform(kernel(), ObjectID(40, 2));
    // Past x 10 the forklift's centre is beyond the middle of the zone, which spans x 8 to 12,
    // when the other node takes it.
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return forklift->position().x > 10; }, 30));
    Engine::Node& holder = Engine::Node::Create("OtherForklift");
    m_Zones[1]->user = Base::Handle<Engine::Node>(&holder); // the enter road in front of the second home
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return forklift->position().x > 15; }, 5));
    // The holder keeps the zone to the end. An order of 2 needs one trip, and the leave road runs
    // at z 10, beyond the zone's far edge at z 7.5.
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(truck) == TruckState::Leave; }, 120))
        << "the way home does not cross that zone";
}

TEST_P(ForkliftTest, LeftoversAreTippedIntoTheTrashCanOnceItsLidIsOpenOnTheWayToTheFactory)
{
    m_Sites.trashCan = AddBuilding(50, "TrashCan", true, {20, 0, 2});
    // Bags are keyed by id, so this one can be filled before the forklift exists. The truck does
    // not order logs, so they are leftovers.
    m_Yard->bags[ObjectID(40, 2)] = {"Log", "Log"};
    const ObjectID truck = AddSpaceWithForklift(40, "H1", 0, 2);
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return !m_Sites.recyclers.empty(); }, 30));
    Step(fps(), 2);
    EXPECT_TRUE(m_Sites.recycled.empty()) << "the lid is still shut";

    m_Sites.lidOpen = true;
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return m_Sites.recyclers.empty(); }, 5));
    EXPECT_EQ(m_Sites.recycled, (std::vector<std::string>{"Log", "Log"}));
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(truck) == TruckState::Leave; }, 120));
}

TEST_P(ForkliftTest, AForkliftWhoseRoadsLackAZoneLogsItAndReservesNothing)
{
    // Renames the zone's own node, not the waypoint above it, so the waypoint is still there but
    // its zone is not found.
    m_Zones[0]->node().SetName("Misnamed"); // the enter road's zone in front of the first home
    const ObjectID truck = AddSpaceWithForklift(40, "H1", 0, 2);
    Step(fps(), 10);
    EXPECT_EQ(m_Roads->GetFreeFactoryPointNum(0), 1);
    EXPECT_TRUE(Testing::IsNear(LocalHelper::GetTransform(kernel(), ObjectID(40, 2))->position(), Engine::Vec3(0)));
    EXPECT_EQ(state(truck), TruckState::Parked);
    // Ten seconds of stepping must give a single message; the assert also guards the errors()[0]
    // below.
    ASSERT_EQ(errors().size(), 1u) << "once, not every round";
    EXPECT_NE(errors()[0].find("the enter-road zone of H1"), std::string::npos) << errors()[0];
}

TEST_P(ForkliftTest, AForkliftWithoutSpeedStandsStillAndAPlayerInFrontStopsIt)
{
    const ObjectID truck = AddSpaceWithForklift(40, "H1", 0, 2);
    const ObjectID forklift(40, 2);
    const Engine::Node* body = LocalHelper::GetTransform(kernel(), forklift);
    kernel().SetFloat(forklift, ObjectPropName::MoveSpeed, 0);
    Step(fps(), 5);
    EXPECT_TRUE(Testing::IsNear(body->position(), Engine::Vec3(0)));

    // A cube of edge 1 centred at z 3, so its near face is at z 2.5, straight ahead of the
    // forklift at its home.
    Engine::Node& player = Block({0, 0, 3}, Engine::Vec3(1), QueryLayers::Player);
    kernel().SetFloat(forklift, ObjectPropName::MoveSpeed, 5);
    Step(fps(), 5);
    EXPECT_LT(body->position().z, 3 - 0.5f - 1.2f + 0.01f) << "held in front of the player";
    // The furthest centre is 3 - 0.5 - 1.2 = 1.3. At 15 frames per second and speed 5 one step is
    // 0.33, so a forklift that refuses its next step can stop as early as 0.97.
    EXPECT_GT(body->position().z, 0.9f) << "within one step of the player";

    player.Destroy();
    ASSERT_TRUE(StepUntil(
        fps(), [&] { return state(truck) == TruckState::Leave; }, 120));
    EXPECT_EQ(errors(), std::vector<std::string>());
}

// At speed 5 a step is about 0.08 long at 60 frames per second and 0.33 at 15.
INSTANTIATE_TEST_SUITE_P(Rates, ForkliftTest, testing::Values(60, 15));

} // namespace
