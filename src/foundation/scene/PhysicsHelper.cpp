/*
 * Switches the colliders of a subtree and lends out one fixed buffer for overlap queries.
 */
#include "foundation/scene/PhysicsHelper.h"

#include "base/Statics.h"
#include "engine/physics/Collider.h"

namespace Brell::Helper {

void SetCollider(NodeRef go, bool hasColider)
{
    if (!go)
        return;
    for (Engine::Collider* collider : go->GetComponentsInChildren<Engine::Collider>())
        collider->SetEnabled(hasColider);
}

// Room for sixteen results. Since callers share the array, a nested query overwrites what the
// outer one is still reading.
std::array<Engine::Collider*, 16>& raycastColliders()
{
    static constinit Base::Static<std::array<Engine::Collider*, 16>> buffer;
    return *buffer;
}

} // namespace Brell::Helper
