#pragma once

#include "play/support/PlayGame.h"

#include <ostream>
#include <string>

namespace Play {

// What the bot measured of the pacing, in game seconds since it started; negative for what did not happen.
struct AutoplayFigures {
    double firstTruckSold = -1;
    double chainFinished = -1;
    // The longest stretch without a step of the task chain within the opening twenty minutes, and over the whole play.
    double longestOpeningStretch = 0;
    double longestStretch = 0;
};

struct AutoplayOptions {
    // Game seconds without a step of the task chain after which the bot gives up.
    double stuckSeconds = 900;
    // Where the milestones go, one a line; none when null.
    std::ostream* milestones = nullptr;
    // Where what holds the current task up goes, each time it changes; none when null.
    std::ostream* trace = nullptr;
    // Whether the trace also tells each move.
    bool verbose = false;
    // Where the figures go; none when null.
    AutoplayFigures* figures = nullptr;
};

// Plays the task chain for that many game seconds as a player would: by the joystick and taps alone, reading the game
// but never changing it otherwise. It goes where the current task points and does what a player does there (chops,
// carries, pays in a lock area, taps a building's bubble and the buttons of its screen), claims the reward on the
// task page, and earns what it lacks the way the chain taught. Milestones (a task finished, a building unlocked, the
// first truck sold) are written with the game time played. True when the time ran out or the chain ended; false, with
// the reason and the task, when no step of the chain was made for `stuckSeconds`, an error was logged, or the game
// could not be launched again.
bool Autoplay(PlayGame& game, double seconds, std::string& why, const AutoplayOptions& options = {});

} // namespace Play
