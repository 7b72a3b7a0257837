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

} // namespace Brell
