/*
 * Goes from a scene node to its kernel object and on to that object's main animation state to tell
 * whether an idle player stands there.
 */
#include "world/roles/RoleHelper.h"

#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/LocalBehaviour.h"
#include "world/roles/GOCAction.h"

namespace Brell::Helper {

bool IsIdlePlayer(NodeRef tran, DruneEngine::ObjectID& player)
{
    // Cleared first, so that each early return leaves zero rather than the caller's old value.
    player = DruneEngine::ObjectID::zero;
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!kernel || !IsPlayer(tran))
        return false;
    const auto* binding = tran->GetComponentInParent<LocalBehaviour>();
    const DruneEngine::ObjectID bound = binding ? binding->objectID() : DruneEngine::ObjectID::zero;
    const GOCAction* action = bound.isZero() ? nullptr : kernel->GetComponent<GOCAction>(bound);
    if (!action || action->curStateMain() != RoleStateEnum::Idle)
        return false;
    player = action->self();
    return true;
}

} // namespace Brell::Helper
