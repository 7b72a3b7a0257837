/*
 * Goes from an object id to the engine node of its body, and from there to a world position; each
 * step that finds nothing passes null on, which ends as a zero vector. The stick conversion stands
 * apart and needs just a camera.
 */
#include "shell/LocalHelper.h"

#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "shell/LocalSystem.h"

#include <cmath>

namespace Brell::LocalHelper {

using namespace DruneEngine;

Engine::Node* GetTransform(IKernel& kernel, ObjectID objID)
{
    if (!kernel.Exists(objID))
        return nullptr;
    const auto* local = kernel.GetLocalObject<LocalGameObject>(objID);
    return local ? local->transform() : nullptr;
}

Engine::Node* GetTransform(ObjectID objID)
{
    IKernel* kernel = GameWorld::gameKernel();
    return kernel ? GetTransform(*kernel, objID) : nullptr;
}

Engine::Vec3 GetPosition(ObjectID objID)
{
    const Engine::Node* node = GetTransform(objID);
    return node ? node->position() : Engine::Vec3(0);
}

Engine::Vec2 ConvertCameraForward2WorldSpace(const Engine::Component* camera, Engine::Vec2 direction)
{
    constexpr float MinGroundLength = 0.00001f;
    if (!camera)
        return direction;
    const Engine::Vec3 forward = camera->node().forward();
    const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    Engine::Vec2 ground(0);
    if (length > MinGroundLength)
        ground = {forward.x / length, forward.z / length};
    // The stick's y runs along the ground forward and its x along the right, which is (ground.y,
    // -ground.x). With the camera facing +x, ground is (1, 0), so stick right (1, 0) becomes (0,
    // -1), towards -z.
    return {direction.y * ground.x + direction.x * ground.y, direction.y * ground.y - direction.x * ground.x};
}

} // namespace Brell::LocalHelper
