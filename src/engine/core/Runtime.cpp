/*
 * Runs the frame loop and keeps the application's state in one static State. Step calls the
 * scene's own work and the systems added for each phase in a fixed order. Pausing, low memory and
 * quitting are announced through events, and pausing and quitting also reach components through a
 * broadcast. Target frame rate, screen wake, busy frames and held pictures are just recorded here
 * for others to read.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <array>

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/RoutineRun.h"
#include "engine/scene/SceneGraph.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {
namespace {

using System = Base::Delegate<void()>;

// Indexed by Phase, and its length also sizes the array of system lists, so a new phase needs a
// name here at the same position.
constexpr std::array PhaseNames{"Input", "Physics", "Tweens", "Animation", "Cameras", "Layout", "Output", "EndOfFrame"};
constexpr int DefaultFrameRate = 60;

struct State {
    Registry registry;
    std::array<Base::SafeList<System>, PhaseNames.size()> systems;
    Base::Event<bool> onPause;
    Base::Event<> onLowMemory;
    Base::Event<> onQuit;
    Base::Handle<Node> firstToGo;
    int targetFrameRate = DefaultFrameRate;
    int busyHolders = 0;
    int pictureHolders = 0;
    bool keepsScreenAwake = false;
    bool paused = false;
    bool stepping = false;
    bool quitRequested = false;
    bool quitting = false;
};

constinit Base::Static<State> s_State;

void RunSystems(Phase phase)
{
    const auto index = static_cast<std::size_t>(phase);
    s_State->systems[index].ForEach([&](const System& system) { Base::Guard(PhaseNames[index], system); },
                                    Base::Added::AreVisited);
}

} // namespace

Registry& Runtime::registry()
{
    return s_State->registry;
}

void Runtime::Step(double seconds)
{
    // The flag is set here and cleared on the last line of the frame. A return added in between
    // has to clear it, or later frames would be refused.
    if (std::exchange(s_State->stepping, true)) {
        Base::Log::Error("A frame cannot be run from inside a frame");
        return;
    }
    SceneGraph& scene = SceneGraph::instance();
    Input::BeginFrame();
    Time::BeginFrame(seconds);
    scene.FinishLoads();
    RunSystems(Phase::Input);
    // Runs as often as fixed steps are owed, so possibly not at all in a frame.
    while (Time::NextFixedStep()) {
        scene.FixedUpdate();
        RunSystems(Phase::Physics);
    }
    scene.Update();
    scene.repeatingCalls().Run();
    RoutineRun::StepAll();
    RunSystems(Phase::Tweens);
    RunSystems(Phase::Animation);
    scene.LateUpdate();
    RunSystems(Phase::Cameras);
    // Destruction comes after the last component updates and cameras, so that Layout and Output
    // work on what is left.
    scene.DestroyPending();
    RunSystems(Phase::Layout);
    RunSystems(Phase::Output);
    RunSystems(Phase::EndOfFrame);
    s_State->stepping = false;
}

void Runtime::AddSystem(Phase phase, Base::Delegate<void()> step)
{
    s_State->systems[static_cast<std::size_t>(phase)].Add(std::move(step));
}

void Runtime::SetPaused(bool paused)
{
    // The new state is stored before anyone is told, so isPaused already gives it inside the hooks
    // and listeners.
    if (std::exchange(s_State->paused, paused) == paused)
        return;
    SceneGraph::instance().Broadcast([paused](Component& component) { component.OnPause(paused); });
    Base::Guard("Pause", [paused] { onPause().Invoke(paused); });
    Preferences::Save();
}

bool Runtime::isPaused()
{
    return s_State->paused;
}

Base::Event<bool>& Runtime::onPause()
{
    return s_State->onPause;
}

void Runtime::NotifyLowMemory()
{
    // Listeners go first so that the memory they let go can be part of what is returned to the
    // system.
    Base::Guard("LowMemory", [] { onLowMemory().Invoke(); });
    ReleaseFreeMemory();
}

void Runtime::ReleaseFreeMemory()
{
#if defined(__GLIBC__)
    // Does nothing where the C library is not glibc.
    malloc_trim(0);
#endif
}

Base::Event<>& Runtime::onLowMemory()
{
    return s_State->onLowMemory;
}

void Runtime::RequestQuit()
{
    s_State->quitRequested = true;
}

bool Runtime::isQuitRequested()
{
    return s_State->quitRequested;
}

void Runtime::Quit()
{
    // The request is recorded first, so a call from inside a frame still takes effect later. In
    // the test below stepping comes before quitting is set; the other way round, such a call would
    // mark quitting and the real Quit between frames would return early.
    RequestQuit();
    // Inside a frame the callers still hold references to nodes, so the request has to do.
    if (s_State->stepping || std::exchange(s_State->quitting, true))
        return;
    SceneGraph& scene = SceneGraph::instance();
    // Hooks and listeners run while the nodes still exist. Preferences are saved last, so what is
    // changed during the teardown is stored too.
    scene.Broadcast([](Component& component) { component.OnQuit(); });
    Base::Guard("Quit", [] { onQuit().Invoke(); });
    scene.DestroyEverything(s_State->firstToGo.get());
    Preferences::Save();
}

bool Runtime::isQuitting()
{
    return s_State->quitting;
}

Base::Event<>& Runtime::onQuit()
{
    return s_State->onQuit;
}

void Runtime::DestroyFirstOnQuit(Node& node)
{
    // There is one place for this, so a later call replaces the earlier node.
    s_State->firstToGo = node;
}

int Runtime::targetFrameRate()
{
    return s_State->targetFrameRate;
}

void Runtime::SetTargetFrameRate(int framesPerSecond)
{
    s_State->targetFrameRate = framesPerSecond;
}

bool Runtime::keepsScreenAwake()
{
    return s_State->keepsScreenAwake;
}

void Runtime::SetKeepScreenAwake(bool keepAwake)
{
    s_State->keepsScreenAwake = keepAwake;
}

Runtime::BusyFrames::BusyFrames()
{
    ++s_State->busyHolders;
}

Runtime::BusyFrames::~BusyFrames()
{
    // Holders are counted, so frames stay busy until the last one goes. Without the floor, a
    // holder that outlives a reset would leave -1, and the next holder would raise it just to 0
    // and not count as busy.
    s_State->busyHolders = std::max(s_State->busyHolders - 1, 0);
}

bool Runtime::isBusy()
{
    return s_State->busyHolders > 0;
}

Runtime::HeldPictures::HeldPictures()
{
    ++s_State->pictureHolders;
}

Runtime::HeldPictures::~HeldPictures()
{
    // Keeps the same floor at 0 as the busy count, for the same reason.
    s_State->pictureHolders = std::max(s_State->pictureHolders - 1, 0);
}

bool Runtime::arePicturesHeld()
{
    return s_State->pictureHolders > 0;
}

} // namespace Engine
