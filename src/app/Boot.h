#pragma once

namespace Brell {

// Starts the game in the running engine: a node that outlives scene loads, carrying the launcher, which starts the
// world at once. Register the classes first (RegisterGame). Ends with Engine::Runtime::Quit, which closes the world
// in order, or with Base::ResetStatics, as if the process were killed.
void LaunchGame();

} // namespace Brell
