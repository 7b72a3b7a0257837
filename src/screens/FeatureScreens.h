#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the classes of the feature screens (upgrades, engineers, recruiting, shop) that content may name.
void RegisterFeatureScreens(Engine::Registry& registry);

} // namespace Brell
