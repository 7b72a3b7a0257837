#pragma once

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Every class that content may name. Each topic and each later layer has one function that adds its own:
//
//     void RegisterPhysics(Registry& registry)
//     {
//         registry.components.Add<BoxCollider, SphereCollider>();
//         registry.assets.Add<CollisionTable>();
//     }
struct Registry {
    ComponentRegistry components;
    AssetRegistry assets;
};

// Adds the engine's own components and asset kinds.
void RegisterEngine(Registry& registry);

} // namespace Engine
