#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "foundation/CommandID.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/values/VarList.h"
#include "shell/ObjectPropName.h"

#include <cstdint>
#include <string_view>

namespace DruneEngine {
class IGameObject;
class IKernel;
} // namespace DruneEngine

// The game's way into the kernel: commands by CommandID, safe heartbeats, positions as vectors, routines hosted on an
// object's node, and the client's wall-clock time. Missing objects are logged by the kernel and answered with zero,
// false or an empty handle.
namespace Brell::KernelExtend {

// Commands

// Listeners run in ascending priority, then in the order they were added. Callers pass 0.
void AddDynamicCommand(DruneEngine::IKernel& kernel, CommandID commandID, DruneEngine::LogicEventCallBack cb,
                       int priority = 0);
void RemoveDynamicCommand(DruneEngine::IKernel& kernel, CommandID commandID, const DruneEngine::LogicEventCallBack& cb);
void CommandDynamic(DruneEngine::IKernel& kernel, CommandID commandID,
                    const DruneEngine::IVarList& args = DruneEngine::VarList::empty());
void CommandDynamicToObject(DruneEngine::IKernel& kernel, CommandID commandID, DruneEngine::ObjectID objID,
                            const DruneEngine::IVarList& args = DruneEngine::VarList::empty());
// Broadcasts once, without arguments, at least 200 ms from now; a command already waiting is not asked again.
void CommandDelayDynamic(DruneEngine::IKernel& kernel, CommandID commandID, std::int64_t delayMilliseconds);
// Only while modules initialise.
bool AddCommandHook(DruneEngine::IKernel& kernel, std::string_view logicClass, CommandID commandID,
                    DruneEngine::LogicEventCallBack cb, int priority = 0);
void Command(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, CommandID commandID,
             const DruneEngine::IVarList& args = DruneEngine::VarList::empty());

// Heartbeats that are added only when absent, and removed only when present.

void SafeAddHeartBeat(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, std::string_view cbName,
                      float intervalSeconds);
void SafeRemoveHeartBeat(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, std::string_view cbName);

// Location, relative to the parent node, which for objects of the scene is the world. Orientations are in degrees.

bool GetLocation(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, Engine::Vec3& position, float& orient);
Engine::Vec3 GetPosition(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID);
Engine::Vec3 GetPosition(const DruneEngine::IGameObject* object);
float GetOrient(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID);
// Keeps the orientation; does nothing for an object without a body.
void SetPosition(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, Engine::Vec3 position);
float Distance(DruneEngine::IKernel& kernel, DruneEngine::ObjectID a, DruneEngine::ObjectID b);
// On the ground: y is ignored.
float Distance2D(DruneEngine::IKernel& kernel, DruneEngine::ObjectID a, DruneEngine::ObjectID b);

// Routines. One on an object ends with the object's node; one on "GameWorld" lasts the run.

Engine::RoutineHandle StartCoroutine(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID,
                                     Engine::Routine routine);
void StopCoroutine(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, const Engine::RoutineHandle& routine);
Engine::RoutineHandle StartCoroutineGlobal(Engine::Routine routine);
void StopCoroutineGlobal(const Engine::RoutineHandle& routine);

// Client time, in Unix milliseconds

// The same value for the whole frame.
std::int64_t GetClientTimeStamp();
// Today's local midnight.
std::int64_t GetClientAtMidnightTimeStamp();

} // namespace Brell::KernelExtend
