/*
 * Finds the player behind a scene node and tells whether it is idle, by way of the kernel's
 * IRoleMainState component.
 */
#include "world/WorldHelper.h"

#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/ShellHelper.h"
#include "world/RoleViews.h"

namespace Brell::Helper {

bool IsIdlePlayer(NodeRef tran, DruneEngine::ObjectID& player)
{
    // Cleared before anything can fail, so that no early return leaves an old ID behind.
    player = DruneEngine::ObjectID::zero;
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    const DruneEngine::ObjectID bound = GetPlayer(tran);
    if (!kernel || bound.isZero())
        return false;
    const auto* action = kernel->GetComponent<IRoleMainState>(bound);
    if (!action || action->mainStateValue() != 0)
        return false;
    player = bound;
    return true;
}

} // namespace Brell::Helper
