/*
 * Checks loaded clips and samples their keyframes. BoneTrack::Sample reads the three key lists of
 * a bone through SampleKeys, each with its own cursor, and turns the Euler angles into a
 * quaternion. The search and the interpolation rely on key times that rise within 0 to 1, which
 * FromData enforces when a clip is loaded.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The index of the first key later than `time`, as a search would give it, tried first where the cursor points and
// one key on.
std::size_t NextKey(const std::vector<AnimationKey>& keys, float time, std::uint32_t& cursor)
{
    const std::size_t count = keys.size();
    const auto fits = [&](std::size_t next) {
        return (next == 0 || keys[next - 1].time <= time) && (next == count || keys[next].time > time);
    };
    // The cursor is only a hint: one that is out of range or no longer fits costs a binary search,
    // never a wrong key.
    std::size_t next = cursor;
    if (next > count || !fits(next)) {
        if (next < count && fits(next + 1))
            ++next;
        else
            next =
                static_cast<std::size_t>(std::ranges::upper_bound(keys, time, {}, &AnimationKey::time) - keys.begin());
    }
    cursor = static_cast<std::uint32_t>(next);
    return next;
}

Vec3 SampleKeys(const std::vector<AnimationKey>& keys, float time, bool loop, bool linear, Vec3 neutral,
                std::uint32_t& cursor)
{
    if (keys.empty())
        return neutral;

    const auto next = keys.begin() + static_cast<std::ptrdiff_t>(NextKey(keys, time, cursor));
    const bool beforeFirst = next == keys.begin();
    const bool afterLast = next == keys.end();
    // Without looping, the first and last keys hold their values outside the span of the keys.
    if (!loop && (beforeFirst || afterLast))
        return (beforeFirst ? keys.front() : keys.back()).value;

    // Across the seam of a loop, the missing neighbour is borrowed from the other end and moved by
    // one whole length. With keys at 0.2 and 0.8, time 0.1 lies between -0.2 and 0.2, so `part` is
    // 0.75.
    const AnimationKey from = beforeFirst ? AnimationKey{keys.back().time - 1, keys.back().value} : *(next - 1);
    const AnimationKey to = afterLast ? AnimationKey{keys.front().time + 1, keys.front().value} : *next;
    const float part = InverseLerp(from.time, to.time, time);
    return Lerp(from.value, to.value, linear ? part : glm::smoothstep(0.0f, 1.0f, part));
}

// The rotation FromEuler gives, leaving out the factors of the axes that do not turn: each of those would be an exact
// identity, and most bones turn about one or two axes.
Quat Turn(Vec3 degrees)
{
    // The factors are multiplied in the order Y, X, Z; another order would give a different
    // rotation.
    const Vec3 radians = glm::radians(degrees);
    Quat turn = radians.y != 0 ? glm::angleAxis(radians.y, Vec3(0, 1, 0)) : NoRotation;
    if (radians.x != 0)
        turn = turn * glm::angleAxis(radians.x, Vec3(1, 0, 0));
    if (radians.z != 0)
        turn = turn * glm::angleAxis(radians.z, Vec3(0, 0, 1));
    return turn;
}

template <class Range, class Projection = std::identity>
void CheckTimes(const Range& entries, Projection time = {})
{
    // NaN fails both comparisons and is rejected here, before the order is checked. Equal times
    // pass: of keys that share one, the last is where the next stretch starts, so the value jumps.
    const auto isFraction = [](float value) { return value >= 0 && value <= 1; };
    if (!std::ranges::all_of(entries, isFraction, time) || !std::ranges::is_sorted(entries, {}, time))
        throw DataError("the times of a clip must rise from 0 to 1");
}

} // namespace

void AnimationKey::Describe(Fields<AnimationKey>& fields)
{
    fields.Add("time", &AnimationKey::time).Add("value", &AnimationKey::value);
}

void BoneTrack::Describe(Fields<BoneTrack>& fields)
{
    fields.Add("bone", &BoneTrack::bone).Add("linear", &BoneTrack::linear);
    fields.Add("at", &BoneTrack::at).Add("turn", &BoneTrack::turn).Add("scale", &BoneTrack::scale);
}

BonePose BoneTrack::Sample(float time, bool loop) const
{
    // A fresh cursor starts at 0, so nothing is remembered between calls.
    Cursor cursor;
    return Sample(time, loop, cursor);
}

BonePose BoneTrack::Sample(float time, bool loop, Cursor& cursor) const
{
    // An empty list gives its neutral value: no offset, no turn, or a scale of 1.
    return {SampleKeys(at, time, loop, linear, Vec3(0), cursor.at),
            Turn(SampleKeys(turn, time, loop, linear, Vec3(0), cursor.turn)),
            SampleKeys(scale, time, loop, linear, Vec3(1), cursor.scale)};
}

void AnimationClip::Describe(Fields<AnimationClip>& fields)
{
    fields.Add("length", &AnimationClip::length).Add("loop", &AnimationClip::loop);
    fields.Add("events", &AnimationClip::events).Add("tracks", &AnimationClip::tracks);
}

void AnimationClip::FromData(const Data& data, AssetSource& source)
{
    FieldAsset::FromData(data, source);
    // The comparison alone would let NaN through, and playback divides by the length.
    if (!std::isfinite(length) || length <= 0)
        throw DataError("a clip needs a length above 0");
    CheckTimes(events);
    for (const BoneTrack& track : tracks) {
        for (const auto* keys : {&track.at, &track.turn, &track.scale})
            CheckTimes(*keys, &AnimationKey::time);
    }
}

void BoneMask::Describe(Fields<BoneMask>& fields)
{
    fields.Add("bones", &BoneMask::bones);
}

} // namespace Engine
