#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Math.h"

namespace Engine {

// How a bone differs from the way its model stands.
struct BonePose {
    Vec3 offset{0};
    Quat turn = NoRotation;
    Vec3 scale{1};
};

struct AnimationKey {
    static void Describe(Fields<AnimationKey>& fields);

    // A fraction of the clip's length.
    float time = 0;
    Vec3 value{0};
};

// The motion of the node named `bone`. Each list of keys is in order of time, and may be empty.
struct BoneTrack {
    static void Describe(Fields<BoneTrack>& fields);

    // Where each list of keys was last sampled: the index of the first key after that time.
    struct Cursor {
        std::uint32_t at = 0;
        std::uint32_t turn = 0;
        std::uint32_t scale = 0;
    };

    // With `loop`, the last key leads on to the first.
    BonePose Sample(float time, bool loop) const;
    // The same, looking for the keys first where the cursor found them last: a clip that plays on finds them there
    // or one key further, without a search.
    BonePose Sample(float time, bool loop, Cursor& cursor) const;

    std::string bone;
    std::vector<AnimationKey> at;
    // Euler angles.
    std::vector<AnimationKey> turn;
    std::vector<AnimationKey> scale;
    // Otherwise the motion eases in and out of each key.
    bool linear = false;
};

// Keyframes for named bones, relative to how a model stands, so that one clip fits every character.
class AnimationClip final : public FieldAsset<AnimationClip> {
public:
    static void Describe(Fields<AnimationClip>& fields);
    void FromData(const Data& data, AssetSource& source) override;

    // In seconds.
    float length = 1;
    bool loop = true;
    // Fractions of the length, in order.
    std::vector<float> events;
    std::vector<BoneTrack> tracks;
};

// The part of a body that an animation layer moves: the named bones and all below them.
class BoneMask final : public FieldAsset<BoneMask> {
public:
    static void Describe(Fields<BoneMask>& fields);

    std::vector<std::string> bones;
};

} // namespace Engine
