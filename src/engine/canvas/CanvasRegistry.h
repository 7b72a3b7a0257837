#pragma once

namespace Engine {

struct Registry;

// Adds the canvas's components and the font asset.
void RegisterCanvas(Registry& registry);

} // namespace Engine
