#include "app/GameLauncher.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/data/IRecord.h"
#include "logic/BagModule.h"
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
#include "world/roles/GOCLumberjackController.h"
#include "world/roles/GOCPorterController.h"
#include "world/roles/TreeController.h"
#include "world/roles/Workplaces.h"
#include "world/vehicles/VehicleLinks.h"
#include "world/vehicles/XTruckController.h"
#include "world/vehicles/XTruckPath.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
        int load = 0;
        double movedAt = 0;
    };

    static int LoadOf(DruneEngine::IKernel& kernel, ObjectID truck)
    {
        const DruneEngine::RecordPtr goods = kernel.FindRecord(truck, TruckModule::TRUCK_GOODS_REC);
        int count = 0;
        for (int row = 0; goods && row < goods->rowCount(); ++row)
            count += goods->GetInt(row, TruckGoodsRecCol::CurNum);
        return count;
    }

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
            const int load = script == "TruckNpc" ? LoadOf(kernel, child) : 0;
            auto [mover, fresh] = m_Movers.try_emplace(child.value(), Mover{script, child, at, load, now});
            // A truck that stands at its space while its forklift loads it is at work too.
            if (glm::distance(mover->second.at, at) > 0.05f || load != mover->second.load) {
                mover->second.at = at;
                mover->second.load = load;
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

// Keeps the books of the yard's goods frame by frame, from the changes of the stores, the bags and the trucks' loads.
// Units move between bags and stores and are neither made nor lost on the way; logs come only from trees into
// lumberjacks' bags; a factory batch takes one unit from each input store and puts its output count into the output
// store, but for what a full output store refuses; a forklift's units go into its truck or the trash can. What a
// carrier hands in or takes out is read from its bag, so a store's own change tells the rest. A truck keeps what it was
// loaded until it drives off with it; the truck that then comes under its id has a goods record of its own. The books
// open on the first sample: what the trucks hold then is their opening load, and units already in the air to a truck
// cannot be seen, so open them where none fly, as on a yard's first frame.
class GoodsLedger {
public:
    struct Totals {
        int chopped = 0;
        int batches = 0;
        int made = 0;
        int sold = 0;
        int tipped = 0;
    };

    void Sample(double now)
    {
        DruneEngine::IKernel& kernel = Kernel();
        BuildingModule& buildings = *kernel.GetModule<BuildingModule>();
        Moves moves;
        ReadBags(kernel, now, moves);

        for (const ObjectID building : buildings.activeBuildingList()) {
            const TDBuilding* row = TDBuildingTable::GetData(BuildingModule::GetBuildingId(building));
            if (!row || (row->script() != "Store" && row->script() != "Factory"))
                continue;
            const bool factory = row->script() == "Factory";
            const std::array items{row->inStoreItem1(), row->inStoreItem2(), row->outStoreItem()};
            std::array<int, 3> change{};
            std::array<int, 3> before{};
            std::array<bool, 3> fresh{};
            for (std::size_t r = 0; r < StoreRecords.size(); ++r) {
                const DruneEngine::RecordPtr record = kernel.FindRecord(building, StoreRecords[r]);
                const int count = record ? record->rowCount() : 0;
                auto [last, added] = m_Stores.try_emplace({building.value(), r}, count);
                fresh[r] = added;
                before[r] = last->second;
                change[r] = count - last->second;
                last->second = count;
            }
            const auto handedIn = [&](std::size_t r) { return items[r].empty() ? 0 : moves.in[{building, items[r]}]; };
            const auto takenOut = [&](std::size_t r) { return items[r].empty() ? 0 : moves.out[{building, items[r]}]; };
            if (fresh[0])
                continue;
            const std::string name = fmt::format("{} {} at {:.1f} s", row->script(), row->uID(), now);
            if (!factory) {
                // A store only passes logs on.
                if (change[0] != handedIn(0) - takenOut(0))
                    Fault("{}: its logs changed by {} while {} were handed in and {} taken out", name, change[0],
                          handedIn(0), takenOut(0));
                continue;
            }
            if (takenOut(0) != 0 || takenOut(1) != 0)
                Fault("{}: a carrier took from an input store", name);
            const int batches = handedIn(0) - change[0];
            if (batches < 0 || (!items[1].empty() && handedIn(1) - change[1] != batches))
                Fault("{}: its input stores lost {} and {} units beyond what was handed in", name, batches,
                      items[1].empty() ? 0 : handedIn(1) - change[1]);
            const int made = change[2] + takenOut(2);
            int current = 0;
            int most = 0;
            buildings.GetSpaceInfo(building, BuildingDefine::OUT_STORE_REC, current, most);
            const int full = std::max(batches, 0) * row->outItemCount();
            if (made < 0 || made > full || made < std::min(full, most - before[2]))
                Fault("{}: {} products for {} batches of {} with room for {}", name, made, batches, row->outItemCount(),
                      most - before[2]);
            m_Totals.batches += std::max(batches, 0);
            m_Totals.made += std::max(made, 0);
        }

        ReadTrucks(kernel, now, moves);
    }

    const std::vector<std::string>& faults() const { return m_Faults; }
    const Totals& totals() const { return m_Totals; }

private:
    using Key = std::pair<ObjectID, std::string>;
    // This frame's units handed into and taken out of each building's stores, per item, as the carriers' bags show.
    struct Moves {
        std::map<Key, int> in;
        std::map<Key, int> out;
        std::map<int, int> toTrucks;
    };

    template <class... Args>
    void Fault(fmt::format_string<Args...> format, Args&&... args)
    {
        if (m_Faults.size() < 20)
            m_Faults.push_back(fmt::format(format, std::forward<Args>(args)...));
    }

    // The loading point's factory, from the road directory's groups.
    static ObjectID FactoryOf(const Engine::Node* point)
    {
        const XTruckPathMgr* roads = XTruckPathMgr::S();
        IVehicleSites* sites = VehicleLinks::Get().sites;
        if (!roads || !sites || !point)
            return {};
        for (const ObjectID building : Kernel().GetModule<BuildingModule>()->activeBuildingList()) {
            const std::optional<int> index = sites->GetFactoryIndex(building);
            for (int pos = 0; index && roads->GetFactoryPoint(*index, pos); ++pos) {
                if (roads->GetFactoryPoint(*index, pos) == point)
                    return building;
            }
        }
        return {};
    }

    void ReadBags(DruneEngine::IKernel& kernel, double now, Moves& moves)
    {
        const BagModule& bags = *kernel.GetModule<BagModule>();
        const ObjectID scene = kernel.GetScene();
        for (ObjectID role = kernel.GetFirstChild(scene); !role.isZero(); role = kernel.GetNextChild(scene)) {
            const std::string script = kernel.GetScript(role);
            if (!script.ends_with("Npc") || script == "TruckNpc")
                continue;
            std::map<std::string, int> held;
            for (int slot = 0; slot < bags.GetItemCount(role); ++slot)
                ++held[bags.GetItemIdAt(role, slot)];
            auto [last, fresh] = m_Bags.try_emplace(role.value(), held);
            if (fresh)
                continue;
            std::set<std::string> items;
            for (const auto& [item, count] : held)
                items.insert(item);
            for (const auto& [item, count] : last->second)
                items.insert(item);
            for (const std::string& item : items) {
                const int change = held[item] - last->second[item];
                if (change != 0)
                    Account(kernel, role, script, item, change, now, moves);
            }
            last->second = std::move(held);
        }
    }

    void Account(DruneEngine::IKernel& kernel, ObjectID role, std::string_view script, const std::string& item,
                 int change, double now, Moves& moves)
    {
        if (script == "LumberjackNpc") {
            if (change > 0)
                m_Totals.chopped += change;
            else
                moves.in[{BuildingModule::GetBuildingObject(kernel.GetInt(role, "BelongBuildingID")), item}] -= change;
        } else if (const auto* porter = kernel.GetComponent<GOCPorterController>(role)) {
            if (change > 0)
                moves.out[{porter->outBuildingID(), item}] += change;
            else
                moves.in[{porter->ownerBuilding(), item}] -= change;
        } else if (script == "XTruckNpc") {
            const Engine::Node* body = LocalHelper::GetTransform(role);
            const auto* forklift = body ? body->GetComponentInChildren<XTruckController>() : nullptr;
            if (change > 0)
                moves.out[{FactoryOf(forklift ? forklift->factoryPoint() : nullptr), item}] += change;
            else
                moves.toTrucks[kernel.GetInt(role, "BelongBuildingID")] -= change;
        } else {
            Fault("{} {}: its bag changed by {} {} at {:.1f} s", script, role.ToString(), change, item, now);
        }
    }

    // Forklifts put their units into the truck parked at their space, or tip them into the trash can.
    void ReadTrucks(DruneEngine::IKernel& kernel, double now, Moves& moves)
    {
        std::map<int, int> loaded;
        const ObjectID scene = kernel.GetScene();
        for (ObjectID truck = kernel.GetFirstChild(scene); !truck.isZero(); truck = kernel.GetNextChild(scene)) {
            if (kernel.GetScript(truck) != "TruckNpc")
                continue;
            const int count = YardWatch::LoadOf(kernel, truck);
            const DruneEngine::RecordPtr goods = kernel.FindRecord(truck, TruckModule::TRUCK_GOODS_REC);
            const int space = kernel.GetInt(truck, "BelongBuildingID");
            auto [book, fresh] = m_Trucks.try_emplace(truck.value());
            if (fresh)
                book->second.load = m_Opened ? 0 : count;
            else if (book->second.goods.lock() != goods)
                book->second.load = 0;
            const int gain = count - book->second.load;
            if (gain < 0)
                Fault("truck {} at parking space {}: its load fell from {} to {} at {:.1f} s", truck.ToString(), space,
                      book->second.load, count, now);
            else if (gain > 0)
                loaded[space] += gain;
            book->second = {goods, count};
        }
        m_Opened = true;
        std::set<int> spaces;
        for (const auto& [space, count] : loaded)
            spaces.insert(space);
        for (const auto& [space, count] : moves.toTrucks)
            spaces.insert(space);
        // A unit leaves the bag when its flight to the truck starts and is loaded when it lands.
        for (const int space : spaces) {
            Handover& handover = m_Handovers[space];
            handover.given += moves.toTrucks[space];
            handover.loaded += loaded[space];
            if (handover.loaded > handover.given)
                Fault("parking space {}: its trucks have loaded {} units while its forklift gave {} at {:.1f} s", space,
                      handover.loaded, handover.given, now);
            m_Totals.sold += loaded[space];
            m_Totals.tipped += moves.toTrucks[space] - loaded[space];
        }
    }

    struct Handover {
        int given = 0;
        int loaded = 0;
    };
    // A truck's load as last seen, and the goods record it was read from.
    struct TruckBook {
        std::weak_ptr<DruneEngine::IRecord> goods;
        int load = 0;
    };

    std::map<std::pair<std::int64_t, std::size_t>, int> m_Stores;
    std::map<std::int64_t, std::map<std::string, int>> m_Bags;
    std::map<std::int64_t, TruckBook> m_Trucks;
    bool m_Opened = false;
    std::map<int, Handover> m_Handovers;
    std::vector<std::string> m_Faults;
    Totals m_Totals;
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
            m_Ledger.Sample(Engine::Time::time());
        }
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

    // Whether a worker that stands is waiting for a store or a grove: a porter in line at a source with nothing to take
    // or at a factory with a full input, a lumberjack at a full store or beside a grove with no tree to fell.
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
            if (IsFull(store, BuildingDefine::IN_STORE_REC_1))
                return true;
            // With room in its bag and every tree of its grove felled or claimed, it waits for one to grow back.
            const auto* lumberjack = kernel.GetComponent<GOCLumberjackController>(worker);
            const IWoodStore* wood = FindStaticObject<IWoodStore>(kernel, store);
            return lumberjack && !lumberjack->targetTree() && wood && wood->grove() &&
                   kernel.GetModule<BagModule>()->IsExistFreeSpace(worker) &&
                   !wood->grove()->GetNearestAvailableTree(LocalHelper::GetPosition(worker));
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
    GoodsLedger m_Ledger;
};

// Left alone, the built yard runs its whole chain: logs from the groves, boards into the two-input factories,
// products onto the trucks, and trucks paid at every parking space.
TEST_F(YardRunTest, LeftAloneTheBuiltYardSellsAtEverySpace)
{
    Start(60);
    const double from = Engine::Time::time();
    Run(10 * 60);
    const double to = Engine::Time::time();

    for (const int store : Play::OpenBuildings("Store"))
        EXPECT_GT(FlowOf(store, 0).in, 0) << "no logs reached store " << store;
    int twoInput = 0;
    std::set<std::string> inputs;
    for (const int factory : Play::OpenBuildings("Factory")) {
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
    for (const int factory : Play::OpenBuildings("Factory")) {
        if (!inputs.contains(TDBuildingTable::GetData(factory)->outStoreItem()))
            loaded += FlowOf(factory, 2).out;
    }
    EXPECT_GT(loaded, 0);
    const std::vector<int> spaces = Play::OpenBuildings(BuildingScript::ParkingSpace);
    EXPECT_EQ(spaces.size(), 4u);
    for (const int space : spaces)
        EXPECT_GT(SalesBetween(space, from, to), 0) << "no truck was sold at parking space " << space;
    EXPECT_THAT(m_Ledger.faults(), testing::IsEmpty());
    const GoodsLedger::Totals& goods = m_Ledger.totals();
    EXPECT_GT(goods.chopped, 0);
    EXPECT_GT(goods.batches, 0);
    EXPECT_GE(goods.made, goods.batches);
    EXPECT_GT(goods.sold, 0);
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

class YardHoursTest : public YardRunTest, public testing::WithParamInterface<int> {};

// Two game hours of the built yard: every parking space sells in every twenty minutes, nobody stands for long but to
// wait for a store or a tree, and the books of the goods balance. Takes about 2 min at 60 frames a second and 1 min at
// 15 in release.
TEST_P(YardHoursTest, EverySpaceKeepsSellingAndNobodyStaysStuck)
{
    Start(GetParam());
    const double start = Engine::Time::time();
    constexpr double Window = 10 * 60;
    // A truck with a large order stands at its space for more than ten minutes while its forklift makes trip after
    // trip.
    constexpr double SellWithin = 20 * 60;
    // Trucks wait at their space while the goods they want are made.
    constexpr double StuckAfter = 10 * 60;
    for (int window = 0; window < 12; ++window) {
        Run(Window);
        const double now = Engine::Time::time();
        for (const int space : Play::OpenBuildings(BuildingScript::ParkingSpace)) {
            if (now - start < SellWithin - 1)
                break;
            EXPECT_GT(SalesBetween(space, now - SellWithin, now), 0)
                << "parking space " << space << " sold nothing in minutes " << (now - SellWithin - start) / 60 << " to "
                << (now - start) / 60;
        }
        EXPECT_THAT(Stuck(now, StuckAfter), testing::IsEmpty()) << "at minute " << (now - start) / 60;
    }
    EXPECT_THAT(m_Ledger.faults(), testing::IsEmpty());
    EXPECT_GT(m_Ledger.totals().sold, 0);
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
    const std::vector<int> spaces = Play::OpenBuildings(BuildingScript::ParkingSpace);
    const auto purse = m_Game->Currencies();
    ASSERT_EQ(spaces.size(), 4u);

    m_Game->Close();
    std::string why;
    ASSERT_TRUE(m_Game->Launch(why)) << why;
    EXPECT_THAT(Play::OpenBuildings(BuildingScript::ParkingSpace), testing::UnorderedElementsAreArray(spaces));
    EXPECT_EQ(Play::OpenBuildings("Factory").size(), 9u);
    EXPECT_EQ(m_Game->Currencies(), purse);
    m_Game->Wait(10);
    EXPECT_EQ(WorkersByKind(), workers);

    m_Watch = YardWatch{};
    const double from = Engine::Time::time();
    Run(10 * 60);
    for (const int store : Play::OpenBuildings("Store"))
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
    for (const int uid : Play::OpenBuildings("Store"))
        workplaces.push_back(BuildingModule::GetBuildingObject(uid));
    for (const int uid : Play::OpenBuildings("Factory"))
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

    // The ledger's books stay open across the changes, which move no goods.
    m_Watch = YardWatch{};
    const double from = Engine::Time::time();
    Run(10 * 60);
    for (const int store : Play::OpenBuildings("Store"))
        EXPECT_GT(FlowOf(store, 0).in, 0) << "no logs reached store " << store;
    EXPECT_THAT(m_Ledger.faults(), testing::IsEmpty());
    for (const int factory : Play::OpenBuildings("Factory"))
        EXPECT_GT(FlowOf(factory, 0).in, 0) << "nothing was carried into factory " << factory;
    for (const int space : Play::OpenBuildings(BuildingScript::ParkingSpace))
        EXPECT_GT(SalesBetween(space, from, Engine::Time::time()), 0) << "parking space " << space;
    EXPECT_THAT(Stuck(Engine::Time::time(), 9 * 60), testing::IsEmpty());
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rates, YardHoursTest, testing::Values(60, 15),
                         [](const testing::TestParamInfo<int>& info) { return fmt::format("At{}Fps", info.param); });

} // namespace
