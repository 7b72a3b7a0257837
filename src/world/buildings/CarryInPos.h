#pragma once

#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"

#include <optional>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// A carrier's hand-in spot at a wood store or a factory, for the world's answer to the rules; none for a building
// without such a controller.
std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::IKernel& kernel, DruneEngine::ObjectID building, int index);

// Carrier `index`'s spot where carriers stand in pairs, a pair a metre further out on either side of `origin`: the
// first pair at the origin, then 2 to the right, 3 to the left, 4 two metres to the right, and so on.
Engine::Vec3 PairedCarryInPos(Engine::Vec3 origin, int index);

} // namespace Brell
