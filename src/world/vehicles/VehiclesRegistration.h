#pragma once

namespace Engine {
struct Registry;
}

namespace Brell {

// Adds the vehicles' classes that content may name: trucks and their roads, parking spaces and barriers, forklifts
// and their roads, zones and riding areas.
void RegisterWorldVehicles(Engine::Registry& registry);

} // namespace Brell
