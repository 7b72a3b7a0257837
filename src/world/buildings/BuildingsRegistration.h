#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the classes of the world's buildings that scenes and models may name.
void RegisterBuildings(Engine::Registry& registry);

} // namespace Brell
