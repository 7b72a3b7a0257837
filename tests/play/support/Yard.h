#pragma once

#include "play/support/PlayGame.h"

#include <filesystem>
#include <string>

namespace Play {

// Turns a running new game into the fully built yard, as test set-up and not as play: every building unlocked through
// the building rules (its costs granted, then paid), every workplace given as many workers as its upgrade table
// allows, and an engineer of the right kind assigned to each building that takes one. Then lets the yard settle for
// `settleSeconds` of game time. False, with the reason, when some building stays locked.
bool BuildWholeYard(PlayGame& game, std::string& why, double settleSeconds = 30);

// Raises every open building as far as its tables go, as test set-up and not as play: each upgrade level by level to
// its top, then the stars step by step, each step's price granted and paid as the upgrade screens charge it. Then
// lets the yard settle for `settleSeconds`. False, with the reason, when a star step's conditions are still unmet.
bool RaiseWholeYard(PlayGame& game, std::string& why, double settleSeconds = 30);

// Leaves a save of the fully built yard in `folder`, for benches and tests that start from it.
bool SaveWholeYard(const std::filesystem::path& folder, const std::filesystem::path& packageFile, std::string& why);

} // namespace Play
