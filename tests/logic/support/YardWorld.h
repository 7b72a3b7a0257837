#pragma once

#include "foundation/CommandID.h"
#include "logic/LogicLinks.h"
#include "logic/YardLinks.h"
#include "shell/support/ShellWorld.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Testing {

// Stands in for the building, save, bag and currency modules: buildings are objects of the scene whose state and
// effects the test sets here.
class FakeYard final : public DruneEngine::ILogicModule,
                       public Brell::IBuildingQueries,
                       public Brell::ISavedObjects,
                       public Brell::IBagItems,
                       public Brell::ICurrencyAccount {
public:
    // Buildings
    std::set<DruneEngine::ObjectID> activated;
    std::map<std::pair<DruneEngine::ObjectID, Brell::PropType>, float> effects;
    std::map<std::pair<DruneEngine::ObjectID, int>, int> upgradeLevels;
    std::vector<DruneEngine::ObjectID> allBuildings; // in list order
    std::map<DruneEngine::ObjectID, int> outputItems;
    float moveSpeed = 0.5f;
    DruneEngine::ObjectID pub;

    // Save texts by object
    std::map<DruneEngine::ObjectID, std::string> saved;

    // Bags: item ids by slot
    std::map<DruneEngine::ObjectID, std::vector<std::string>> bags;

    // Balances
    std::map<std::string, std::int64_t> balances;

    bool IsActivated(DruneEngine::ObjectID building) override { return activated.contains(building); }
    float GetAdditiveInfo(DruneEngine::ObjectID building, Brell::PropType type) override;
    int GetUpgradeTypeLevel(DruneEngine::ObjectID building, int upgradeType) override;
    float GetFixedMoveSpeed(DruneEngine::ObjectID) override { return moveSpeed; }
    std::vector<DruneEngine::ObjectID> GetActiveBuildings() override;
    DruneEngine::ObjectID GetBuildingObject(std::string_view script) override;
    DruneEngine::ObjectID FindNearestBuilding(std::string_view script) override { return GetBuildingObject(script); }
    DruneEngine::ObjectID deliciousnessObj() override { return pub; }
    int GetOutputItemNum(DruneEngine::ObjectID building) override;

    std::string GetSerializeInfo(DruneEngine::ObjectID objID) override;

    int GetItemCount(DruneEngine::ObjectID role) override;
    std::string GetItemID(DruneEngine::ObjectID role, int slot) override;
    bool RemoveItemAt(DruneEngine::ObjectID role, int slot) override;

    bool AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view source) override;
};

// Records what the rules ask of the world and the screens.
class FakeYardOutlets final : public Brell::IYardWorld,
                              public Brell::IYardScreens,
                              public Brell::IGameUI,
                              public Brell::IWorldLabels {
public:
    // Objects given a body, with the layers it ignores.
    std::vector<std::pair<DruneEngine::ObjectID, int>> bodies;
    std::map<DruneEngine::ObjectID, Engine::Vec3> carryInPos;
    std::map<std::string, Engine::Vec3> scenePoints;
    std::map<std::pair<DruneEngine::ObjectID, Brell::BuildingSpot>, Engine::Vec3> buildingSpots;
    // Standing trees by the item they give.
    std::vector<std::pair<std::string, Engine::Vec3>> standingTrees;
    std::vector<std::string> messages;
    std::vector<std::int64_t> offlineRewards;
    std::vector<std::string> calls; // truck calls, as "MoveToWait [2-1]"

    // Trucks that have their behaviour.
    std::set<DruneEngine::ObjectID> truckEntities;
    std::set<DruneEngine::ObjectID> busyTrucks;
    std::vector<DruneEngine::ObjectID> parkingSpaces;
    std::map<DruneEngine::ObjectID, Brell::WorldPoint> stopPoints;
    std::map<DruneEngine::ObjectID, Brell::WorldPoint> forkliftPoints;
    // Flights in the air; the test lands them.
    std::vector<std::function<void()>> flights;
    bool canFly = true;
    // A flight without a model for its item lands as it starts.
    bool landsAtOnce = false;

    void SetUpBody(DruneEngine::ObjectID objID, int ignoredLayerMask) override
    {
        bodies.emplace_back(objID, ignoredLayerMask);
    }
    std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::ObjectID building, int index) override;
    std::optional<Engine::Vec3> FindScenePoint(std::string_view name) override;
    std::optional<Engine::Vec3> GetBuildingSpot(DruneEngine::ObjectID building, Brell::BuildingSpot spot) override;
    std::optional<Engine::Vec3> FindStandingTree(std::string_view itemID, Engine::Vec3 near) override;

    bool HasTruckEntity(DruneEngine::ObjectID truck) override { return truckEntities.contains(truck); }
    void BindTruck(DruneEngine::ObjectID truck) override { Call("BindTruck", truck); }
    void RefreshTruckState(DruneEngine::ObjectID) override {}
    void ChangeTruckGoods(DruneEngine::ObjectID truck, std::string_view itemID, int change) override;
    void ShowTruck(DruneEngine::ObjectID truck, bool show) override { Call(show ? "Show" : "Hide", truck); }
    void ResetEnterTruck(DruneEngine::ObjectID) override {}
    void MoveToWait(DruneEngine::ObjectID truck) override { Call("MoveToWait", truck); }
    void MoveToPark(DruneEngine::ObjectID truck, DruneEngine::ObjectID) override { Call("MoveToPark", truck); }
    void LeavePark(DruneEngine::ObjectID truck, DruneEngine::ObjectID) override { Call("LeavePark", truck); }
    bool IsTruckIdle(DruneEngine::ObjectID truck) override { return !busyTrucks.contains(truck); }
    std::optional<Engine::Vec3> GetTruckHeadPos(DruneEngine::ObjectID) override { return std::nullopt; }
    bool PlayPutInItem(DruneEngine::ObjectID role, DruneEngine::ObjectID truck, int slot, int inFlight,
                       std::function<void()> landed) override;
    std::vector<std::string> seatedDrivers;
    void SeatDriver(DruneEngine::ObjectID, Engine::Node&, std::string_view animSet, std::string_view) override
    {
        seatedDrivers.emplace_back(animSet);
    }
    // The cash box: loads answer at once unless held; the bag's place while it is out.
    bool cashBoxExists = true;
    std::optional<Engine::Vec3> cashBox;
    void LoadCashBox(std::string_view, std::function<void(bool)> done) override { done(cashBoxExists); }
    void PlaceCashBox(Engine::Vec3 position) override { cashBox = position; }
    void DestroyCashBox() override { cashBox.reset(); }
    Brell::WorldPoint GetEnterPoint() override { return {}; }
    Brell::WorldPoint GetWaitPoint(int waitPos) override { return {Engine::Vec3(0, 0, float(waitPos)), 0}; }
    std::vector<DruneEngine::ObjectID> GetParkingSpaces() override { return parkingSpaces; }
    std::optional<Brell::WorldPoint> GetParkStopPoint(DruneEngine::ObjectID parkingSpace) override;
    std::optional<Brell::WorldPoint> GetForkliftPoint(DruneEngine::ObjectID parkingSpace) override;

    bool IsUpgradeDescShown(DruneEngine::ObjectID) override { return false; }

    void OpenPanel(Brell::GamePanel panel, const DruneEngine::IVarList& args) override;
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount) override;
    void ShowConfirm(std::string_view, std::string_view, std::function<void()>, std::function<void()>) override {}
    void ShowNotice(std::string_view, std::string_view) override {}

    void ShowBuildingHead(DruneEngine::ObjectID, Engine::Vec3) override {}
    void ShowTruckDesc(DruneEngine::ObjectID, Engine::Vec3) override {}
    void RefreshTruckDesc(DruneEngine::ObjectID) override {}
    void HideTruckDesc(DruneEngine::ObjectID) override {}
    void ShowUpgradeDesc(DruneEngine::ObjectID, int, Engine::Vec3) override {}
    void HideUpgradeDesc(DruneEngine::ObjectID) override {}
    void PopupItem(Engine::Vec3, std::string_view itemID, std::int64_t amount, float) override;
    void PushTruckOrder(bool isSpecialTruck, std::string_view currencyID, std::int64_t amount,
                        std::span<const Brell::ItemGroup> goods) override;

private:
    void Call(std::string_view what, DruneEngine::ObjectID id);
};

// Stands in for the world's controller and pile components; the number tells them apart.
template <int Kind>
class WorldMarker final : public DruneEngine::ComponentBase {};
using MainPlayerMarker = WorldMarker<0>;
using EngineerMarker = WorldMarker<1>;
using LumberjackMarker = WorldMarker<2>;
using PorterMarker = WorldMarker<3>;
using ParkingMoneyMarker = WorldMarker<4>;
using CoinPileMarker = WorldMarker<5>;

// The shell's world with the yard's classes, a fake yard and fake outlets linked in, and a manual wall clock.
class YardWorld : public ShellWorld {
public:
    struct Heard {
        int count = 0;
        DruneEngine::VarList last;
    };

protected:
    YardWorld();
    ~YardWorld() override;

    // Starts the world with the property-index module, the fake yard and then these modules, in that order.
    void StartYard(std::vector<DruneEngine::ILogicModule*> modules);

    // A building object (3, uid) of that script, placed at the position; activated unless told otherwise.
    // `saved` is the building's saved text, as the save gives it at creation.
    DruneEngine::ObjectID AddBuilding(int uid, std::string_view script, bool activated = true,
                                      Engine::Vec3 position = Engine::Vec3(0), std::string_view saved = {});
    // The main player (1, 1) with that role, placed at the origin.
    DruneEngine::ObjectID AddMainPlayer(std::string_view role = "MainPlayer_001");
    // Counts the broadcasts of a command from now on, and keeps the arguments of the last one.
    Heard& Listen(Brell::CommandID command);
    void Broadcast(Brell::CommandID command, const DruneEngine::IVarList& args = DruneEngine::VarList::empty());

    // Moves the wall clock that client time reads.
    void AdvanceClock(std::chrono::milliseconds delta);
    std::int64_t clientNow() const;

    FakeYard* m_Yard = nullptr;
    FakeYardOutlets m_Outlets;

private:
    std::map<Brell::CommandID, std::unique_ptr<Heard>> m_Heard;
};

} // namespace Testing
