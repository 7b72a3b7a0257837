/*
 * Free functions that put the game's types and fallbacks in front of the kernel. Commands are
 * turned into the kernel's integer ids and passed straight on, except delayed ones, which wait in
 * DelayCommandModule. Position helpers build on GetLocation, which fills its outputs even on
 * failure. Routines run on a LocalBehaviour, either that of an object's body or that of the world
 * root.
 */
#include "shell/KernelExtend.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "shell/DelayCommandModule.h"
#include "shell/LocalBehaviour.h"
#include "shell/LocalSystem.h"
#include "shell/TimestampGetter.h"

#include <cmath>

namespace Brell::KernelExtend {

using namespace DruneEngine;

namespace {

int Number(CommandID commandID)
{
    return static_cast<int>(commandID);
}

// Null when the object has no local body or the body has lost its behaviour, so callers must check
// before they start a routine.
LocalBehaviour* BehaviourOf(IKernel& kernel, ObjectID objID)
{
    auto* local = kernel.GetLocalObject<LocalGameObject>(objID);
    return local ? local->localBehaviour() : nullptr;
}

// Null while no LocalSystem exists, as its root body is the host of global routines.
LocalBehaviour* GlobalBehaviour()
{
    LocalSystem* system = LocalSystem::S();
    return system ? system->rootObject().localBehaviour() : nullptr;
}

} // namespace

void AddDynamicCommand(IKernel& kernel, CommandID commandID, LogicEventCallBack cb, int priority)
{
    kernel.AddDynamicCommand(Number(commandID), std::move(cb), priority);
}

void RemoveDynamicCommand(IKernel& kernel, CommandID commandID, const LogicEventCallBack& cb)
{
    kernel.RemoveDynamicCommand(Number(commandID), cb);
}

void CommandDynamic(IKernel& kernel, CommandID commandID, const IVarList& args)
{
    kernel.CommandDynamic(Number(commandID), args);
}

void CommandDynamicToObject(IKernel& kernel, CommandID commandID, ObjectID objID, const IVarList& args)
{
    kernel.CommandDynamicToObject(Number(commandID), objID, args);
}

// The kernel argument is not used, as the module counts with its own. A delay of 50 asked for at
// time 1000 is raised to 200 and falls due at 1200; it fires in the first update whose time is
// past 1200.
void CommandDelayDynamic(IKernel&, CommandID commandID, std::int64_t delayMilliseconds)
{
    DelayCommandModule::S().CommandDelayDynamic(commandID, delayMilliseconds);
}

bool AddCommandHook(IKernel& kernel, std::string_view logicClass, CommandID commandID, LogicEventCallBack cb,
                    int priority)
{
    return kernel.AddCommandHook(logicClass, Number(commandID), std::move(cb), priority);
}

void Command(IKernel& kernel, ObjectID objID, CommandID commandID, const IVarList& args)
{
    kernel.Command(objID, Number(commandID), args);
}

void SafeAddHeartBeat(IKernel& kernel, ObjectID objID, std::string_view cbName, float intervalSeconds)
{
    // An existing heartbeat of that name keeps its interval; the new interval is then ignored.
    if (!kernel.FindHeartBeat(objID, cbName))
        kernel.AddHeartBeat(objID, cbName, intervalSeconds);
}

void SafeRemoveHeartBeat(IKernel& kernel, ObjectID objID, std::string_view cbName)
{
    if (kernel.FindHeartBeat(objID, cbName))
        kernel.RemoveHeartBeat(objID, cbName);
}

bool GetLocation(IKernel& kernel, ObjectID objID, Engine::Vec3& position, float& orient)
{
    if (kernel.GetLocation(objID, position.x, position.y, position.z, orient))
        return true;
    // Both outputs are set on failure too, because GetPosition and GetOrient pass in uninitialised
    // variables and return them without looking at the result.
    position = Engine::Vec3(0);
    orient = 0;
    return false;
}

Engine::Vec3 GetPosition(IKernel& kernel, ObjectID objID)
{
    Engine::Vec3 position;
    float orient;
    GetLocation(kernel, objID, position, orient);
    return position;
}

Engine::Vec3 GetPosition(const IGameObject* object)
{
    const ILocalGameObject* local = object ? object->localObject() : nullptr;
    return local ? Engine::Vec3(local->posX(), local->posY(), local->posZ()) : Engine::Vec3(0);
}

float GetOrient(IKernel& kernel, ObjectID objID)
{
    Engine::Vec3 position;
    float orient;
    GetLocation(kernel, objID, position, orient);
    return orient;
}

void SetPosition(IKernel& kernel, ObjectID objID, Engine::Vec3 position)
{
    Engine::Vec3 current;
    float orient;
    // The location is read first because the kernel sets position and orientation together; the
    // orientation read here is written back unchanged. When the read fails nothing is set.
    if (GetLocation(kernel, objID, current, orient))
        kernel.SetLocation(objID, position.x, position.y, position.z, orient);
}

float Distance(IKernel& kernel, ObjectID a, ObjectID b)
{
    // A missing object counts as standing at the origin, so the result is then the other one's
    // distance from zero, not an error value. With one missing and the other at (3, 0, 4) this
    // gives 5.
    return glm::distance(GetPosition(kernel, a), GetPosition(kernel, b));
}

float Distance2D(IKernel& kernel, ObjectID a, ObjectID b)
{
    const Engine::Vec3 from = GetPosition(kernel, a);
    const Engine::Vec3 to = GetPosition(kernel, b);
    // From (1, 5, 2) to (4, 9, 6) the ground offsets are 3 and 4, which gives 5.
    return std::hypot(to.x - from.x, to.z - from.z);
}

Engine::RoutineHandle StartCoroutine(IKernel& kernel, ObjectID objID, Engine::Routine routine)
{
    // An empty routine is turned away before the lookups, so it gives an empty handle without a
    // warning.
    if (!routine)
        return {};
    if (!kernel.Find(objID)) {
        Debugger::LogWarning("[Kernel:StartCoroutine]can't find object.");
        return {};
    }
    LocalBehaviour* host = BehaviourOf(kernel, objID);
    if (!host) {
        Debugger::LogWarning("[Kernel:StartCoroutine]the object has no node.");
        return {};
    }
    return host->StartRoutine(std::move(routine));
}

void StopCoroutine(IKernel& kernel, ObjectID objID, const Engine::RoutineHandle& routine)
{
    // Tested before the object is looked up, so stopping a routine that has already ended stays
    // quiet even if its object is gone.
    if (!routine.isRunning())
        return;
    if (!kernel.Find(objID)) {
        Debugger::LogWarning("[Kernel:StopCoroutine]can't find object.");
        return;
    }
    routine.Stop();
}

Engine::RoutineHandle StartCoroutineGlobal(Engine::Routine routine)
{
    if (!routine)
        return {};
    LocalBehaviour* host = GlobalBehaviour();
    if (!host) {
        Debugger::LogError("[Kernel:StartCoroutineGlobal]there is no world root to run on.");
        return {};
    }
    return host->StartRoutine(std::move(routine));
}

void StopCoroutineGlobal(const Engine::RoutineHandle& routine)
{
    routine.Stop();
}

std::int64_t GetClientTimeStamp()
{
    return TimestampGetter::S().GetCurrentTimestamp();
}

std::int64_t GetClientAtMidnightTimeStamp()
{
    return LocalMidnightTimestamp(Engine::Time::now());
}

} // namespace Brell::KernelExtend
