#pragma once

#include "play/support/Autoplay.h"
#include "play/support/PlayGame.h"

#include <filesystem>
#include <string>

namespace Play {

// What the guided player measured, in game seconds since it started.
struct GuidedFigures {
    // Tasks finished within the opening twenty minutes, and in all.
    int openingTasks = 0;
    int tasks = 0;
    // The longest stretch without a step of the task chain within the opening twenty minutes, and the task it held up.
    double longestOpeningWait = 0;
    int longestWaitTask = 0;
};

// Plays as a new player who does only what the screen tells them: taps the task card, walks to where its arrow points
// and stands there, taps the bubble that pops up where they stand and the buttons of the screen that opens, and
// claims each reward on the card. What it decides by is what is drawn: the card's text and its done mark, the arrow
// and the world point it stands over, the bubbles, the screens' buttons and labels and the toasts. The task module is
// read only to measure how the chain moves. Milestones (each task finished) go to `options.milestones`, what it sees
// and does to `options.trace`. True when the time ran out or the chain ended; false, with the reason, when an error
// was logged, the game stopped, or no step of the chain was made for `options.stuckSeconds`.
// With a shot folder, a picture is kept there whenever the card, a toast or the open screens change, or the arrow
// shows: what the player saw at each step.
bool GuidedPlay(PlayGame& game, double seconds, std::string& why, const AutoplayOptions& options = {},
                GuidedFigures* figures = nullptr, const std::filesystem::path& shots = {});

} // namespace Play
