/*
 * Turns the state of the yard's buildings and the main player's bag into a position and a line of
 * text for the player to follow. Unload, Fetch and Earnings each walk the active buildings, match
 * a building by its table row, check live stock or money counts and ask the world for the spot to
 * stand on. They return nothing when the building module or the world is absent. The bag queries
 * go straight to the bag module and answer 0 or empty text without it. Nothing is kept between
 * calls, so a result goes stale as goods move.
 */
#include "logic/YardGuide.h"

#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"

#include <array>
#include <utility>

namespace Brell::YardGuide {

using DruneEngine::IKernel;
using DruneEngine::ObjectID;

namespace {

constexpr std::string_view BagFull = "Guide_BagFull";
constexpr std::string_view BagFullTrash = "Guide_BagFullTrash";
constexpr std::string_view StoreFull = "Guide_StoreFull";
constexpr std::string_view StoreFullTrash = "Guide_StoreFullTrash";
constexpr std::string_view FetchFrom = "Guide_FetchFrom";
constexpr std::string_view ChopFor = "Guide_ChopFor";
constexpr std::string_view PickUpMoney = "Guide_PickUpMoney";

// With `free` set this is the room left in the record, otherwise the stock in it: 8 of 10 gives 2
// or 8. Stock above the maximum counts as no room, not as a negative number, so callers can test
// for 0.
int Space(const BuildingModule& buildings, ObjectID building, std::string_view record, bool free)
{
    int current = 0;
    int maximum = 0;
    buildings.GetSpaceInfo(building, record, current, maximum);
    return free ? std::max(maximum - current, 0) : current;
}

std::string Name(ObjectID building)
{
    return TDBuildingTable::GetName(BuildingUIDOf(building));
}

// Height is left out, so a pad on a raised floor is not ranked as farther away: offsets of 3, 50
// and 4 in x, y and z give 5.
float GroundDistance(Engine::Vec3 a, Engine::Vec3 b)
{
    return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
}

Engine::Vec3 PlayerAt(IKernel& kernel)
{
    return KernelExtend::GetPosition(kernel, kernel.GetMainPlayer());
}

} // namespace

std::optional<GuideSpot> Unload(IKernel& kernel, std::string_view itemID, ObjectID fullStore)
{
    auto* buildings = kernel.GetModule<BuildingModule>();
    IYardWorld* world = YardLinks::Get().world;
    // An empty ID is refused because it would equal the input column of any row that leaves that
    // column empty.
    if (!buildings || !world || itemID.empty())
        return std::nullopt;
    const std::string item = TDItemTable::GetItemName(itemID);
    // The script is the outer loop so that a store with room beats a factory with room wherever
    // they stand in the list. Within one script the first match in list order wins; distance plays
    // no part here.
    for (const std::string_view script : {BuildingScript::Store, BuildingScript::Factory}) {
        for (const ObjectID building : buildings->activeBuildingList()) {
            const TDBuilding* row = TDBuildingTable::GetData(BuildingUIDOf(building));
            if (!row || row->script() != script)
                continue;
            // A building can take two goods, each with its own stock record, so the input and its
            // record are tested as a pair.
            for (const auto& [input, record] : {std::pair{row->inStoreItem1(), BuildingDefine::IN_STORE_REC_1},
                                                std::pair{row->inStoreItem2(), BuildingDefine::IN_STORE_REC_2}}) {
                if (input != itemID || Space(*buildings, building, record, true) == 0)
                    continue;
                // A building whose carry-in spot cannot be found is passed over and the search
                // goes on, since there would be no place to send the player to.
                if (const std::optional<Engine::Vec3> pad = world->GetCarryInPos(building, 0)) {
                    // The two texts take their arguments in different orders: item then target for
                    // a full bag, but full store, item, then target when a store turned the load
                    // away.
                    const std::string hint =
                        fullStore.isZero()
                            ? TDLanguageTable::GetFormat(BagFull, item, Name(building))
                            : TDLanguageTable::GetFormat(StoreFull, Name(fullStore), item, Name(building));
                    return GuideSpot{*pad, hint};
                }
            }
        }
    }
    const ObjectID trashCan = buildings->FindNearestBuilding(BuildingScript::TrashCan);
    if (trashCan.isZero())
        return std::nullopt;
    const std::optional<Engine::Vec3> drop = world->GetBuildingSpot(trashCan, BuildingSpot::Use);
    // A trash can without a use spot still gives an answer: the position of its object.
    return GuideSpot{drop.value_or(KernelExtend::GetPosition(kernel, trashCan)),
                     fullStore.isZero() ? TDLanguageTable::GetFormat(BagFullTrash, item)
                                        : TDLanguageTable::GetFormat(StoreFullTrash, Name(fullStore), item)};
}

std::optional<GuideSpot> Fetch(IKernel& kernel, std::string_view itemID, ObjectID forBuilding)
{
    auto* buildings = kernel.GetModule<BuildingModule>();
    IYardWorld* world = YardLinks::Get().world;
    if (!buildings || !world || itemID.empty())
        return std::nullopt;
    const std::string item = TDItemTable::GetItemName(itemID);
    const Engine::Vec3 player = PlayerAt(kernel);
    std::optional<GuideSpot> nearest;
    // Remembers a factory that makes the item even when its store is empty, for use when there is
    // neither stock nor a tree.
    std::optional<Engine::Vec3> maker;
    for (const ObjectID building : buildings->activeBuildingList()) {
        const TDBuilding* row = TDBuildingTable::GetData(BuildingUIDOf(building));
        if (!row || building == forBuilding)
            continue;
        // Selects the record to count: a store hands out what it took in, so its input record is
        // read, while a factory is matched by its product and its output record is read.
        std::string_view record;
        if (row->script() == BuildingScript::Store && row->inStoreItem1() == itemID)
            record = BuildingDefine::IN_STORE_REC_1;
        else if (row->script() == BuildingScript::Factory && row->outStoreItem() == itemID)
            record = BuildingDefine::OUT_STORE_REC;
        else
            continue;
        const std::optional<Engine::Vec3> pad = world->GetBuildingSpot(building, BuildingSpot::TakeOut);
        if (!pad)
            continue;
        // This has to come before the stock check, which skips empty factories. A later factory
        // replaces an earlier one, so the last in list order is kept, not the nearest.
        if (row->script() == BuildingScript::Factory)
            maker = pad;
        if (Space(*buildings, building, record, false) == 0)
            continue;
        // The strict comparison keeps the earlier building when two are equally far.
        if (!nearest || GroundDistance(*pad, player) < GroundDistance(nearest->position, player))
            nearest = GuideSpot{*pad, TDLanguageTable::GetFormat(FetchFrom, item, Name(building))};
    }
    if (nearest)
        return nearest;
    if (const std::optional<Engine::Vec3> tree = world->FindStandingTree(itemID, player))
        return GuideSpot{*tree, TDLanguageTable::GetFormat(ChopFor, item)};
    // The hint stays empty because there is nothing to fetch yet; the player is only sent to the
    // pad.
    if (maker)
        return GuideSpot{*maker, {}};
    return std::nullopt;
}

std::optional<GuideSpot> Earnings(IKernel& kernel)
{
    auto* buildings = kernel.GetModule<BuildingModule>();
    IYardWorld* world = YardLinks::Get().world;
    if (!buildings || !world)
        return std::nullopt;
    const Engine::Vec3 player = PlayerAt(kernel);
    std::optional<GuideSpot> nearest;
    // Keeps the nearer of the pile found so far and this one. A spot the world does not show
    // leaves the result as it was.
    const auto consider = [&](ObjectID building, BuildingSpot spot) {
        const std::optional<Engine::Vec3> pile = world->GetBuildingSpot(building, spot);
        if (pile && (!nearest || GroundDistance(*pile, player) < GroundDistance(nearest->position, player)))
            nearest = GuideSpot{*pile, TDLanguageTable::GetFormat(PickUpMoney, Name(building))};
    };
    for (const ObjectID building : buildings->activeBuildingList()) {
        const TDBuilding* row = TDBuildingTable::GetData(BuildingUIDOf(building));
        if (!row)
            continue;
        // A parking space can hold coins and gems at once in separate piles, so both are
        // considered, each only when its own count is above 0.
        if (row->script() == BuildingScript::ParkingSpace) {
            if (kernel.GetInt(building, "AccumulateCoinsCount") > 0)
                consider(building, BuildingSpot::Coins);
            if (kernel.GetInt(building, "AccumulateGemsCount") > 0)
                consider(building, BuildingSpot::Gems);
        } else if (row->script() == BuildingScript::CoinsFactory && kernel.GetInt(building, "CoinOutNumberTimes") > 0) {
            consider(building, BuildingSpot::Coins);
        }
    }
    return nearest;
}

// An empty `itemID` switches from the number of one item to the count of the whole bag.
int CarriedCount(IKernel& kernel, std::string_view itemID)
{
    const auto* bags = kernel.GetModule<BagModule>();
    if (!bags)
        return 0;
    const ObjectID player = kernel.GetMainPlayer();
    return itemID.empty() ? bags->GetItemCount(player) : bags->GetItemNum(player, itemID);
}

int FreePlaces(IKernel& kernel)
{
    const auto* bags = kernel.GetModule<BagModule>();
    return bags ? bags->GetFreeSpaceCount(kernel.GetMainPlayer()) : 0;
}

std::string TopItem(IKernel& kernel)
{
    const auto* bags = kernel.GetModule<BagModule>();
    return bags ? bags->GetTopItemID(kernel.GetMainPlayer()) : std::string();
}

} // namespace Brell::YardGuide
