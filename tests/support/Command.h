#pragma once

#include <optional>
#include <string>

namespace Testing {

// Runs the shell command and gives what it wrote to standard output, or nothing when it failed. What it writes to
// standard error is dropped.
std::optional<std::string> RunCommand(const std::string& command);

} // namespace Testing
