/*
 * Backs the yard's logic tests with a fake module that answers queries from maps and lists the
 * test fills, and with fake outlets that turn calls into text logs. Lookups that find nothing give
 * a neutral answer such as zero, an empty string or no position, so a test sets up just what it
 * cares about. The fixture's constructor points the global link tables at its outlets; StartYard
 * then creates the fake module and starts the world. Buildings can be added after that, since
 * AddBuilding writes through m_Yard, which is null until then.
 */
#include "logic/support/YardWorld.h"

#include "engine/core/Time.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropModule.h"

#include <algorithm>

namespace Testing {

using namespace Brell;
using namespace DruneEngine;

// ---- FakeYard

float FakeYard::GetAdditiveInfo(ObjectID building, PropType type)
{
    const auto found = effects.find({building, type});
    return found == effects.end() ? 0.0f : found->second;
}

int FakeYard::GetUpgradeTypeLevel(ObjectID building, int upgradeType)
{
    const auto found = upgradeLevels.find({building, upgradeType});
    return found == upgradeLevels.end() ? 0 : found->second;
}

std::vector<ObjectID> FakeYard::GetActiveBuildings()
{
    std::vector<ObjectID> list;
    std::ranges::copy_if(allBuildings, std::back_inserter(list), [&](ObjectID id) { return activated.contains(id); });
    return list;
}

ObjectID FakeYard::GetBuildingObject(std::string_view script)
{
    // The search follows list order, so of two buildings with the same script the one added first
    // wins, whatever their positions. FindNearestBuilding forwards here and therefore ignores
    // distance too.
    const auto found =
        std::ranges::find_if(allBuildings, [&](ObjectID id) { return m_Kernel->GetScript(id) == script; });
    return found == allBuildings.end() ? ObjectID() : *found;
}

int FakeYard::GetOutputItemNum(ObjectID building)
{
    const auto found = outputItems.find(building);
    return found == outputItems.end() ? 0 : found->second;
}

std::string FakeYard::GetSerializeInfo(ObjectID objID)
{
    const auto found = saved.find(objID);
    return found == saved.end() ? std::string() : found->second;
}

int FakeYard::GetItemCount(ObjectID role)
{
    // Indexing the map creates an empty bag for a role it has not seen, so an unknown role counts
    // as 0 items.
    return static_cast<int>(bags[role].size());
}

std::string FakeYard::GetItemID(ObjectID role, int slot)
{
    const std::vector<std::string>& bag = bags[role];
    return slot >= 0 && slot < static_cast<int>(bag.size()) ? bag[slot] : std::string();
}

bool FakeYard::RemoveItemAt(ObjectID role, int slot)
{
    std::vector<std::string>& bag = bags[role];
    if (slot < 0 || slot >= static_cast<int>(bag.size()))
        return false;
    // Later items move down one slot: taking slot 0 from {a, b} leaves b at slot 0. A caller that
    // removes several slots has to go from the highest down or look again after each removal.
    bag.erase(bag.begin() + slot);
    return true;
}

bool FakeYard::AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view)
{
    // Zero and negative amounts are refused before the map is touched, so they leave no entry
    // behind. A currency's first accepted amount starts from a balance of 0.
    if (amount <= 0)
        return false;
    balances[std::string(currencyID)] += amount;
    return true;
}

// ---- FakeYardOutlets

std::optional<Engine::Vec3> FakeYardOutlets::GetCarryInPos(ObjectID building, int index)
{
    const auto found = carryInPos.find(building);
    if (found == carryInPos.end())
        return std::nullopt;
    // The index shifts the point along x so that tests can tell places apart: a base of (2, 0, 0)
    // with index 3 gives (5, 0, 0).
    return found->second + Engine::Vec3(float(index), 0, 0);
}

std::optional<Engine::Vec3> FakeYardOutlets::FindScenePoint(std::string_view name)
{
    const auto found = scenePoints.find(std::string(name));
    return found == scenePoints.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Engine::Vec3> FakeYardOutlets::GetBuildingSpot(ObjectID building, Brell::BuildingSpot spot)
{
    const auto found = buildingSpots.find({building, spot});
    return found == buildingSpots.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Engine::Vec3> FakeYardOutlets::FindStandingTree(std::string_view itemID, Engine::Vec3 near)
{
    std::optional<Engine::Vec3> nearest;
    for (const auto& [item, at] : standingTrees) {
        // An empty item id matches any tree. The comparison is strict, so of two trees equally far
        // away the one listed first is kept.
        if ((itemID.empty() || item == itemID) && (!nearest || glm::length(at - near) < glm::length(*nearest - near)))
            nearest = at;
    }
    return nearest;
}

void FakeYardOutlets::ChangeTruckGoods(ObjectID truck, std::string_view itemID, int change)
{
    calls.push_back("ChangeGoods " + truck.ToString() + " " + std::string(itemID) + " " + std::to_string(change));
}

bool FakeYardOutlets::PlayPutInItem(ObjectID, ObjectID, int, int, std::function<void()> landed)
{
    // A refused flight drops its callback, so `landed` will not run. With landsAtOnce it runs
    // before this method returns, so the caller's state must be ready by then; otherwise it waits
    // in `flights` until the test calls it.
    if (!canFly)
        return false;
    if (landsAtOnce)
        landed();
    else
        flights.push_back(std::move(landed));
    return true;
}

std::optional<WorldPoint> FakeYardOutlets::GetParkStopPoint(ObjectID parkingSpace)
{
    const auto found = stopPoints.find(parkingSpace);
    return found == stopPoints.end() ? std::nullopt : std::optional(found->second);
}

std::optional<WorldPoint> FakeYardOutlets::GetForkliftPoint(ObjectID parkingSpace)
{
    const auto found = forkliftPoints.find(parkingSpace);
    return found == forkliftPoints.end() ? std::nullopt : std::optional(found->second);
}

void FakeYardOutlets::OpenPanel(GamePanel panel, const IVarList& args)
{
    // Other panels leave no trace here. For this one the first argument is kept as the reward
    // amount.
    if (panel == GamePanel::OfflineRewardPanel)
        offlineRewards.push_back(args.GetInt64(0));
}

void FakeYardOutlets::ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount)
{
    messages.push_back(std::string(text) + " " + std::string(itemID) + " " + std::to_string(amount));
}

void FakeYardOutlets::PopupItem(Engine::Vec3, std::string_view itemID, std::int64_t amount, float)
{
    calls.push_back("Popup " + std::string(itemID) + " " + std::to_string(amount));
}

void FakeYardOutlets::PushTruckOrder(bool isSpecialTruck, std::string_view currencyID, std::int64_t amount,
                                     std::span<const ItemGroup> goods)
{
    // Just the number of goods groups is kept, not their contents: a normal order of 50 Coins with
    // two groups logs "Order normal Coins 50 2".
    calls.push_back(std::string("Order ") + (isSpecialTruck ? "special " : "normal ") + std::string(currencyID) + " " +
                    std::to_string(amount) + " " + std::to_string(goods.size()));
}

void FakeYardOutlets::Call(std::string_view what, ObjectID id)
{
    calls.push_back(std::string(what) + " " + id.ToString());
}

// ---- YardWorld

YardWorld::YardWorld()
{
    // Each class stands after its parent, and an empty parent marks a root. A script that a test
    // passes to AddBuilding should be listed here.
    for (const auto& [name, parent] : std::vector<std::pair<std::string, std::string>>{
             {"player", ""},
             {"MainPlayer", "player"},
             {"Npc", ""},
             {"EmployeeNpc", "Npc"},
             {"EngineerNpc", "Npc"},
             {"LumberjackNpc", "EmployeeNpc"},
             {"PorterNpc", "EmployeeNpc"},
             {"TruckNpc", "Npc"},
             {"XTruckNpc", "Npc"},
             {"Building", ""},
             {"StaticBuilding", "Building"},
             {"Home", "StaticBuilding"},
             {"TrashCan", "StaticBuilding"},
             {"Store", "StaticBuilding"},
             {"Factory", "StaticBuilding"},
             {"Deliciousness", "StaticBuilding"},
             {"CoinsFactory", "StaticBuilding"},
             {"ParkingSpace", "StaticBuilding"},
             {"ForkliftFactory", "StaticBuilding"},
         })
        m_Classes.push_back({name, parent});
    // One object serves all four links, so calls to the world and to the labels share one log and
    // keep their order relative to each other.
    YardLinks::Get().world = &m_Outlets;
    YardLinks::Get().screens = &m_Outlets;
    LogicLinks::Get().ui = &m_Outlets;
    LogicLinks::Get().worldLabels = &m_Outlets;
    WorldComponents& components = LogicLinks::Get().components;
    // Each marker is a separate template instance and so a separate type, which lets a test tell
    // which controller or pile component the rules attached.
    components.mainPlayerController = ComponentType::Of<MainPlayerMarker>();
    components.engineerController = ComponentType::Of<EngineerMarker>();
    components.lumberjackController = ComponentType::Of<LumberjackMarker>();
    components.porterController = ComponentType::Of<PorterMarker>();
    components.parkingMoneyArea = ComponentType::Of<ParkingMoneyMarker>();
    components.coinsFactoryMoneyArea = ComponentType::Of<CoinPileMarker>();
}

YardWorld::~YardWorld()
{
    // The world stops while the links still point at m_Outlets, so a module that calls an outlet
    // on its way down still reaches a live object. The links are cleared afterwards because they
    // are global and would otherwise outlive the fixture.
    StopWorld();
    YardLinks::Get() = {};
    LogicLinks::Get() = {};
}

void YardWorld::StartYard(std::vector<ILogicModule*> modules)
{
    m_Yard = Make<FakeYard>();
    modules.insert(modules.begin(), {Make<ObjectPropModule>(), m_Yard});
    StartWorld(modules);
}

ObjectID YardWorld::AddBuilding(int uid, std::string_view script, bool activated, Engine::Vec3 position,
                                std::string_view saved)
{
    // The fake's lists are filled before the object is created, so code that runs during creation
    // and asks the yard already finds the building listed, with its activation state set.
    const ObjectID id = BuildingObjectOf(uid);
    m_Yard->allBuildings.push_back(id);
    if (activated)
        m_Yard->activated.insert(id);
    if (script == BuildingScript::Pub)
        m_Yard->pub = id;
    kernel().CreateObject(id, script, {}, VarList::empty(), saved);
    kernel().PlaceTo(id, position.x, position.y, position.z, 0);
    return id;
}

ObjectID YardWorld::AddMainPlayer(std::string_view role)
{
    const ObjectID id(1, 1);
    kernel().CreateObject(id, "MainPlayer", role);
    kernel().PlaceTo(id, 0, 0, 0, 0);
    return id;
}

YardWorld::Heard& YardWorld::Listen(CommandID command)
{
    auto& heard = m_Heard[command];
    heard = std::make_unique<Heard>();
    // The handler captures this raw pointer. The Heard sits on the heap behind a unique_ptr, so
    // its address stays the same when m_Heard gains entries for other commands.
    Heard* target = heard.get();
    KernelExtend::AddDynamicCommand(kernel(), command, [target](ObjectID, ObjectID, const IVarList& args) {
        ++target->count;
        // The stream operator appends, so without the clear `last` would pile up the arguments of
        // every broadcast.
        target->last.Clear();
        target->last << args;
    });
    return *target;
}

void YardWorld::Broadcast(CommandID command, const IVarList& args)
{
    KernelExtend::CommandDynamic(kernel(), command, args);
}

void YardWorld::AdvanceClock(std::chrono::milliseconds delta)
{
    // The clock moves before the frames run, so frame work that reads client time sees the new
    // time before this method returns.
    Engine::Time::Skip(delta);
    RunFrames();
}

std::int64_t YardWorld::clientNow() const
{
    return KernelExtend::GetClientTimeStamp();
}

} // namespace Testing
