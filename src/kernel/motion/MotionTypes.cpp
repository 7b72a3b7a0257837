/*
 * Reads positions and destinations from an archive, in a half form built mostly of scaled 16-bit
 * numbers or a full form of floats, and formats them as text. Each load fills a local copy and
 * assigns it to the object once the last read has succeeded, so a failure partway changes nothing
 * in the object.
 */
#include "kernel/motion/MotionTypes.h"

#include "base/Format.h"
#include "kernel/data/IArchiveReader.h"

#include <array>

namespace DruneEngine {

namespace {

// The units of the half forms.
constexpr float Tenth = 0.1f;
constexpr float Hundredth = 0.01f;

constexpr int ModeMask = 0xFF;
constexpr int StatesShift = 8;

// The archive holds a signed 16-bit count of units: with Tenth, 123 gives 12.3, and values end
// near 3276.7 either way.
bool ReadScaled(IArchiveReader& ar, float unit, float& value)
{
    std::int16_t steps = 0;
    if (!ar.ReadInt16(steps))
        return false;
    value = static_cast<float>(steps) * unit;
    return true;
}

template <class Place>
bool ReadHalfPlace(IArchiveReader& ar, Place& place)
{
    return ReadScaled(ar, Tenth, place.x) && ar.ReadFloat(place.y) && ReadScaled(ar, Tenth, place.z) &&
           ReadScaled(ar, Hundredth, place.orient);
}

template <class... Floats>
bool ReadFloats(IArchiveReader& ar, Floats&... values)
{
    return (ar.ReadFloat(values) && ...);
}

// The low byte is the mode and the bits above it the states: 257, which is 0x101, gives Motion
// with ClientRequest.
void UnpackMode(int word, OuterDest& dest)
{
    dest.mode = static_cast<MotionMode>(word & ModeMask);
    dest.states = static_cast<MotionState>(word >> StatesShift);
}

} // namespace

std::string ToString(MotionMode mode)
{
    static constexpr std::array Names{"Stop",  "Motion", "Jump",  "JumpTo", "Fly",   "Swim",
                                      "Drift", "Climb",  "Slide", "Sink",   "Locate"};
    // A negative mode turns into a huge index here, so it takes the number branch too.
    const auto index = static_cast<std::size_t>(mode);
    return index < Names.size() ? Names[index] : std::to_string(static_cast<int>(mode));
}

bool OuterPost::LoadHalf(IArchiveReader& ar)
{
    OuterPost read;
    if (!ReadHalfPlace(ar, read))
        return false;
    *this = read;
    return true;
}

bool OuterPost::LoadFloat(IArchiveReader& ar)
{
    OuterPost read;
    if (!ReadFloats(ar, read.x, read.y, read.z, read.orient))
        return false;
    *this = read;
    return true;
}

std::string OuterPost::ToString() const
{
    return Base::Format("[pos:{0},{1},{2} orient:{3}]", x, y, z, orient);
}

bool OuterDest::LoadHalf(IArchiveReader& ar)
{
    // Starts from the current value because isFixOrient isn't read and must survive the
    // assignment.
    OuterDest read = *this;
    std::int16_t word = 0;
    if (!ReadHalfPlace(ar, read) || !ReadScaled(ar, Tenth, read.moveSpeed) ||
        !ReadScaled(ar, Tenth, read.rotateSpeed) || !ReadScaled(ar, Tenth, read.jumpSpeed) ||
        !ReadScaled(ar, Tenth, read.gravity) || !ar.ReadInt16(word))
        return false;
    // Widened without the sign, or a set top bit would spread through the states when UnpackMode
    // shifts.
    UnpackMode(static_cast<std::uint16_t>(word), read);
    *this = read;
    return true;
}

bool OuterDest::LoadFloat(IArchiveReader& ar)
{
    OuterDest read = *this;
    std::int32_t word = 0;
    if (!ReadFloats(ar, read.x, read.y, read.z, read.orient, read.moveSpeed, read.rotateSpeed, read.jumpSpeed,
                    read.gravity) ||
        !ar.ReadInt32(word))
        return false;
    UnpackMode(word, read);
    *this = read;
    return true;
}

std::string OuterDest::ToString() const
{
    return Base::Format("[pos:{0},{1},{2} orient:{3} speed:{4} mode:{5}]", x, y, z, orient, moveSpeed,
                        DruneEngine::ToString(mode));
}

} // namespace DruneEngine
