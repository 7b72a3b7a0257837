#pragma once

#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"

#include <optional>
#include <string>
#include <string_view>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// A place the task pointer sends the player to, with the line that tells them why when it is not the task's own
// place (already in the player's language; empty when it is).
struct GuideSpot {
    Engine::Vec3 position{0};
    std::string hint;
};

// Where a player goes first when a step of the chain needs goods in hand or room in the bag: picked from what the
// main player carries and what the open buildings hold now, the places being the pads the player stands on.
namespace YardGuide {

// Where the main player can put `itemID` down: the take-in pad of an open store of that item with room, then of an
// open factory that takes it with room, else the nearest trash can. The hint says that the bag is full and where to
// go; `fullStore`, when given, is the store that just turned the load away, and the hint names it.
std::optional<GuideSpot> Unload(DruneEngine::IKernel& kernel, std::string_view itemID,
                                DruneEngine::ObjectID fullStore = {});

// Where the main player picks `itemID` up for the building `forBuilding`: the take-out pad of the nearest open store
// or factory (not that building) that holds some, else the nearest standing tree that gives it, else the take-out pad
// of a factory that makes it. The hint says to fetch or chop it first.
std::optional<GuideSpot> Fetch(DruneEngine::IKernel& kernel, std::string_view itemID,
                               DruneEngine::ObjectID forBuilding = {});

// The pile of money nearest to the main player that waits to be picked up at a truck bay or at the coin mint. The hint
// says to pick it up first.
std::optional<GuideSpot> Earnings(DruneEngine::IKernel& kernel);

// What the main player's bag holds: the number of `itemID` (all goods when empty), the free places, the top item.
int CarriedCount(DruneEngine::IKernel& kernel, std::string_view itemID = {});
int FreePlaces(DruneEngine::IKernel& kernel);
std::string TopItem(DruneEngine::IKernel& kernel);

} // namespace YardGuide

} // namespace Brell
