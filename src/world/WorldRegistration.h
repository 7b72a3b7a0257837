#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

struct WorldComponents;

// Adds every class of the world that content may name: the buildings', the roles', the camera's and the vehicles'.
void RegisterWorld(Engine::Registry& registry);

// Names every kernel component of the world that the rules add by themselves.
void LinkWorldComponents(WorldComponents& components);

} // namespace Brell
