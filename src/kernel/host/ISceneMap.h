#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace DruneEngine {

// Answers where objects can walk. A path lists x, y and z of each way point after the source, the destination last.
class ISceneMap {
public:
    virtual ~ISceneMap() = default;

    virtual bool LoadMap(std::string_view mapIni, std::span<const std::uint8_t> markerData,
                         std::span<const std::uint8_t> heightData, std::span<const std::uint8_t> wayPointData) = 0;

    virtual int GetMapType(float x, float y, float z) = 0;
    virtual int GetWalkType(float x, float y, float z) = 0;

    virtual bool LineCanWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ) = 0;
    // Gives the last walkable point of the straight line.
    virtual bool TraceLineWalk(float srcX, float srcY, float srcZ, float destX, float destY, float destZ, float& newX,
                               float& newY, float& newZ) = 0;
    virtual bool CanWalk(float x, float y, float z) = 0;
    // Gives the nearest walkable point within `distance`.
    virtual bool SamplePoint(float srcX, float srcY, float srcZ, float distance, float& destX, float& destY,
                             float& destZ) = 0;

    virtual bool FindPath(float srcX, float srcY, float srcZ, float destX, float destY, float destZ,
                          std::vector<float>& path) = 0;
    // Ends the path within `radius` of the destination.
    virtual bool FindPathWithRadius(float srcX, float srcY, float srcZ, float destX, float destY, float destZ,
                                    float radius, std::vector<float>& path) = 0;
};

} // namespace DruneEngine
