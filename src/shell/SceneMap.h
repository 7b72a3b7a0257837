#pragma once

#include "kernel/host/ISceneMap.h"

namespace Brell {

// A map on which everything is walkable and every path is empty: the game moves its objects along its own paths.
class SceneMap final : public DruneEngine::ISceneMap {
public:
    using Data = std::span<const std::uint8_t>;

    bool LoadMap(std::string_view, Data, Data, Data) override { return true; }
    int GetMapType(float, float, float) override { return 0; }
    int GetWalkType(float, float, float) override { return 0; }
    bool LineCanWalk(float, float, float, float, float, float) override { return true; }
    bool TraceLineWalk(float, float, float, float destX, float destY, float destZ, float& newX, float& newY,
                       float& newZ) override
    {
        newX = destX;
        newY = destY;
        newZ = destZ;
        return true;
    }
    bool CanWalk(float, float, float) override { return true; }
    // Leaves the destination as it was.
    bool SamplePoint(float, float, float, float, float&, float&, float&) override { return true; }
    bool FindPath(float, float, float, float, float, float, std::vector<float>& path) override
    {
        path.clear();
        return true;
    }
    // Leaves the path as it was.
    bool FindPathWithRadius(float, float, float, float, float, float, float, std::vector<float>&) override
    {
        return true;
    }
};

} // namespace Brell
