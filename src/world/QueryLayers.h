#pragma once

#include "engine/scene/Layers.h"

// The layers that the yard's physics queries look at, and their masks. Every one of these queries ignores triggers.
namespace Brell::QueryLayers {

inline constexpr int Player = 3;
inline constexpr int Npc = 7;
inline constexpr int TrafficObstacle = 8;
// The walls of buildings, machines, piles, bins and barriers, which stop the player only.
inline constexpr int Wall = 9;

inline constexpr Engine::LayerMask PlayerNpcAndObstacles =
    Engine::MaskOf(Player) | Engine::MaskOf(Npc) | Engine::MaskOf(TrafficObstacle);             // 392
inline constexpr Engine::LayerMask PlayerAndNpc = Engine::MaskOf(Player) | Engine::MaskOf(Npc); // 136
inline constexpr Engine::LayerMask NpcOnly = Engine::MaskOf(Npc);                               // 128
inline constexpr Engine::LayerMask TrafficZones = Engine::MaskOf(TrafficObstacle);              // 256
inline constexpr Engine::LayerMask Walls = Engine::MaskOf(Wall);                                // 512

} // namespace Brell::QueryLayers
