#pragma once

#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"

namespace DruneEngine {
class IKernel;
}

namespace Engine {
class Component;
class Node;
} // namespace Engine

// From kernel objects to the engine: their nodes and where they are in the world.
namespace Brell::LocalHelper {

// The node of the object's body; null for a missing object or one without a body. The second form asks the kernel of
// the running world.
Engine::Node* GetTransform(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID);
Engine::Node* GetTransform(DruneEngine::ObjectID objID);

// The world position of the object's node; zero when there is none.
Engine::Vec3 GetPosition(DruneEngine::ObjectID objID);

// Turns a stick direction (x to the right, y up) into a direction on the ground (world x, world z) as the camera sees
// it: up moves along the camera's forward direction, right to its right. Without a camera the input comes back as it
// is; a camera looking straight down gives zero.
Engine::Vec2 ConvertCameraForward2WorldSpace(const Engine::Component* camera, Engine::Vec2 direction);

} // namespace Brell::LocalHelper
