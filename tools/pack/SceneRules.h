#pragma once

#include <filesystem>

#include "pack/Build.h"

namespace Pack {

// Checks what the yard's code expects of a packed scene that holds buildings, and of the templates that it places,
// against the source tables. None of these faults shows an error in the game: a queue that never moves, a truck that
// never backs in, a forklift that waits for ever. Each fault names the scene's file, the node's path and the rule.
//
// - Buildings: one placed controller for each row of the building table, each after its pre-building, on the ground,
//   with its "ActiveRoot"; the records that its piles name; a raw store's four triggers and its grove, whose trees give
//   the store's log; the money piles of parking spaces and of the coins factory; patrol points on the ground; the
//   carriers' queue lines kept clear.
// - The truck road: every parking space listed, the bays' points and boxes, the waiting line, the barriers.
// - The forklift roads: a namesake with its zone for every point, the order of the roads, one height, the spacing, and
//   no zone on a truck's way.
//
// `tables` holds the source tables; nothing is checked without them.
void CheckSceneRules(const Build& build, const std::filesystem::path& tables, Diagnostics& diagnostics);

} // namespace Pack
