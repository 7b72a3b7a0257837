#pragma once

#include "foundation/Bytes.h"

#include <optional>
#include <string>

// Files on disk and the texts that name them. Any thread.
namespace Brell::Helper {

// False for a folder.
bool FileExists(const std::string& path);
// Throws std::system_error when the file is missing or cannot be read.
Bytes ReadFile(const std::string& path);
// Logs that error instead, and gives nothing.
std::optional<Bytes> LoadDataFromFile(const std::string& path);
// Does nothing unless there is such a file.
void SafeDelete(const std::string& path);

// In these two, '\' separates like '/'.

// Without folder and extension; empty for a name that has no extension.
std::string GetFileNameFromPath(std::string_view url);
// With forward slashes; empty for a path that has no separator.
std::string GetDirFromPath(std::string_view url);

// Takes `floor` parts off the end; empty when there are not that many.
std::string BackDir(std::string_view dir, int floor = 1);

} // namespace Brell::Helper
