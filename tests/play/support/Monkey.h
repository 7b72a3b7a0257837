#pragma once

#include "play/support/PlayGame.h"

#include <map>
#include <string>

namespace Play {

// Plays at random for that many game seconds: taps and double taps on whatever takes a touch, pushes on the joystick,
// swipes and presses anywhere, walks to buildings, trips to the background and restarts. After every action the purse
// must hold no negative amount and no error may have been logged; every screen that opens must be one that can be left,
// back to the HUD: the monkey tries the way out now and then, whenever it has stayed on screens for a few actions, and
// at the end. False, with the reason, at the first breach.
bool Monkey(PlayGame& game, double seconds, unsigned seed, std::string& why);

// What a run did, to judge how far it reached.
struct MonkeyTally {
    int actions = 0;
    int restarts = 0;
    // How often each screen was seen open after an action.
    std::map<std::string, int> screens;
};

bool Monkey(PlayGame& game, double seconds, unsigned seed, std::string& why, MonkeyTally& tally);

} // namespace Play
