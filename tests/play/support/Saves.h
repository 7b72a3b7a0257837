#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Play {

// The saves that long random runs start from, made by play and set-up code on every run rather than kept as files,
// so that they follow the game as it changes. Each leaves the save in `folder` (made when missing) and gives false,
// with the reason, when the game could not get there.

// A new game that the bot has played for `seconds` of game time, through the first tasks of the chain.
bool MakeEarlySave(const std::filesystem::path& folder, const std::filesystem::path& packageFile, std::string& why,
                   double seconds = 240);

// The fully built yard (see BuildWholeYard), with money of every kind in the purse, so that upgrades, draws and
// purchases can be made.
bool MakeLateSave(const std::filesystem::path& folder, const std::filesystem::path& packageFile, std::string& why);

// Either of the two by its name, "early" or "late"; false for any other name.
bool MakeSave(std::string_view kind, const std::filesystem::path& folder, const std::filesystem::path& packageFile,
              std::string& why);

} // namespace Play
