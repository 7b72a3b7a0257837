#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the game screens' classes that content may name.
void RegisterScreens(Engine::Registry& registry);

} // namespace Brell
