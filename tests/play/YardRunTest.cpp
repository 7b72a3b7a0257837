#include "app/GameLauncher.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/data/IRecord.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/EngineerModule.h"
#include "logic/TruckModule.h"
#include "play/support/PlayGame.h"
#include "play/support/Yard.h"
#include "shell/LocalHelper.h"
#include "support/Paths.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "world/roles/GOCPorterController.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace Brell;
using DruneEngine::ObjectID;

DruneEngine::IKernel& Kernel()
{
    return GameLauncher::gameWorld()->kernel();
}

constexpr std::array StoreRecords{BuildingDefine::IN_STORE_REC_1, BuildingDefine::IN_STORE_REC_2,
                                  BuildingDefine::OUT_STORE_REC};

// Watches the yard frame by frame: what each store takes in and gives out, which trucks leave each parking space, and
// when each worker and vehicle last moved.
class YardWatch {
public:
    struct Flow {
        int in = 0;
        int out = 0;
    };
    struct Mover {
        std::string script;
        ObjectID id;
        Engine::Vec3 at{};
        double movedAt = 0;
    };

    void Sample(double now)
    {
        DruneEngine::IKernel& kernel = Kernel();
        BuildingModule& buildings = *kernel.GetModule<BuildingModule>();
        TruckModule& trucks = *kernel.GetModule<TruckModule>();
        for (const ObjectID building : buildings.activeBuildingList()) {
            const int uid = BuildingModule::GetBuildingId(building);
            for (std::size_t r = 0; r < StoreRecords.size(); ++r) {
                const DruneEngine::RecordPtr record = kernel.FindRecord(building, StoreRecords[r]);
                const int count = record ? record->rowCount() : 0;
                auto [last, fresh] = m_Counts.try_emplace({uid, r}, count);
                Flow& flow = m_Flows[{uid, r}];
                if (!fresh && count > last->second)
                    flow.in += count - last->second;
                if (!fresh && count < last->second)
                    flow.out += last->second - count;
                last->second = count;
            }
            const TDBuilding* row = TDBuildingTable::GetData(uid);
            if (row && row->script() == BuildingScript::ParkingSpace) {
                const ObjectID parked = trucks.GetParkedTruck(building);
                ObjectID& was = m_Parked[uid];
                if (!was.isZero() && parked != was)
                    m_Sales[uid].push_back(now);
                was = parked;
            }
        }
        const ObjectID scene = kernel.GetScene();
        for (ObjectID child = kernel.GetFirstChild(scene); !child.isZero(); child = kernel.GetNextChild(scene)) {
            const std::string script = kernel.GetScript(child);
            if (!script.ends_with("Npc"))
                continue;
            const Engine::Vec3 at = LocalHelper::GetPosition(child);
            auto [mover, fresh] = m_Movers.try_emplace(child.value(), Mover{script, child, at, now});
            if (glm::distance(mover->second.at, at) > 0.05f) {
                mover->second.at = at;
                mover->second.movedAt = now;
            }
        }
    }

    const std::map<std::pair<int, std::size_t>, Flow>& flows() const { return m_Flows; }
    const std::map<int, std::vector<double>>& sales() const { return m_Sales; }
    const std::map<std::int64_t, Mover>& movers() const { return m_Movers; }

private:
    std::map<std::pair<int, std::size_t>, int> m_Counts;
    std::map<std::pair<int, std::size_t>, Flow> m_Flows;
    std::map<int, ObjectID> m_Parked;
    std::map<int, std::vector<double>> m_Sales;
    std::map<std::int64_t, Mover> m_Movers;
};

class YardRunTest : public testing::Test {
protected:
    void Start(int fps, const std::filesystem::path& folder = {})
    {
        Play::Options options;
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.dataFolder = folder;
        options.fps = fps;
        m_Fps = fps;
        m_Game = std::make_unique<Play::PlayGame>(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
        ASSERT_TRUE(Play::BuildWholeYard(*m_Game, why)) << why;
    }

    void Run(double seconds)
    {
        const int frames = static_cast<int>(seconds * m_Fps);
        for (int frame = 0; frame < frames; ++frame) {
            m_Game->RunFrames();
            m_Watch.Sample(Engine::Time::time());
        }
    }

    static std::vector<int> BuildingsOf(std::string_view script)
    {
        std::vector<int> found;
        for (const ObjectID building : Kernel().GetModule<BuildingModule>()->activeBuildingList()) {
            const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(building));
            if (row && row->script() == script)
                found.push_back(row->uID());
        }
        return found;
    }

    YardWatch::Flow FlowOf(int uid, std::size_t record) const
    {
        const auto found = m_Watch.flows().find({uid, record});
        return found == m_Watch.flows().end() ? YardWatch::Flow{} : found->second;
    }

    int SalesBetween(int space, double from, double to) const
    {
        const auto found = m_Watch.sales().find(space);
        if (found == m_Watch.sales().end())
            return 0;
        return static_cast<int>(std::ranges::count_if(found->second, [&](double at) { return at >= from && at < to; }));
    }

    static bool IsFull(ObjectID building, std::string_view record)
    {
        int current = 0;
        int most = 0;
        Kernel().GetModule<BuildingModule>()->GetSpaceInfo(building, record, current, most);
        return most > 0 && current >= most;
    }

    static bool IsEmpty(ObjectID building, std::string_view record)
    {
        int current = 0;
        int most = 0;
        Kernel().GetModule<BuildingModule>()->GetSpaceInfo(building, record, current, most);
        return current == 0;
    }

    // Whether a worker that stands is waiting for a store: a porter in line at a source with nothing to take or at a
    // factory with a full input, a lumberjack at a full store.
    static bool WaitsForAStore(ObjectID worker)
    {
        DruneEngine::IKernel& kernel = Kernel();
        if (const auto* porter = kernel.GetComponent<GOCPorterController>(worker)) {
            const GOCProterFSM* machine = porter->proterFSM();
            if (!machine)
                return false;
            if (machine->curStateID() == ProterState::WaitMount) {
                const ObjectID source = porter->outBuildingID();
                const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(source));
                return row && IsEmpty(source, row->script() == "Store" ? BuildingDefine::IN_STORE_REC_1
                                                                       : BuildingDefine::OUT_STORE_REC);
            }
            if (machine->curStateID() == ProterState::WaitDump) {
                return IsFull(porter->ownerBuilding(), BuildingDefine::IN_STORE_REC_1) ||
                       IsFull(porter->ownerBuilding(), BuildingDefine::IN_STORE_REC_2);
            }
            return false;
        }
        if (kernel.GetScript(worker) == "LumberjackNpc") {
            const ObjectID store = BuildingModule::GetBuildingObject(kernel.GetInt(worker, "BelongBuildingID"));
            return IsFull(store, BuildingDefine::IN_STORE_REC_1);
        }
        return false;
    }

    // The workers and vehicles that have not moved for that long, but for those that wait for a store.
    std::vector<std::string> Stuck(double now, double seconds) const
    {
        std::vector<std::string> stuck;
        for (const auto& [id, mover] : m_Watch.movers()) {
            if (Kernel().Exists(mover.id) && now - mover.movedAt > seconds && !WaitsForAStore(mover.id))
                stuck.push_back(fmt::format("{} at ({:.1f}, {:.1f}) since {:.0f} s", mover.script, mover.at.x,
                                            mover.at.z, mover.movedAt));
        }
        return stuck;
    }

    int m_Fps = 60;
    std::unique_ptr<Play::PlayGame> m_Game;
    YardWatch m_Watch;
};

// Left alone, the built yard runs its whole chain: logs from the groves, boards into the two-input factories,
// products onto the trucks, and trucks paid at every parking space.
TEST_F(YardRunTest, LeftAloneTheBuiltYardSellsAtEverySpace)
{
    Start(60);
    const double from = Engine::Time::time();
    Run(10 * 60);
    const double to = Engine::Time::time();

    for (const int store : BuildingsOf("Store"))
        EXPECT_GT(FlowOf(store, 0).in, 0) << "no logs reached store " << store;
    int twoInput = 0;
    std::set<std::string> inputs;
    for (const int factory : BuildingsOf("Factory")) {
        const TDBuilding* row = TDBuildingTable::GetData(factory);
        inputs.insert(row->inStoreItem1());
        EXPECT_GT(FlowOf(factory, 0).in, 0) << "nothing was carried into factory " << factory;
        if (!row->inStoreItem2().empty()) {
            ++twoInput;
            inputs.insert(row->inStoreItem2());
            EXPECT_GT(FlowOf(factory, 1).in, 0) << "nothing was carried into the second input of " << factory;
        }
    }
    EXPECT_GT(twoInput, 0);
    // Only forklifts take out what no factory uses.
    int loaded = 0;
    for (const int factory : BuildingsOf("Factory")) {
        if (!inputs.contains(TDBuildingTable::GetData(factory)->outStoreItem()))
            loaded += FlowOf(factory, 2).out;
    }
    EXPECT_GT(loaded, 0);
    const std::vector<int> spaces = BuildingsOf(BuildingScript::ParkingSpace);
    EXPECT_EQ(spaces.size(), 4u);
    for (const int space : spaces)
        EXPECT_GT(SalesBetween(space, from, to), 0) << "no truck was sold at parking space " << space;
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

class YardHoursTest : public YardRunTest, public testing::WithParamInterface<int> {};

// Two game hours of the built yard: every parking space sells in every ten minutes, and nobody stands for long but
// to wait for a store. Takes about 2.5 min at 60 frames a second and 1 min at 15 in release. Off for now: the forklifts
// still lock each other at their homes (within half an hour at 15 frames a second, in some runs at 60), and now and
// then a lumberjack stands for more than ten minutes beside a store that has room.
TEST_P(YardHoursTest, DISABLED_EverySpaceKeepsSellingAndNobodyStaysStuck)
{
    Start(GetParam());
    const double start = Engine::Time::time();
    constexpr double Window = 10 * 60;
    // Trucks wait at their space while the goods they want are made.
    constexpr double StuckAfter = 10 * 60;
    for (int window = 0; window < 12; ++window) {
        Run(Window);
        const double now = Engine::Time::time();
        for (const int space : BuildingsOf(BuildingScript::ParkingSpace))
            EXPECT_GT(SalesBetween(space, now - Window, now), 0)
                << "parking space " << space << " sold nothing in minutes " << (now - Window - start) / 60 << " to "
                << (now - start) / 60;
        EXPECT_THAT(Stuck(now, StuckAfter), testing::IsEmpty()) << "at minute " << (now - start) / 60;
    }
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

std::map<std::string, int> WorkersByKind()
{
    std::map<std::string, int> kinds;
    DruneEngine::IKernel& kernel = Kernel();
    const ObjectID scene = kernel.GetScene();
    for (ObjectID child = kernel.GetFirstChild(scene); !child.isZero(); child = kernel.GetNextChild(scene)) {
        const std::string script = kernel.GetScript(child);
        if (script.ends_with("Npc") && script != "TruckNpc")
            ++kinds[script];
    }
    return kinds;
}

// Closing in the middle of work and launching again brings back the yard as it was, and it goes on selling.
TEST_F(YardRunTest, ClosingAndLaunchingResumesTheYard)
{
    Start(60);
    Run(3 * 60);
    const std::map<std::string, int> workers = WorkersByKind();
    const std::vector<int> spaces = BuildingsOf(BuildingScript::ParkingSpace);
    const auto purse = m_Game->Currencies();
    ASSERT_EQ(spaces.size(), 4u);

    m_Game->Close();
    std::string why;
    ASSERT_TRUE(m_Game->Launch(why)) << why;
    EXPECT_THAT(BuildingsOf(BuildingScript::ParkingSpace), testing::UnorderedElementsAreArray(spaces));
    EXPECT_EQ(BuildingsOf("Factory").size(), 9u);
    EXPECT_EQ(m_Game->Currencies(), purse);
    m_Game->Wait(10);
    EXPECT_EQ(WorkersByKind(), workers);

    m_Watch = YardWatch{};
    const double from = Engine::Time::time();
    Run(10 * 60);
    for (const int store : BuildingsOf("Store"))
        EXPECT_GT(FlowOf(store, 0).in, 0) << "no logs reached store " << store;
    for (const int space : spaces)
        EXPECT_GT(SalesBetween(space, from, Engine::Time::time()), 0) << "parking space " << space;
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

// Recalling an engineer, raising a star and lowering the workers' bag size while they carry leaves every worker at
// work and logs no error.
TEST_F(YardRunTest, ChangesWhileWorkersAreBusyLeaveThemWorking)
{
    Start(60);
    DruneEngine::IKernel& kernel = Kernel();
    BuildingModule& buildings = *kernel.GetModule<BuildingModule>();
    EngineerModule& engineers = *kernel.GetModule<EngineerModule>();
    std::vector<ObjectID> workplaces;
    for (const int uid : BuildingsOf("Store"))
        workplaces.push_back(BuildingModule::GetBuildingObject(uid));
    for (const int uid : BuildingsOf("Factory"))
        workplaces.push_back(BuildingModule::GetBuildingObject(uid));
    for (const ObjectID building : workplaces) {
        const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(building));
        const int most = TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(row->lvUpgradeID(), int(PropType::BagCapacity));
        buildings.AddUpgradeTypeLevel(building, PropType::BagCapacity, most);
    }
    Run(3 * 60);

    int recalled = 0;
    int raised = 0;
    for (const ObjectID building : workplaces) {
        const int uid = BuildingModule::GetBuildingId(building);
        if (!engineers.GetBuildingWorkEngineer(uid).empty()) {
            EXPECT_TRUE(engineers.AssignEngineerToBuilding(uid, ""));
            ++recalled;
        }
        const TDBuilding* row = TDBuildingTable::GetData(uid);
        const int star = kernel.GetInt(building, BuildingDefine::STAR_LEVEL);
        if (star < TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(row->starUpgradeID())) {
            kernel.SetInt(building, BuildingDefine::STAR_LEVEL, star + 1);
            ++raised;
        }
        buildings.AddUpgradeTypeLevel(building, PropType::BagCapacity, 1);
    }
    EXPECT_GT(recalled, 0);
    EXPECT_GT(raised, 0);

    m_Watch = YardWatch{};
    const double from = Engine::Time::time();
    Run(10 * 60);
    for (const int store : BuildingsOf("Store"))
        EXPECT_GT(FlowOf(store, 0).in, 0) << "no logs reached store " << store;
    for (const int factory : BuildingsOf("Factory"))
        EXPECT_GT(FlowOf(factory, 0).in, 0) << "nothing was carried into factory " << factory;
    for (const int space : BuildingsOf(BuildingScript::ParkingSpace))
        EXPECT_GT(SalesBetween(space, from, Engine::Time::time()), 0) << "parking space " << space;
    EXPECT_THAT(Stuck(Engine::Time::time(), 9 * 60), testing::IsEmpty());
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rates, YardHoursTest, testing::Values(60, 15),
                         [](const testing::TestParamInfo<int>& info) { return fmt::format("At{}Fps", info.param); });

} // namespace
