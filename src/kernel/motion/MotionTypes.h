#pragma once

#include <string>
#include <string_view>

namespace DruneEngine {

class IArchiveReader;

// Only Stop, Motion, Jump, Fly and Locate have behaviour; the numbers travel on the wire.
enum class MotionMode { Stop, Motion, Jump, JumpTo, Fly, Swim, Drift, Climb, Slide, Sink, Locate };

// The member's name, or the number of a mode that has none.
std::string ToString(MotionMode mode);

// Flags of a motion. ClientRequest marks the server's answer to a request of this client.
enum class MotionState { None = 0, ClientRequest = 1 };

// A position in the parent's frame. The orientation is in radians on the wire and in degrees inside GameMotion.
struct OuterPost {
    float x = 0, y = 0, z = 0;
    float orient = 0;

    // Each stores nothing and returns false when the data runs out. The half form is the usual one.
    bool Load(IArchiveReader& ar) { return LoadHalf(ar); }
    bool LoadHalf(IArchiveReader& ar);
    bool LoadFloat(IArchiveReader& ar);

    std::string ToString() const;
};

// Where a motion leads and how. Angles are in radians on the wire and in degrees inside GameMotion.
struct OuterDest {
    float x = 0, y = 0, z = 0;
    float orient = 0;
    float moveSpeed = 0;
    float rotateSpeed = 0;
    float jumpSpeed = 0;
    float gravity = 0;
    MotionMode mode = MotionMode::Stop;
    MotionState states = MotionState::None;
    bool isFixOrient = false; // keep `orient` instead of facing the way of travel; not on the wire

    bool isClientRequest() const
    {
        return (static_cast<int>(states) & static_cast<int>(MotionState::ClientRequest)) != 0;
    }

    // As for OuterPost.
    bool Load(IArchiveReader& ar) { return LoadHalf(ar); }
    bool LoadHalf(IArchiveReader& ar);
    bool LoadFloat(IArchiveReader& ar);

    std::string ToString() const;
};

} // namespace DruneEngine
