#pragma once

#include <array>
#include <string_view>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// Properties read by a fixed index. Each member's name is the property's name. The kernel takes a member wherever it
// takes a property (`kernel.GetInt(building, ObjectPropName::StarLevel)`) once ObjectPropModule has bound them.
enum class ObjectPropName {
    None,
    ConfigID,
    UID,
    MoveSpeed,
    BagMaxCapacity,
    StoreCapacity,
    MaterialStoreCapacity,
    Attack,
    StarLevel,
    PubMultiple,
    PubRefreshTimer,
    PubValidRecruitCount,
    PubTotalRecruitCount,
    IsDriving,
    Max
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(ObjectPropName::Max)> ObjectPropNames{
    "None",
    "ConfigID",
    "UID",
    "MoveSpeed",
    "BagMaxCapacity",
    "StoreCapacity",
    "MaterialStoreCapacity",
    "Attack",
    "StarLevel",
    "PubMultiple",
    "PubRefreshTimer",
    "PubValidRecruitCount",
    "PubTotalRecruitCount",
    "IsDriving"};

// The property name of a member; empty for Max.
constexpr std::string_view NameOf(ObjectPropName prop)
{
    const auto index = static_cast<std::size_t>(prop);
    return index < ObjectPropNames.size() ? ObjectPropNames[index] : std::string_view();
}

namespace KernelExtend {

// Lets the member stand for its name; only while modules initialise.
bool BindPropIndex(DruneEngine::IKernel& kernel, ObjectPropName prop);

} // namespace KernelExtend

} // namespace Brell
