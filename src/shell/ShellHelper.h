#pragma once

#include "foundation/scene/NodeHelper.h"
#include "kernel/values/ObjectID.h"

#include <memory>
#include <string_view>

namespace Engine {
class Template;
}

// The helpers of the foundation's Helper that need the engine binding or the resource cache.
namespace Brell::Helper {

// The kernel object of the player's character that the node belongs to: on the layer "Player", the object of the
// nearest LocalBehaviour on the node or above it. Zero otherwise.
DruneEngine::ObjectID GetPlayer(NodeRef tran);

// The item's model template among the loaded resources; null for an unknown item or a model not loaded.
std::shared_ptr<Engine::Template> GetItemPrefab(std::string_view itemID);

} // namespace Brell::Helper
