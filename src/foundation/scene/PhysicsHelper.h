#pragma once

#include "foundation/scene/NodeHelper.h"

#include <array>

namespace Brell::Helper {

// Enables or disables every collider on the node and its active descendants.
void SetCollider(NodeRef go, bool hasColider);

// A shared buffer for the results of an overlap query, good until the next one. Main thread only.
std::array<Engine::Collider*, 16>& raycastColliders();

} // namespace Brell::Helper
