#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Data.h"

namespace Pack {

// Writes a zip of these files, by their names in it, so that the same files give the same bytes: in order of name, all
// with one fixed time. Replaces `file` only once the whole zip is written. Returns the fault, or empty.
std::string WriteArchive(const std::filesystem::path& file, const std::map<std::string, Engine::Bytes>& entries);

} // namespace Pack
