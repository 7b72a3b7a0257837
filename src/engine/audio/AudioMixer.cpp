/*
 * Turns a described list of groups and parameters into a tree of volume groups, and decibels into
 * factors that scale sound. Loading from data and making in code both fill the entry lists first
 * and then run Build, which checks them and links the groups. A parameter shares its group object,
 * so a level set through it shows in the gain of that group and of those below it at the next
 * read.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"

namespace Engine {
namespace {

// std::clamp hands NaN back as it is, so Build and SetFloat test for it before they call this.
float ClampedLevel(float decibels)
{
    return std::clamp(decibels, AudioMixer::SilentDecibels, AudioMixer::LoudestDecibels);
}

} // namespace

float GainOf(float decibels)
{
    // 20 decibels give 10, 0 gives 1 and -20 gives 0.1. At -80 the formula would still leave
    // 0.0001, so silence is cut to a true 0.
    return decibels <= AudioMixer::SilentDecibels ? 0.0f : std::pow(10.0f, ClampedLevel(decibels) / 20);
}

std::string AudioMixerGroup::path() const
{
    return m_Parent ? m_Parent->path() + '/' + m_Name : m_Name;
}

float AudioMixerGroup::gain() const
{
    // Factors multiply where decibels add: -6 below -6 gives about 0.5 * 0.5 = 0.25.
    return GainOf(m_Volume) * (m_Parent ? m_Parent->gain() : 1.0f);
}

void AudioMixer::GroupEntry::Describe(Fields<GroupEntry>& fields)
{
    fields.Add("name", &GroupEntry::name).Add("parent", &GroupEntry::parent).Add("volume", &GroupEntry::volume);
}

void AudioMixer::ParameterEntry::Describe(Fields<ParameterEntry>& fields)
{
    fields.Add("name", &ParameterEntry::name).Add("group", &ParameterEntry::group);
}

void AudioMixer::Describe(Fields<AudioMixer>& fields)
{
    fields.Add("groups", &AudioMixer::m_GroupEntries).Add("parameters", &AudioMixer::m_ParameterEntries);
}

void AudioMixer::FromData(const Data& data, AssetSource& source)
{
    FieldAsset::FromData(data, source);
    Build();
}

std::shared_ptr<AudioMixer> AudioMixer::Make(std::vector<GroupEntry> groups, std::vector<ParameterEntry> parameters)
{
    auto mixer = std::make_shared<AudioMixer>();
    mixer->m_GroupEntries = std::move(groups);
    mixer->m_ParameterEntries = std::move(parameters);
    mixer->Build();
    return mixer;
}

void AudioMixer::Build()
{
    // Searches the groups built so far, which is why a parent must come earlier and no cycle can
    // form.
    const auto find = [this](std::string_view name) {
        const auto found = std::ranges::find(m_Groups, name, &AudioMixerGroup::name);
        return found == m_Groups.end() ? nullptr : *found;
    };

    // Building again makes new group objects; a source that holds an old one keeps it, but
    // SetFloat no longer reaches it.
    m_Groups.clear();
    m_Parameters.clear();
    if (m_GroupEntries.empty())
        throw DataError("a mixer needs a master group");
    for (const GroupEntry& entry : m_GroupEntries) {
        // Names are unique in the whole mixer, not just below one parent, as parents and
        // parameters refer to them without a path.
        if (entry.name.empty() || find(entry.name))
            throw DataError(Base::Format("the group name '{0}' is empty or taken", entry.name));
        if (!std::isfinite(entry.volume))
            throw DataError(Base::Format("the volume of the group '{0}' is not a number", entry.name));
        auto group = std::make_shared<AudioMixerGroup>();
        group->m_Name = entry.name;
        group->m_Volume = ClampedLevel(entry.volume);
        if (!m_Groups.empty()) {
            group->m_Parent = find(entry.parent);
            if (!group->m_Parent)
                throw DataError(Base::Format("the group '{0}' needs an earlier group as its parent", entry.name));
        } else if (!entry.parent.empty()) {
            throw DataError(Base::Format("the master group '{0}' cannot have a parent", entry.name));
        }
        m_Groups.push_back(std::move(group));
    }
    for (const ParameterEntry& entry : m_ParameterEntries) {
        const bool taken = std::ranges::find(m_Parameters, entry.name, &decltype(m_Parameters)::value_type::first) !=
                           m_Parameters.end();
        if (entry.name.empty() || taken)
            throw DataError(Base::Format("the parameter name '{0}' is empty or taken", entry.name));
        auto group = find(entry.group);
        if (!group)
            throw DataError(Base::Format("the parameter '{0}' names no group", entry.name));
        m_Parameters.emplace_back(entry.name, std::move(group));
    }
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view path) const
{
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : m_Groups) {
        const std::string full = group->path();
        // The '/' keeps "Master/So" from matching "Master/Sound". Equal paths are dealt with
        // before, so one that starts with `path` is longer and the index is in range.
        if (path.empty() || full == path || (full.starts_with(path) && full[path.size()] == '/'))
            found.push_back(group);
    }
    return found;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels)
{
    const auto found = std::ranges::find(m_Parameters, parameter, &decltype(m_Parameters)::value_type::first);
    // Infinity passes and is clamped to a limit.
    if (found == m_Parameters.end() || std::isnan(decibels))
        return false;
    found->second->m_Volume = ClampedLevel(decibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const
{
    const auto found = std::ranges::find(m_Parameters, parameter, &decltype(m_Parameters)::value_type::first);
    return found == m_Parameters.end() ? std::nullopt : std::optional(found->second->m_Volume);
}

} // namespace Engine
