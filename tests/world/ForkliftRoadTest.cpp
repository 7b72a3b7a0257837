/*
 * Tests the forklift road network: cutting routes out of named waypoints, reserving loading
 * points, queueing at factory doors and marking zones as occupied. The road manager joins separate
 * trees by node name, so a loading point, its waypoint on the enter road and its waypoint on the
 * leave road are different nodes with one name. The fixture builds these trees and sets them on
 * the manager before a test asks for a route or a reservation. Two further tests cover the areas
 * where riding is forbidden and the lookup of a factory's road index.
 */
#include "world/support/VehicleYard.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "logic/AbstractStaticObject.h"
#include "world/QueryLayers.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/vehicles/BuildingSites.h"
#include "world/vehicles/XTruckPath.h"

using namespace Brell;
using Testing::SetField;

namespace {

// Roads with waypoints named by letters, and two factories: the first with two loading points, the second with none.
class ForkliftRoadTest : public Testing::VehicleYard {
protected:
    void SetUp() override
    {
        StartYard({});
        Engine::Node& host = Engine::Node::Create("ForkliftRoads");
        m_Roads = &host.AddComponent<XTruckPathMgr>();
        // The enter road starts and ends at Home, so one name occurs twice on it. On the leave
        // road Home comes last only, which gives the route tests a begin with nothing after it.
        m_Enter = &Road("Enter", {"Home", "Trash", "F0", "F1", "Home"});
        m_Leave = &Road("Leave", {"F0", "F1", "Home"});
        m_Factories = &Engine::Node::Create("Factories");
        Engine::Node& first = Engine::Node::Create("Factory0", m_Factories);
        Engine::Node::Create("F0", &first);
        Engine::Node::Create("F1", &first);
        // This factory exists but has no loading points, so its index is valid while its answers
        // match those for an unknown factory.
        Engine::Node::Create("Factory1", m_Factories);
        SetField(*m_Roads, "m_EnterPath", Base::Handle<Engine::Node>(m_Enter));
        SetField(*m_Roads, "m_LeavePath", Base::Handle<Engine::Node>(m_Leave));
        SetField(*m_Roads, "m_Factories", Base::Handle<Engine::Node>(m_Factories));
        SetField(*m_Roads, "m_TrashPoint", Base::Handle<Engine::Node>(&Engine::Node::Create("Trash")));
    }

    // Creates the waypoints as children in the given order, which is the order of travel. Names
    // may repeat.
    static Engine::Node& Road(std::string_view name, std::initializer_list<std::string_view> waypoints)
    {
        Engine::Node& road = Engine::Node::Create(std::string(name));
        for (const std::string_view waypoint : waypoints)
            Engine::Node::Create(std::string(waypoint), &road);
        return road;
    }
    // Returns the names on the route from begin to end, or an empty list if there is no such
    // route. Names are easy to compare, but they do not tell two waypoints called Home apart.
    std::vector<std::string> Cut(Engine::Node* road, std::string_view begin, std::string_view end)
    {
        XTruckPathMgr::Route route;
        XTruckPathMgr::GetPath(road, begin, end, route);
        std::vector<std::string> names;
        for (const auto& point : route)
            names.push_back(point->name());
        return names;
    }
    Engine::Node& loadingPoint(int pos) { return m_Factories->child(0).child(pos); }

    XTruckPathMgr* m_Roads = nullptr;
    Engine::Node* m_Enter = nullptr;
    Engine::Node* m_Leave = nullptr;
    Engine::Node* m_Factories = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ForkliftRoadTest, RoutesRunFromTheBeginToTheFirstLaterWaypointOfTheEndsName)
{
    EXPECT_EQ(XTruckPathMgr::S(), m_Roads);
    EXPECT_EQ(Cut(m_Enter, "Home", "F0"), (Names{"Home", "Trash", "F0"}));
    // The search for the end starts after the begin, so the route goes round to the second Home
    // instead of stopping at the first.
    EXPECT_EQ(Cut(m_Enter, "Home", "Home"), (Names{"Home", "Trash", "F0", "F1", "Home"})) << "a later namesake";
    EXPECT_EQ(Cut(m_Leave, "Home", "Home"), Names{}) << "the end test starts after the begin";
    EXPECT_EQ(Cut(m_Leave, "F1", "F0"), Names{}) << "the end lies before the begin";
    EXPECT_EQ(Cut(m_Leave, "F9", "Home"), Names{});
    EXPECT_EQ(Cut(m_Leave, "F0", "F9"), Names{});
    // The argument is the factory's F1 node and the result is the road's F1 node, so the match is
    // by name and not by identity.
    EXPECT_EQ(m_Roads->GetLeavePoint(&loadingPoint(1)), &m_Leave->child(1));
    EXPECT_EQ(m_Roads->GetEnterPoint(nullptr), nullptr);
}

TEST_F(ForkliftRoadTest, LoadingPointsAreReservedInChildOrderAndOutOfRangeIndicesChangeNothing)
{
    EXPECT_EQ(m_Roads->GetFreeFactoryPointNum(0), 2);
    EXPECT_EQ(m_Roads->RequestFactoryPoint(0), &loadingPoint(0));
    EXPECT_EQ(m_Roads->RequestFactoryPoint(0), &loadingPoint(1));
    EXPECT_EQ(m_Roads->RequestFactoryPoint(0), nullptr) << "a third must retry";
    EXPECT_EQ(m_Roads->GetFreeFactoryPointNum(0), 0);
    // Releasing the first point while the second is still taken shows that the next request reuses
    // the lowest free child.
    m_Roads->ReleaseFactoryPoint(&loadingPoint(0));
    EXPECT_FALSE(m_Roads->IsFactoryPointUsed(&loadingPoint(0)));
    EXPECT_EQ(m_Roads->RequestFactoryPoint(0), &loadingPoint(0));

    // Index 1 is a real factory without points, while -1 and 2 lie outside the two factories. A
    // caller cannot tell these cases apart.
    for (const int factory : {-1, 1, 2}) {
        EXPECT_EQ(m_Roads->GetFreeFactoryPointNum(factory), 0) << factory;
        EXPECT_EQ(m_Roads->RequestFactoryPoint(factory), nullptr) << factory;
    }
    EXPECT_EQ(m_Roads->GetFactoryPoint(0, 2), nullptr);
    EXPECT_EQ(m_Roads->GetFactoryPoint(0, 1), &loadingPoint(1));
}

TEST_F(ForkliftRoadTest, TheDoorQueueServesInArrivalOrderAndARequesterInItTwiceMustLeaveTwice)
{
    auto& first = Engine::Node::Create("Forklift1").AddComponent<Engine::BoxCollider>();
    auto& second = Engine::Node::Create("Forklift2").AddComponent<Engine::BoxCollider>();
    Engine::Node& point = loadingPoint(1);
    EXPECT_FALSE(m_Roads->IsOwnFactoryDoor(&point, &first));
    m_Roads->ReleaseFactoryDoor(&point, &first); // no queue yet: nothing happens

    // The queue becomes first, first, second. One release removes a single entry, so the first
    // forklift still owns the door and the second gets it only after another release.
    m_Roads->RequestFactoryDoor(&point, &first);
    m_Roads->RequestFactoryDoor(&point, &first);
    m_Roads->RequestFactoryDoor(&loadingPoint(0), &second);
    EXPECT_TRUE(m_Roads->IsOwnFactoryDoor(&loadingPoint(0), &first)) << "one queue for the whole factory";
    m_Roads->ReleaseFactoryDoor(&point, &first);
    EXPECT_FALSE(m_Roads->IsOwnFactoryDoor(&point, &second));
    m_Roads->ReleaseFactoryDoor(&point, &first);
    EXPECT_TRUE(m_Roads->IsOwnFactoryDoor(&point, &second));
}

TEST_F(ForkliftRoadTest, ZonesHangUnderTheirNamesakeWaypointAndAGoneHolderLeavesThemFree)
{
    // Child 1 of the enter road is its Trash waypoint. The manager's own trash point is another
    // node of that name, and the zone is found through the shared name.
    Engine::Node& obstacle = Engine::Node::Create("Obstacle", &m_Enter->child(1));
    auto& zone = obstacle.AddComponent<TrafficObstacle>();
    EXPECT_EQ(m_Roads->GetTrashObstacle(), &zone);
    EXPECT_EQ(m_Roads->FindEnterObstacle(&loadingPoint(0)), nullptr) << "no Obstacle child";
    EXPECT_EQ(m_Roads->FindLeaveObstacle(nullptr), nullptr);

    Engine::Node& holder = Engine::Node::Create("Forklift");
    // The zone refers to its holder through a handle, so a forklift that is destroyed without
    // releasing the zone does not block it for good.
    zone.user = Base::Handle<Engine::Node>(&holder);
    EXPECT_TRUE(zone.isUsed());
    holder.Destroy();
    RunFrames();
    EXPECT_FALSE(zone.isUsed());
}

TEST_F(ForkliftRoadTest, TheLastWaypointTellsWhetherAForkliftStandsAtALoadingPoint)
{
    auto& box = Engine::Node::Create("Forklift").AddComponent<Engine::BoxCollider>();
    EXPECT_FALSE(m_Roads->IsStopInFactory(&box));
    // This waypoint is called F0 just like the loading point set below. The opposite results show
    // that the node itself decides, not its name.
    m_Roads->SetWaypoint(&box, &m_Enter->child(2));
    EXPECT_FALSE(m_Roads->IsStopInFactory(&box)) << "the namesake on the road is no loading point";
    m_Roads->SetWaypoint(&box, &loadingPoint(0));
    EXPECT_TRUE(m_Roads->IsStopInFactory(&box));
    EXPECT_EQ(m_Roads->GetWaypoint(&box), &loadingPoint(0));
}

TEST_F(ForkliftRoadTest, OverlappingRidingAreasKeepThePlayerOffTheVehicleUntilHeLeavesTheLast)
{
    // The count of entered areas is shared by the areas and outlives a test, so it has to start
    // from zero here.
    ProhibitedRidingArea::ResetEnterCount();
    // The volumes are 3 wide around x 0 and 2, so they span -1.5 to 1.5 and 0.5 to 3.5 and overlap
    // between 0.5 and 1.5.
    for (const float x : {0.0f, 2.0f}) {
        Engine::Node& area = Engine::Node::Create("NoRiding");
        area.SetPosition({x, 0, 0});
        auto& volume = area.AddComponent<Engine::BoxCollider>();
        volume.SetTrigger(true);
        volume.SetSize({3, 3, 3});
        area.AddComponent<ProhibitedRidingArea>();
    }
    Heard& on = Listen(CommandID::OnRoleRideOn);
    Heard& off = Listen(CommandID::OnRoleRideOff);
    Engine::Node& player = Block({-5, 0, 0}, Engine::Vec3(0.5f), QueryLayers::Player);
    Engine::Node& worker = Block({-5, 0, 0}, Engine::Vec3(0.5f), QueryLayers::Npc);
    // The worker makes the same moves as the player. If it counted as well, the expected numbers
    // below would be too high.
    const auto moveBoth = [&](float x) {
        player.SetPosition({x, 0, 0});
        worker.SetPosition({x, 0, 0});
        RunFrames(2);
    };

    moveBoth(-0.5f);
    EXPECT_EQ(off.count, 1);
    moveBoth(1);
    EXPECT_EQ(off.count, 2) << "the second area";
    // At x 3 the player has left the first area but not the second. The ride-off command is sent
    // again on that exit, and ride-on has to wait until the count reaches 0.
    moveBoth(3);
    EXPECT_EQ(off.count, 3) << "still inside one";
    EXPECT_EQ(on.count, 0);
    moveBoth(8);
    EXPECT_EQ(on.count, 1);
    EXPECT_EQ(ProhibitedRidingArea::enterCount(), 0);
}

TEST_F(ForkliftRoadTest, TheBuildingsTellAFactorysRoadIndexAndAnswerNeutrallyForOtherBuildings)
{
    BuildingSites sites;
    const DruneEngine::ObjectID factory = AddBuilding(11, "Factory");
    auto& controller = Engine::Node::Create("Factory11").AddComponent<FactoryBuildingController_Normal>();
    // The field belongs to the base class, so the base is named explicitly although the component
    // is of the derived type.
    SetField<FactoryBuildingController>(controller, "m_XTruckIndex", 2);
    // The user data links the kernel object to its scene controller. The shed gets no such link,
    // so its index is empty, which differs from a valid index of 0.
    kernel().SetUserData(factory, "StaticObject", std::make_shared<StaticObjectRef>(controller));
    const DruneEngine::ObjectID shed = AddBuilding(12, "Store");

    EXPECT_EQ(sites.GetFactoryIndex(factory), 2);
    EXPECT_EQ(sites.GetFactoryIndex(shed), std::nullopt);
    EXPECT_EQ(sites.GetOutItemID(factory), "") << "no carrier endpoint";
    EXPECT_FALSE(sites.AddOutRole(factory, DruneEngine::ObjectID(40, 2)));
    EXPECT_FALSE(sites.IsTrashCan(factory));
    EXPECT_FALSE(sites.IsTrashCanOpen(shed));
    EXPECT_FALSE(sites.RecycleItem(shed, DruneEngine::ObjectID(40, 2)));
}

} // namespace
