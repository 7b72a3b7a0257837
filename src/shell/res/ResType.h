#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Brell {

// The kinds of resource, by the leading word of a bundle's name. Indexes the load policies.
enum class ResType {
    Invalid,
    Character,
    CharBack,
    Config,
    Map,
    Particle,
    Scene,
    SceneAssist,
    Struct,
    Texture,
    Depend,
    AI,
    Animation,
    UI,
    UIAtlas,
    Story,
    Audio,
    Font,
    UMACharacter,
    Prefab,
    Terrain,
    Max
};

inline constexpr std::size_t ResTypeCount = static_cast<std::size_t>(ResType::Max);

inline constexpr std::array<std::string_view, ResTypeCount> ResTypeNames{
    "Invalid",     "Character", "CharBack", "Config", "Map",          "Particle",  "Scene",
    "SceneAssist", "Struct",    "Texture",  "Depend", "AI",           "Animation", "UI",
    "UIAtlas",     "Story",     "Audio",    "Font",   "UMACharacter", "Prefab",    "Terrain"};

// "Max" for Max, "" for a value out of range.
constexpr std::string_view NameOf(ResType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index < ResTypeCount ? ResTypeNames[index] : type == ResType::Max ? "Max" : "";
}

} // namespace Brell
