#pragma once

#include <filesystem>
#include <string_view>

namespace Testing {

// A file of the checkout, such as "tests/tables/fixtures/item.csv".
std::filesystem::path SourcePath(std::string_view relative);

// A file beside the built programs, such as "assets.zip".
std::filesystem::path ProgramPath(std::string_view relative);

} // namespace Testing
