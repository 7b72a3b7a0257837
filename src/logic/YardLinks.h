#pragma once

#include "engine/core/Math.h"
#include "foundation/ItemGroup.h"
#include "kernel/IKernel.h"
#include "kernel/values/ObjectID.h"
#include "logic/BuildingDefine.h"
#include "logic/ModuleLinks.h"
#include "tables/game/TDProp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the modules of the yard's people and vehicles ask of the others: of the buildings, the save and the bags in
// this layer, and of the world and the screens above it. Each is found at initialisation; one that is absent reads as
// null, and every call through it is skipped with a neutral answer.
namespace Brell {

// The building object of a UID: ident 3, serial the UID, whether or not it exists.
constexpr DruneEngine::ObjectID BuildingObjectOf(int uid)
{
    return DruneEngine::ObjectID(3, static_cast<std::uint32_t>(uid));
}
constexpr int BuildingUIDOf(DruneEngine::ObjectID building)
{
    return static_cast<int>(building.serial());
}

// Answered by the building module.
class IBuildingQueries {
public:
    virtual ~IBuildingQueries() = default;

    virtual bool IsActivated(DruneEngine::ObjectID building) = 0;
    // The sum of the building's effect of that type: upgrades, stars and its engineer.
    virtual float GetAdditiveInfo(DruneEngine::ObjectID building, PropType type) = 0;
    // The level reached in one upgrade line; 0 when none.
    virtual int GetUpgradeTypeLevel(DruneEngine::ObjectID building, int upgradeType) = 0;
    // The building's worker speed: its table value, at least 0.5.
    virtual float GetFixedMoveSpeed(DruneEngine::ObjectID building) = 0;
    // The activated buildings, in list order; a copy, since listeners rebuild the list.
    virtual std::vector<DruneEngine::ObjectID> GetActiveBuildings() = 0;
    // The first building of the whole list with that script; zero when none.
    virtual DruneEngine::ObjectID GetBuildingObject(std::string_view script) = 0;
    // The building with that script nearest to the main player; zero when none.
    virtual DruneEngine::ObjectID FindNearestBuilding(std::string_view script) = 0;
    // The last pub created; zero before.
    virtual DruneEngine::ObjectID deliciousnessObj() = 0;
    // Units in the building's product store.
    virtual int GetOutputItemNum(DruneEngine::ObjectID building) = 0;
};

// Answered by the currency module: every balance changes through it. `source` names the cause.
class ICurrencyAccount {
public:
    virtual ~ICurrencyAccount() = default;

    // False for an amount of 0 or less.
    virtual bool AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view source) = 0;
};

// Answered by the save module: the saved property text of an object of the scene, empty when there is none.
class ISavedObjects {
public:
    virtual ~ISavedObjects() = default;

    virtual std::string GetSerializeInfo(DruneEngine::ObjectID objID) = 0;
};

// Answered by the bag module. Slots count from 0, oldest first.
class IBagItems {
public:
    virtual ~IBagItems() = default;

    virtual int GetItemCount(DruneEngine::ObjectID role) = 0;
    virtual std::string GetItemID(DruneEngine::ObjectID role, int slot) = 0;
    virtual bool RemoveItemAt(DruneEngine::ObjectID role, int slot) = 0;
};

// The world behaviours that the rules attach to an object once its model exists.
enum class WorldBehaviour {
    MainPlayer,       // a body that stands upright, and the player's controller
    Engineer,         // a body that stands upright, and the engineer's controller
    Lumberjack,       // the model's behaviours bound, and the lumberjack's controller
    Porter,           // a body that stands upright, the model's behaviours bound, and the porter's controller
    Forklift,         // the model's behaviours bound
    ParkingMoneyArea, // the money piles of a parking space
    CoinsFactoryPile, // the coin pile of a coins factory
};

// A point in the world with the yaw in degrees.
struct WorldPoint {
    Engine::Vec3 position{0};
    float yaw = 0;
};

// The world's side of the trucks, forklifts and workers. Every truck operation does nothing for a truck without its
// model or behaviour.
class IYardWorld {
public:
    virtual ~IYardWorld() = default;

    // Adds the behaviour, reusing one already attached.
    virtual void Attach(DruneEngine::ObjectID objID, WorldBehaviour behaviour) = 0;
    // A carrier's hand-in spot at a store or factory; none without a controller.
    virtual std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::ObjectID building, int index) = 0;
    // The scene object of that name, such as "GuideTree"; none when there is none.
    virtual std::optional<Engine::Vec3> FindScenePoint(std::string_view name) = 0;

    // Trucks

    virtual bool HasTruckEntity(DruneEngine::ObjectID truck) = 0;
    virtual void BindTruck(DruneEngine::ObjectID truck) = 0;
    virtual void RefreshTruckState(DruneEngine::ObjectID truck) = 0;
    virtual void ChangeTruckGoods(DruneEngine::ObjectID truck, std::string_view itemID, int change) = 0;
    virtual void ShowTruck(DruneEngine::ObjectID truck, bool show) = 0;
    // Stops its tweens and puts it on the entry point.
    virtual void ResetEnterTruck(DruneEngine::ObjectID truck) = 0;
    virtual void MoveToWait(DruneEngine::ObjectID truck) = 0;
    virtual void MoveToPark(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace) = 0;
    virtual void LeavePark(DruneEngine::ObjectID truck, DruneEngine::ObjectID parkingSpace) = 0;
    virtual bool IsTruckIdle(DruneEngine::ObjectID truck) = 0;
    // Where the truck's order bubble floats; none without the anchor.
    virtual std::optional<Engine::Vec3> GetTruckHeadPos(DruneEngine::ObjectID truck) = 0;
    // Flies one item from the role's bag slot into the truck's goods pile, `inFlight` places further along, and
    // calls `landed` when it arrives. False, and nothing starts, without a bag component, truck behaviour or pile.
    virtual bool PlayPutInItem(DruneEngine::ObjectID role, DruneEngine::ObjectID truck, int slot, int inFlight,
                               std::function<void()> landed) = 0;

    // The truck roads

    virtual WorldPoint GetEnterPoint() = 0;
    virtual WorldPoint GetWaitPoint(int waitPos) = 0;
    // The parking spaces' building objects, in the road's order.
    virtual std::vector<DruneEngine::ObjectID> GetParkingSpaces() = 0;
    // A parking space's bay stop point and forklift start point; none without its controller.
    virtual std::optional<WorldPoint> GetParkStopPoint(DruneEngine::ObjectID parkingSpace) = 0;
    virtual std::optional<WorldPoint> GetForkliftPoint(DruneEngine::ObjectID parkingSpace) = 0;
};

// The screens and labels that these rules use.
class IYardScreens {
public:
    virtual ~IYardScreens() = default;

    virtual void ShowMessage(std::string_view text) = 0;
    virtual void ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount) = 0;
    virtual void OpenOfflineReward(std::int64_t reward) = 0;
    // Whether the upgrade bubble of the building is shown.
    virtual bool IsUpgradeDescShown(DruneEngine::ObjectID building) = 0;
    virtual void ShowTruckDesc(DruneEngine::ObjectID truck, Engine::Vec3 position) = 0;
    virtual void HideTruckDesc(DruneEngine::ObjectID truck) = 0;
    virtual void PopupItem(Engine::Vec3 position, std::string_view itemID, std::int64_t amount, float scale) = 0;
    // A card on the truck-order page, when that page is open.
    virtual void PushTruckOrder(bool isSpecialTruck, std::string_view currencyID, std::int64_t amount,
                                std::span<const ItemGroup> goods) = 0;
};

// Where these rules find the world and the screens. Not owned; the application sets them before the world starts.
struct YardLinks {
    IYardWorld* world = nullptr;
    IYardScreens* screens = nullptr;

    static YardLinks& Get();
};

} // namespace Brell
