#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pack/Build.h"

namespace Pack {

struct PreviewOptions {
    int width = 1600;
    int height = 900;
    // The camera's yaw and pitch in degrees; yaw 0 sees the -z side. The game looks down at about 50 degrees.
    float yaw = 35;
    float pitch = 40;
    float zoom = 1;
};

// Draws the named templates of a finished build side by side, off screen, into a PNG, and returns what went wrong or
// an empty text. Names may end in `*`.
std::string Preview(const Build& build, const std::vector<std::string>& names, const std::filesystem::path& out,
                    const PreviewOptions& options);

} // namespace Pack
