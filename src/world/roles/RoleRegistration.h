#pragma once

#include "kernel/values/ObjectID.h"

namespace DruneEngine {
class IKernel;
}

namespace Engine {
struct Registry;
}

namespace Brell {

enum class WorldBehaviour;
struct WorldComponents;

// Adds the roles' classes that content may name: the model behaviours, the trees and groves, and the clip sets.
void RegisterWorldRoles(Engine::Registry& registry);

// Names the roles' kernel components that the rules add by themselves.
void LinkWorldRoleComponents(WorldComponents& components);

// Gives the character its body where it needs one, binds the model's behaviours and adds the role's controller,
// reusing what is attached already. False for a behaviour that is not a role's.
bool AttachRoleBehaviour(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, WorldBehaviour behaviour);

} // namespace Brell
