#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "foundation/scene/MonoSingleton.h"

namespace Engine {
class FollowRig;
class Node;
} // namespace Engine

namespace Brell {

// Keeps the main player as the follow rig's target, and glides the camera to a point while the rig is switched off
// (the task page does that when it shows the player where to go). The scene holds one.
class CameraFollowTarget final : public TMonoSingleton<CameraFollowTarget> {
public:
    static constexpr float GlideSeconds = 0.7f;

    static void Describe(Engine::Fields<CameraFollowTarget>& fields);

    // For a camera built in code rather than in the scene.
    void SetRig(Engine::FollowRig* rig, Engine::Node* customAim);

    // Sets the main player as the target when the rig has none.
    void FollowPlayerIfNecessary();
    // Back to the main player.
    void SetDefaultTarget();
    // Moves the camera by the way the aim goes from `fromPos` to `toPos`, keeping its offset and turn.
    void SetCustomPos(Engine::Vec3 fromPos, Engine::Vec3 toPos);

private:
    void OnUpdate() override { FollowPlayerIfNecessary(); }
    void OnGlide();

    Base::Handle<Engine::FollowRig> m_CVC;
    Base::Handle<Engine::Node> m_CustomAim;
    // The camera that the glide moves and its offset from the aim.
    Base::Handle<Engine::Node> m_GlidingCamera;
    Engine::Vec3 m_GlideOffset{0};
};

} // namespace Brell
