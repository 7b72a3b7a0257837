/*
 * Makes the role classes known in two places: the engine's registry takes the node behaviours and
 * the clip set asset, while WorldComponents takes the type tokens of the kernel components.
 */
#include "world/roles/RoleRegistration.h"

#include "engine/core/Registry.h"
#include "engine/scene/Node.h"
#include "logic/LogicLinks.h"
#include "world/roles/EntityMonoBase.h"
#include "world/roles/GOCLumberjackController.h"
#include "world/roles/GOCMainPlayerController.h"
#include "world/roles/GOCPorterController.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/RoleAnimSO.h"
#include "world/roles/TreeController.h"

namespace Brell {

using DruneEngine::ComponentType;

void RegisterWorldRoles(Engine::Registry& registry)
{
    // Behaviours and assets go to separate lists; RoleAnimSO is an asset and does not belong among
    // the components.
    registry.components
        .Add<RoleBaseController, RoleWorkerController, RoleTriggerController, TreeController, MineableGroupMgr>();
    registry.assets.Add<RoleAnimSO>();
}

void LinkWorldRoleComponents(WorldComponents& components)
{
    // Each field holds only a type token; no component is created here.
    components.roleBag = ComponentType::Of<GOCRoleBag>();
    components.mainPlayerController = ComponentType::Of<GOCMainPlayerController>();
    components.engineerController = ComponentType::Of<GOCEngineerController>();
    components.lumberjackController = ComponentType::Of<GOCLumberjackController>();
    components.porterController = ComponentType::Of<GOCPorterController>();
}

} // namespace Brell
