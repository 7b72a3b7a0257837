/*
 * Describes the clip fields to the engine by name and picks a random check clip.
 */
#include "world/roles/RoleAnimSO.h"

#include "foundation/math/RandomHelper.h"

namespace Brell {

void RoleAnimSO::Describe(Engine::Fields<RoleAnimSO>& fields)
{
    fields.Add("ridingIdleClip", &RoleAnimSO::ridingIdleClip)
        .Add("idleClip", &RoleAnimSO::idleClip)
        .Add("ridingClip", &RoleAnimSO::ridingClip)
        .Add("runClip", &RoleAnimSO::runClip)
        .Add("walkClip", &RoleAnimSO::walkClip)
        .Add("driveClip", &RoleAnimSO::driveClip)
        .Add("chopWoodClip", &RoleAnimSO::chopWoodClip)
        .Add("chopRockClip", &RoleAnimSO::chopRockClip)
        .Add("checkClips", &RoleAnimSO::checkClips);
}

Engine::ClipPtr RoleAnimSO::checkClip() const
{
    // Returns before the draw, so an empty list takes no number from the generator.
    if (checkClips.empty())
        return nullptr;
    // Relies on Range leaving out its upper bound: three clips give index 0, 1 or 2.
    const int index = RandomHelper::Range(0, static_cast<int>(checkClips.size()));
    return checkClips[static_cast<std::size_t>(index)];
}

} // namespace Brell
