#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

struct WorldComponents;

// Adds the roles' classes that content may name: the model behaviours, the trees and groves, and the clip sets.
void RegisterWorldRoles(Engine::Registry& registry);

// Names the roles' kernel components that the rules add by themselves.
void LinkWorldRoleComponents(WorldComponents& components);

} // namespace Brell
