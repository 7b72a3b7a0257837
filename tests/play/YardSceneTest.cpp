#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "play/support/PlayGame.h"
#include "support/Paths.h"
#include "tables/game/TDBuilding.h"
#include "world/QueryLayers.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/buildings/RawStoreController.h"
#include "world/buildings/StoreMono.h"
#include "world/vehicles/ParkingSpaceController.h"
#include "world/vehicles/TruckPath.h"
#include "world/vehicles/XTruckPath.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace Brell;

// The shipped yard as the game loads it. A breach of these rules shows no error: the yard just stalls. The packer
// checks them on the packed scene (tools/pack/SceneRules.cpp), where a fault names its node; here they are seen through
// the game's own components, routes and zones as they stand once the yard has loaded.
class YardSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        Play::Options options;
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.launchTimeout = 60;
        m_Game = std::make_unique<Play::PlayGame>(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
    }

    template <class T>
    static std::vector<T*> InScene()
    {
        return Engine::Scenes::FindComponents<T>(Engine::Inactive::Include);
    }

    static std::string NameOf(const Engine::Node* node) { return node ? node->path() : "(none)"; }

    std::unique_ptr<Play::PlayGame> m_Game;
};

TEST_F(YardSceneTest, EveryBuildingOfTheTableStandsOnceAndAfterTheBuildingItNeeds)
{
    std::map<int, std::vector<std::size_t>> places;
    const std::vector<BuildingController*> controllers = InScene<BuildingController>();
    for (std::size_t index = 0; index < controllers.size(); ++index)
        places[controllers[index]->UID()].push_back(index);

    // The game reads its tables row by row as it asks; the whole list comes from the source.
    std::ifstream file(Testing::SourcePath("content/tables/building.csv"));
    std::string line;
    std::getline(file, line);
    std::set<int> listed;
    while (std::getline(file, line)) {
        const int uid = std::atoi(line.c_str());
        if (uid == 0)
            continue;
        listed.insert(uid);
        const TDBuilding* row = TDBuildingTable::GetData(uid);
        ASSERT_NE(row, nullptr) << "building " << uid;
        ASSERT_EQ(places[uid].size(), 1u) << "building " << uid;
        const int pre = row->preBuildingUID();
        if (pre != 0) {
            ASSERT_EQ(places[pre].size(), 1u) << "pre-building " << pre << " of " << uid;
            EXPECT_LT(places[pre].front(), places[uid].front()) << uid << " comes before its pre-building " << pre;
        }
    }
    ASSERT_FALSE(listed.empty());
    for (const auto& [uid, at] : places)
        EXPECT_TRUE(listed.contains(uid)) << "building " << uid << " is not in the table";
    for (const BuildingController* controller : controllers) {
        EXPECT_EQ(controller->node().position().y, 0) << NameOf(&controller->node());
        EXPECT_NE(controller->activeRoot(), nullptr) << NameOf(&controller->node());
    }
}

TEST_F(YardSceneTest, EveryPileNamesTheStoreRecordItShows)
{
    for (const StoreMono* store : InScene<StoreMono>()) {
        EXPECT_THAT(store->storeRecName(), testing::AnyOf("In_Store_Rec_1", "In_Store_Rec_2", "Out_Store_Rec"))
            << NameOf(&store->node());
    }
    for (const FactoryBuildingController* factory : InScene<FactoryBuildingController>()) {
        const std::vector<StoreMono*> inputs = factory->inStores();
        ASSERT_THAT(inputs.size(), testing::AllOf(testing::Ge(1u), testing::Le(2u))) << NameOf(&factory->node());
        for (std::size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(inputs[i]->storeRecName(), "In_Store_Rec_" + std::to_string(i + 1)) << NameOf(&factory->node());
        ASSERT_NE(factory->outStore(), nullptr) << NameOf(&factory->node());
        EXPECT_EQ(factory->outStore()->storeRecName(), "Out_Store_Rec") << NameOf(&factory->node());
    }
    for (const RawStoreController* store : InScene<RawStoreController>()) {
        ASSERT_NE(store->storeMono(), nullptr) << NameOf(&store->node());
        EXPECT_EQ(store->storeMono()->storeRecName(), "In_Store_Rec_1") << NameOf(&store->node());
    }
}

// A truck drives past its bay to the back point, reverses on a quarter ellipse to the back-end point and backs up to
// the stop point; the ellipse meets both points only when the back-end point lies at larger x and smaller z.
TEST_F(YardSceneTest, TheTruckRoadListsEveryBayAndEachBayCanBeBackedInto)
{
    const TruckPathMgr* road = TruckPathMgr::S();
    ASSERT_NE(road, nullptr);
    std::set<const ParkingSpaceController*> listed;
    for (const auto& space : road->parkingSpaces())
        listed.insert(space.get());
    const std::vector<ParkingSpaceController*> spaces = InScene<ParkingSpaceController>();
    EXPECT_EQ(listed, std::set<const ParkingSpaceController*>(spaces.begin(), spaces.end()));

    for (const ParkingSpaceController* space : spaces) {
        SCOPED_TRACE(NameOf(&space->node()));
        ASSERT_NE(space->xTruckPoint(), nullptr);
        const TruckPath* bay = space->truckPath();
        ASSERT_NE(bay, nullptr);
        ASSERT_TRUE(bay->stopPoint() && bay->backPoint() && bay->backBeginPoint() && bay->backEndPoint());
        ASSERT_NE(bay->backObstacle(), nullptr);
        EXPECT_EQ(bay->backObstacle()->node().layer(), QueryLayers::TrafficObstacle);
        const Engine::Vec3 begin = bay->backBeginPoint()->position();
        const Engine::Vec3 back = bay->backPoint()->position();
        const Engine::Vec3 end = bay->backEndPoint()->position();
        const Engine::Vec3 stop = bay->stopPoint()->position();
        EXPECT_NEAR(begin.x, back.x, 1e-3);
        EXPECT_LT(begin.z, back.z);
        EXPECT_GT(end.x, back.x);
        EXPECT_LT(end.z, back.z);
        EXPECT_GT(stop.x, end.x);
        EXPECT_NEAR(stop.z, end.z, 1e-3);
    }

    // Ten trucks wait in line, all before the entry point.
    ASSERT_NE(road->enterPoint(), nullptr);
    EXPECT_LT(road->enterPoint()->position().z, road->GetWaitPoint(9).position.z);
}

// Every trip a forklift makes is cut out of the roads by name, and guarded by the zones under the namesakes: a missing
// one leaves a route empty and the forklift standing for good.
TEST_F(YardSceneTest, EveryForkliftTripHasItsRouteAndItsZones)
{
    const XTruckPathMgr* roads = XTruckPathMgr::S();
    ASSERT_NE(roads, nullptr);
    const Engine::Node* trash = roads->trashPoint();
    ASSERT_NE(trash, nullptr);
    EXPECT_NE(roads->GetTrashObstacle(), nullptr);

    std::vector<const Engine::Node*> loadingPoints;
    for (const FactoryBuildingController* factory : InScene<FactoryBuildingController>()) {
        const int index = factory->xTruckIndex();
        EXPECT_NE(roads->GetFactoryPoint(index, 0), nullptr) << NameOf(&factory->node()) << " index " << index;
        for (int pos = 0; const Engine::Node* point = roads->GetFactoryPoint(index, pos); ++pos)
            loadingPoints.push_back(point);
    }

    XTruckPathMgr::Route route;
    for (const ParkingSpaceController* space : InScene<ParkingSpaceController>()) {
        const Engine::Node* home = space->xTruckPoint();
        ASSERT_NE(home, nullptr);
        SCOPED_TRACE(NameOf(home));
        EXPECT_NE(roads->FindEnterObstacle(home), nullptr);
        EXPECT_NE(roads->FindLeaveObstacle(home), nullptr);
        roads->GetEnterPath(home, trash, route);
        EXPECT_FALSE(route.empty()) << "from home to the trash can";
        for (const Engine::Node* point : loadingPoints) {
            roads->GetLeavePath(point, home, route);
            EXPECT_FALSE(route.empty()) << "back from " << NameOf(point);
        }
    }
    for (const Engine::Node* point : loadingPoints) {
        SCOPED_TRACE(NameOf(point));
        EXPECT_NE(roads->FindEnterObstacle(point), nullptr);
        EXPECT_NE(roads->FindLeaveObstacle(point), nullptr);
        roads->GetEnterPath(trash, point, route);
        EXPECT_FALSE(route.empty()) << "from the trash can";
    }
}

// A zone that overlaps another is held by two forklifts at once, and one on the wrong layer is never found.
TEST_F(YardSceneTest, TrafficZonesLieOnTheTrafficLayerApart)
{
    const std::vector<TrafficObstacle*> zones = InScene<TrafficObstacle>();
    ASSERT_FALSE(zones.empty());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const Engine::BoxCollider* box = zones[i]->boxCollider();
        ASSERT_NE(box, nullptr) << NameOf(&zones[i]->node());
        EXPECT_EQ(box->node().layer(), QueryLayers::TrafficObstacle) << NameOf(&zones[i]->node());
        EXPECT_FALSE(box->isTrigger()) << NameOf(&zones[i]->node());
        for (std::size_t j = i + 1; j < zones.size(); ++j) {
            EXPECT_FALSE(box->bounds().Intersects(zones[j]->boxCollider()->bounds()))
                << NameOf(&zones[i]->node()) << " and " << NameOf(&zones[j]->node());
        }
    }
}

// An engineer patrols the children of the first "WorkPathRoot" under its building: one stands at the site's origin
// with the points around it, not a copy at each point.
TEST_F(YardSceneTest, EachPatrolLiesAtItsSite)
{
    int patrols = 0;
    for (const BuildingController* controller : InScene<BuildingController>()) {
        std::vector<const Engine::Node*> roots;
        std::vector<const Engine::Node*> open{&controller->node()};
        while (!open.empty()) {
            const Engine::Node* at = open.back();
            open.pop_back();
            if (at->name() == "WorkPathRoot")
                roots.push_back(at);
            for (const Engine::Node& child : at->children())
                open.push_back(&child);
        }
        if (roots.empty())
            continue;
        ++patrols;
        SCOPED_TRACE(NameOf(&controller->node()));
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_LT(glm::distance(roots.front()->position(), controller->node().position()), 1e-3f);
        EXPECT_GE(roots.front()->childCount(), 2);
    }
    EXPECT_GT(patrols, 0);
}

} // namespace
