#pragma once

#include <filesystem>

#include "pack/Build.h"

namespace Pack {

// Checks what the yard's code expects of a packed scene that holds buildings, and of the templates that it places,
// against the source tables. None of these faults shows an error in the game: a queue that never moves, a truck that
// never backs in, a forklift that waits for ever. Each fault names the scene's file, the node's path and the rule.
//
// - Buildings: one placed controller for each row of the building table, of the kind that its class needs, each after
//   its pre-building, on the ground, with its lock root and area, "ActiveRoot" with its piles and triggers under it,
//   and its points; the home's car trigger on a node of its own; the records that its piles name; a raw store's four
//   triggers and its grove, whose trees give the store's log; a parking space's marker, the money piles of parking
//   spaces and of the coins factory; patrol points on the ground; the carriers' queue lines, the hand-in spots side
//   by side along x, and the patrol points clear of solid boxes (but those overhead) and forklift roads, for the most
//   workers that levels, stars and an engineer give; the straight walks of porters and engineers clear of the boxes
//   that push them.
// - The camera's rig and aim, the riding areas' triggers, the player's start among the buildings, and the tree that
//   the first task points at, in a grove open from the start.
// - The truck road: every parking space listed, the bays' points and boxes, the waiting line, the barriers, and the
//   trucks' ways clear of solid boxes but the barriers'.
// - The forklift roads: a namesake with its zone for every point, the order of the roads, which way each point faces,
//   one height, the spacing, room on each road for all forklifts in a row, zones apart from each other, and none on a
//   truck's way, under a parked truck or with a parked truck on its road.
//
// `tables` holds the source tables; nothing is checked without the building table.
void CheckSceneRules(const Build& build, const std::filesystem::path& tables, Diagnostics& diagnostics);

} // namespace Pack
