#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the camera's classes that content may name.
void RegisterWorldCamera(Engine::Registry& registry);

} // namespace Brell
