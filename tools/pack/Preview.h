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
    // When given, each model is shown in `frames` poses of this clip, from its start to its end.
    std::string clip;
    int frames = 4;
};

// What one model drawn by a preview costs: the triangles and meshes of its shown nodes.
struct ModelCost {
    std::string name;
    int triangles = 0;
    int meshes = 0;
};

// Draws the named templates of a finished build side by side, off screen, into a PNG, and returns what went wrong or
// an empty text. Names may end in `*`. A single name may be a scene, which is seen through its main camera. When
// `costs` is given, it receives the cost of each model drawn, once however many poses it stands in.
std::string Preview(const Build& build, const std::vector<std::string>& names, const std::filesystem::path& out,
                    const PreviewOptions& options, std::vector<ModelCost>* costs = nullptr);

// The step that takes the picture of a model for each `sprite` declaration, off screen, and adds it to the atlas of
// the declaration's bundle. It runs once the models are packed, and needs OpenGL only when there is such a sprite.
void PackModelIcons(Build& build);

} // namespace Pack
