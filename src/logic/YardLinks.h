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

namespace Engine {
class Node;
}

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
    MainPlayer,       // a body that stands upright, the model's behaviours bound, and the player's controller
    Engineer,         // a body that stands upright, and the engineer's controller
    Lumberjack,       // the model's behaviours bound, and the lumberjack's controller
    Porter,           // a body that stands upright, the model's behaviours bound, and the porter's controller
    Forklift,         // the model's behaviours bound
    ParkingMoneyArea, // the money piles of a parking space
    CoinsFactoryPile, // the coin pile of a coins factory
};

// The contact layers that the main player's body ignores: IgnoreRaycast and TrafficObstacle.
inline constexpr int MAIN_PLAYER_IGNORED_LAYERS = 260;
// The contact layers that the bodies of porters and engineers ignore: the workers and vehicles (Npc, 7). They cross
// and skirt the forklift roads and walk in lines a metre apart; pushed back by a forklift that waits for them to pass,
// they would hold each other for good.
inline constexpr int WORKER_IGNORED_LAYERS = 128;

// A point in the world with the yaw in degrees.
struct WorldPoint {
    Engine::Vec3 position{0};
    float yaw = 0;
};

// The spots of a building where the player stands: the pad where a store's or a mill's goods are taken out, the spot
// that pops up its upgrade bubble (a trash can's drop), and the piles of money that a truck bay or the coin mint pays
// out into.
enum class BuildingSpot { TakeOut, Use, Coins, Gems };

// The world's side of the trucks, forklifts and workers. Every truck operation does nothing for a truck without its
// model or behaviour.
class IYardWorld {
public:
    virtual ~IYardWorld() = default;

    // Gets or adds a physics body on the object's engine object that turns and rises with nothing, and whose
    // contacts ignore the layers of the mask. Nothing without an engine object.
    virtual void SetUpBody(DruneEngine::ObjectID objID, int ignoredLayerMask) = 0;
    // A carrier's hand-in spot at a store or factory; none without a controller.
    virtual std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::ObjectID building, int index) = 0;
    // The scene object of that name, such as "GuideTree"; none when there is none.
    virtual std::optional<Engine::Vec3> FindScenePoint(std::string_view name) = 0;
    // A spot of the building where the player stands (see BuildingSpot); none without one shown.
    virtual std::optional<Engine::Vec3> GetBuildingSpot(DruneEngine::ObjectID building, BuildingSpot spot) = 0;
    // The standing tree nearest to `near` that gives the item (any, when empty) and that no worker is felling; none
    // while there is none.
    virtual std::optional<Engine::Vec3> FindStandingTree(std::string_view itemID, Engine::Vec3 near) = 0;

    // A forklift's driver model sits under its seat: it plays the drive clip of the animation set, with the mask on
    // its upper layer.
    virtual void SeatDriver(DruneEngine::ObjectID forklift, Engine::Node& driver, std::string_view animSet,
                            std::string_view avatarMask) = 0;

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

    // The cash box's money bag: its model is loaded, instantiated at the top of the scene turned half round and kept
    // hidden; `done` tells whether the template was found. Placing shows it; a new load replaces an old bag.
    virtual void LoadCashBox(std::string_view templateName, std::function<void(bool loaded)> done) = 0;
    virtual void PlaceCashBox(Engine::Vec3 position) = 0;
    virtual void DestroyCashBox() = 0;

    // The truck roads

    virtual WorldPoint GetEnterPoint() = 0;
    virtual WorldPoint GetWaitPoint(int waitPos) = 0;
    // The parking spaces' building objects, in the road's order.
    virtual std::vector<DruneEngine::ObjectID> GetParkingSpaces() = 0;
    // A parking space's bay stop point and forklift start point; none without its controller.
    virtual std::optional<WorldPoint> GetParkStopPoint(DruneEngine::ObjectID parkingSpace) = 0;
    virtual std::optional<WorldPoint> GetForkliftPoint(DruneEngine::ObjectID parkingSpace) = 0;
};

// What the task page asks of the world labels, beside the common outlets of LogicLinks.
class IYardScreens {
public:
    virtual ~IYardScreens() = default;

    // Whether the upgrade bubble of the building is shown.
    virtual bool IsUpgradeDescShown(DruneEngine::ObjectID building) = 0;
};

// Sets up the behaviour: the body through the world, the model's behaviours bound to the object, and the world's
// kernel component of LogicLinks, reusing one already attached. What the world or the links lack is skipped.
void AttachWorldBehaviour(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, WorldBehaviour behaviour);

// Where these rules find the world and the screens; the common screens and labels are those of LogicLinks. Not owned;
// the application sets them before the world starts.
struct YardLinks {
    IYardWorld* world = nullptr;
    IYardScreens* screens = nullptr;

    static YardLinks& Get();
};

} // namespace Brell
