#pragma once

#include "engine/animation/Animator.h"
#include "engine/assets/AssetRegistry.h"

#include <vector>

namespace Brell {

// The animation clips of one kind of role. The chop and dig clips carry a timed event: event 0 marks the hit.
class RoleAnimSO final : public Engine::FieldAsset<RoleAnimSO> {
public:
    static void Describe(Engine::Fields<RoleAnimSO>& fields);

    // One of `checkClips`, drawn from the game's generator; null when there are none.
    Engine::ClipPtr checkClip() const;

    Engine::ClipPtr ridingIdleClip;
    Engine::ClipPtr idleClip;
    Engine::ClipPtr ridingClip;
    Engine::ClipPtr runClip;
    Engine::ClipPtr walkClip;
    Engine::ClipPtr driveClip;
    Engine::ClipPtr chopWoodClip;
    Engine::ClipPtr chopRockClip;
    std::vector<Engine::ClipPtr> checkClips;
};

} // namespace Brell
