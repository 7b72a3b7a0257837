#pragma once

#include "foundation/scene/NodeHelper.h"
#include "kernel/values/ObjectID.h"

// The operations of the foundation's Helper that need the world's roles.
namespace Brell::Helper {

// True when the node lies on the layer "Player", the nearest LocalBehaviour at or above it is bound to a kernel
// object, and that object's main state machine stands idle (IRoleMainState). `player` is that object, zero otherwise.
bool IsIdlePlayer(NodeRef tran, DruneEngine::ObjectID& player);

} // namespace Brell::Helper
