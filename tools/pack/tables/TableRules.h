#pragma once

#include "pack/tables/TableExport.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Pack {

// Checks what the game expects of its tables beyond sound cells: references between the tables (items, buildings,
// upgrade groups, roles, language keys), list cells as the game reads them, the least number of buildings of each
// class, the shape of level and star groups, the unlock chain, task targets, the shop's kinds, the constants whose
// defaults would hide a branch, and a row for each branch that only some rows reach. Without these, most breaches would
// not fail anything the player sees at once: a building that is never unlocked, a queue that never moves, a task that
// never ends. Each fault names the file, the row and the column (0 for the whole row or file) as TableError does. Reads
// the same sources as ExportTables; run it on sources whose cells that exporter accepted.
std::vector<TableError> CheckTableRules(const std::filesystem::path& folder);

// The language keys that the game's code looks up by name, which the language table must hold.
std::span<const std::string_view> CodeLanguageKeys();

} // namespace Pack
