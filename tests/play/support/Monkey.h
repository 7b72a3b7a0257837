#pragma once

#include "play/support/PlayGame.h"

#include <string>

namespace Play {

// Plays at random for that many game seconds: taps and double taps on whatever takes a touch, drags on the joystick,
// presses on empty ground, trips to the background and restarts. After every action the purse must hold no negative
// amount and no error may have been logged; at the end every screen must be one that can be left, back to the HUD.
// False, with the reason, at the first breach.
bool Monkey(PlayGame& game, double seconds, unsigned seed, std::string& why);

} // namespace Play
