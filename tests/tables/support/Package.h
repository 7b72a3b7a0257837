#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Testing {

// Writes a zip that holds each file under "assets/" and its path.
void WritePackage(const std::filesystem::path& zip, const std::map<std::string, std::vector<std::uint8_t>>& files);

} // namespace Testing
