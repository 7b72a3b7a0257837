#include "app/GameLauncher.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/data/IRecord.h"
#include "logic/BagModule.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/TaskModule.h"
#include "logic/TruckModule.h"
#include "play/support/Autoplay.h"
#include "play/support/PlayGame.h"
#include "play/support/WalkMap.h"
#include "play/support/Yard.h"
#include "shell/LocalHelper.h"
#include "support/Paths.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "world/buildings/BuildingController.h"
#include "world/roles/TreeController.h"
#include "world/vehicles/XTruckPath.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

using namespace Brell;
using DruneEngine::ObjectID;
using testing::HasSubstr;
using testing::IsEmpty;

DruneEngine::IKernel& Kernel()
{
    return GameLauncher::gameWorld()->kernel();
}

ObjectID Player()
{
    return Kernel().GetMainPlayer();
}

BagModule& Bags()
{
    return *Kernel().GetModule<BagModule>();
}

std::int64_t Purse(const Play::PlayGame& game, std::string_view item)
{
    for (const auto& [id, amount] : game.Currencies()) {
        if (id == item)
            return amount;
    }
    return 0;
}

int Stock(int uid, std::string_view record)
{
    int current = 0;
    int most = 0;
    Kernel().GetModule<BuildingModule>()->GetSpaceInfo(BuildingModule::GetBuildingObject(uid), record, current, most);
    return current;
}

const Engine::Node* Spot(int uid, std::string_view name)
{
    for (const BuildingController* site :
         Engine::Scenes::FindComponents<BuildingController>(Engine::Inactive::Include)) {
        if (site->UID() == uid) {
            const Engine::Node* spot = site->node().Find(name);
            return spot && spot->activeInHierarchy() ? spot : nullptr;
        }
    }
    return nullptr;
}

std::vector<ObjectID> ObjectsOf(std::string_view script)
{
    std::vector<ObjectID> found;
    DruneEngine::IKernel& kernel = Kernel();
    const ObjectID scene = kernel.GetScene();
    for (ObjectID child = kernel.GetFirstChild(scene); !child.isZero(); child = kernel.GetNextChild(scene)) {
        if (kernel.GetScript(child) == script)
            found.push_back(child);
    }
    return found;
}

// What a truck still wants: the first goods row that is not loaded yet.
std::optional<std::pair<std::string, int>> Wanted(ObjectID truck)
{
    const DruneEngine::RecordPtr goods = Kernel().FindRecord(truck, TruckModule::TRUCK_GOODS_REC);
    for (int row = 0; goods && row < goods->rowCount(); ++row) {
        if (goods->GetInt(row, TruckGoodsRecCol::CurNum) < goods->GetInt(row, TruckGoodsRecCol::NeedNum))
            return std::pair{goods->GetString(row, TruckGoodsRecCol::ItemID),
                             goods->GetInt(row, TruckGoodsRecCol::CurNum)};
    }
    return std::nullopt;
}

int Loaded(ObjectID truck)
{
    const DruneEngine::RecordPtr goods = Kernel().FindRecord(truck, TruckModule::TRUCK_GOODS_REC);
    int count = 0;
    for (int row = 0; goods && row < goods->rowCount(); ++row)
        count += goods->GetInt(row, TruckGoodsRecCol::CurNum);
    return count;
}

class WorldByPlayTest : public testing::Test {
protected:
    void Launch(int fps = 60)
    {
        Play::Options options;
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.fps = fps;
        m_Game = std::make_unique<Play::PlayGame>(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
    }

    // Waits in steps of a fifth of a second until the test holds; whether it did within that much game time.
    template <typename Test>
    bool WaitUntil(double seconds, Test&& test)
    {
        for (double waited = 0; waited < seconds; waited += 0.2) {
            if (test())
                return true;
            m_Game->Wait(0.2);
        }
        return test();
    }

    // Walks there with the joystick and stands until the test holds.
    template <typename Test>
    bool StandUntil(Engine::Vec3 at, float reach, double seconds, Test&& test, std::string& why)
    {
        if (!Play::WalkAround(*m_Game, {at.x, at.z}, why, reach))
            return false;
        if (WaitUntil(seconds, test))
            return true;
        why = "stood there and nothing changed";
        return false;
    }

    std::unique_ptr<Play::PlayGame> m_Game;
};

// The first steps of a new game by the joystick and taps alone, each one confirmed by the game: a tree chopped, logs
// carried to a store and a factory, a factory paid open, goods sold into the trash can; then the player loads a
// parked truck by hand, and picks up the money it pays.
TEST_F(WorldByPlayTest, ByJoystickAloneThePlayerChopsCarriesPaysLoadsATruckCollectsAndTrashes)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::ostringstream milestones;
    std::string why;
    TaskModule& tasks = *Kernel().GetModule<TaskModule>();
    // The bot plays the chain by joystick and taps only; the game's own task checks tell what was done.
    for (int slice = 0; slice < 60 && tasks.GetTaskId() <= 6; ++slice)
        ASSERT_TRUE(Play::Autoplay(*m_Game, 10, why, {.milestones = &milestones})) << why << '\n' << milestones.str();
    for (const std::string_view done :
         {"task 1 finished (chop)", "task 2 finished (carry)", "task 3 finished (building unlock)",
          "task 4 finished (carry)", "task 6 finished (trash)"}) {
        EXPECT_THAT(milestones.str(), HasSubstr(done));
    }
    EXPECT_THAT(milestones.str(), HasSubstr("(Factory)"));
    EXPECT_EQ(Kernel().GetModule<BuildingModule>()->GetBuildingState(30), BuildingStateEnum::Activated);

    // A truck parks at the first space; the player fetches what it wants from the factory that makes it and stands at
    // the truck until the goods have gone over.
    const std::vector<int> spaces = Play::OpenBuildings("ParkingSpace");
    ASSERT_FALSE(spaces.empty());
    const int space = spaces.front();
    TruckModule& trucks = *Kernel().GetModule<TruckModule>();
    const ObjectID spaceObject = BuildingModule::GetBuildingObject(space);
    ObjectID truck;
    ASSERT_TRUE(WaitUntil(300,
                          [&] {
                              truck = trucks.GetParkedTruck(spaceObject);
                              return !truck.isZero() && Wanted(truck);
                          }))
        << "no truck parked at space " << space;
    const std::string item = Wanted(truck)->first;
    int factory = 0;
    for (const int uid : Play::OpenBuildings("Factory")) {
        if (TDBuildingTable::GetData(uid)->outStoreItem() == item)
            factory = uid;
    }
    ASSERT_NE(factory, 0) << "no open factory makes " << item;
    const Engine::Node* outlet = Spot(factory, "ActiveRoot/OutTrigger");
    ASSERT_NE(outlet, nullptr);
    ASSERT_TRUE(WaitUntil(300, [&] { return Stock(factory, BuildingDefine::OUT_STORE_REC) > 0; }));
    ASSERT_TRUE(StandUntil(
        outlet->position(), 0.4f, 20, [&] { return Bags().GetItemNum(Player(), item) > 0; }, why))
        << why;

    const int carried = Bags().GetItemNum(Player(), item);
    const int before = Loaded(truck);
    const std::int64_t coinsBefore = Kernel().GetInt(spaceObject, "AccumulateCoinsCount");
    const Engine::Vec3 at = LocalHelper::GetPosition(truck);
    // Within the truck's reach, what leaves the bag flies into it; a full order sends the truck off at once.
    ASSERT_TRUE(StandUntil(
        at, 2.0f, 20, [&] { return Bags().GetItemNum(Player(), item) < carried; }, why))
        << why;
    EXPECT_TRUE(WaitUntil(3, [&] { return Loaded(truck) > before || trucks.GetParkedTruck(spaceObject) != truck; }))
        << "the truck took nothing from the player";

    // Once its order is full the truck pays onto the space's pile, and walking onto the pile takes the money.
    const auto pile = Spot(space, "ActiveRoot/Point001");
    ASSERT_NE(pile, nullptr);
    ASSERT_TRUE(WaitUntil(600, [&] { return Kernel().GetInt(spaceObject, "AccumulateCoinsCount") > coinsBefore; }))
        << "the truck at space " << space << " never paid";
    const std::int64_t purse = Purse(*m_Game, "ItemCoins");
    ASSERT_TRUE(StandUntil(
        pile->position(), 0.5f, 10, [&] { return Kernel().GetInt(spaceObject, "AccumulateCoinsCount") == 0; }, why))
        << why;
    EXPECT_GT(Purse(*m_Game, "ItemCoins"), purse);
    EXPECT_THAT(m_Game->errors(), IsEmpty());
}

// Raised as far as the tables go, every building stands at its top star with each upgrade at its top level, and at
// the next launch the stores and the forklift factory show that star's model.
TEST_F(WorldByPlayTest, TheRaisedYardStandsAtTheTopOfEveryTableAndShowsItsTopStars)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::string why;
    ASSERT_TRUE(Play::BuildWholeYard(*m_Game, why, 1)) << why;
    ASSERT_TRUE(Play::RaiseWholeYard(*m_Game, why, 2)) << why;
    m_Game->Close();
    ASSERT_TRUE(m_Game->Launch(why)) << why;
    m_Game->Wait(2);
    DruneEngine::IKernel& kernel = Kernel();
    BuildingModule& buildings = *kernel.GetModule<BuildingModule>();
    int starred = 0;
    for (const ObjectID building : buildings.activeBuildingList()) {
        const int uid = BuildingModule::GetBuildingId(building);
        const TDBuilding* row = TDBuildingTable::GetData(uid);
        ASSERT_NE(row, nullptr) << uid;
        std::vector<int> types;
        TDBuildingUpgradeTable::GetUpgradeTypeData(row->lvUpgradeID(), types);
        for (const int type : types) {
            EXPECT_EQ(buildings.GetUpgradeTypeLevel(building, static_cast<PropType>(type)),
                      TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(row->lvUpgradeID(), type))
                << "building " << uid << ", effect " << type;
        }
        if (row->starUpgradeID() == 0)
            continue;
        ++starred;
        EXPECT_EQ(kernel.GetInt(building, BuildingDefine::STAR_LEVEL),
                  TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(row->starUpgradeID()))
            << "building " << uid;
    }
    EXPECT_GE(starred, 13) << "the stores, the factories and the forklift factory";
    int shown = 0;
    for (const ModelBuildingController* site : Engine::Scenes::FindComponents<ModelBuildingController>()) {
        const TDBuilding* row = TDBuildingTable::GetData(site->UID());
        if (!row || row->starUpgradeID() == 0)
            continue;
        const int star = kernel.GetInt(BuildingModule::GetBuildingObject(site->UID()), BuildingDefine::STAR_LEVEL);
        ASSERT_NE(site->buildingModel(), nullptr) << "building " << site->UID();
        EXPECT_EQ(site->buildingModel()->name(), row->GetModePrefabName(star)) << "building " << site->UID();
        ++shown;
    }
    EXPECT_GE(shown, 4) << "the three stores and the forklift factory";
    EXPECT_THAT(m_Game->errors(), IsEmpty());
}

// Left alone for ten minutes, the built yard shows its moving parts: felled trees grow back, every engineer walks
// its round, trucks wait in line, reverse into their bay, pay and drive off, and the forklifts take turns on the
// stretches of road they share.
TEST_F(WorldByPlayTest, LeftAloneTreesGrowBackEngineersPatrolTrucksQueueBackInAndForkliftsShareTheirRoads)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::string why;
    ASSERT_TRUE(Play::BuildWholeYard(*m_Game, why)) << why;
    DruneEngine::IKernel& kernel = Kernel();
    TruckModule& trucks = *kernel.GetModule<TruckModule>();

    std::map<const IMineable*, IMineable::TreeStateEnum> treeStates;
    int regrown = 0;
    struct Track {
        Engine::Vec3 first{};
        Engine::Vec3 last{};
        float farthest = 0;
        int ahead = 0;
        int backwards = 0;
    };
    std::map<std::int64_t, Track> engineers;
    std::map<std::int64_t, Track> truckTracks;
    std::size_t longestLine = 0;
    std::map<const TrafficObstacle*, std::set<const Engine::Node*>> zoneUsers;
    std::map<std::int64_t, int> forkliftBags;
    std::map<std::int64_t, int> forkliftTrips;
    std::set<std::int64_t> parkedTrucks;
    // Where each truck stood in its bay, and whether it was later seen far from there.
    std::map<std::int64_t, Engine::Vec3> bays;
    std::set<std::int64_t> driven;
    std::map<int, std::int64_t> paid;

    const auto follow = [](Track& track, Engine::Vec3 at, Engine::Vec3 forward, bool fresh) {
        if (fresh) {
            track.first = track.last = at;
            return;
        }
        const Engine::Vec3 step = at - track.last;
        if (glm::length(step) > 0.01f)
            (glm::dot(step, forward) >= 0 ? track.ahead : track.backwards)++;
        track.farthest = std::max(track.farthest, glm::distance(track.first, at));
        track.last = at;
    };

    for (int sample = 0; sample < 10 * 60 * 5; ++sample) {
        m_Game->Wait(0.2);
        for (const IMineable* tree : Engine::Scenes::FindComponents<IMineable>()) {
            auto [known, fresh] = treeStates.try_emplace(tree, tree->state);
            if (!fresh && known->second != IMineable::TreeStateEnum::Stand &&
                tree->state == IMineable::TreeStateEnum::Stand)
                ++regrown;
            known->second = tree->state;
        }
        for (const ObjectID engineer : ObjectsOf("EngineerNpc")) {
            const Engine::Node* node = LocalHelper::GetTransform(engineer);
            auto [track, fresh] = engineers.try_emplace(engineer.value());
            if (node)
                follow(track->second, node->position(), node->forward(), fresh);
        }
        for (const ObjectID truck : ObjectsOf("TruckNpc")) {
            const Engine::Node* node = LocalHelper::GetTransform(truck);
            auto [track, fresh] = truckTracks.try_emplace(truck.value());
            if (node)
                follow(track->second, node->position(), node->forward(), fresh);
        }
        const std::vector<ObjectID> all = ObjectsOf("TruckNpc");
        for (const auto& [truck, bay] : bays) {
            const ObjectID id(truck);
            if (kernel.Exists(id) && glm::distance(LocalHelper::GetPosition(id), bay) > 10)
                driven.insert(truck);
        }
        longestLine = std::max<std::size_t>(longestLine, std::ranges::count_if(all, [&](ObjectID truck) {
                                                return kernel.GetInt(truck, "TruckState") == int(TruckState::Wait);
                                            }));
        for (const int space : Play::OpenBuildings("ParkingSpace")) {
            const ObjectID spaceObject = BuildingModule::GetBuildingObject(space);
            if (const ObjectID parked = trucks.GetParkedTruck(spaceObject); !parked.isZero()) {
                parkedTrucks.insert(parked.value());
                bays.try_emplace(parked.value(), LocalHelper::GetPosition(parked));
            }
            std::int64_t& coins = paid[space];
            coins = std::max<std::int64_t>(coins, kernel.GetInt(spaceObject, "AccumulateCoinsCount"));
        }
        for (const TrafficObstacle* zone : Engine::Scenes::FindComponents<TrafficObstacle>()) {
            if (zone->user)
                zoneUsers[zone].insert(zone->user.get());
        }
        for (const ObjectID forklift : ObjectsOf("XTruckNpc")) {
            const int load = Bags().GetItemCount(forklift);
            auto [last, fresh] = forkliftBags.try_emplace(forklift.value(), load);
            if (!fresh && load < last->second)
                ++forkliftTrips[forklift.value()];
            last->second = load;
        }
    }

    EXPECT_GT(regrown, 0) << "no felled tree grew back";
    ASSERT_FALSE(engineers.empty());
    for (const auto& [id, track] : engineers)
        EXPECT_GT(track.farthest, 2) << "engineer " << id << " stayed at its post";
    EXPECT_GT(longestLine, 0u) << "no truck ever waited in line";
    int reversed = 0;
    for (const std::int64_t truck : parkedTrucks) {
        const Track& track = truckTracks[truck];
        // Whichever way the model faces, a truck that backs in moves both with and against it.
        reversed += track.ahead > 0 && track.backwards > 0 ? 1 : 0;
    }
    EXPECT_GT(parkedTrucks.size(), 4u);
    EXPECT_EQ(reversed, static_cast<int>(parkedTrucks.size())) << "a truck drove into its bay without backing in";
    EXPECT_EQ(driven, parkedTrucks) << "a truck stayed in its bay";
    for (const auto& [space, coins] : paid)
        EXPECT_GT(coins, 0) << "no truck paid at space " << space;
    int shared = 0;
    for (const auto& [zone, users] : zoneUsers)
        shared += users.size() > 1 ? 1 : 0;
    EXPECT_GT(shared, 0) << "no stretch of road was held by two forklifts in turn";
    ASSERT_FALSE(forkliftBags.empty());
    for (const auto& [forklift, load] : forkliftBags)
        EXPECT_GT(forkliftTrips[forklift], 0) << "forklift " << forklift << " never unloaded";
    EXPECT_THAT(m_Game->errors(), IsEmpty());
}

} // namespace
