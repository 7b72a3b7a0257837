#pragma once

#include "foundation/CommandID.h"
#include "kernel/IKernel.h"
#include "tables/game/TDRole.h"

#include <array>
#include <string_view>

// What the lumberjack and porter modules share.
namespace Brell::WorkerHelper {

// The commands after which a building's workers are brought up to date.
inline constexpr std::array BUILDING_CHANGES{
    CommandID::OnStaticObjectReady, CommandID::OnBuildingUnlock, CommandID::OnBuildingUpgradeInfoRecChanged,
    CommandID::OnBuildingStarLevelChanged, CommandID::OnBuildingWorkEngineerChanged};

inline constexpr float CHARACTER_HEIGHT = 0.05f;

// Worker `number` of building `uid`: (uid, number).
inline DruneEngine::ObjectID WorkerIDOf(int uid, int number)
{
    return DruneEngine::ObjectID(static_cast<std::uint32_t>(uid), static_cast<std::uint32_t>(number));
}

// Gives a worker whose role has no row a role of its kind.
inline void FallBackRole(DruneEngine::IKernel& kernel, DruneEngine::ObjectID worker, RoleType type)
{
    if (!TDRoleTable::GetData(kernel.GetString(worker, "ConfigID")))
        kernel.SetString(worker, "ConfigID", TDRoleTable::RandomID(type));
}

} // namespace Brell::WorkerHelper
