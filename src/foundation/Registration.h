#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the foundation's classes that content may name.
void RegisterFoundation(Engine::Registry& registry);

} // namespace Brell
