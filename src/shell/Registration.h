#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the shell's classes that content may name.
void RegisterShell(Engine::Registry& registry);

} // namespace Brell
