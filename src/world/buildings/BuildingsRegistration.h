#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

struct WorldComponents;

// Adds the classes of the world's buildings that scenes and models may name.
void RegisterWorldBuildings(Engine::Registry& registry);

// Names the buildings' kernel components that the rules add by themselves: the money piles.
void LinkWorldBuildingComponents(WorldComponents& components);

} // namespace Brell
