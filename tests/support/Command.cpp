/*
 * Runs a shell command through a pipe, reading its output in blocks until the end.
 */
#include "support/Command.h"

#include <array>
#include <cstdio>

namespace Testing {

std::optional<std::string> RunCommand(const std::string& command)
{
    std::FILE* const pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    std::array<char, 256> buffer;
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), read);
    // Output of a failed command is dropped; success without output gives an empty string.
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

} // namespace Testing
