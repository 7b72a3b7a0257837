#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRegistry.h"

namespace Engine {

// One group of a mixer, through which sources are heard. Its level adds to those of the groups above it.
class AudioMixerGroup {
public:
    const std::string& name() const { return m_Name; }
    // Null for the mixer's first group, which all others lie below.
    const AudioMixerGroup* parent() const { return m_Parent.get(); }
    // The names from the first group down, joined by '/': "Master/Sound".
    std::string path() const;
    // In decibels, from AudioMixer::SilentDecibels to AudioMixer::LoudestDecibels.
    float volume() const { return m_Volume; }
    // The factor by which this group and those above it scale a sound.
    float gain() const;

private:
    friend class AudioMixer;

    std::string m_Name;
    std::shared_ptr<AudioMixerGroup> m_Parent;
    float m_Volume = 0;
};

// How the content describes a mixer:
//
//     {"groups": [{"name": "Master"}, {"name": "Sound", "parent": "Master"}, {"name": "Music", "parent": "Master",
//                  "volume": -6}],
//      "parameters": [{"name": "SoundVolume", "group": "Sound"}, {"name": "MusicVolume", "group": "Music"}]}
//
// The first group is the master, and every other names an earlier one as its parent. A parameter exposes the volume
// of one group to code under a name of its own.
class AudioMixer final : public FieldAsset<AudioMixer> {
public:
    struct GroupEntry {
        static void Describe(Fields<GroupEntry>& fields);

        std::string name;
        std::string parent;
        float volume = 0;
    };

    struct ParameterEntry {
        static void Describe(Fields<ParameterEntry>& fields);

        std::string name;
        std::string group;
    };

    // The game's mixer, a built-in resource.
    static constexpr std::string_view ResourcePath = "AudioMixer";
    // At this level and below, a group is silent.
    static constexpr float SilentDecibels = -80;
    static constexpr float LoudestDecibels = 20;

    static void Describe(Fields<AudioMixer>& fields);
    void FromData(const Data& data, AssetSource& source) override;

    // Makes a mixer in code, as the content would describe it. Throws DataError.
    static std::shared_ptr<AudioMixer> Make(std::vector<GroupEntry> groups, std::vector<ParameterEntry> parameters);

    // In the order described, the master first. Sources keep the groups they use, also after the mixer is gone.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return m_Groups; }
    // The groups whose path is `path` or lies below it; every group for an empty path.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view path) const;

    // Sets an exposed parameter, in decibels, clamped to the range of a group's volume. False for an unknown name or a
    // value that is not a number.
    bool SetFloat(std::string_view parameter, float decibels);
    // Nothing for an unknown name.
    std::optional<float> GetFloat(std::string_view parameter) const;

private:
    void Build();

    std::vector<GroupEntry> m_GroupEntries;
    std::vector<ParameterEntry> m_ParameterEntries;
    std::vector<std::shared_ptr<AudioMixerGroup>> m_Groups;
    std::vector<std::pair<std::string, std::shared_ptr<AudioMixerGroup>>> m_Parameters;
};

// The factor of a level in decibels; 0 at AudioMixer::SilentDecibels and below.
float GainOf(float decibels);

} // namespace Engine
