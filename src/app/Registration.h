#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Every class that the game's content may name: the engine's, the foundation's, the shell's, the UI's, the ads', the
// world's, the screens' and the application's. The packer checks content against the same list.
void RegisterGame(Engine::Registry& registry);

} // namespace Brell
