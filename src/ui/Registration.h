#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the UI's classes that content may name.
void RegisterUI(Engine::Registry& registry);

} // namespace Brell
