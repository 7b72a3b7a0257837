#pragma once

namespace Engine {
class Registry;
}

namespace Brell {

// The ad layer's components.
void RegisterAds(Engine::Registry& registry);

} // namespace Brell
