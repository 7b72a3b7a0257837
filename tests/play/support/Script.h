#pragma once

#include "play/support/PlayGame.h"

#include <istream>
#include <ostream>

namespace Play {

// Launches the game, runs one step a line, and closes it. Blank lines and lines starting with '#' are skipped.
//
//     wait SECONDS            game time
//     walk X Z | walk NODE    steer there with the joystick
//     go X Z                  steer there with the joystick, round what stands in the way
//     tap NODE                press and release on a visible UI node, by name or path
//     ui                      lists, one a line, what can be tapped now
//     restart SECONDS         closes, lets that much wall-clock time pass, launches again
//     monkey SECONDS          plays at random for that long (see Monkey.h), seeded with --seed
//     buildyard [SECONDS]     opens every building and hires every worker (see Yard.h), then waits that long
//     raiseyard [SECONDS]     raises every open building's upgrades and stars to the top (see Yard.h), then waits
//     autoplay SECONDS [trace] follows the task chain for that long, or to its end (see Autoplay.h), one line a
//                             milestone; with trace also what holds each task up
//     shot FILE.png
//     state                   one line of JSON: time, currencies, player position, task, buildings, panels, errors
//
// Step output goes to `out`; failures go to the log. False when a step failed or an error was logged.
bool RunScript(std::istream& script, PlayGame& game, std::ostream& out);

} // namespace Play
