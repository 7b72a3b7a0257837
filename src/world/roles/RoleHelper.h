#pragma once

#include "foundation/scene/NodeHelper.h"
#include "kernel/values/ObjectID.h"

// The helpers of the foundation's Helper that need the roles' animation host.
namespace Brell::Helper {

// True for a node on the layer "Player" whose kernel object, bound through the nearest LocalBehaviour, has a
// GOCAction standing idle; `player` is then that object, and zero otherwise.
bool IsIdlePlayer(NodeRef tran, DruneEngine::ObjectID& player);

} // namespace Brell::Helper
