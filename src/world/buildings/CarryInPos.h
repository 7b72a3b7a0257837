#pragma once

#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"
#include "logic/YardLinks.h"

#include <optional>
#include <string_view>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// A carrier's hand-in spot at a wood store or a factory, for the world's answer to the rules; none for a building
// without such a controller.
std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::IKernel& kernel, DruneEngine::ObjectID building, int index);

// A spot of the building where the player stands, for the world's answer to the rules; none when the building has no
// such spot shown.
std::optional<Engine::Vec3> GetBuildingSpot(DruneEngine::IKernel& kernel, DruneEngine::ObjectID building,
                                            BuildingSpot spot);

// The standing tree nearest to `near` that gives the item (any, when empty) and that no worker has claimed; none
// while there is none.
std::optional<Engine::Vec3> FindStandingTree(std::string_view itemID, Engine::Vec3 near);

// Carrier `index`'s spot where carriers stand in pairs, a pair a metre further out on either side of `origin`: the
// first pair at the origin, then 2 to the right, 3 to the left, 4 two metres to the right, and so on.
Engine::Vec3 PairedCarryInPos(Engine::Vec3 origin, int index);

} // namespace Brell
