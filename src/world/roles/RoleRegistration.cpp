#include "world/roles/RoleRegistration.h"

#include "engine/core/Registry.h"
#include "engine/physics/Body.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/LogicLinks.h"
#include "logic/YardLinks.h"
#include "shell/LocalBehaviour.h"
#include "shell/LocalHelper.h"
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
    registry.components
        .Add<RoleBaseController, RoleWorkerController, RoleTriggerController, TreeController, MineableGroupMgr>();
    registry.assets.Add<RoleAnimSO>();
}

void LinkWorldRoleComponents(WorldComponents& components)
{
    components.roleBag = ComponentType::Of<GOCRoleBag>();
    components.mainPlayerController = ComponentType::Of<GOCMainPlayerController>();
    components.engineerController = ComponentType::Of<GOCEngineerController>();
    components.lumberjackController = ComponentType::Of<GOCLumberjackController>();
    components.porterController = ComponentType::Of<GOCPorterController>();
}

namespace {

// The player's contacts ignore the layers IgnoreRaycast (2) and TrafficObstacle (8).
constexpr Engine::LayerMask PlayerExcludedLayers = 260;

void BindModel(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID)
{
    Engine::Node* node = LocalHelper::GetTransform(kernel, objID);
    if (LocalBehaviour* local = node ? node->GetComponent<LocalBehaviour>() : nullptr)
        local->Init();
}

// A body that keeps the character out of solids; it never turns or lifts it.
void StandUpright(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, Engine::LayerMask excluded = 0)
{
    if (Engine::Node* node = LocalHelper::GetTransform(kernel, objID)) {
        Engine::Body& body = node->GetOrAddComponent<Engine::Body>();
        if (excluded != 0)
            body.SetExcludedLayers(excluded);
    }
}

} // namespace

bool AttachRoleBehaviour(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, WorldBehaviour behaviour)
{
    switch (behaviour) {
    case WorldBehaviour::MainPlayer: kernel.AddComponent<GOCMainPlayerController>(objID, true); return true;
    case WorldBehaviour::Engineer: kernel.AddComponent<GOCEngineerController>(objID, true); return true;
    case WorldBehaviour::Lumberjack:
        BindModel(kernel, objID);
        kernel.AddComponent<GOCLumberjackController>(objID, true);
        return true;
    case WorldBehaviour::Porter:
        StandUpright(kernel, objID);
        BindModel(kernel, objID);
        kernel.AddComponent<GOCPorterController>(objID, true);
        return true;
    case WorldBehaviour::Forklift: BindModel(kernel, objID); return true;
    default: return false;
    }
}

} // namespace Brell
