#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Data.h"

namespace Engine::Files {

// A whole file; nothing when it is missing or cannot be read. Any thread.
std::optional<Bytes> ReadFromDisk(const std::string& path);
// The same, but a path under Paths::streamingFolder() is read from the package. Main thread only.
std::optional<Bytes> Read(const std::string& path);

// Creates or replaces a file so that, even after a crash or a power cut, it holds either all of the old contents or all
// of the new. The folder must exist. On failure it logs why, keeps the old file and returns false. Any thread.
bool Replace(const std::string& path, std::span<const std::uint8_t> contents);
bool Replace(const std::string& path, std::string_view contents);
// The same, but a failure hands its reason to `whyNot` instead of logging it.
bool Replace(const std::string& path, std::span<const std::uint8_t> contents, std::string& whyNot);

} // namespace Engine::Files
