#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// The ad layer's components.
void RegisterAds(Engine::Registry& registry);

} // namespace Brell
