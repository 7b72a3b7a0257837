#pragma once

#include <filesystem>

#include "pack/Build.h"

namespace Pack {

// Checks the names that the tables and the code give to assets against what was packed, and the models against what
// the yard's code looks for in them. The game would only meet these faults when it loads the name, and most of them
// fail silently there: a worker that carries its load unseen, a forklift that never moves, a truck nobody can load.
//
// - Items: the model, the icon, and the tool that chopping shows (a direct child of the tool set); logs lie along x.
// - Roles: the model, the clip set, the mask, the head and picture sprites; and by the role's type what its model
//   needs (see RoleModelRules in the source).
// - Buildings: the star models and both icon lists; a factory's machines with their belts along z.
// - Effects and shop goods: their icons, and the backgrounds of the goods.
// - The templates, sounds and sprites that the code loads by name; the building area is a flat unit square, and the
//   lock frame's trigger a unit square about its pivot.
// - The language keys that the templates' labels look up.
//
// `tables` holds the source tables; nothing is checked without them.
void CheckTableAssets(const Build& build, const std::filesystem::path& tables, Diagnostics& diagnostics);

} // namespace Pack
